/*
 * Asks for a password in a modal text input box parented to the given widget. Cancel gives no
 * answer, and OK gives the typed text.
 */
#include "shell/rights_prompt_dialog.h"

#include <QInputDialog>

std::optional<QString> InputBoxRightsPrompt::askPassword(const QString& prompt,
                                                         const QString& title)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(parent_, title, prompt, QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}
