/*
 * Paints the built-in site picture and the alarm mark in code. builtInSitePicture fills a
 * fixed-size image in layers: background, dashed axis grid, hatched pours with their names, the
 * title, then the north arrow and scale. Later layers cover earlier ones. kPours is the single
 * table behind both the drawing and builtInSitePours, so stations placed on the pours land on what
 * is drawn. alarmMarkPicture draws one of two colourings of a warning triangle, chosen by phase.
 */
#include "ui/main/model/site_picture.h"

#include "shell/ui_units.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Sized so that the whole site fits the map of a maximised window on the
// screens of site offices (1280 x 1024, 1366 x 768 with little scrolling).
constexpr int kWidth = 1060;
constexpr int kHeight = 720;

struct Pour {
    QRect area;
    const char* name;
};

// In picture pixels: two slabs in the upper row and three caps in the lower row, with no overlaps.
// builtInSitePours returns them in this order.
const Pour kPours[] = {
    {QRect(110, 120, 410, 230), "1号筏板基础"}, {QRect(590, 120, 420, 230), "2号筏板基础"},
    {QRect(110, 420, 270, 220), "3号承台"},     {QRect(430, 420, 270, 220), "4号承台"},
    {QRect(750, 420, 260, 220), "5号承台"},
};

void drawGrid(QPainter& p)
{
    p.setPen(QPen(QColor(150, 160, 175), 1, Qt::DashDotLine));
    p.setFont(songFont(10));
    // Only the first six letters are used: axes A to F at x = 80, 270, … 1030, all inside the
    // 1060-pixel width.
    const char* letters = "ABCDEFGH";
    for (int i = 0; i < 6; ++i) {
        const int x = 80 + i * 190;
        p.drawLine(x, 90, x, kHeight - 70);
        p.drawEllipse(QPoint(x, 70), 13, 13);
        p.drawText(QRect(x - 13, 57, 26, 26), Qt::AlignCenter, QString(QLatin1Char(letters[i])));
    }
    for (int j = 0; j < 4; ++j) {
        // Rows 1 to 4 at y = 100, 270, 440 and 610. Both sets of lines stop short of the picture
        // edges, leaving room for the circled axis labels.
        const int y = 100 + j * 170;
        p.drawLine(90, y, kWidth - 90, y);
        p.drawEllipse(QPoint(70, y), 13, 13);
        p.drawText(QRect(57, y - 13, 26, 26), Qt::AlignCenter, QString::number(j + 1));
    }
}

void drawPour(QPainter& p, const Pour& pour)
{
    p.setPen(QPen(QColor(90, 96, 104), 3));
    p.setBrush(QColor(214, 216, 212));
    p.drawRect(pour.area);
    p.setPen(QPen(QColor(176, 180, 178), 1));
    p.setBrush(Qt::NoBrush);
    p.save();
    // The clip is inset 2 pixels so the hatching stays inside the 3-pixel border.
    p.setClipRect(pour.area.adjusted(2, 2, -2, -2));
    // Starting at minus the height also fills the lower-left corner. Each line rises one pixel per
    // pixel across (45 degrees), and the lines are 28 pixels apart.
    for (int d = -pour.area.height(); d < pour.area.width(); d += 28)
        p.drawLine(pour.area.left() + d, pour.area.bottom(),
                   pour.area.left() + d + pour.area.height(), pour.area.top());
    p.restore();
    p.setPen(QColor(60, 66, 80));
    p.setFont(songFont(12, true));
    const QRect nameBox(pour.area.left() + 8, pour.area.bottom() - 34, 200, 28);
    // A background-coloured strip, 2 pixels wider on each side, keeps the hatching out from under
    // the pour's name.
    p.fillRect(nameBox.adjusted(-2, 0, 2, 0), QColor(236, 238, 232));
    p.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(pour.name));
}

void drawNorthAndScale(QPainter& p)
{
    // The arrow is centred 45 pixels from the right edge and 60 from the top, with 北 written below
    // it.
    const QPointF c(kWidth - 45, 60);
    QPainterPath arrow;
    arrow.moveTo(c + QPointF(0, -34));
    arrow.lineTo(c + QPointF(12, 18));
    arrow.lineTo(c + QPointF(0, 8));
    arrow.lineTo(c + QPointF(-12, 18));
    arrow.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(40, 40, 40));
    p.drawPath(arrow);
    p.setFont(songFont(12, true));
    p.drawText(QRectF(c.x() - 12, c.y() + 18, 24, 22), Qt::AlignCenter, QStringLiteral("北"));

    const int left = kWidth - 330, y = kHeight - 30;
    p.setBrush(Qt::NoBrush);
    // Four 60-pixel bars alternating dark and white, starting dark. Labels 0 to 20 in steps of 5
    // sit under the five divisions, and "m" follows the last one.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i % 2 ? QColor(255, 255, 255) : QColor(40, 40, 40));
        p.drawRect(left + i * 60, y - 6, 60, 8);
    }
    p.setFont(songFont(9));
    for (int i = 0; i <= 4; ++i)
        p.drawText(QRect(left + i * 60 - 20, y + 4, 40, 16), Qt::AlignCenter,
                   QString::number(i * 5));
    p.drawText(QRect(left + 250, y - 10, 40, 16), Qt::AlignLeft, QStringLiteral("m"));
}

} // namespace

QImage builtInSitePicture()
{
    // An opaque format; the fill covers every pixel before anything is drawn.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(QColor(242, 238, 224));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawGrid(p);
    for (const Pour& pour : kPours)
        drawPour(p, pour);
    p.setPen(QColor(40, 50, 70));
    p.setFont(songFont(16, true));
    p.drawText(QRect(80, kHeight - 50, 640, 36), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("施工现场平面示意图（大体积混凝土测温）"));
    drawNorthAndScale(p);
    return image;
}

QSize builtInSitePictureSize()
{
    return QSize(kWidth, kHeight);
}

std::vector<QRect> builtInSitePours()
{
    std::vector<QRect> pours;
    for (const Pour& pour : kPours)
        pours.push_back(pour.area);
    return pours;
}

QImage alarmMarkPicture(int phase)
{
    // A transparent 18 by 18 image. Phase 0 is red with a white mark; any other phase is yellow
    // with a dark red mark.
    QImage image(18, 18, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(9, 1);
    triangle.lineTo(17, 16);
    triangle.lineTo(1, 16);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(120, 0, 0), 1));
    p.setBrush(phase == 0 ? QColor(230, 0, 0) : QColor(255, 210, 0));
    p.drawPath(triangle);
    p.setPen(QPen(phase == 0 ? Qt::white : QColor(120, 0, 0), 2));
    p.drawLine(QPointF(9, 6), QPointF(9, 11));
    p.drawPoint(QPointF(9, 14));
    return image;
}
