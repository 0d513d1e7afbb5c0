#pragma once

#include <QColor>
#include <QPlainTextEdit>

// The status box `Text1` of the right-hand panel: read-only text in one colour
// that blinks between red and blue twice a second.
//
// The colour is the box's own rather than its palette's: a new palette would
// repaint the whole box and its parts, while a new colour repaints only the
// lines of text, not the empty box below them.
class StatusBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit StatusBox(QWidget* parent = nullptr);

    const QColor& textColour() const { return colour_; }
    void setTextColour(const QColor& colour);
    // The part of the viewport that shows text.
    QRect textArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};
