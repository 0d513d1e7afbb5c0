/*
 * Tests FrmUserRights, the dialog where the administrator logs in and sets the numeric passwords
 * of the rights fields. Before login only the administrator frame shows, with a note on the
 * initial password. A wrong password reports through showError and changes nothing. A right one
 * swaps in the rights and reset frames and moves the exit button below them. Cmdsave1 stores the
 * rights fields and Cmdsave2 stores field 0. A second dialog, and UserRightsForm, read the stored
 * values back from the same home folder.
 */
#include "screenshots.h"
#include "shell/user_rights.h"
#include "shell/user_rights_dialog.h"
#include "support/temp_home.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// One error report: the message text and the title of its box.
struct Shown {
    QString text;
    QString title;
};

// Replaces the dialog's showError so that errors are collected in shown instead of being
// displayed. shown is captured by reference, so it must stay alive while the dialog can still
// report an error.
void watchErrors(FrmUserRights& dialog, std::vector<Shown>& shown)
{
    dialog.showError = [&shown](const QString& text, const QString& title) {
        shown.push_back({text, title});
    };
}

} // namespace

TEST(FrmUserRights, FreshInstallationShowsTheInitialPasswordNoteAndOnlyTheAdministratorFrame)
{
    TempHome home;
    FrmUserRights dialog(home.context());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("用户权限设置："));
    EXPECT_TRUE(dialog.initialNote()->isVisible());
    EXPECT_EQ(dialog.initialNote()->text(),
              QStringLiteral("管理员初始密码为:270819,这是公开的，请自行修改成其他数值。"));
    EXPECT_TRUE(dialog.adminFrame()->isVisible());
    EXPECT_FALSE(dialog.rightsFrame()->isVisible());
    EXPECT_FALSE(dialog.resetFrame()->isVisible());
    // The password box starts filled with eight zeros, and password echo shows them as eight
    // asterisks.
    EXPECT_EQ(dialog.Text1()->text(), QStringLiteral("00000000"));
    EXPECT_EQ(dialog.Text1()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.Text1()->displayText(), QStringLiteral("********"));
    // The exit button sits 200 twips (13 px) below the administrator frame.
    EXPECT_EQ(dialog.cmdOk()->y(), dialog.adminFrame()->geometry().bottom() + 1 + 13);
    // The dialog must be tall enough to hold the exit button completely.
    EXPECT_LE(dialog.cmdOk()->geometry().bottom(), dialog.height());
    keepScreenshot(&dialog, QStringLiteral("rights-administrator.png"));
}

TEST(FrmUserRights, WrongAdministratorPasswordShowsTheErrorAndChangesNothing)
{
    TempHome home;
    FrmUserRights dialog(home.context());
    std::vector<Shown> shown;
    watchErrors(dialog, shown);
    dialog.show();
    const QSize before = dialog.size();
    dialog.Text1()->setText(QStringLiteral("270818"));
    dialog.CmdLogin()->click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("管理员密码错误"));
    EXPECT_EQ(shown[0].title, QStringLiteral("提示"));
    // A failed login still hides the initial-password note, while the frames and the dialog size
    // stay as they were.
    EXPECT_FALSE(dialog.initialNote()->isVisible());
    EXPECT_TRUE(dialog.adminFrame()->isVisible());
    EXPECT_FALSE(dialog.rightsFrame()->isVisible());
    EXPECT_EQ(dialog.size(), before);
}

TEST(FrmUserRights, AdministratorSetsTheRightsWhichTheNextOpeningShows)
{
    TempHome home;
    {
        FrmUserRights dialog(home.context());
        std::vector<Shown> shown;
        watchErrors(dialog, shown);
        dialog.show();
        const int heightBefore = dialog.height();
        dialog.Text1()->setText(QStringLiteral("270819"));
        dialog.CmdLogin()->click();
        EXPECT_TRUE(shown.empty());
        EXPECT_FALSE(dialog.adminFrame()->isVisible());
        EXPECT_TRUE(dialog.rightsFrame()->isVisible());
        EXPECT_TRUE(dialog.resetFrame()->isVisible());
        // After login both new frames line up at the administrator frame's x, with the reset frame
        // below the rights frame. The exit button keeps its 13 px gap, now below the reset frame,
        // so the dialog grows.
        EXPECT_EQ(dialog.rightsFrame()->x(), dialog.adminFrame()->x());
        EXPECT_EQ(dialog.resetFrame()->x(), dialog.adminFrame()->x());
        EXPECT_GT(dialog.resetFrame()->y(), dialog.rightsFrame()->geometry().bottom());
        EXPECT_EQ(dialog.cmdOk()->y(), dialog.resetFrame()->geometry().bottom() + 1 + 13);
        EXPECT_GT(dialog.height(), heightBefore);
        EXPECT_LE(dialog.cmdOk()->geometry().bottom(), dialog.height());
        keepScreenshot(&dialog, QStringLiteral("rights-settings.png"));

        // Cmdsave1 stores fields 1 to 4, and the empty field 2 reads back as "0". Cmdsave2 stores
        // field 0, which becomes the new administrator password.
        dialog.Text2(1)->setText(QStringLiteral("11"));
        dialog.Text2(2)->setText(QString());
        dialog.Text2(3)->setText(QStringLiteral("4321"));
        dialog.Text2(4)->setText(QStringLiteral("0"));
        dialog.Cmdsave1()->click();
        dialog.Text2(0)->setText(QStringLiteral("9876"));
        dialog.Cmdsave2()->click();
        EXPECT_TRUE(shown.empty());
        dialog.cmdOk()->click();
        EXPECT_FALSE(dialog.isVisible());
    }
    FrmUserRights again(home.context());
    // The dialog was never shown, so isVisibleTo checks whether the note would show. After these
    // saves it does not.
    EXPECT_FALSE(again.initialNote()->isVisibleTo(&again));
    EXPECT_EQ(again.Text2(0)->text(), QStringLiteral("9876"));
    EXPECT_EQ(again.Text2(1)->text(), QStringLiteral("11"));
    EXPECT_EQ(again.Text2(2)->text(), QStringLiteral("0"));
    EXPECT_EQ(again.Text2(3)->text(), QStringLiteral("4321"));
    EXPECT_EQ(again.Text2(4)->text(), QStringLiteral("0"));
    UserRightsForm form(home.context());
    EXPECT_TRUE(form.adminPasswordMatches(QStringLiteral("9876")));
}

TEST(FrmUserRights, OutOfRangePasswordIsReportedAndNotStored)
{
    TempHome home;
    FrmUserRights dialog(home.context());
    std::vector<Shown> shown;
    watchErrors(dialog, shown);
    // Login works on a dialog that was never shown. The eleven-digit entry below is over the
    // allowed range and is reported without being stored, so field 1 stays empty.
    dialog.Text1()->setText(QStringLiteral("270819"));
    dialog.CmdLogin()->click();
    dialog.Text2(1)->setText(QStringLiteral("99999999999"));
    dialog.Cmdsave1()->click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, UserRightsForm::passwordOutOfRange());
    EXPECT_EQ(UserRightsForm(home.context()).fieldText(1), QString());
}
