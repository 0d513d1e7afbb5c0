/*
 * Draws the program icon and the three tray animation frames as 64×64 images with one shared
 * painter, so the frames differ from each other and from the icon only in the height of the red
 * column and in the colour of the block.
 */
#include "shell/tray_pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int kSize = 64;

// The block, the glass and `level` (0..1) of red column.
QImage thermometer(double level, QColor block)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 70), 2));
    p.setBrush(block);
    p.drawRoundedRect(QRectF(4, 30, 56, 30), 4, 4);

    const QRectF tube(26, 4, 12, 44);
    const QRectF bulb(22, 42, 20, 20);
    p.setBrush(Qt::white);
    p.drawRoundedRect(tube, 6, 6);
    p.drawEllipse(bulb);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 30, 30));
    p.drawEllipse(bulb.adjusted(3, 3, -3, -3));
    // The column starts at y=44, rises 36 px per unit of level and reaches down to y=48 inside the
    // bulb; level 0.6 gives a top of 22.4 and a height of 25.6.
    const double top = 44 - 36 * level;
    p.drawRect(QRectF(29, top, 6, 48 - top));
    return image;
}

} // namespace

QImage programIconPicture()
{
    return thermometer(0.6, QColor(170, 170, 160));
}

QImage trayAnimationPicture(int frame)
{
    static const double levels[] = {0.25, 0.55, 0.9};
    // Frames outside 0..2 are clamped, so frame 5 draws frame 2 and frame -1 draws frame 0.
    return thermometer(levels[std::clamp(frame, 0, 2)], QColor(200, 215, 230));
}
