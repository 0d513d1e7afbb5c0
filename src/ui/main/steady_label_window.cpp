#include "steady_label_window.h"

#include <QEvent>
#include <QLayout>

SteadyLabel::SteadyLabel(QWidget* parent) : QLabel(parent)
{
    measure_ = new QLabel(this);
    measure_->hide();
    if (parent) {
        parent->installEventFilter(this);
        watchedParent_ = parent;
    }
}

void SteadyLabel::setSteadyText(const QString& text)
{
    if (text == this->text())
        return;
    if (!isVisible()) {
        release();
        setText(text);
        return;
    }
    const std::optional<Room> now = roomFor(this->text());
    const std::optional<Room> next = roomFor(text);
    if (!now || !next || *now != *next) {
        release();
        setText(text);
        return;
    }
    hold();
    setText(text);
}

std::optional<SteadyLabel::Room> SteadyLabel::roomFor(const QString& text) const
{
    if (textFormat() == Qt::RichText ||
        (textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return std::nullopt;
    measure_->setFrameStyle(frameStyle());
    measure_->setLineWidth(lineWidth());
    measure_->setContentsMargins(contentsMargins());
    measure_->setMargin(margin());
    measure_->setIndent(indent());
    measure_->setAlignment(alignment());
    measure_->setWordWrap(wordWrap());
    measure_->setTextFormat(textFormat());
    measure_->setText(text);
    if (wordWrap())
        return Room{QSize(0, measure_->heightForWidth(width())), QSize()};
    const QSize lowest = held_ ? freeMinimum_ : minimumSize();
    const QSize highest = held_ ? freeMaximum_ : maximumSize();
    return Room{measure_->sizeHint().expandedTo(lowest).boundedTo(highest),
                measure_->minimumSizeHint().expandedTo(lowest).boundedTo(highest)};
}

void SteadyLabel::hold()
{
    if (held_)
        return;
    // A layout still pending gives the label its size first.
    if (parentWidget() && parentWidget()->layout())
        parentWidget()->layout()->activate();
    freeMinimum_ = minimumSize();
    freeMaximum_ = maximumSize();
    held_ = true;
    setFixedSize(size());
}

void SteadyLabel::release()
{
    if (!held_)
        return;
    held_ = false;
    setMinimumSize(freeMinimum_);
    setMaximumSize(freeMaximum_);
}

bool SteadyLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedParent_ && event->type() == QEvent::Resize)
        release();
    return QLabel::eventFilter(watched, event);
}

bool SteadyLabel::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentAboutToChange:
        release();
        if (watchedParent_)
            watchedParent_->removeEventFilter(this);
        watchedParent_ = nullptr;
        break;
    case QEvent::ParentChange:
        if (parentWidget()) {
            parentWidget()->installEventFilter(this);
            watchedParent_ = parentWidget();
        }
        break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
        release();
        break;
    default:
        break;
    }
    return QLabel::event(event);
}
