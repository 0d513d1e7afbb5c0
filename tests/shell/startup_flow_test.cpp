/*
 * Drives the whole start-up through ProgramStart, with a FakeLauncher that records what is asked
 * of the main screen instead of building it. Each test gives a fresh TempHome to the run through
 * --home, calls begin with an end callback, and then calls settle so that the following windows
 * (splash, login, choice window) come up. The tests then read the recorded launcher calls and the
 * windows from flow() to check the path each argument or password takes. Autorun skips the login.
 * Operator and factory passwords load and show the main screen. The administrator password opens
 * the choice window. Cancel, or closing the choice window, calls the end callback. The
 * ProgramStart tests cover two starts on one folder meeting the same instance lock.
 */
#include "screenshots.h"
#include "shell/choose_window.h"
#include "shell/hello_window.h"
#include "shell/login_dialog.h"
#include "shell/program_start_window.h"
#include "shell/startup_flow_window.h"
#include "storage/database.h"
#include "support/temp_home.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Records what the start-up asks of the main screen.
class FakeLauncher : public MainScreenLauncher {
public:
    // Each call is recorded as a string, "load:" plus the password handed over, "show" or
    // "extras"; tests compare the whole list, so both order and count matter.
    void loadMainScreen(const QString& loginPassword) override
    {
        calls << QStringLiteral("load:") + loginPassword;
    }
    void showMainScreen() override { calls << QStringLiteral("show"); }
    void showFactoryExtras() override { calls << QStringLiteral("extras"); }
    QStringList calls;
};

// The first entry stands for the program name, --home points the run at the temporary folder, and
// any extra arguments follow.
QStringList startArgs(const TempHome& home, QStringList extra)
{
    return QStringList{"corvexa", "--home", home.context().programFolder()} + extra;
}

// Takes write access to the ProgramFolder away, or gives it back.
bool ensureWritable(const TempHome& home, bool writable)
{
    // Read and execute only; execute is kept so the directory can still be entered and listed.
    const QFile::Permissions read = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser |
                                    QFile::ExeUser;
    // Returns false when the permissions could not be changed, and callers assert on it.
    return QFile::setPermissions(home.context().programFolder(),
                                 writable ? read | QFile::WriteOwner | QFile::WriteUser : read);
}

// Runs pending events (the splash becomes active right after it is shown).
void settle()
{
    // One pass can post further events, so three passes let the follow-on steps the tests wait for
    // run before checking.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Fills in both fields and clicks OK as a user would. The administrator case shows that the choice
// window already exists when this returns, without settle.
void typeLogin(FrmLogin* login, const QString& user, const QString& password)
{
    login->txtUserName()->setText(user);
    login->txtPassword()->setText(password);
    login->cmdOK()->click();
}

} // namespace

TEST(StartupFlow, AutorunInAnyLetterCaseGoesStraightToTheMainScreen)
{
    // The argument is matched whatever its letter case; each spelling gets its own folder, so the
    // instance lock of one round does not refuse the next.
    for (const char* argument : {"autorun", "AUTORUN", "AutoRun"}) {
        TempHome home;
        ProgramStart start(startArgs(home, {QString::fromLatin1(argument)}));
        FakeLauncher launcher;
        bool ended = false;
        ASSERT_TRUE(start.begin(launcher, [&] { ended = true; }));
        settle();
        // The password handed over is empty because no login took place; "show" follows "load:".
        EXPECT_EQ(launcher.calls, (QStringList{"load:", "show"})) << argument;
        EXPECT_EQ(start.flow()->login(), nullptr);
        EXPECT_EQ(start.flow()->loginPassword(), QString());
        EXPECT_TRUE(start.flow()->splash() == nullptr || !start.flow()->splash()->isVisible());
        EXPECT_FALSE(ended);
    }
}

TEST(StartupFlow, SplashShowsTheVersionAndLeavesBothStoresReady)
{
    TempHome home;
    ProgramStart start(startArgs(home, {}));
    FakeLauncher launcher;
    ASSERT_TRUE(start.begin(launcher, [] {}));
    FrmHELLO* splash = start.flow()->splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->LabelVER()->text().startsWith(QStringLiteral("版本：")));
    // At 15 twips per pixel, 9345 / 15 = 623 and 6255 / 15 = 417.
    EXPECT_EQ(splash->size(), QSize(623, 417)); // 9345 x 6255 twips
    // Both stores are already open while the splash is up and before settle, so begin made them.
    EXPECT_TRUE(Database::open(home.context().settingsStoreFile()).isOpen());
    EXPECT_TRUE(Database::open(home.context().measurementStoreFile()).isOpen());
    settle();
    FrmLogin* login = start.flow()->login();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(login->windowTitle(), QStringLiteral("登录"));
    // With no close button, the login can be left only by OK or cancel.
    EXPECT_FALSE(login->windowFlags() & Qt::WindowCloseButtonHint);
    login->txtPassword()->setText(QStringLiteral("abc"));
    EXPECT_EQ(login->txtPassword()->displayText(), QStringLiteral("***"));
    login->txtPassword()->clear();
    // Nothing reaches the launcher until a login is accepted.
    EXPECT_TRUE(launcher.calls.isEmpty());
    keepScreenshot(splash, QStringLiteral("splash.png"));
    keepScreenshot(login, QStringLiteral("login.png"));
    start.flow()->login()->cmdCancel()->click();
}

TEST(StartupFlow, LoginRolesLeadToTheirWindows)
{
    struct Case {
        const char* user;
        const char* password;
        const char* caption;
        QStringList launcherCalls;
        bool chooseWindow;
    };
    // The user name plays no part. Operator and factory passwords are taken in any letter case and
    // handed to the loader in lower case, so PLONK gives "load:plonk". The factory role adds
    // "extras". The administrator makes no launcher call and gets the choice window instead.
    const Case cases[] = {
        {"", "plonk", "一般操作员验证通过,请稍等！", {"load:plonk", "show"}, false},
        {"anyone", "PLONK", "一般操作员验证通过,请稍等！", {"load:plonk", "show"}, false},
        {"x", "Vatic", "工厂模式登陆通过,请稍等！", {"load:vatic", "show", "extras"}, false},
        {"admin", "pirlax", "系统管理员验证通过,请稍等！", {}, true},
    };
    for (const Case& c : cases) {
        TempHome home;
        ProgramStart start(startArgs(home, {}));
        FakeLauncher launcher;
        bool ended = false;
        ASSERT_TRUE(start.begin(launcher, [&] { ended = true; }));
        settle();
        // QPointer because the login may be deleted once it is accepted; the checks allow it to be
        // null.
        QPointer<FrmLogin> login = start.flow()->login();
        ASSERT_FALSE(login.isNull());
        typeLogin(login, QString::fromUtf8(c.user), QString::fromUtf8(c.password));
        EXPECT_TRUE(login.isNull() || login->LoginSucceeded()) << c.password;
        settle();
        EXPECT_EQ(launcher.calls, c.launcherCalls) << c.password;
        EXPECT_TRUE(login.isNull() || !login->isVisible()) << c.password;
        EXPECT_TRUE(!start.flow()->splash() || !start.flow()->splash()->isVisible());
        ChooseFrm* choose = start.flow()->choose();
        EXPECT_EQ(choose != nullptr && choose->isVisible(), c.chooseWindow) << c.password;
        EXPECT_FALSE(ended);
        // Closing the choice window ends the round's run before the next round starts.
        if (choose)
            choose->close();
    }
}

TEST(StartupFlow, LoginCaptionChangesOnAcceptance)
{
    TempHome home;
    ProgramStart start(startArgs(home, {}));
    FakeLauncher launcher;
    ASSERT_TRUE(start.begin(launcher, [] {}));
    settle();
    FrmLogin* login = start.flow()->login();
    QString captionAtAcceptance;
    // The original handler is kept and wrapped: the wrapper reads the caption at the moment of
    // acceptance and then forwards, so the flow goes on as usual.
    auto accepted = login->onAccepted;
    login->onAccepted = [&](LoginRole role, const QString& password) {
        captionAtAcceptance = login->windowTitle();
        accepted(role, password);
    };
    typeLogin(login, "", "plonk");
    EXPECT_EQ(captionAtAcceptance, QStringLiteral("一般操作员验证通过,请稍等！"));
}

TEST(StartupFlow, WrongOrEmptyPasswordKeepsTheLoginOpenWithoutAMessage)
{
    TempHome home;
    ProgramStart start(startArgs(home, {}));
    FakeLauncher launcher;
    ASSERT_TRUE(start.begin(launcher, [] {}));
    settle();
    FrmLogin* login = start.flow()->login();
    // Empty, the administrator password in upper case, an operator password with a suffix, and
    // digits: none of them is accepted.
    for (const char* password : {"", "PIRLAX", "plonk1", "123"}) {
        typeLogin(login, "user", QString::fromUtf8(password));
        settle();
        EXPECT_TRUE(login->isVisible()) << password;
        EXPECT_FALSE(login->LoginSucceeded()) << password;
        EXPECT_EQ(login->windowTitle(), QStringLiteral("登录"));
        // A refused password stays in the field and is not cleared.
        EXPECT_EQ(login->txtPassword()->text(), QString::fromUtf8(password));
        // The only modal widget, if there is one, is the login or the splash, so a refusal opens
        // no message box.
        EXPECT_EQ(QApplication::activeModalWidget() == nullptr ||
                      QApplication::activeModalWidget() == login ||
                      QApplication::activeModalWidget() == start.flow()->splash(),
                  true);
    }
    EXPECT_TRUE(launcher.calls.isEmpty());
    login->cmdCancel()->click();
}

TEST(StartupFlow, CancelEndsTheProgramBeforeTheMainScreenExists)
{
    TempHome home;
    ProgramStart start(startArgs(home, {}));
    FakeLauncher launcher;
    int ended = 0;
    ASSERT_TRUE(start.begin(launcher, [&] { ++ended; }));
    settle();
    QPointer<FrmLogin> login = start.flow()->login();
    login->cmdCancel()->click();
    settle();
    // The end callback runs exactly once, and the launcher was never asked for the main screen.
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(login && login->LoginSucceeded());
    EXPECT_TRUE(launcher.calls.isEmpty());
    EXPECT_TRUE(!start.flow()->splash() || !start.flow()->splash()->isVisible());
}

TEST(StartupFlow, AdministratorChoiceWindow)
{
    TempHome home;
    ProgramStart start(startArgs(home, {}));
    FakeLauncher launcher;
    int ended = 0;
    ASSERT_TRUE(start.begin(launcher, [&] { ++ended; }));
    settle();
    typeLogin(start.flow()->login(), "", "pirlax");
    ChooseFrm* choose = start.flow()->choose();
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->windowTitle(), QStringLiteral("系统管理员登陆"));
    EXPECT_TRUE(choose->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(choose->exit_cmd()->text(), QStringLiteral(" 退  出 "));
    keepScreenshot(choose, QStringLiteral("choose.png"));
    // The station layout dialog is not part of this program yet.
    EXPECT_FALSE(choose->Image1()->isEnabled());
    // Image2 hands the administrator password to the loader and shows the main screen; the run
    // goes on, so ended stays 0.
    choose->Image2()->click();
    EXPECT_EQ(launcher.calls, (QStringList{"load:pirlax", "show"}));
    EXPECT_EQ(ended, 0);

    // The exit button is checked on a second run in its own folder, because the first run still
    // holds its folder's lock.
    TempHome other;
    ProgramStart second(startArgs(other, {}));
    FakeLauncher launcher2;
    ASSERT_TRUE(second.begin(launcher2, [&] { ++ended; }));
    settle();
    typeLogin(second.flow()->login(), "", "pirlax");
    // The exit button ends the run without asking the launcher for anything.
    second.flow()->choose()->exit_cmd()->click();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(launcher2.calls.isEmpty());
}

TEST(StartupFlow, ClosingTheChoiceWindowAnyOtherWayEndsTheProgram)
{
    // Without the choice window no window of the program is left: closing it
    // by its close box or the Escape key must end the run like " 退  出 ",
    // not leave an invisible process holding the instance lock.
    enum class Way { CloseBox, Escape };
    for (Way way : {Way::CloseBox, Way::Escape}) {
        TempHome home;
        ProgramStart start(startArgs(home, {}));
        FakeLauncher launcher;
        int ended = 0;
        ASSERT_TRUE(start.begin(launcher, [&] { ++ended; }));
        settle();
        typeLogin(start.flow()->login(), "", "pirlax");
        QPointer<ChooseFrm> choose = start.flow()->choose();
        ASSERT_FALSE(choose.isNull());
        if (way == Way::CloseBox)
            choose->close();
        else
            QTest::keyClick(choose, Qt::Key_Escape);
        settle();
        EXPECT_EQ(ended, 1) << int(way);
        // Closing the window ends the run without loading or showing the main screen.
        EXPECT_TRUE(launcher.calls.isEmpty()) << int(way);
        EXPECT_TRUE(choose.isNull() || !choose->isVisible()) << int(way);
    }
}

TEST(ProgramStart, SecondStartOnTheSameFolderShowsTheMessageAndEnds)
{
    // The same folder as it is, and made read-only: the lock never depends on
    // writing into the ProgramFolder.
    for (const bool readOnly : {false, true}) {
        TempHome home;
        ASSERT_TRUE(ensureWritable(home, !readOnly));
        // The first run holds the lock for this folder for the whole round.
        ProgramStart first(startArgs(home, {"autorun"}));
        FakeLauncher launcher;
        ASSERT_TRUE(first.begin(launcher, [] {}));
        settle();

        ProgramStart second(startArgs(home, {"autorun"}));
        QStringList messages;
        second.showMessage = [&](const QString& text, const QString&) { messages << text; };
        FakeLauncher secondLauncher;
        // begin returns false, the instance message is shown once, and the second launcher is
        // never used.
        EXPECT_FALSE(second.begin(secondLauncher, [] {})) << readOnly;
        EXPECT_EQ(messages, QStringList{QStringLiteral("本程序已有实例运行")}) << readOnly;
        EXPECT_TRUE(secondLauncher.calls.isEmpty());
        EXPECT_EQ(launcher.calls, (QStringList{"load:", "show"})); // the first run is untouched
        // Write access is given back before the round's TempHome is destroyed.
        ASSERT_TRUE(ensureWritable(home, true));
    }
}

TEST(ProgramStart, AFolderWhereNoLockCanBeMadeStillStarts)
{
    TempHome home;
    // The path handed to --home is a plain file rather than a folder, yet the run starts without
    // any message and takes the autorun path.
    home.writeFile("plain-file", QByteArray("x"));
    ProgramStart start(QStringList{"corvexa", "--home", home.path("plain-file"), "autorun"});
    QStringList messages;
    start.showMessage = [&](const QString& text, const QString&) { messages << text; };
    FakeLauncher launcher;
    EXPECT_TRUE(start.begin(launcher, [] {}));
    settle();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(launcher.calls, (QStringList{"load:", "show"}));
}
