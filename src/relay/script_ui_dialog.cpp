/*
 * Shows the MsgBox and InputBox of relay scripts as modal Qt dialogs. The MsgBox button argument
 * is decoded in three bit fields: the low three bits pick the button set, bits 0x70 the icon and
 * bits 8-9 the default button. The pressed button is mapped back to the script's return number. An
 * empty title falls back to the program name.
 */
#include "relay/script_ui_dialog.h"

#include "shell/product_texts.h"

#include <QInputDialog>
#include <QMessageBox>

#include <utility>
#include <vector>

namespace {

// The buttons of MsgBox's first argument bits (0..5) with the numbers MsgBox returns.
std::vector<std::pair<QMessageBox::StandardButton, int>> buttonSet(int buttons)
{
    using B = QMessageBox;
    // Values 0, 6 and 7 fall to the default branch, which gives a single OK.
    switch (buttons & 7) {
    case 1:
        return {{B::Ok, 1}, {B::Cancel, 2}};
    case 2:
        return {{B::Abort, 3}, {B::Retry, 4}, {B::Ignore, 5}};
    case 3:
        return {{B::Yes, 6}, {B::No, 7}, {B::Cancel, 2}};
    case 4:
        return {{B::Yes, 6}, {B::No, 7}};
    case 5:
        return {{B::Retry, 4}, {B::Cancel, 2}};
    default:
        return {{B::Ok, 1}};
    }
}

QMessageBox::Icon iconOf(int buttons)
{
    // Only the exact values 16, 32, 48 and 64 give an icon; any other combination shows none.
    switch (buttons & 0x70) {
    case 16:
        return QMessageBox::Critical;
    case 32:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int ScriptUiDialogs::messageBox(const QString& prompt, int buttons, const QString& title)
{
    QMessageBox box(iconOf(buttons), title.isEmpty() ? product::programName() : title, prompt,
                    QMessageBox::NoButton, parent_);
    const auto set = buttonSet(buttons);
    for (const auto& [button, number] : set)
        box.addButton(button);
    // Bits 256/512 choose the second or third button as the default.
    const std::size_t defaultIndex = std::min<std::size_t>((buttons >> 8) & 3, set.size() - 1);
    box.setDefaultButton(set[defaultIndex].first);
    // With only standard buttons added, exec returns the StandardButton value of the one pressed.
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& [button, number] : set) {
        if (button == pressed)
            return number;
    }
    // Closed with Escape: Cancel where there is one, otherwise the only button.
    for (const auto& [button, number] : set) {
        // Cancel is number 2 in every set that has it.
        if (number == 2)
            return 2;
    }
    // Only the OK-only and Yes/No sets reach here; the first button's number is returned.
    return set.front().second;
}

std::optional<QString> ScriptUiDialogs::inputBox(const QString& prompt, const QString& title,
                                                 const QString& defaultText)
{
    // getText sets ok to false when the dialog is cancelled, which the script sees as no value.
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent_, title.isEmpty() ? product::programName() : title, prompt,
                              QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}
