/*
 * Checks SetAutoBackupInterval against a table of stored AutoBakT values. The question is asked
 * once and shows the stored hours, or 12 when the stored value is 0 or not a number. A "yes" opens
 * a prompt that proposes the same number. Whatever is entered is saved, and a cancelled prompt
 * leaves the setting as it was.
 */
#include "acquisition_fixture.h"

#include "acquisition/auto_backup_interval.h"

namespace {

TEST(AutoBackupInterval, ShowsTheIntervalAndSavesWhatIsEntered)
{
    // shownHours is the number the question and the prompt show. An empty storedAfter stands for a
    // setting that readSetting gives back as "12".
    const struct {
        const char* stored;
        bool yes;
        std::optional<QString> entered;
        int shownHours;
        QString storedAfter;
    } cases[] = {
        {"6", false, std::nullopt, 6, "6"},
        {"0", false, std::nullopt, 12, "0"},
        {"abc", false, std::nullopt, 12, "abc"},
        {"6", true, QString("3"), 6, "3"},
        {"6", true, std::nullopt, 6, "6"}, // a cancelled box changes nothing
        {"6", true, QString(""), 6, ""},   // read back as 12
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.yes ? " yes" : " no"));
        // A fresh TempHome for each row, so a setting written by one case cannot leak into the
        // next.
        TempHome home;
        writeSetting(home.context(), keys::AutoBakT, c.stored);
        QStringList questions, prompts;
        // Both callbacks record what they are shown. The question's answer and the prompt's entry
        // come from the row, and std::nullopt plays a cancelled input box.
        SetAutoBackupInterval(
            home.context(),
            [&](const QString& text) {
                questions << text;
                return c.yes;
            },
            [&](const QString& prompt, const QString& title, const QString& proposed) {
                prompts << prompt + "|" + title + "|" + proposed;
                return c.entered;
            });
        ASSERT_EQ(questions.size(), 1);
        EXPECT_EQ(questions[0], u8("数据备份功能总是开启的，默认每日１２：０２及０：０２，\r\n"
                                   "数据将自动备份到以下文件夹中：\r\n“") +
                                    home.context().programFolder() +
                                    u8("dataBAK/”。\r\n\r\n你的上次设置值是") +
                                    QString::number(c.shownHours) + u8("小时，需要修改吗？"));
        EXPECT_EQ(prompts, c.yes ? QStringList{u8("请输入自动备份的间隔时间（小时）|设置|") +
                                               QString::number(c.shownHours)}
                                 : QStringList{});
        // Row "6", yes, "3": the question shows 6, the prompt proposes 6, and "3" is stored.
        EXPECT_EQ(readSetting(home.context(), keys::AutoBakT), c.storedAfter.isEmpty() ? "12" : c.storedAfter);
    }
}

} // namespace
