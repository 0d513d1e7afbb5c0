#include "relay_fixture.h"

#include "relay/relay_texts.h"

#include "common/text_codec.h"

// A script that queues two commands.
const char* const kTwoCommands = "Sub Main()\r\n"
                                 "  Customs.Add \"0222\", \"10000001\"\r\n"
                                 "  Customs.Add \"0223\", \"01000000\"\r\n"
                                 "End Sub\r\n";

TEST_F(RelayTest, BrowsingTheQueueWrapsAndShowsTheCommand)
{
    auto console = control->openConsole();
    console->txtScript = u8(kTwoCommands);
    EXPECT_FALSE(console->RunScript().isError());
    EXPECT_FALSE(console->RunScript().isError());
    // A run does not empty the queue: four commands after two runs.
    ASSERT_EQ(console->queue().Count(), 4);
    console->stepCustom(0);
    EXPECT_EQ(console->lblCount, u8("1 / 4"));
    EXPECT_EQ(console->txtHardID, u8("0222"));
    EXPECT_EQ(console->JdqCtr_Id, u8("0222"));
    EXPECT_EQ(console->txtCtrlWord, u8("10000001"));

    console->stepCustom(1);
    EXPECT_EQ(console->lblCount, u8("2 / 4"));
    // 01000000 checks box 2# only.
    EXPECT_EQ(console->Check2,
              (std::array<bool, 8>{false, true, false, false, false, false, false, false}));
    console->stepCustom(-1);
    console->stepCustom(-1); // below 1 goes to position 1
    EXPECT_EQ(console->lblCount, u8("1 / 4"));
    console->form().m_CurrentCustom = 4;
    console->stepCustom(1); // past the end wraps to 1
    EXPECT_EQ(console->lblCount, u8("1 / 4"));
    EXPECT_TRUE(relayFrames().empty()); // browsing sends nothing
}

TEST_F(RelayTest, FreeMembersKeepValuesButNotObjectsBetweenRuns)
{
    auto console = control->openConsole();
    console->txtScript = u8("Class Pump\r\nPublic Name\r\nEnd Class\r\n"
                            "Sub Main()\r\nTheForm.JdqCtrl = \"kept\"\r\n"
                            "Set TheForm.JdqId = New Pump\r\nEnd Sub");
    ASSERT_FALSE(console->RunScript().isError());
    // The object's class went with the run; reading it later must not reach it.
    console->txtScript = u8("Sub Main()\r\nCustoms.Add \"0222\", TheForm.JdqCtrl & "
                            "TypeName(TheForm.JdqId)\r\nEnd Sub");
    ASSERT_FALSE(console->RunScript().isError());
    ASSERT_EQ(console->queue().Count(), 1);
    EXPECT_EQ(console->queue().Item(1)->CtrlWord(), u8("keptEmpty"));
}

TEST_F(RelayTest, BrowsingAnEmptyQueueDoesNothing)
{
    auto console = control->openConsole();
    for (int step : {-1, 0, 1})
        console->stepCustom(step);
    EXPECT_EQ(console->lblCount, QString());
    EXPECT_EQ(console->form().m_CurrentCustom, 0);
}

TEST_F(RelayTest, SingleCommandFeedbackAndItsLogLine)
{
    auto console = control->openConsole();
    struct Case {
        const char* id;
        std::array<bool, 8> checks;
        bool sent;
        const char* label;
        const char* word;
        RelayFrame frame;
    };
    const Case cases[] = {
        // Boxes 1# and 3# to controller 0222: mask 5, echoed.
        {"0222", {true, false, true}, true, "应答正常", "正常", {"0222", 5}},
        // No controller 1234 on the bus: the frame goes out, nobody answers.
        {"1234", {true, false, true}, true, "没有应答", "无应", {"1234", 5}},
        // Empty ID: nothing is sent.
        {"  ", {true}, false, "Id Err.", "无应", {}},
        // Not four digits: refused before sending, with a message.
        {"22a2", {true}, false, "Id Err.", "无应", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        sim->clearLogs();
        console->JdqCtr_Id = u8(c.id);
        console->Check2 = c.checks;
        console->SendRelayCommand();
        EXPECT_EQ(console->Label_FK, u8(c.label));
        EXPECT_EQ(console->feedbackWord, u8(c.word));
        if (c.sent)
            EXPECT_EQ(relayFrames(), std::vector<RelayFrame>{c.frame});
        else
            EXPECT_TRUE(relayFrames().empty());
    }
    EXPECT_EQ(relayWord(u8("0222")), u8("10100000"));
    EXPECT_EQ(console->statusText, u8("控制器编号应为4位数字：22a2"));
    const QStringList lines = logLinesWith(u8("继电器命令"));
    ASSERT_EQ(lines.size(), 3); // two sent, one refused; the empty ID is only "Id Err."
    EXPECT_EQ(lines[0], u8("2026-03-02 08:00:00，继电器命令，0222，10100000，应答正常"));
    EXPECT_TRUE(lines[1].endsWith(u8("，继电器命令，1234，10100000，没有应答")));
    EXPECT_TRUE(lines[2].endsWith(u8("，继电器命令，22a2，10000000，控制器编号应为4位数字：22a2")));
}

TEST_F(RelayTest, SendAllSendsEveryCommandOnceAndRefusesBadWords)
{
    auto console = control->openConsole();
    console->txtScript = u8("Sub Main()\r\n"
                            "  Customs.Add \"0222\", \"11000000\"\r\n"
                            "  Customs.Add \"0223\", \"1100\"\r\n"     // too short: refused
                            "  Customs.Add \"0301\", \"00000001\"\r\n" // not on the bus
                            "  Customs.Add \"0223\", \"00110000\"\r\n"
                            "End Sub\r\n");
    ASSERT_FALSE(console->RunScript().isError());
    const QStringList answered = console->SendAllRelayCommands();
    EXPECT_EQ(relayFrames(), (std::vector<RelayFrame>{{"0222", 3}, {"0301", 128}, {"0223", 12}}));
    EXPECT_EQ(answered, (QStringList{u8("0222"), u8("0223")}));
    EXPECT_EQ(relayWord(u8("0223")), u8("00110000"));
    // The label shows the last command's result.
    EXPECT_EQ(console->Label_FK, u8("应答正常"));
    EXPECT_EQ(console->statusText, u8("控制字应为8位0或1：1100"));
    EXPECT_EQ(logLinesWith(u8("继电器命令")).size(), 4);
}

TEST_F(RelayTest, ScriptErrorsAreReportedAndWhatWasQueuedIsStillSent)
{
    setApp(keys::RelayControlUsed, u8("1"));
    model.setStatusText(u8("通讯正常"));
    home.writeFile("script/cool.scr", "Sub Main()\r\n"
                                      "  Customs.Add \"0222\", \"10000000\"\r\n"
                                      "  x = 1 / 0\r\n"
                                      "  Customs.Add \"0223\", \"10000000\"\r\n"
                                      "End Sub\r\n");
    setApp(keys::DefaultScript, home.path(u8("script/cool.scr")));
    control->AutoRunRelays();
    EXPECT_EQ(relayFrames(), (std::vector<RelayFrame>{{"0222", 1}}));
    EXPECT_EQ(used(), u8("1")); // relay control stays on
    // The status box keeps what the exchange showed and gets the error below it.
    EXPECT_TRUE(model.statusText().contains(u8("\r\n脚本错误 11：")))
        << model.statusText().toStdString();
    EXPECT_TRUE(model.statusText().endsWith(u8("（行 3）")));
    const QStringList lines = logLinesWith(u8("脚本错误"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(u8("，脚本错误，11，"))) << lines[0].toStdString();

    // A syntax error queues nothing and sends nothing.
    sim->clearLogs();
    model.setStatusText(u8("通讯正常"));
    home.writeFile("script/cool.scr", "Sub Main(\r\n Customs.Add \"0222\", \"1\"\r\nEnd Sub\r\n");
    control->AutoRunRelays();
    EXPECT_TRUE(relayFrames().empty());
    EXPECT_EQ(logLinesWith(u8("脚本错误")).size(), 2);
}

TEST_F(RelayTest, ConfirmWritesTheSwitchAndEmptiesTheQueue)
{
    struct Case {
        bool switchOn;
        bool sendFirst;
        const char* label;
    };
    const Case cases[] = {
        {true, false, "继电控制-启用"},    // nothing sent yet: no feedback word
        {true, true, "继电控制-启用正常"}, // after an answered command
        {false, true, "继电器控制(未启用)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        labels.clear();
        onStates.clear();
        auto console = control->openConsole();
        int closes = 0;
        console->closeRequested = [&] { ++closes; };
        console->txtScript = u8(kTwoCommands);
        console->RunScript();
        if (c.sendFirst)
            console->SendAllRelayCommands();
        console->UseScript_Check = c.switchOn;
        EXPECT_EQ(console->ConfirmRelayWindow(), c.switchOn);
        EXPECT_EQ(used(), c.switchOn ? u8("1") : u8("0"));
        EXPECT_EQ(labels, std::vector<QString>{u8(c.label)});
        EXPECT_EQ(onStates, std::vector<bool>{c.switchOn});
        EXPECT_EQ(console->queue().Count(), 0);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(control->on(), c.switchOn);
    }
}

TEST_F(RelayTest, EmptyQueueSendsNothingAndConfirmStillSwitches)
{
    auto console = control->openConsole();
    console->UseScript_Check = true;
    EXPECT_TRUE(console->SendAllRelayCommands().isEmpty());
    console->ConfirmRelayWindow();
    EXPECT_TRUE(relayFrames().empty());
    EXPECT_EQ(used(), u8("1"));
    EXPECT_EQ(labels, std::vector<QString>{u8("继电控制-启用")});
}

TEST_F(RelayTest, WindowLoadReadsSwitchDefaultScriptAndMap)
{
    shown = {{u8("1"), u8("20\r\n21\r\n22\r\n23\r\n24\r\n25\r\n26\r\nE1")}};
    struct Case {
        const char* used;
        bool checked;
    };
    for (const Case c : {Case{"0", false}, Case{"1", true}, Case{"2", true}}) {
        setApp(keys::RelayControlUsed, u8(c.used));
        auto console = control->openConsole();
        EXPECT_EQ(console->UseScript_Check, c.checked) << c.used;
    }
    auto console = control->openConsole();
    EXPECT_EQ(console->form().CjqNum, 1);
    EXPECT_EQ(console->form().WenduAll, u8("20;21;22;23;24;25;26;220;"));
    EXPECT_EQ(console->form().JdqTime, u8("20260302080000"));
    // No default script saved: the initial text.
    EXPECT_EQ(console->txtScript, u8("Sub main()\r\nEnd Sub"));
    EXPECT_FALSE(console->defaultScriptChecked);
    // A saved default that no longer exists: shown, but the box keeps its text.
    setApp(keys::DefaultScript, home.path(u8("script/gone.scr")));
    console = control->openConsole();
    EXPECT_EQ(console->LabDefaultScrFile, home.path(u8("script/gone.scr")));
    EXPECT_EQ(console->txtScript, u8("Sub main()\r\nEnd Sub"));
}

TEST_F(RelayTest, ScriptFilesKeepTheirEncodingNewFilesAreUtf8)
{
    const QString script = u8("Sub main()\r\n' 冷却水泵\r\nEnd Sub");
    home.writeFile("script/old.scr",
                   encodeText(u8("Sub main()\n' 冷却水泵\nEnd Sub"), TextEncoding::Gbk));
    auto console = control->openConsole();
    // New text, never read from a file: UTF-8.
    console->txtScript = script;
    ASSERT_TRUE(console->saveScriptFile(home.path(u8("script/new.scr"))));
    EXPECT_EQ(home.readFile("script/new.scr"), (script + u8("\r\n")).toUtf8());
    // Read from a GBK file: the lines with CR LF, and saved back in GBK.
    ASSERT_TRUE(console->loadScriptFile(home.path(u8("script/old.scr"))));
    EXPECT_EQ(console->txtScript, script + u8("\r\n"));
    console->txtScript = script;
    ASSERT_TRUE(console->saveScriptFile(home.path(u8("script/copy.scr"))));
    EXPECT_EQ(home.readFile("script/copy.scr"), encodeText(script + u8("\r\n"), TextEncoding::Gbk));
    // A missing file is refused and leaves the box alone.
    EXPECT_FALSE(console->loadScriptFile(home.path(u8("script/none.scr"))));
    EXPECT_EQ(console->txtScript, script);
}
