/*
 * Paints the program's pictures in code: the splash, and the two pictures of the administrator
 * choice window. splashPicture fills a gradient, draws the pour section on the right and the
 * product texts on the left. choicePicture draws a 200 × 150 plan with four stations and a
 * caption. It adds readings for the monitoring picture and a red arrow for the layout picture.
 */
#include "shell/shell_pictures.h"

#include "shell/product_texts.h"
#include "shell/ui_units.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// A block of concrete in section with a chain of eight sensors, the deeper
// ones warmer (red) and the surface ones cooler (blue).
void drawPourSection(QPainter& p, const QRectF& area)
{
    QLinearGradient heat(area.topLeft(), area.bottomLeft());
    heat.setColorAt(0.0, QColor(176, 184, 190));
    heat.setColorAt(0.5, QColor(214, 178, 150));
    heat.setColorAt(1.0, QColor(168, 170, 172));
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.setBrush(heat);
    p.drawRect(area);
    const double x = area.center().x();
    p.setPen(QPen(QColor(40, 40, 40), 2));
    // The chain starts 24 px above the block, inside the box that is drawn last and covers its
    // end, and stops 10 px above the block's bottom.
    p.drawLine(QPointF(x, area.top() - 24), QPointF(x, area.bottom() - 10));
    for (int k = 0; k < 8; ++k) {
        // Sensors are spaced evenly from 12 px below the top to 18 px above the bottom. For a 170
        // px block the step is (170 − 30) / 7 = 20 px, so y runs from top+12 to top+152.
        const double y = area.top() + 12 + k * (area.height() - 30) / 7.0;
        // warmth falls linearly from 1 at 3.5 to 0 at k = 0 and k = 7. For k = 3 or 4 it is about
        // 0.86, which gives red ≈ 227 and blue ≈ 74.
        const double warmth = 1.0 - std::abs(k - 3.5) / 3.5; // middle of the pour is hottest
        p.setBrush(
            QColor(static_cast<int>(60 + 195 * warmth), 60, static_cast<int>(220 - 170 * warmth)));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(x, y), 6, 6);
    }
    p.setBrush(QColor(250, 250, 250));
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.drawRoundedRect(QRectF(x - 26, area.top() - 46, 52, 24), 4, 4);
}

QImage choicePicture(bool layout)
{
    QImage image(200, 150, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(236, 240, 246));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 90, 130), 2));
    p.setBrush(QColor(206, 214, 196));
    // The plan spans x 14–186 and y 14–108, leaving y 112–146 free for the caption.
    p.drawRect(QRectF(14, 14, 172, 94));
    p.setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
    p.drawLine(QPointF(60, 14), QPointF(60, 108));
    p.drawLine(QPointF(14, 60), QPointF(186, 60));
    const QPointF stations[] = {{38, 36}, {98, 40}, {150, 84}, {82, 88}};
    for (const QPointF& s : stations) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(colorFromBgr(0x80FFFF));
        p.drawRect(QRectF(s.x() - 9, s.y() - 7, 18, 14));
        // Only the monitoring picture labels each station with a fixed reading.
        if (!layout) {
            p.setPen(QColor(0, 0, 255));
            p.setFont(songFont(6));
            p.drawText(QPointF(s.x() + 11, s.y() + 3), QStringLiteral("36.5"));
        }
    }
    if (layout) {
        p.setPen(QPen(QColor(200, 40, 40), 3));
        // Three strokes: a shaft from (150, 30) to (124, 56), plus two 12 px barbs that form the
        // arrowhead at (124, 56).
        p.drawLine(QPointF(150, 30), QPointF(124, 56));
        p.drawLine(QPointF(124, 56), QPointF(124, 44));
        p.drawLine(QPointF(124, 56), QPointF(136, 56));
    }
    p.setPen(QColor(30, 40, 80));
    p.setFont(songFont(11, true));
    p.drawText(QRectF(0, 112, 200, 34), Qt::AlignCenter,
               layout ? QStringLiteral("站点布置与背景") : QStringLiteral("进入监测主界面"));
    return image;
}

} // namespace

QImage splashPicture()
{
    const QSize size(twipsToPx(9345), twipsToPx(6255));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0.0, QColor(18, 52, 104));
    sky.setColorAt(1.0, QColor(46, 110, 170));
    p.fillRect(image.rect(), sky);
    // The pour section starts at 76% of the width and is 110 × 170 px, with its box reaching 46 px
    // above y 110.
    drawPourSection(p, QRectF(size.width() * 0.76, 110, 110, 170));

    p.setPen(Qt::white);
    p.setFont(songFont(16, true));
    // Text boxes span 68% of the width, so the texts on the left end before the section at 76%.
    p.drawText(QRectF(40, 56, size.width() * 0.68, 34), Qt::AlignLeft | Qt::AlignVCenter,
               product::productName());
    p.setFont(songFont(22, true));
    p.drawText(QRectF(38, 92, size.width() * 0.68, 48), Qt::AlignLeft | Qt::AlignVCenter,
               product::productTitle());
    p.setFont(songFont(12));
    p.drawText(QRectF(40, 146, size.width() * 0.68, 30), Qt::AlignLeft | Qt::AlignVCenter,
               product::productSubtitle());
    p.setPen(QColor(200, 220, 245));
    p.setFont(songFont(11));
    p.drawText(QRectF(40, size.height() - 60, size.width() - 80, 30),
               Qt::AlignLeft | Qt::AlignVCenter, product::maker());
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    p.drawLine(QPointF(40, 185), QPointF(size.width() * 0.58, 185));
    return image;
}

QImage layoutChoicePicture()
{
    return choicePicture(true);
}

QImage monitorChoicePicture()
{
    return choicePicture(false);
}
