#pragma once

#include <QLabel>

#include <optional>
#include <utility>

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

    void setSteadyText(const QString& text);
    // True while the label keeps its size (for tests).
    bool holdsSize() const { return held_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // What the layout sees of the label with `text`: its size hint and
    // minimum size hint within the label's own limits (a wrapped label: its
    // height at the present width); nothing for rich text.
    using Room = std::pair<QSize, QSize>;
    std::optional<Room> roomFor(const QString& text) const;
    void hold();
    void release();

    bool held_ = false;
    QSize freeMinimum_;
    QSize freeMaximum_;
    QObject* watchedParent_ = nullptr;
    // Measures texts the way this label would, without limits of its own.
    QLabel* measure_ = nullptr;
};
