/*
 * Covers the user-rights code: turning typed passwords into 32-bit numbers, how CheckRight prompts
 * and compares, and how UserRightsForm stores the four right passwords and the administrator
 * password in the app settings file. ScriptedPrompt stands in for the password box: it returns a
 * fixed answer and records each prompt and title, so the tests can check whether CheckRight asked
 * and with what text. Passwords are stored XORed with a key, and storedText reads the raw stored
 * value of right1 to right4, with "0" when it is missing.
 */
#include "config/app_settings.h"
#include "config/ini_file.h"
#include "shell/user_rights.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Answers the password prompt from a script and remembers what it was asked.
class ScriptedPrompt : public RightsPrompt {
public:
    // The same answer is returned on every call, and nullopt stands for a cancelled box.
    explicit ScriptedPrompt(std::optional<QString> answer) : answer_(std::move(answer)) {}
    std::optional<QString> askPassword(const QString& prompt, const QString& title) override
    {
        prompts.push_back(prompt);
        titles.push_back(title);
        return answer_;
    }
    std::vector<QString> prompts;
    std::vector<QString> titles;

private:
    std::optional<QString> answer_;
};

QString storedText(const TempHome& home, int n)
{
    return ReadIniValue(home.context().appSettingsFile(), QStringLiteral("设置"),
                        QStringLiteral("right%1").arg(n), QStringLiteral("0"));
}

} // namespace

TEST(PasswordNumber, ReadsTheLeadingNumberRoundedHalfToEven)
{
    struct Case {
        const char* typed;
        std::optional<std::int32_t> expected;
    };
    // The leading number is read and rounded half to even: 5.5 gives 6, 4.5 gives 4 and -2.5 gives
    // -2. A leading space is skipped and trailing text ignored, text with no number gives 0, and
    // anything outside 32 bits, including 1e20 written with an exponent, gives nullopt.
    const Case cases[] = {
        {"4321", 4321},
        {"5.4", 5},
        {"5.5", 6},
        {"4.5", 4},
        {"-3", -3},
        {"-2.5", -2},
        {"12abc", 12},
        {" 7", 7},
        {"abc", 0},
        {"", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"1e20", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(passwordNumber(QString::fromUtf8(c.typed)), c.expected) << c.typed;
}

// With nothing stored, rights 1 to 4 are all granted and no prompt appears.
TEST(CheckRight, FreshInstallationGrantsEveryRightWithoutAsking)
{
    TempHome home;
    for (int n = 1; n <= 4; ++n) {
        ScriptedPrompt prompt(QStringLiteral("whatever"));
        EXPECT_TRUE(CheckRight(home.context(), n, prompt)) << n;
        EXPECT_TRUE(prompt.prompts.empty()) << n;
    }
}

TEST(CheckRight, AsksWithTheRightsTitleAndComparesTheScrambledAnswer)
{
    struct Case {
        const char* password; // typed into the rights dialog for right 3
        std::optional<QString> answer;
        bool granted;
        bool asked;
    };
    const Case cases[] = {
        {"4321", QStringLiteral("4321"), true, true},
        {"4321", QStringLiteral("4320"), false, true},
        {"4321", QStringLiteral("4321.4"), true, true},
        {"4321", std::nullopt, false, true},
        {"4321", QStringLiteral("99999999999"), false, true},
        {"5", QStringLiteral("5.4"), true, true},
        {"-7", QStringLiteral("-7"), true, true},
        // 0, empty or text: the stored value is the key itself, so the box
        // still asks and takes an empty answer, a cancel or any text.
        {"0", QStringLiteral(""), true, true},
        {"0", std::nullopt, true, true},
        {"", QStringLiteral("abc"), true, true},
        {"abc", QStringLiteral("0"), true, true},
        {"0", QStringLiteral("5"), false, true},
        // The key itself stores 0: no password any more.
        {"270819", QStringLiteral("1"), true, false},
    };
    for (const Case& c : cases) {
        TempHome home;
        UserRightsForm form(home.context());
        // Only right 3 gets a password; the other fields are left empty.
        form.saveRights({QString(), QString(), QString::fromUtf8(c.password), QString()});
        ScriptedPrompt prompt(c.answer);
        // The answer goes through passwordNumber first: "4321.4" rounds to 4321 and matches,
        // "99999999999" is out of range and refused, and a cancel is refused unless the stored
        // password is 0.
        EXPECT_EQ(CheckRight(home.context(), 3, prompt), c.granted) << c.password;
        ASSERT_EQ(prompt.prompts.size(), c.asked ? 1u : 0u) << c.password;
        if (c.asked) {
            EXPECT_EQ(prompt.prompts[0], QStringLiteral("请输入权限密码：")) << c.password;
            EXPECT_EQ(prompt.titles[0], QStringLiteral("报表显示权限")) << c.password;
        }
    }
}

TEST(CheckRight, EachRightHasItsOwnPromptTitle)
{
    const char* titles[] = {"参数配置权限", "数据查询权限", "报表显示权限", "数据维护权限"};
    TempHome home;
    // saveRights takes the four fields in the order of rights 1 to 4, so answering n grants right
    // n.
    UserRightsForm(home.context()).saveRights({"1", "2", "3", "4"});
    for (int n = 1; n <= 4; ++n) {
        ScriptedPrompt prompt(QString::number(n));
        EXPECT_TRUE(CheckRight(home.context(), n, prompt));
        ASSERT_EQ(prompt.titles.size(), 1u);
        EXPECT_EQ(prompt.titles[0], QString::fromUtf8(titles[n - 1]));
    }
}

TEST(UserRightsForm, StoresPasswordsXoredWithTheKey)
{
    TempHome home;
    UserRightsForm form(home.context());
    // An empty result means all four were stored. 4321 XOR 270819 gives 274690, -1 gives -270820
    // (its bitwise complement), and both "0" and "" store the key itself.
    EXPECT_TRUE(form.saveRights({"4321", "-1", "0", ""}).empty());
    EXPECT_EQ(storedText(home, 1), QStringLiteral("274690"));
    EXPECT_EQ(storedText(home, 2), QStringLiteral("-270820"));
    EXPECT_EQ(storedText(home, 3), QStringLiteral("270819"));
    EXPECT_EQ(storedText(home, 4), QStringLiteral("270819"));
    // The dialog shows the passwords in clear: 0 for an emptied field, nothing
    // for a right without password.
    EXPECT_EQ(form.fieldText(1), QStringLiteral("4321"));
    EXPECT_EQ(form.fieldText(2), QStringLiteral("-1"));
    EXPECT_EQ(form.fieldText(3), QStringLiteral("0"));
    // Field 0 is the administrator field, and it stays empty while no administrator password has
    // been saved.
    EXPECT_EQ(form.fieldText(0), QString());
    // Typing the key itself stores 0, which reads as no password, so the field then shows empty.
    form.saveRights({"270819", "", "", ""});
    EXPECT_EQ(storedText(home, 1), QStringLiteral("0"));
    EXPECT_EQ(form.fieldText(1), QString());
}

TEST(UserRightsForm, APasswordBeyond32BitsIsNotStoredAndTheOthersAre)
{
    TempHome home;
    UserRightsForm form(home.context());
    form.saveRights({"11", "22", "33", "44"});
    // 5000000000 and -9999999999 do not fit in 32 bits, so fields 2 and 4 are returned as refused
    // and keep their earlier values while 1 and 3 are saved.
    const std::vector<int> refused = form.saveRights({"12", "5000000000", "34", "-9999999999"});
    EXPECT_EQ(refused, (std::vector<int>{2, 4}));
    EXPECT_EQ(form.fieldText(1), QStringLiteral("12"));
    EXPECT_EQ(form.fieldText(2), QStringLiteral("22"));
    EXPECT_EQ(form.fieldText(3), QStringLiteral("34"));
    EXPECT_EQ(form.fieldText(4), QStringLiteral("44"));
    // The administrator password is refused the same way, so the note about the initial password
    // stays visible.
    EXPECT_FALSE(form.saveAdminPassword(QStringLiteral("3000000000")));
    EXPECT_TRUE(form.initialPasswordNoteVisible());
}

TEST(UserRightsForm, AdministratorPasswordIsComparedWithoutRounding)
{
    TempHome home;
    UserRightsForm form(home.context());
    EXPECT_TRUE(form.initialPasswordNoteVisible());
    struct Case {
        const char* typed;
        bool matches;
    };
    // A fresh administrator password equals the key. The leading number is compared exactly,
    // without rounding: trailing text is ignored and "270819.0" matches, but "270819.4" does not,
    // and "00000000" reads as 0.
    const Case fresh[] = {{"270819", true},    {"270819abc", true}, {"270819.0", true},
                          {"270819.4", false}, {"00000000", false}, {"", false}};
    for (const Case& c : fresh)
        EXPECT_EQ(form.adminPasswordMatches(QString::fromUtf8(c.typed)), c.matches) << c.typed;

    // 8.5 is stored rounded half to even as 8. Afterwards "8" matches, "8.5" does not because the
    // typed value is not rounded, and the key no longer matches.
    ASSERT_TRUE(form.saveAdminPassword(QStringLiteral("8.5"))); // stored rounded: 8
    EXPECT_FALSE(form.initialPasswordNoteVisible());
    EXPECT_TRUE(form.adminPasswordMatches(QStringLiteral("8")));
    EXPECT_FALSE(form.adminPasswordMatches(QStringLiteral("8.5")));
    EXPECT_FALSE(form.adminPasswordMatches(QStringLiteral("270819")));
    EXPECT_EQ(form.fieldText(0), QStringLiteral("8"));
}
