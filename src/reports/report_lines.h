#pragma once

#include "storage/measurement_row.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text forms of the temperature report: its list lines, the cells of its
// workbook and the bytes of its text file.

// A number in the form "00.0": at least two integer digits and one decimal,
// rounded half away from zero (5.2 -> "05.2", -3.5 -> "-03.5", 100.5 -> "100.5").
QString twoDigitTenths(double value);
// A number in the form "#0.0": one decimal, at least one integer digit.
QString oneDigitTenths(double value);
// A whole number with at least two digits ("5" -> "05", "12" -> "12").
QString twoDigits(int value);

// A sensor field in the list: 200 -> "(??)", 201 -> "故障", 202 -> " -- ",
// otherwise its number as "00.0" (an empty field counts 0).
QString listSensorText(const QString& field);
// A sensor field in the workbook: 200 -> "(??) ", 201 -> "故障 ", 202 -> "---- ",
// otherwise "00.0" followed by "℃".
QString sheetSensorText(const QString& field);
// MyId as "yyyy-mm-dd hh:nn:ss".
QString myIdTimeText(const QString& myId);

// One list line of a row: time, station "00", the eight sensor texts.
QString reportLine(const MeasurementRow& row);

// The title of the text file: station "00" and "#站点 大体积砼电脑测温数据".
QString textExportTitle(int station);
// The blanks before the title: half of what the header is longer, rounded to
// the nearest whole number with ties to even (66 and 16 characters give 25).
int titleIndent(int headerLength, int titleLength);
// The text file: the indented title, an empty line, then every list line
// (header first), in GBK with CR LF line ends.
QByteArray textExportBytes(int station, const QStringList& listLines);
