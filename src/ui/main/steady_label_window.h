#pragma once

#include <QLabel>

#include <optional>

// A label whose text changes often while the room it needs mostly stays the
// same: the status bar's clock and date, the countdown to the next patrol.
//
// A QLabel lays out its whole panel again at every new text, which costs more
// than drawing the text. This one keeps the size its layout gave it while the
// layout would give a new text exactly the same room (the same size hints, or
// for a wrapped label the same height at its width), so such a text repaints
// the label alone. Any other text, and any resize of the panel, hands the
// label back to its layout.
class SteadyLabel : public QLabel {
    Q_OBJECT
public:
    explicit SteadyLabel(QWidget* parent = nullptr);

    // Sets the text (every text of the label is set here).
    void setSteadyText(const QString& text);
    // The widest text of the label's kind ("00:00:00" for a clock in a font
    // whose widest digit is 0): the label is at least as wide as it, and a text
    // of its shape (a digit where it has one, the same other characters) takes
    // exactly that room without being measured.
    void setWidestText(const QString& widest);
    // True while the label keeps its size (for tests).
    bool holdsSize() const { return held_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The width the layout would give the label for `text` as far as the text
    // decides it (its one-line width within the label's own limits; 0 for a
    // wrapped label where the text fits one line); nothing when that cannot
    // be told without laying the label out (rich text, several lines).
    std::optional<int> roomFor(const QString& text);
    void hold();
    void release();

    bool held_ = false;
    QSize freeMinimum_;
    QSize freeMaximum_;
    QObject* watchedParent_ = nullptr;
    // What the label adds around a line of text (frame, margins, indent);
    // -1 until measured for the present font and style.
    int chrome_ = -1;
    std::optional<int> shownRoom_; // roomFor(text()), while it is known
    QString widest_;
};
