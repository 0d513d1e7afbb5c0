#pragma once

#include <Qt>

class QScrollBar;
class QWidget;

// One scroll bar of a map frame (main screen and layout editor): with a picture
// larger than the frame the bar runs 0..10 and moves the picture by tenths of
// the excess; otherwise the bar is 0..0 and the picture stays at 0.
void scrollMapPicture(QScrollBar* bar, QWidget* picture, const QWidget* frame,
                      Qt::Orientation orientation);
