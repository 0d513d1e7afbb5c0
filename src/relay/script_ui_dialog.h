#pragma once

#include "relay/vbscript/interpreter.h"

class QWidget;

// MsgBox and InputBox of relay scripts as modal boxes over `parent`.
class ScriptUiDialogs final : public vbs::ScriptUi {
public:
    explicit ScriptUiDialogs(QWidget* parent) : parent_(parent) {}
    int messageBox(const QString& prompt, int buttons, const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;

private:
    QWidget* parent_;
};
