/*
 * The text forms of the temperature report. tenths formats a magnitude with a zero-padded integer
 * part and one decimal. codeText maps the stored codes 200-202 to their list or workbook forms.
 * reportLine and textExportBytes assemble the list lines and the GBK text file, whose title is
 * centred over the header.
 */
#include "reports/report_lines.h"

#include "common/text_codec.h"
#include "common/text_number.h"
#include "reports/report_texts.h"

#include <cmath>
#include <optional>

namespace {

QString tenths(double value, int integerDigits)
{
    // Padding applies to the magnitude and the sign is added afterwards: -3.46 rounds to 35,
    // giving whole 3 and tenth 5, so "03.5" becomes "-03.5".
    const double rounded = std::round(std::abs(value) * 10.0);
    const qint64 whole = static_cast<qint64>(rounded) / 10;
    const qint64 tenth = static_cast<qint64>(rounded) % 10;
    QString text =
        QStringLiteral("%1.%2").arg(whole, integerDigits, 10, QLatin1Char('0')).arg(tenth);
    // A negative value that rounds to zero gets no sign, so -0.04 gives "00.0".
    if (value < 0 && rounded != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

} // namespace

QString twoDigitTenths(double value)
{
    return tenths(value, 2);
}

QString oneDigitTenths(double value)
{
    return tenths(value, 1);
}

QString twoDigits(int value)
{
    // The magnitude is padded after the sign, so -5 gives "-05"; widening to qint64 lets the
    // lowest int be negated without overflow.
    if (value < 0)
        return QLatin1Char('-') +
               QStringLiteral("%1").arg(-static_cast<qint64>(value), 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

namespace {

// The texts of the stored codes: 200 unknown, 201 sensor fault, 202 no data;
// `forSheet` gives the workbook's forms. Nothing for a temperature.
std::optional<QString> codeText(double v, bool forSheet)
{
    // The comparisons are exact, so 200 is a code while 200.5 is formatted as a temperature.
    if (v == 200)
        return forSheet ? QStringLiteral("(?\?) ") : QStringLiteral("(?\?)");
    if (v == 201)
        return forSheet ? QStringLiteral("故障 ") : QStringLiteral("故障");
    if (v == 202)
        return forSheet ? QStringLiteral("---- ") : QStringLiteral(" -- ");
    return std::nullopt;
}

} // namespace

QString listSensorText(const QString& field)
{
    const double v = leadingNumber(field);
    // A code text takes precedence; any other value is formatted, so 23.46 gives "23.5".
    return codeText(v, false).value_or(twoDigitTenths(v));
}

QString sheetSensorText(const QString& field)
{
    const double v = leadingNumber(field);
    if (const auto code = codeText(v, true))
        return *code;
    return twoDigitTenths(v) + QStringLiteral("℃");
}

QString myIdTimeText(const QString& myId)
{
    // Fixed positions: four characters for the year, then two each for month, day, hour, minute
    // and second.
    return myId.mid(0, 4) + QLatin1Char('-') + myId.mid(4, 2) + QLatin1Char('-') + myId.mid(6, 2) +
           QLatin1Char(' ') + myId.mid(8, 2) + QLatin1Char(':') + myId.mid(10, 2) +
           QLatin1Char(':') + myId.mid(12, 2);
}

QString reportLine(const MeasurementRow& row)
{
    static const QString fiveBlanks(5, QLatin1Char(' '));
    // Layout: the time, nine blanks, the station as two digits, five blanks, then the sensor texts
    // separated by five blanks with none after the last.
    QString line = myIdTimeText(row.myId) + QString(9, QLatin1Char(' ')) +
                   twoDigits(leadingInt(row.stationNumber)) + fiveBlanks;
    for (std::size_t k = 0; k < row.t.size(); ++k) {
        if (k > 0)
            line += fiveBlanks;
        line += listSensorText(row.t[k]);
    }
    return line;
}

QString textExportTitle(int station)
{
    return twoDigits(station) + report_texts::textTitleSuffix();
}

int titleIndent(int headerLength, int titleLength)
{
    // The argument is the length difference: 66 - 16 = 50 gives 25, 51 gives 25.5 and rounds to
    // 26, 49 gives 24.5 and rounds to 24.
    const int twice = headerLength - titleLength;
    // Halves are exact in binary: round half to even.
    return static_cast<int>(std::nearbyint(twice / 2.0));
}

QByteArray textExportBytes(int station, const QStringList& listLines)
{
    const QString title = textExportTitle(station);
    // An empty list falls back to the report header for measuring; max keeps the indent at 0 when
    // the title is longer than the header.
    const QString header = listLines.isEmpty() ? report_texts::reportHeader() : listLines.first();
    const int indent =
        std::max(0, titleIndent(static_cast<int>(header.size()), static_cast<int>(title.size())));
    QString text = QString(indent, QLatin1Char(' ')) + title + QStringLiteral("\r\n\r\n");
    for (const QString& line : listLines)
        text += line + QStringLiteral("\r\n");
    // The text is encoded as GBK, as the header requires.
    return encodeText(text, TextEncoding::Gbk);
}
