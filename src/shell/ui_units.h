#pragma once

#include <QFont>
#include <QRect>

// Window geometry of the program is given in twips (15 twips = 1 pixel) and
// colours as window-system blue-green-red numbers (&H80FFFF); these helpers turn
// both into what Qt uses, in one place.

constexpr int kTwipsPerPixel = 15;

// Saturates far beyond any screen (and gives 0 for a text that was no
// number), so that geometry computed from the result cannot overflow.
constexpr int twipsToPx(double twips)
{
    constexpr double kLimitPx = 100'000'000;
    const double px = twips / kTwipsPerPixel;
    if (px != px)
        return 0;
    if (px >= kLimitPx)
        return static_cast<int>(kLimitPx);
    if (px <= -kLimitPx)
        return -static_cast<int>(kLimitPx);
    return static_cast<int>(px + (px >= 0 ? 0.5 : -0.5));
}
constexpr int pxToTwips(int px)
{
    return px * kTwipsPerPixel;
}

QRect twipsRect(double left, double top, double width, double height);

// A blue-green-red number (as 0x80FFFF for &H80FFFF) as a colour.
QColor colorFromBgr(unsigned bgr);

// The program's CJK fonts: 宋体 where it is installed, else the closest serif
// (Song-style) CJK face, else any CJK face; point sizes as the windows give them.
QFont songFont(double pointSize, bool bold = false);
