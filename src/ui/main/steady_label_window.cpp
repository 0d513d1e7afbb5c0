#include "steady_label_window.h"

#include <QEvent>
#include <QLayout>

namespace {

// The width a label of the same kind as `like` (font, style, frame, margins,
// indent) but without size limits of its own asks for to show `text`.
int widthHintLike(const QLabel& like, const QString& text)
{
    QLabel measure;
    measure.setFont(like.font());
    measure.setStyle(like.style());
    measure.setFrameStyle(like.frameStyle());
    measure.setLineWidth(like.lineWidth());
    measure.setContentsMargins(like.contentsMargins());
    measure.setMargin(like.margin());
    measure.setIndent(like.indent());
    measure.setAlignment(like.alignment());
    measure.setText(text);
    return measure.sizeHint().width();
}

} // namespace

SteadyLabel::SteadyLabel(QWidget* parent) : QLabel(parent)
{
    // Its texts (times, dates, counts) are shown as they stand, never as markup.
    setTextFormat(Qt::PlainText);
    if (parent) {
        parent->installEventFilter(this);
        watchedParent_ = parent;
    }
}

void SteadyLabel::setSteadyText(const QString& text)
{
    if (text == this->text())
        return;
    const std::optional<int> next = roomFor(text);
    if (isVisible() && shownRoom_ && next && *shownRoom_ == *next)
        hold();
    else
        release();
    setText(text);
    shownRoom_ = next;
}

void SteadyLabel::setWidestText(const QString& widest)
{
    release();
    widest_ = widest;
    setMinimumWidth(std::max(minimumWidth(), widthHintLike(*this, widest)));
    shownRoom_.reset();
}

namespace {

bool sameShape(const QString& text, const QString& pattern)
{
    if (text.size() != pattern.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (pattern[i].isDigit() ? !text[i].isDigit() : text[i] != pattern[i])
            return false;
    }
    return true;
}

// The width of a line of text from the widths of its characters (cached by
// the font) instead of shaping the whole line, with room for kerning.
int estimatedWidth(const QString& text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    qreal width = 0;
    for (const QChar c : text)
        width += metrics.horizontalAdvance(c);
    return static_cast<int>(std::ceil(width)) + 2;
}

} // namespace

std::optional<int> SteadyLabel::roomFor(const QString& text)
{
    const int lowest = held_ ? freeMinimum_.width() : minimumWidth();
    // A text of the widest one's shape (the clock at every second) is never
    // wider than the widest, which the minimum holds: nothing to measure.
    if (!wordWrap() && !widest_.isEmpty() && sameShape(text, widest_))
        return lowest;
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
        textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return std::nullopt;
    const QFontMetrics metrics = fontMetrics();
    if (chrome_ < 0) {
        // What a label of the same kind adds around a line is measured once.
        const QString sample = QStringLiteral("0");
        chrome_ = std::max(0, widthHintLike(*this, sample) - metrics.horizontalAdvance(sample));
    }
    const int highest = held_ ? freeMaximum_.width() : maximumWidth();
    if (wordWrap()) {
        // Its panel decides its width; one line is one line's height.
        const int room = contentsRect().width() - chrome_;
        if (estimatedWidth(text, font()) > room && metrics.horizontalAdvance(text) > room)
            return std::nullopt;
        return 0;
    }
    const int width = metrics.horizontalAdvance(text);
    return std::clamp(width + chrome_, lowest, std::max(lowest, highest));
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
    if (watched == watchedParent_ && event->type() == QEvent::Resize) {
        release();
        if (wordWrap())
            shownRoom_.reset(); // a wrapped label's room depends on its width
    }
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
        chrome_ = -1;
        shownRoom_.reset();
        break;
    default:
        break;
    }
    return QLabel::event(event);
}
