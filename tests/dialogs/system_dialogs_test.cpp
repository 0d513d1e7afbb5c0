/*
 * Tests of the system parameters and alarm dialogs as the main screen opens them. The fixture
 * builds on MainScreenTest, writing one station and opening the window in SetUp. whenOpened
 * installs a runDialog hook that casts the dialog to the expected type, shows it, runs the test's
 * work on it and counts it in opened. framesOf picks frames of chosen kinds from the simulator in
 * the order they were received. The tests check the frames sent to the adapter, stored settings,
 * right-panel labels, status text, messages and the change log.
 */
#include "dialog_helpers.h"
#include "main_screen_fixture.h"

#include "common/text_codec.h"
#include "config/setting_keys.h"
#include "device/simulator/device_frames.h"
#include "setup/setup_texts.h"
#include "ui/dialogs/alarm_threshold_dialog.h"
#include "ui/dialogs/system_parameters_dialog.h"
#include "ui/main/right_panel_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

class SystemDialogsTest : public MainScreenTest {
protected:
    void SetUp() override
    {
        writeStations({QStringLiteral("1;1001;1500;1500;;11111111;1")});
        open();
    }
    // Runs `work` on the dialog the main screen opens modally.
    template <typename D> void whenOpened(std::function<void(D&)> work)
    {
        // work is captured by value because the hook outlives whenOpened's call. The dialog's
        // result is returned even when the cast fails, after the failed check names the unexpected
        // dialog.
        window->runDialog = [this, work](QDialog& dialog) {
            auto* d = qobject_cast<D*>(&dialog);
            EXPECT_NE(d, nullptr) << "unexpected " << dialog.objectName().toStdString();
            if (d) {
                d->show();
                work(*d);
                ++opened;
            }
            return dialog.result();
        };
    }
    // Frames are scanned in the outer loop, so the result follows the order they were received,
    // not the order of kinds.
    std::vector<SimulatorBackend::ReceivedFrame> framesOf(const std::vector<FrameKind>& kinds)
    {
        std::vector<SimulatorBackend::ReceivedFrame> found;
        for (const SimulatorBackend::ReceivedFrame& f : simulator().receivedFrames()) {
            for (FrameKind k : kinds) {
                if (f.kind == k)
                    found.push_back(f);
            }
        }
        return found;
    }
    int opened = 0;
};

} // namespace

TEST_F(SystemDialogsTest, ApplySendsClockPowerAndBuzzerFramesToTheAdapter)
{
    struct Case {
        bool powerSave;
        bool mute;
        int powerFrame;
        int buzzerFrame;
    };
    // Expected frame values are the reverse of the boxes: power saving on sends 0, and mute on
    // sends 0 to the buzzer.
    for (const Case c :
         {Case{true, true, 0, 0}, Case{false, false, 1, 1}, Case{true, false, 0, 1}}) {
        simulator().clearLogs();
        whenOpened<FrmSetup>([&](FrmSetup& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("系统参数"));
            child<QCheckBox>(&d, QStringLiteral("ChkPwSave"))->setChecked(c.powerSave);
            child<QCheckBox>(&d, QStringLiteral("ChkSpqSpkMute"))->setChecked(c.mute);
            click(&d, QStringLiteral("cmdApply"));
            EXPECT_EQ(window->model().statusText(), setup_texts::configuringPower());
            d.close();
        });
        // Passing true opens the dialog through the runDialog hook set just above.
        window->openSystemParameters(true);
        const auto frames = framesOf(
            {FrameKind::SetAdapterClock, FrameKind::CollectorPower, FrameKind::BuzzerSwitch});
        // Exactly one clock, one power and one buzzer frame, in that order.
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(frames[0].kind, FrameKind::SetAdapterClock);
        EXPECT_EQ(frames[1].kind, FrameKind::CollectorPower);
        EXPECT_EQ(frames[2].kind, FrameKind::BuzzerSwitch);
        EXPECT_EQ(frames[1].bytes[5], c.powerFrame);
        EXPECT_EQ(frames[2].bytes[5], c.buzzerFrame);
        // The clock frame carries the PC's time (2026-03-02, a Monday).
        EXPECT_EQ(frames[0].bytes[5], 26);
        EXPECT_EQ(frames[0].bytes[6], 3);
        EXPECT_EQ(frames[0].bytes[7], 2);
        EXPECT_EQ(frames[0].bytes[11], 1);
        // About three seconds between the power and the buzzer frame.
        EXPECT_GE(frames[2].monotonicMs - frames[1].monotonicMs, 3000);
        EXPECT_LT(frames[2].monotonicMs - frames[1].monotonicMs, 5000);
        // The simulated adapter's state follows the last frames it received.
        EXPECT_EQ(simulator().adapterState().collectorPower, c.powerFrame);
        EXPECT_EQ(simulator().adapterState().buzzer, c.buzzerFrame);
        EXPECT_EQ(readSetting(home.context(), keys::PowerSave), c.powerSave ? "1" : "0");
        EXPECT_EQ(readSetting(home.context(), keys::SpqMuteDialog), c.mute ? "1" : "0");
    }
    EXPECT_EQ(opened, 3);
}

TEST_F(SystemDialogsTest, ExitStoresTheIntervalLogsTheChangeAndUpdatesTheMainScreen)
{
    whenOpened<FrmSetup>([&](FrmSetup& d) {
        auto* interval = child<QComboBox>(&d, QStringLiteral("Combo1"));
        // The interval box has 16 entries; the main screen's stored interval is selected on
        // opening.
        EXPECT_EQ(interval->currentText(),
                  QStringLiteral("30 分钟")); // as the main screen wrote it
        EXPECT_EQ(interval->count(), 16);
        click(&d, QStringLiteral("cmdDefaults"));
        EXPECT_EQ(interval->currentText(), QStringLiteral("手动"));
        EXPECT_EQ(child<QLineEdit>(&d, QStringLiteral("Text1"))->text(), QStringLiteral("3"));
        // Non-digit text in Text1 ends up as 0, both in StationPause and in the change log below.
        child<QLineEdit>(&d, QStringLiteral("Text1"))->setText(QStringLiteral("五"));
        keepScreenshot(&d, QStringLiteral("system-parameters.png"));
        click(&d, QStringLiteral("cmdExit"));
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    simulator().clearLogs();
    window->openSystemParameters(true);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(readSetting(home.context(), keys::TimeDistDialog), QStringLiteral("手动"));
    EXPECT_EQ(readSetting(home.context(), keys::StationPause), QStringLiteral("0"));
    EXPECT_EQ(window->rightPanel()->Lbl_TimeDist()->text(), QStringLiteral("手动"));
    EXPECT_EQ(window->model().intervalCaption(), QStringLiteral("手动"));
    EXPECT_EQ(window->model().statusText(), QStringLiteral("设置完毕。"));
    // Nothing is sent to the adapter on the way out.
    EXPECT_TRUE(framesOf({FrameKind::CollectorPower, FrameKind::BuzzerSwitch}).empty());
    const QStringList log = decodeAuto(home.readFile(QStringLiteral("log/HID_.log")))
                                .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Only the last five lines are compared: the block written by this exit, headed by the virtual
    // clock's time.
    ASSERT_GE(log.size(), 5);
    EXPECT_EQ(log.mid(log.size() - 5), (QStringList{QStringLiteral("▼2026-03-02 08:00:00"),
                                                    QStringLiteral("自动查询时间间隔设置，手动"),
                                                    QStringLiteral("        省电模式设置，0"),
                                                    QStringLiteral("      适配器静音设置，0"),
                                                    QStringLiteral("    站点间查询间设置，0")}));
}

TEST_F(SystemDialogsTest, MenuOpensTheSystemDialogWithoutBlockingThePanelOpensItModal)
{
    // The menu path bypasses runDialog and shows the dialog without a modal loop, so it can be
    // found among the window's children.
    window->action(MainCommand::SystemParameters)->trigger();
    auto* dialog = window->findChild<FrmSetup*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    // A second request brings the same dialog forward.
    window->action(MainCommand::SystemParameters)->trigger();
    EXPECT_EQ(window->findChildren<FrmSetup*>().size(), 1);
    click(dialog, QStringLiteral("cmdExit"));
    // Processing events and flushing deferred deletes lets the closed dialog go away before the
    // panel path is tried.
    clock.processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    bool modal = false;
    whenOpened<FrmSetup>([&](FrmSetup& d) {
        modal = d.isModal();
        d.close();
    });
    // The panel's signal goes through runDialog, and the dialog must be modal there.
    emit window->rightPanel()->systemParametersClicked();
    EXPECT_TRUE(modal);
    EXPECT_EQ(opened, 1);
}

TEST_F(SystemDialogsTest, AlarmDialogChecksTheRangeAndUpdatesTheAlarmLabel)
{
    struct Step {
        const char* typed;
        bool enabled;
        QStringList messages;
        bool closed;
        const char* label;
    };
    // 150 is refused and the dialog stays open; 25 with the alarm off closes silently; 30 with it
    // on closes after a hint, and the label shows the threshold.
    const Step steps[] = {
        {"150", true, {QStringLiteral("提示：|您的设定值超出有效范围")}, false, "未启用温差报警"},
        {"25", false, {}, true, "未启用温差报警"},
        {"30",
         true,
         {QStringLiteral("提示：|您的设定值将在下次采集数据时起用")},
         true,
         "温差报警值:30℃"},
    };
    for (const Step& s : steps) {
        messages.clear();
        bool closed = false;
        whenOpened<FrmSetWDbaoJingDist>([&](FrmSetWDbaoJingDist& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("温差报警设置："));
            child<QComboBox>(&d, QStringLiteral("Combo1"))->setEditText(QString::fromUtf8(s.typed));
            child<QCheckBox>(&d, QStringLiteral("Check1"))->setChecked(s.enabled);
            // okClicked() is called directly rather than through a button click.
            d.okClicked();
            closed = d.result() == QDialog::Accepted;
            keepScreenshot(&d, QStringLiteral("alarm-dialog.png"));
        });
        window->action(MainCommand::AlarmSettings)->trigger();
        EXPECT_EQ(messages, s.messages) << s.typed;
        EXPECT_EQ(closed, s.closed) << s.typed;
        EXPECT_EQ(window->rightPanel()->Label7()->text(), QString::fromUtf8(s.label)) << s.typed;
    }
    EXPECT_EQ(readSetting(home.context(), keys::AlarmThreshold), QStringLiteral("30"));
    EXPECT_EQ(readSetting(home.context(), keys::AlarmEnabled), QStringLiteral("1"));
}

TEST_F(SystemDialogsTest, SystemToolsThatAreMissingAreSaidSo)
{
    // An empty temporary folder as PATH leaves the external date/time and device tools unfindable;
    // the old PATH is restored right after the dialog closes.
    TempHome emptyPath;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", emptyPath.path(QString()).toUtf8());
    whenOpened<FrmSetup>([&](FrmSetup& d) {
        click(&d, QStringLiteral("cmd_date_time"));
        QTest::mouseClick(child<QLabel>(&d, QStringLiteral("LabelDeviceManager")), Qt::LeftButton);
        d.close();
    });
    window->openSystemParameters(true);
    qputenv("PATH", path);
    // One message for each tool, in the order they were asked for.
    EXPECT_EQ(messages,
              (QStringList{QStringLiteral("提示：|") + setup_texts::dateTimeToolMissing(),
                           QStringLiteral("提示：|") + setup_texts::deviceToolMissing()}));
}
