/*
 * Provides a dialog base with no title-bar buttons that swallows Escape. It also supplies a helper
 * for push buttons that never become the Enter default.
 */
#include "ui/dialogs/buttons_only_dialog.h"

#include <QKeyEvent>
#include <QPushButton>

ButtonsOnlyDialog::ButtonsOnlyDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
}

void ButtonsOnlyDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape is consumed here, so QDialog's own reject on Escape never runs.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QPushButton* dialogButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}
