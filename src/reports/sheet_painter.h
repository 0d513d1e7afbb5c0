#pragma once

#include "reports/sheet_model.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>

class QPainter;

// Draws a range of a sheet as a spreadsheet program prints it: cell texts
// (formulas by their computed value) in their fonts and alignment, merged
// cells as one, the cells' borders; no gridlines. Used for printing and for
// copying a report as a picture, so neither needs a spreadsheet program.
//
// Sizes are in points (1/72 inch): column widths in characters of the default
// font become 7 pixels per character plus 5 (at 96 pixels per inch), row
// heights are points already.

double columnWidthPoints(double characters);
// The size of the range in points.
QSizeF sheetRangeSize(const Sheet& sheet, const CellRange& range);

// Paints the range with its top-left corner at `topLeft` (device pixels),
// `pixelsPerPoint` device pixels for each point.
void paintSheetRange(QPainter& painter, const Sheet& sheet, const CellRange& range,
                     const QPointF& topLeft, double pixelsPerPoint);

// The range as a picture on white, at screen resolution (96 pixels per inch)
// times `zoom`.
QImage sheetRangeImage(const Sheet& sheet, const CellRange& range, double zoom = 1.0);
