#pragma once

#include <QColor>
#include <QPixmap>
#include <QPlainTextEdit>

#include <array>

// The status box `Text1` of the right-hand panel: read-only text in one colour
// that blinks between red and blue twice a second.
//
// The colour is the box's own rather than its palette's: a new palette would
// repaint the whole box and its parts, while a new colour repaints only the
// lines of text, not the empty box below them. The lines are drawn once per
// colour into a picture that a blink then only copies to the screen; a new
// text, size, scroll position or font draws them afresh; a selection is
// drawn directly.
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
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;

private:
    struct Picture {
        QColor colour;
        QPixmap pixmap; // the text area, null until drawn
    };
    void drawLines(QPainter& painter, const QRect& dirty) const;
    const QPixmap* pictureFor(const QRect& area);
    void forgetPictures();

    QColor colour_;
    mutable QRect area_;
    mutable bool areaKnown_ = false;
    std::array<Picture, 2> pictures_;
    int nextPicture_ = 0;
};
