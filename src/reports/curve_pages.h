#pragma once

class CurveChart;
class QPainter;

// One printed page of a chart: the chart is cut into slices of `sliceWidth`
// twips, page `page` (1-based) shows slice page - 1 fitted into the page
// width less 2000 twips on either side, centred vertically, with "第 n 页"
// centred above it. The painter's coordinates are twips from the paper's
// top left corner.
void paintCurvePage(QPainter& painter, const CurveChart& chart, int page, int pageWidth,
                    int pageHeight, int sliceWidth);
