#include "status_panels_window.h"

#include "shell/ui_units.h"
#include "ui/main/model/main_screen_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {

// The two status-bar pictures of the internet indicator: a globe, crossed out
// when the PC has no connection.
QPixmap internetPicture(bool online)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(online ? QColor(0, 120, 0) : QColor(110, 110, 110), 1.2));
    p.drawEllipse(QRectF(2, 2, 12, 12));
    p.drawEllipse(QRectF(5, 2, 6, 12));
    p.drawLine(QPointF(2, 8), QPointF(14, 8));
    if (!online) {
        p.setPen(QPen(QColor(220, 0, 0), 2));
        p.drawLine(QPointF(3, 3), QPointF(13, 13));
        p.drawLine(QPointF(13, 3), QPointF(3, 13));
    }
    return pixmap;
}

// A panel's pattern with every digit replaced by the widest digit of the font.
QString widestDigits(QString pattern, const QFontMetrics& metrics)
{
    QChar widest = QLatin1Char('0');
    for (char c = '1'; c <= '9'; ++c) {
        if (metrics.horizontalAdvance(QLatin1Char(c)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(c);
    }
    for (QChar& c : pattern) {
        if (c.isDigit())
            c = widest;
    }
    return pattern;
}

} // namespace

StatusPanels::StatusPanels(MainScreenModel& model, QWidget* parent) : QFrame(parent), model_(model)
{
    setFont(songFont(9));
    internetPictures_[0] = internetPicture(false);
    internetPictures_[1] = internetPicture(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2);
    const QFontMetrics metrics(font());
    // The panels of the station, the date and the clock are as wide as their
    // widest text, so that a new second neither moves the panels beside them
    // nor lays out the status bar again.
    const QString widestTexts[9] = {QString(), widestDigits(QStringLiteral("255"), metrics),
                                    QString(), widestDigits(QStringLiteral("2026-12-31"), metrics),
                                    QString(), widestDigits(QStringLiteral("23:59:59"), metrics)};
    const int minimumWidths[9] = {0,
                                  metrics.horizontalAdvance(QStringLiteral("255")) + 16,
                                  0,
                                  metrics.horizontalAdvance(QStringLiteral("2026-12-31")) + 12,
                                  0,
                                  metrics.horizontalAdvance(QStringLiteral("23:59:59")) + 12,
                                  0,
                                  24,
                                  metrics.horizontalAdvance(QStringLiteral("ver.10.10.10")) + 12};
    for (int i = 0; i < 9; ++i) {
        auto* label = new SteadyLabel(this);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(minimumWidths[i]);
        label->setContentsMargins(3, 0, 3, 0);
        if (!widestTexts[i].isEmpty())
            label->setWidestText(widestTexts[i]);
        panels_[std::size_t(i)] = label;
        if (i != 6) {
            layout->addWidget(label);
            continue;
        }
        // Panel 7 shows the internet picture in front of its text.
        auto* panel7 = new QFrame(this);
        panel7->setFrameShape(QFrame::Panel);
        panel7->setFrameShadow(QFrame::Sunken);
        auto* inner = new QHBoxLayout(panel7);
        inner->setContentsMargins(3, 0, 3, 0);
        inner->setSpacing(3);
        internetIcon_ = new QLabel(panel7);
        internetIcon_->hide();
        label->setParent(panel7);
        label->setFrameShape(QFrame::NoFrame);
        label->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(internetIcon_);
        inner->addWidget(label, 1);
        layout->addWidget(panel7, 1);
    }
    panels_[0]->setText(main_texts::panelStation());
    panels_[2]->setText(main_texts::panelDate());
    panels_[4]->setText(main_texts::panelTime());
    connect(&model_, &MainScreenModel::statusChanged, this, &StatusPanels::refresh);
    refresh();
}

QString StatusPanels::panelText(int panel) const
{
    return panels_.at(std::size_t(panel - 1))->text();
}

void StatusPanels::setVersionText(const QString& text)
{
    panels_[8]->setText(text);
}

void StatusPanels::refresh()
{
    // The clock changes every second: it repaints its own panel only.
    for (int panel : {2, 4, 6, 7})
        panels_[std::size_t(panel - 1)]->setSteadyText(model_.panelText(panel));
    // Panel 8: the red warning while readings are not saved.
    QLabel* warning = panels_[7];
    if (warning->text() != model_.storageWarning()) {
        warning->setText(model_.storageWarning());
        warning->setToolTip(model_.storageWarningMessage());
        const bool shown = !model_.storageWarning().isEmpty();
        warning->setStyleSheet(shown ? QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;")
                                     : QString());
        // Wide enough for the whole warning; panel 7 gives way.
        QFont bold = font();
        bold.setBold(true);
        warning->setMinimumWidth(
            shown ? QFontMetrics(bold).horizontalAdvance(model_.storageWarning()) + 12 : 24);
    }
    const int picture = model_.panel7Picture();
    if (picture != shownPicture_) {
        shownPicture_ = picture;
        internetIcon_->setPixmap(picture >= 0 ? internetPictures_[picture == 1 ? 1 : 0]
                                              : QPixmap());
        internetIcon_->setVisible(picture >= 0);
    }
}
