#include "relay_fixture.h"

#include "relay/relay_memory.h"

namespace {

// A cooling script: relay n# of controller 0222 closes when sensor n# of station 1
// is above 30 degrees; controller 0223 mirrors station 2.
const char* const kCoolingScript =
    "Sub Main()\r\n"
    "  Dim t, s, n, w, v\r\n"
    "  t = Split(TheForm.WenduAll, \";\")\r\n"
    "  For s = 0 To 1\r\n"
    "    w = \"\"\r\n"
    "    For n = 0 To 7\r\n"
    "      v = t(s * 8 + n)\r\n"
    "      If IsNumeric(v) Then\r\n"
    "        If CDbl(v) > 30 Then w = w & \"1\" Else w = w & \"0\"\r\n"
    "      Else\r\n"
    "        w = w & \"0\"\r\n"
    "      End If\r\n"
    "    Next\r\n"
    "    Customs.Add \"022\" & (2 + s), w\r\n"
    "  Next\r\n"
    "  TheForm.m_CurrentCustom = Customs.Count\r\n"
    "  TheForm.RefreshCustom\r\n"
    "End Sub\r\n";

} // namespace

TEST_F(RelayTest, StopReleasesBothControllersAndEveryControllerSentACommand)
{
    setApp(keys::RelayControlUsed, u8("1"));
    control->load();
    EXPECT_EQ(labels.back(), u8("继电器控制(启用中)"));
    EXPECT_EQ(onStates.back(), true);

    // Earlier commands to 0222 and to 0301, a controller the fixed script does not know.
    {
        auto console = control->openConsole();
        console->txtScript = u8("Sub Main()\r\n"
                                " Customs.Add \"0301\", \"11111111\"\r\n"
                                " Customs.Add \"0222\", \"11111111\"\r\n"
                                "End Sub");
        console->RunScript();
        console->SendAllRelayCommands();
    }
    EXPECT_EQ(rememberedRelayControllers(home.context()), (QStringList{u8("0301"), u8("0222")}));
    sim->clearLogs();
    labels.clear();
    onStates.clear();

    control->StopRelayControl();
    EXPECT_EQ(relayFrames(), (std::vector<RelayFrame>{{"0222", 0}, {"0223", 0}, {"0301", 0}}));
    EXPECT_EQ(relayWord(u8("0222")), u8("00000000"));
    EXPECT_EQ(used(), u8("0"));
    EXPECT_EQ(labels, (std::vector<QString>{u8("继电器控制(已停用)"), u8("继电器控制(未启用)")}));
    EXPECT_EQ(onStates, (std::vector<bool>{false, false}));
    EXPECT_FALSE(control->on());
    // 0301 never answered: it stays remembered for the next release.
    EXPECT_EQ(rememberedRelayControllers(home.context()), QStringList{u8("0301")});

    // Stopped again: relay control is off, nothing is sent.
    sim->clearLogs();
    control->ReleaseAllRelays();
    EXPECT_TRUE(relayFrames().empty());
}

TEST_F(RelayTest, ReleaseWaitsForAnExchangeThatIsStillWaiting)
{
    setApp(keys::RelayControlUsed, u8("1"));
    setStations({record(1, "1001")});
    home.writeFile("script/on.scr",
                   "Sub Main()\r\nCustoms.Add \"0222\", \"11111111\"\r\nEnd Sub\r\n");
    setApp(keys::DefaultScript, home.path(u8("script/on.scr")));
    // The operator stops relay control while a query waits for its reply.
    bool stoppedInside = false;
    clock.singleShot(500, [&] {
        stoppedInside = acquisition->deviceBusy();
        control->StopRelayControl();
    });
    acquisition->QueryAllStations();
    ASSERT_TRUE(stoppedInside);
    // Nothing is mixed into the query, and relay control stays on (the program
    // cannot be left) until the relays are released.
    EXPECT_TRUE(relayFrames().empty());
    EXPECT_EQ(used(), u8("1"));
    EXPECT_EQ(labels.back(), u8("继电器控制(已停用)"));
    // The relay run after a patrol does not close them again meanwhile.
    model.setStatusText(u8("通讯正常"));
    control->AutoRunRelays();
    EXPECT_TRUE(relayFrames().empty());
    clock.advance(1000);
    EXPECT_EQ(used(), u8("0"));
    EXPECT_EQ(relayFrames(), (std::vector<RelayFrame>{{"0222", 0}, {"0223", 0}}));
    EXPECT_EQ(relayWord(u8("0222")), u8("00000000"));
    EXPECT_EQ(labels.back(), u8("继电器控制(未启用)"));
}

TEST_F(RelayTest, AutoRunFollowsTheTemperaturesOnlyAfterGoodCommunication)
{
    setApp(keys::RelayControlUsed, u8("1"));
    home.writeFile("script/cool.scr", kCoolingScript);
    setApp(keys::DefaultScript, home.path(u8("script/cool.scr")));
    shown = {{u8("1"), u8("35\r\n20\r\n31\r\n20\r\n20\r\n20\r\n20\r\n40")},
             {u8("2"), u8("20\r\n20\r\n20\r\n20\r\n20\r\n20\r\n20\r\ne1")}};

    // The status text of a patrol that lacked good communication: nothing is sent.
    model.setStatusText(u8("通讯故障"));
    control->AutoRunRelays();
    EXPECT_TRUE(relayFrames().empty());

    model.setStatusText(u8("巡检完成，通讯正常"));
    control->AutoRunRelays();
    EXPECT_EQ(relayFrames(), (std::vector<RelayFrame>{{"0222", 0b10000101}, {"0223", 0b10000000}}));
    EXPECT_EQ(relayWord(u8("0222")), u8("10100001"));
    EXPECT_EQ(used(), u8("1"));
    EXPECT_EQ(labels.back(), u8("继电控制-启用正常"));
    EXPECT_FALSE(model.statusText().contains(u8("脚本错误"))); // no error to add

    // Relay control off: nothing.
    sim->clearLogs();
    setApp(keys::RelayControlUsed, u8("0"));
    control->AutoRunRelays();
    EXPECT_TRUE(relayFrames().empty());
}
