#pragma once

#include <QPolygon>
#include <QRegion>

// The outline of the alarm tip window: a speech bubble whose tail points to the
// lower left, where the main screen places the window next to the station it
// describes. Points in pixels of the window, filled with the winding rule.
QPolygon tipBubblePolygon();
QRegion tipBubbleRegion();
