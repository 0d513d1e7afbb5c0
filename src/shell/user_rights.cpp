/*
 * Reads, checks and writes the scrambled per-right passwords kept in the settings. Both the
 * command check and the rights dialog turn typed text into a number through passwordNumber and
 * compare or store it through scramblePassword, so a text reads as the same 32-bit number wherever
 * it is used.
 */
#include "shell/user_rights.h"

#include "common/text_number.h"
#include "config/setting_keys.h"

#include <cmath>
#include <limits>

std::optional<std::int32_t> passwordNumber(QStringView typed)
{
    const double rounded = std::nearbyint(leadingNumber(typed)); // half to even
    // The range test comes before the cast because converting a non-finite or out-of-range double
    // to an integer is undefined behaviour.
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

std::int32_t storedRight(const AppContext& ctx, int n)
{
    return leadingInt(readSetting(ctx, keys::right(n)));
}

QString rightTitle(int n)
{
    switch (n) {
    case 1:
        return QStringLiteral("参数配置权限");
    case 2:
        return QStringLiteral("数据查询权限");
    case 3:
        return QStringLiteral("报表显示权限");
    case 4:
        return QStringLiteral("数据维护权限");
    default:
        return QString();
    }
}

bool CheckRight(const AppContext& ctx, int n, RightsPrompt& prompt)
{
    const std::int32_t stored = storedRight(ctx, n);
    if (stored == 0)
        return true;
    const std::optional<QString> answer = prompt.askPassword(rightPromptText(), rightTitle(n));
    // A cancelled box becomes an empty answer, which reads as 0 and is then compared as
    // scramblePassword(0).
    const std::optional<std::int32_t> typed = passwordNumber(answer.value_or(QString()));
    return typed && scramblePassword(*typed) == stored;
}

bool UserRightsForm::initialPasswordNoteVisible() const
{
    return storedRight(ctx_, 0) == 0;
}

QString UserRightsForm::initialPasswordNote()
{
    return QStringLiteral("管理员初始密码为:270819,这是公开的，请自行修改成其他数值。");
}

QString UserRightsForm::passwordOutOfRange()
{
    return QStringLiteral("密码须为 -2147483648 至 2147483647 之间的整数，超出范围的密码未保存。");
}

QString UserRightsForm::fieldText(int k) const
{
    const std::int32_t stored = storedRight(ctx_, k);
    // XOR undoes itself, so scrambling the stored value again gives back the clear password.
    return stored == 0 ? QString() : QString::number(scramblePassword(stored));
}

bool UserRightsForm::adminPasswordMatches(const QString& typed) const
{
    // The comparison is between doubles with no rounding: with nothing stored, 270819 matches but
    // 270819.4 does not.
    return leadingNumber(typed) == static_cast<double>(scramblePassword(storedRight(ctx_, 0)));
}

bool UserRightsForm::saveRight(int n, const QString& text) const
{
    const std::optional<std::int32_t> number = passwordNumber(text);
    if (!number)
        return false;
    writeSetting(ctx_, keys::right(n), QString::number(scramblePassword(*number)));
    return true;
}

std::vector<int> UserRightsForm::saveRights(const std::array<QString, 4>& texts) const
{
    std::vector<int> refused;
    // A refused field does not stop the loop, so the remaining rights are still written.
    for (int n = 1; n <= 4; ++n) {
        if (!saveRight(n, texts[static_cast<std::size_t>(n - 1)]))
            refused.push_back(n);
    }
    return refused;
}

bool UserRightsForm::saveAdminPassword(const QString& text) const
{
    return saveRight(0, text);
}
