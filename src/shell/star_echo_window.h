#pragma once

#include <QLineEdit>

// Password fields of the program show every typed character as "*".
inline void echoAsStars(QLineEdit* field)
{
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}
