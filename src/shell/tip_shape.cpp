/*
 * Builds the outline of the alarm tip window from a fixed list of points, and the region that
 * clips the window to that outline.
 */
#include "shell/tip_shape.h"

QPolygon tipBubblePolygon()
{
    // The last point repeats the first, which closes the outline.
    static const int points[][2] = {{11, 24},  {176, 24},  {182, 29},  {182, 31}, {186, 33},
                                    {187, 35}, {187, 131}, {186, 134}, {66, 134}, {14, 160},
                                    {27, 144}, {5, 156},   {7, 151},   {20, 135}, {14, 135},
                                    {13, 130}, {5, 124},   {5, 29},    {6, 26},   {11, 24}};
    QPolygon polygon;
    for (const auto& p : points)
        polygon << QPoint(p[0], p[1]);
    return polygon;
}

QRegion tipBubbleRegion()
{
    // With the winding rule, areas where the outline crosses itself are filled too, not left as
    // holes.
    return QRegion(tipBubblePolygon(), Qt::WindingFill);
}
