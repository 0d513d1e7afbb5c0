/*
 * Tests relay control on the main screen against the simulator's relay controllers. It covers
 * relays driven by a default script after each patrol, the stop button that releases them and lets
 * the program exit, the relay window's buttons and command queue, and its script file menus.
 * Scripts fill Customs with controller IDs and eight-character words, one character per relay.
 * relayWord reads the simulator's relay states back in the same form so the two can be compared.
 * The dialog tests reach into the relay window through the relayWindowOpened hook and a zero-delay
 * timer that fires once the dialog's event loop is running.
 */
#include "main_screen_fixture.h"

#include "relay/jdq_ctrl_window.h"
#include "relay/relay_control.h"
#include "ui/main/right_panel_window.h"

#include "config/setting_keys.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Closes relay n# of controller 0222 when sensor n# of station 1 is above the
// threshold, and of 0223 for station 2 (a fault shown as E1 reads as 220).
const char* const kCoolingScript =
    "Sub Main()\r\n"
    "  Dim t, s, n, w, v\r\n"
    "  t = Split(TheForm.WenduAll, \";\")\r\n"
    "  For s = 0 To 1\r\n"
    "    w = \"\"\r\n"
    "    For n = 0 To 7\r\n"
    "      v = t(s * 8 + n)\r\n"
    "      If IsNumeric(v) Then\r\n"
    "        If CDbl(v) > 24 Then w = w & \"1\" Else w = w & \"0\"\r\n"
    "      Else\r\n"
    "        w = w & \"0\"\r\n"
    "      End If\r\n"
    "    Next\r\n"
    "    Customs.Add \"022\" & (2 + s), w\r\n"
    "  Next\r\n"
    "End Sub\r\n";

// Builds the word with relay index 0 first. A controller the simulator holds no states for falls
// back to eight open relays and reads as "00000000".
QString relayWord(SimulatorBackend& sim, const QString& id)
{
    QString word;
    for (bool closed : sim.relayStates(id).value_or(std::array<bool, 8>{}))
        word += closed ? u'1' : u'0';
    return word;
}

// The word the cooling script makes of a station's pop-up.
QString expectedWord(const QString& popup)
{
    QString word;
    for (const QString& v : popup.split(QStringLiteral("\r\n"))) {
        bool ok = false;
        const double t = v.compare(u"E1", Qt::CaseInsensitive) == 0 ? 220 : v.toDouble(&ok);
        // ok stays false for E1, so the t == 220 test is what lets it through.
        word += (ok || t == 220) && t > 24 ? u'1' : u'0';
    }
    return word;
}

} // namespace

TEST_F(MainScreenTest, RelaysFollowThePatrolAndStopReleasesThemBeforeExit)
{
    useDemoSite();
    // The script is written into the site's script folder, named as the default script and relay
    // control switched on, all before open().
    home.writeFile("script/cool.scr", kCoolingScript);
    writeSetting(home.context(), keys::RelayControlUsed, QStringLiteral("1"));
    writeSetting(home.context(), keys::DefaultScript, home.path(QStringLiteral("script/cool.scr")));
    open();
    RightPanel* right = window->rightPanel();
    EXPECT_EQ(right->LblCtl_Jdq()->text(), QStringLiteral("继电器控制(启用中)"));
    EXPECT_TRUE(right->stopRelaysButton()->isEnabled());
    EXPECT_TRUE(window->action(MainCommand::RelayControl)->isChecked());

    idle(3 * 60 * 1000); // one automatic patrol, then the relay script
    ASSERT_EQ(window->rightPanel()->Text1()->toPlainText().left(4), QStringLiteral("find"));
    // The expected words are rebuilt from the pop-ups this patrol left, so they follow whatever
    // the simulator returned.
    const QString word1 = expectedWord(window->model().station(1).popupCaption);
    const QString word2 = expectedWord(window->model().station(2).popupCaption);
    EXPECT_EQ(relayWord(simulator(), QStringLiteral("0222")), word1);
    EXPECT_EQ(relayWord(simulator(), QStringLiteral("0223")), word2);
    EXPECT_EQ(right->LblCtl_Jdq()->text(), QStringLiteral("继电控制-启用正常"));
    EXPECT_TRUE(right->stopRelaysButton()->isEnabled());
    // An all-zero result would also match a script that never ran, so at least one relay must be
    // closed. The pop-ups are printed if none is.
    EXPECT_NE(word1 + word2, QStringLiteral("0000000000000000"))
        << window->model().station(1).popupCaption.toStdString() << "/"
        << window->model().station(2).popupCaption.toStdString(); // the site is warm enough
    keepScreenshot(window.get(), QStringLiteral("main-relays-on.png"));

    // The program cannot be left while relay control is on ...
    EXPECT_FALSE(window->ExitProgram());
    // ... the stop button releases every relay and ends that.
    right->stopRelaysButton()->click();
    // After the stop, every relay on both controllers is open. The label and menu entry show relay
    // control off, and the setting is written back as "0"; only then does ExitProgram succeed and
    // end the program once.
    EXPECT_EQ(relayWord(simulator(), QStringLiteral("0222")), QStringLiteral("00000000"));
    EXPECT_EQ(relayWord(simulator(), QStringLiteral("0223")), QStringLiteral("00000000"));
    EXPECT_EQ(right->LblCtl_Jdq()->text(), QStringLiteral("继电器控制(未启用)"));
    EXPECT_FALSE(right->stopRelaysButton()->isEnabled());
    EXPECT_FALSE(window->action(MainCommand::RelayControl)->isChecked());
    EXPECT_EQ(readSetting(home.context(), keys::RelayControlUsed), QStringLiteral("0"));
    EXPECT_TRUE(window->ExitProgram());
    EXPECT_EQ(ended, 1);
}

TEST_F(MainScreenTest, RelayWindowRunsSendsAndConfirmsFromTheMenu)
{
    useDemoSite();
    writeSetting(home.context(), keys::TimeDistMain, QStringLiteral("手动"));
    open();
    EXPECT_FALSE(window->rightPanel()->stopRelaysButton()->isEnabled());
    // seen collects, in order, the texts read inside the window; the single comparison after
    // trigger() checks them all.
    QStringList seen;
    window->relayWindowOpened = [&](QDialog* dialog) {
        auto* w = static_cast<FrmJdqCtrl*>(dialog);
        // The zero-delay timer runs once the dialog's event loop is running, so the window is
        // complete when it is read and driven.
        QTimer::singleShot(0, w, [&, w] {
            seen << w->windowTitle() << w->button(QStringLiteral("cmdRun"))->text()
                 << w->button(QStringLiteral("CmdTestAll"))->text()
                 << w->button(QStringLiteral("CmdOK"))->text()
                 << w->button(QStringLiteral("CmdTest"))->text() << w->UseScript_Check()->text()
                 << w->txtScript()->toPlainText();
            // Two Customs.Add calls queue one command per controller. 0222 gets a word with
            // positions 1 and 3 set, and 0223 one with position 2 set.
            w->txtScript()->setPlainText(
                QString::fromUtf8("Sub Main()\n Customs.Add \"0222\", \"10100000\"\n"
                                  " Customs.Add \"0223\", \"01000000\"\nEnd Sub"));
            w->button(QStringLiteral("cmdRun"))->click();
            // After Run and Refresh, the queue shows "1 / 2" and the first command's ID, 0222, in
            // both ID fields.
            w->button(QStringLiteral("cmdRefresh"))->click();
            seen << w->lblCount()->text() << w->txtHardID()->text() << w->JdqCtr_Id()->text();
            // Next moves to 0223, whose word 01000000 sets only the second position. So Check2(1)
            // is checked and Check2(0) is not, read together as "10".
            w->button(QStringLiteral("cmdNext"))->click();
            seen << QString::number(w->Check2(1)->isChecked()) +
                        QString::number(w->Check2(0)->isChecked());
            keepScreenshot(w, QStringLiteral("relay-window.png"));
            // Sending every queued command sets both controllers in the simulator, and the
            // feedback label reports a normal answer.
            w->button(QStringLiteral("CmdTestAll"))->click();
            seen << w->Label_FK()->text();
            // With the script box checked, OK leaves relay control on; the checks after trigger()
            // show this in the label, the action and the saved setting.
            w->UseScript_Check()->setChecked(true);
            w->button(QStringLiteral("CmdOK"))->click();
        });
    };
    window->action(MainCommand::RelayControl)->trigger();
    EXPECT_EQ(seen,
              (QStringList{"继电器控制", "１、运行脚本", "２、执行命令队列中所有命令", "３、确  定",
                           "单次执行测试", "启用［继电器控制］功能", "Sub main()\nEnd Sub", "1 / 2",
                           "0222", "0222", "10", "应答正常"}));
    EXPECT_EQ(relayWord(simulator(), QStringLiteral("0222")), QStringLiteral("10100000"));
    EXPECT_EQ(relayWord(simulator(), QStringLiteral("0223")), QStringLiteral("01000000"));
    EXPECT_EQ(window->rightPanel()->LblCtl_Jdq()->text(), QStringLiteral("继电控制-启用正常"));
    EXPECT_TRUE(window->rightPanel()->stopRelaysButton()->isEnabled());
    EXPECT_TRUE(window->action(MainCommand::RelayControl)->isChecked());
    EXPECT_EQ(readSetting(home.context(), keys::RelayControlUsed), QStringLiteral("1"));
}

TEST_F(MainScreenTest, RelayLabelLeadsToStationOneWhileRelayControlIsOn)
{
    useDemoSite();
    writeSetting(home.context(), keys::TimeDistMain, QStringLiteral("手动"));
    writeSetting(home.context(), keys::RelayControlUsed, QStringLiteral("1"));
    open();
    // The hook only presses OK, so the window closes at once and what follows it can be checked.
    window->relayWindowOpened = [](QDialog* dialog) {
        QTimer::singleShot(0, dialog, [dialog] {
            static_cast<FrmJdqCtrl*>(dialog)->button(QStringLiteral("CmdOK"))->click();
        });
    };
    // With relay control on, the label click leads to the relay window and then to a request that
    // all of station 1's sensors be enabled. Station 1 ends up selected and shown in status panel
    // 2.
    emit window->rightPanel()->relayLabelClicked();
    EXPECT_TRUE(messages.contains(QStringLiteral("|请将1#站点的所有传感器，都设置为“启用”")))
        << messages.join(u'\n').toStdString();
    EXPECT_EQ(window->stationTable().selectedSlot(), 1);
    EXPECT_EQ(window->model().panelText(2), QStringLiteral("1"));
}

TEST_F(MainScreenTest, RelayWindowScriptFilesWithTheirMessages)
{
    writeSetting(home.context(), keys::TimeDistMain, QStringLiteral("手动"));
    writeStations({"1;1001;1500;1500;;11111111;1"});
    open();
    // Builds the relay window on its own on the relay console, with its dialogs replaced by the
    // hooks below, so each menu command runs without a modal dialog.
    FrmJdqCtrl w(clock, home.context(), window->relayControl().openConsole());
    QStringList shown;
    QStringList asked;
    QStringList starts;
    QStringList answersFile;                       // what the file dialogs return, in turn
    QList<QMessageBox::StandardButton> answersAsk; // answers to the overwrite question
    // Each file dialog call records its starting path and takes the next queued answer. An empty
    // queue returns an empty name, which the window treats as cancelled.
    auto next = [&](const QString& start) {
        starts << start;
        return answersFile.isEmpty() ? QString() : answersFile.takeFirst();
    };
    w.chooseOpenFile = next;
    w.chooseSaveFile = next;
    // The overwrite question answers Cancel once its queue runs out.
    w.askOverwrite = [&](const QString& text) {
        asked << text;
        return answersAsk.isEmpty() ? QMessageBox::Cancel : answersAsk.takeFirst();
    };
    w.message = [&](const QString& text) { shown << text; };
    const QString folder = home.path(QStringLiteral("script/"));

    // Save: an empty box is refused; the folder is made; an existing name is asked
    // about (No shows the dialog again, Yes writes).
    w.txtScript()->setPlainText(QString());
    w.MenuSaveAs();
    EXPECT_EQ(shown, QStringList{QStringLiteral("脚本内容为空！")});
    home.writeFile("script/a.scr", "old");
    w.txtScript()->setPlainText(QStringLiteral("Sub main()\n' 泵\nEnd Sub"));
    // The first dialog picks a.scr, which exists, so the question comes. No shows the dialog
    // again, which picks a.scr again, and Yes writes: two questions in all.
    answersFile = {folder + "a.scr", folder + "a.scr"};
    answersAsk = {QMessageBox::No, QMessageBox::Yes};
    w.MenuSaveAs();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.first(), QStringLiteral("已有重名文件，覆盖否？"));
    // The dialog starts in the script folder with a *.scr pattern.
    EXPECT_EQ(starts.last(), folder + QStringLiteral("*.scr"));
    EXPECT_EQ(shown.last(), QStringLiteral("保存完成！"));
    // The saved file has CRLF line ends and a final CRLF, although the box held LF and no final
    // newline.
    EXPECT_EQ(QString::fromUtf8(home.readFile("script/a.scr")),
              QStringLiteral("Sub main()\r\n' 泵\r\nEnd Sub\r\n"));

    // Open: the box is emptied first; a cancelled dialog leaves it empty with a message.
    w.MenuOpen();
    EXPECT_EQ(w.txtScript()->toPlainText(), QString());
    EXPECT_EQ(shown.last(), QStringLiteral("没有指定文件名，或操作被取消！"));
    answersFile = {folder + "a.scr"};
    w.MenuOpen();
    // Reading back gives LF line ends with a final newline, so the text is not exactly what the
    // box held before saving.
    EXPECT_EQ(w.txtScript()->toPlainText(), QStringLiteral("Sub main()\n' 泵\nEnd Sub\n"));

    // Default script: shown, checked and saved; cancelled: unchecked and cleared.
    answersFile = {folder + "a.scr"};
    // Choosing a.scr as the default script shows its path and checks the menu entry. It also saves
    // the path in the settings and loads the file's CRLF text into the relay console.
    w.MenuSetFile();
    EXPECT_EQ(w.LabDefaultScrFile()->text(), folder + QStringLiteral("a.scr"));
    EXPECT_TRUE(w.MenuSetFileAction()->isChecked());
    EXPECT_EQ(readSetting(home.context(), keys::DefaultScript), folder + QStringLiteral("a.scr"));
    EXPECT_EQ(window->relayControl().openConsole()->txtScript,
              QStringLiteral("Sub main()\r\n' 泵\r\nEnd Sub\r\n"));
    // With the answer queue empty, the dialog counts as cancelled, which clears the default script
    // in the label, the menu entry and the settings.
    w.MenuSetFile();
    EXPECT_FALSE(w.MenuSetFileAction()->isChecked());
    EXPECT_EQ(w.LabDefaultScrFile()->text(), QString());
    EXPECT_EQ(readSetting(home.context(), keys::DefaultScript), QString());
}
