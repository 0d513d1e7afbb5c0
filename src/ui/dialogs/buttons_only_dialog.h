#pragma once

#include <QDialog>

class QPushButton;

// A dialog without title-bar buttons, closed by its own buttons: Escape does
// not close it either.
class ButtonsOnlyDialog : public QDialog {
    Q_OBJECT
public:
    explicit ButtonsOnlyDialog(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A push button with its object name that is never pressed by Enter elsewhere.
QPushButton* dialogButton(const QString& text, const QString& name, QWidget* parent);
