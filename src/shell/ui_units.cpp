/*
 * Converts twip geometry and blue-green-red colour numbers into Qt types, and builds the CJK font
 * the windows use.
 */
#include "shell/ui_units.h"

#include <QColor>
#include <QStringList>

QRect twipsRect(double left, double top, double width, double height)
{
    // Each value is rounded on its own, so the right edge can land a pixel away from where
    // rounding left plus width together would put it.
    return QRect(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
}

QColor colorFromBgr(unsigned bgr)
{
    // The low byte is red, so 0x80FFFF gives red 0xFF, green 0xFF and blue 0x80.
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

QFont songFont(double pointSize, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QString::fromUtf8("宋体"),
                      QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("WenQuanYi Zen Hei")});
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}
