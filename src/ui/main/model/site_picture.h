#pragma once

#include <QImage>
#include <QRect>

#include <vector>

// The site picture built into the program, shown when no picture of the site
// has been chosen: a plan of a foundation site with its pours, axis grid, north
// arrow and scale.
QImage builtInSitePicture();
QSize builtInSitePictureSize();

// The pour blocks drawn on the built-in picture, in its pixels; stations of a
// new demonstration site are placed on them.
std::vector<QRect> builtInSitePours();

// The two pictures of an alarm mark, which alternate while it flashes.
QImage alarmMarkPicture(int phase);
