#pragma once

#include "common/app_context.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Per-function passwords ("rights"). Right 0 guards the rights dialog itself;
// rights 1-4 guard groups of main-screen commands. A password p is stored as the
// decimal text of p XOR kRightsKey (32-bit two's complement); a stored 0 means
// the right has no password, which makes kRightsKey the administrator password
// of a fresh installation.

inline constexpr std::int32_t kRightsKey = 270819;

// The number of a typed password: its leading decimal number (0 when it has
// none) rounded half to even. std::nullopt when that number does not fit a
// signed 32-bit integer: such a password can be neither stored nor matched.
std::optional<std::int32_t> passwordNumber(QStringView typed);

constexpr std::int32_t scramblePassword(std::int32_t password)
{
    return password ^ kRightsKey;
}

// The stored (scrambled) value of right n, 0..4.
std::int32_t storedRight(const AppContext& ctx, int n);

// The caption of the password prompt of right n (1..4): "参数配置权限" ...
QString rightTitle(int n);
inline QString rightPromptText()
{
    return QStringLiteral("请输入权限密码：");
}

// Asks for a right's password; std::nullopt when the box was cancelled.
class RightsPrompt {
public:
    virtual ~RightsPrompt() = default;
    virtual std::optional<QString> askPassword(const QString& prompt, const QString& title) = 0;
};

// The check before a guarded command: granted at once when right n has no
// password; otherwise the prompt asks and the answer (a cancelled box counts as
// an empty answer) must read as the password. A refusal shows nothing.
bool CheckRight(const AppContext& ctx, int n, RightsPrompt& prompt);

// The logic of the rights dialog.
class UserRightsForm {
public:
    explicit UserRightsForm(const AppContext& ctx) : ctx_(ctx) {}

    // The note on the initial administrator password is shown while right0 is 0.
    bool initialPasswordNoteVisible() const;
    static QString initialPasswordNote();
    static QString adminPasswordWrong() { return QStringLiteral("管理员密码错误"); }
    static QString passwordOutOfRange();

    // The text of field k (0..4) when the dialog opens: empty without a
    // password, otherwise the password in clear.
    QString fieldText(int k) const;

    // The administrator check: the typed number, not rounded, must equal the
    // administrator password.
    bool adminPasswordMatches(const QString& typed) const;

    // Writes rights 1..4 from the four field texts (index 0 = right 1); every
    // field is written, empty ones included. Returns the rights that were not
    // written because their number does not fit 32 bits (they keep their
    // stored password).
    std::vector<int> saveRights(const std::array<QString, 4>& texts) const;
    // Writes the administrator password; false when its number does not fit.
    bool saveAdminPassword(const QString& text) const;

private:
    bool saveRight(int n, const QString& text) const;

    const AppContext& ctx_;
};
