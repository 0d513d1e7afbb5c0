#pragma once

#include "shell/user_rights.h"

class QWidget;

// The input box of CheckRight: the prompt, the right's title as caption, an
// empty default; std::nullopt when it is cancelled.
class InputBoxRightsPrompt : public RightsPrompt {
public:
    explicit InputBoxRightsPrompt(QWidget* parent) : parent_(parent) {}
    std::optional<QString> askPassword(const QString& prompt, const QString& title) override;

private:
    QWidget* parent_;
};
