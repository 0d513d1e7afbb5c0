// The host side: language, reset, named objects, the Customs queue as scripts see it,
// TheForm of a dry run, and message boxes through the host.
#include "script_fixture.h"

#include "relay/custom_dry_run.h"
#include "relay/custom_script_objects.h"

namespace {

// Stands in for the user interface. It records every prompt. messageBox answers with the value in
// answer, and inputBox returns nothing when cancel is set, otherwise the default text with "!"
// appended.
class RecordingUi : public vbs::ScriptUi {
public:
    int messageBox(const QString& prompt, int buttons, const QString& title) override
    {
        // Stored as "prompt|buttons|title" so a test can check all three arguments in one
        // comparison.
        shown << QStringLiteral("%1|%2|%3").arg(prompt).arg(buttons).arg(title);
        return answer;
    }
    std::optional<QString> inputBox(const QString& prompt, const QString&,
                                    const QString& defaultText) override
    {
        shown << prompt;
        if (cancel)
            return std::nullopt;
        return defaultText + QStringLiteral("!");
    }
    QStringList shown;
    int answer = 6;
    bool cancel = false;
};

class HostBinding : public ScriptFixture {
protected:
    // The script object and the form share one queue, so a test can check through queue what a
    // script added or changed.
    HostBinding()
    {
        queue = std::make_shared<Customs>();
        customs = std::make_shared<CustomsScriptObject>(queue);
        form = std::make_shared<DryRunForm>(queue, nullptr);
        addObjects();
    }
    // Must be called again after every engine.reset(), because a reset also drops named objects
    // (ResetDropsCodeAndObjects expects 424 without it).
    void addObjects()
    {
        engine.addObject(QStringLiteral("Customs"), customs);
        engine.addObject(QStringLiteral("TheForm"), form);
    }
    // Returns the compile error if adding the code fails; otherwise it runs Main and returns that
    // result.
    vbs::ScriptError addAndRun(const QString& code)
    {
        vbs::ScriptError e = engine.addCode(code);
        return e.isError() ? e : engine.run(QStringLiteral("Main"));
    }
    std::shared_ptr<Customs> queue;
    std::shared_ptr<CustomsScriptObject> customs;
    std::shared_ptr<DryRunForm> form;
};

TEST_F(HostBinding, OnlyVBScriptIsAccepted)
{
    // A fresh engine refuses code until a language is set. "JScript" is rejected, and the
    // lower-case "vbscript" is accepted.
    vbs::ScriptEngine fresh(clock);
    EXPECT_TRUE(fresh.addCode(QStringLiteral("x = 1")).isError());
    EXPECT_FALSE(fresh.setLanguage(QStringLiteral("JScript")));
    EXPECT_TRUE(fresh.setLanguage(QStringLiteral("vbscript")));
    EXPECT_FALSE(fresh.addCode(QStringLiteral("x = 1")).isError());
}

TEST_F(HostBinding, QueueMembersWorkAsInTheWindow)
{
    // Indexes start at 1. Item("SECOND") finds the key "second" regardless of case, and numeric
    // arguments are stored as text (TypeName is "String"). For Each walks the entries in insertion
    // order. Customs(1) and Item(1) give the same object, so Is is True.
    const vbs::ScriptError e = addAndRun(QStringLiteral(R"(
Dim trace
Sub Main()
    Dim c, n
    Set c = Customs.Add("0222", "10000001")
    Customs.Add "0223", "01000000", "second"
    Customs.Add 224, 11110000
    trace = c.HardID & "/" & Customs(2).CtrlWord & "/" & Customs.Item("SECOND").HardID
    trace = trace & "/" & Customs.Count & "/" & TypeName(Customs(3).HardID)
    For Each c In Customs
        n = n & c.HardID & ";"
    Next
    trace = trace & "/" & n
    Customs(1).CtrlWord = "00000000"
    Customs.Remove "second"
    trace = trace & "/" & Customs.Count & "/" & (Customs(1) Is Customs.Item(1))
End Sub
Function Seen()
    Seen = trace
End Function)"));
    ASSERT_FALSE(e.isError()) << e.description.toStdString();
    EXPECT_EQ(call(QStringLiteral("Seen")),
              QStringLiteral("String:0222/01000000/0223/3/String/0222;0223;224;/2/True"));
    // Only "second" was removed; the CtrlWord assigned by the script shows up in the C++ queue.
    ASSERT_EQ(queue->Count(), 2);
    EXPECT_EQ(queue->Item(1)->CtrlWord(), QStringLiteral("00000000"));
    EXPECT_EQ(queue->Item(2)->CtrlWord(), QStringLiteral("11110000"));
}

TEST_F(HostBinding, QueueErrorsHaveCollectionNumbers)
{
    struct Case {
        const char* body;
        int number;
    } cases[] = {
        {"Customs.Add \"1\", \"1\", \"k\"\nCustoms.Add \"2\", \"2\", \"K\"", 457},
        {"x = Customs(1).HardID", 9},
        {"x = Customs(\"nokey\").HardID", 5},
        {"Customs.Remove 3", 9},
        {"Customs.Add \"1\"", 450},
        {"Customs.Clear", 438},
        {"Customs.Add Null, \"1\"", 94},
        // A runaway script cannot fill the queue until memory runs out.
        {"Do\nCustoms.Add \"0222\", \"00000000\"\nLoop", 7},
    };
    // The first case fails with 457 because keys "k" and "K" collide, keys being matched
    // regardless of case. The last case has to stop with 7 instead of growing the queue without
    // limit.
    for (const Case& c : cases) {
        // Every case starts from an empty queue and a freshly reset engine, so an entry left by
        // one case cannot change the error number of the next.
        queue->clear();
        engine.reset();
        addObjects();
        const vbs::ScriptError e =
            addAndRun(QStringLiteral("Sub Main()\n") + QString::fromUtf8(c.body) +
                      QStringLiteral("\nEnd Sub"));
        EXPECT_EQ(e.number, c.number) << c.body;
    }
}

TEST_F(HostBinding, ManyKeyedCommandsAreFoundAndRemovedByKey)
{
    // HardIDs come from i Mod 10000 padded to four digits (i = 1 gives "0001"). The removal loop
    // drops keys K2 to K50000 in upper case and leaves only k1. The key "k2" can then be added
    // again because its old entry is gone.
    const vbs::ScriptError e = addAndRun(QStringLiteral(
        "Sub Main()\nDim i\nFor i = 1 To 50000\nCustoms.Add Right(\"000\" & (i Mod 10000), 4), "
        "\"00000001\", \"k\" & i\nNext\nFor i = 2 To 50000\nCustoms.Remove \"K\" & i\nNext\n"
        "Customs.Add \"0999\", \"10000000\", \"k2\"\nEnd Sub"));
    EXPECT_EQ(e.number, 0) << e.description.toStdString();
    ASSERT_EQ(queue->Count(), 2);
    EXPECT_EQ(queue->Item(QStringLiteral("K1"))->HardID(), QStringLiteral("0001"));
    EXPECT_EQ(queue->Item(2)->HardID(), QStringLiteral("0999"));
    EXPECT_EQ(queue->Item(QStringLiteral("k2")), queue->Item(2));
    // From C++, looking up a missing key returns nullptr instead of raising.
    EXPECT_EQ(queue->Item(QStringLiteral("k3")), nullptr);
    // Emptying a full queue from the front is cheap; removing from the middle is charged
    // for, so it cannot run for minutes.
    const QString fill = QStringLiteral(
        "Sub Main()\nDim i\nFor i = 1 To 100000\nCustoms.Add \"0222\", \"00000000\"\nNext\n"
        "On Error Resume Next\nDo While Customs.Count > 0\nCustoms.Remove %1\nLoop\nEnd Sub");
    queue->clear();
    EXPECT_EQ(addAndRun(fill.arg(QStringLiteral("1"))).number, 0);
    EXPECT_EQ(queue->Count(), 0);
    queue->clear();
    engine.reset();
    addObjects();
    EXPECT_EQ(addAndRun(fill.arg(QStringLiteral("Customs.Count \\ 2 + 1"))).number,
              vbs::err::StepBudgetExhausted);
}

// Count and Add exist only as members of Customs. With Option Explicit a bare Count fails as an
// undeclared name (500), and a bare Add raises 13 without touching the queue.
TEST_F(HostBinding, NamedObjectMembersAreNotGlobalNames)
{
    EXPECT_EQ(
        addAndRun(QStringLiteral("Option Explicit\nSub Main()\nDim n\nn = Count\nEnd Sub")).number,
        500);
    engine.reset();
    addObjects();
    EXPECT_EQ(addAndRun(QStringLiteral("Sub Main()\nAdd \"1\", \"2\"\nEnd Sub")).number, 13);
    EXPECT_EQ(queue->Count(), 0);
    // The object itself cannot be replaced by a script.
    engine.reset();
    addObjects();
    // Assigning to the name of a host object raises 501.
    EXPECT_EQ(addAndRun(QStringLiteral("Sub Main()\nSet Customs = Nothing\nEnd Sub")).number, 501);
}

TEST_F(HostBinding, ResetDropsCodeAndObjects)
{
    // After a reset the procedure is gone, so running Main gives 35, and kept is Empty again in
    // newly added code.
    ASSERT_FALSE(addAndRun(QStringLiteral("Dim kept\nkept = 5\nSub Main()\nEnd Sub")).isError());
    engine.reset();
    EXPECT_FALSE(engine.interpreter().hasProcedure(QStringLiteral("Main")));
    EXPECT_EQ(engine.run(QStringLiteral("Main")).number, 35);
    EXPECT_EQ(eval(QStringLiteral("IsEmpty(kept)")), QStringLiteral("Boolean:True"));
    engine.reset();
    EXPECT_EQ(addAndRun(QStringLiteral("Sub Main()\nCustoms.Add \"1\", \"2\"\nEnd Sub")).number,
              424);
}

TEST_F(HostBinding, TheFormMembersAndRefreshCustom)
{
    // Split gives "220" as element 1, and adding 1 converts it, so JdqId becomes Double 221.
    // m_CurrentCustom is set to 2 + 5 = 7, which is outside the two entries; after RefreshCustom
    // the test expects it back at 1, showing the first entry as "1 / 2".
    form->WenduAll = QStringLiteral("21.5;220;;");
    form->CjqNum = 1;
    form->JdqTime = QStringLiteral("20260302080000");
    const vbs::ScriptError e = addAndRun(QStringLiteral(R"(
Sub Main()
    Customs.Add "0222", "10000001"
    Customs.Add "0223", "01000000"
    TheForm.JdqId = Split(TheForm.WenduAll, ";")(1) + 1
    TheForm.JdqCtrl = TheForm.JdqTime & "/" & TheForm.CjqNum
    TheForm.m_CurrentCustom = Customs.Count + 5
    TheForm.RefreshCustom
End Sub)"));
    ASSERT_FALSE(e.isError()) << e.description.toStdString();
    EXPECT_EQ(form->m_CurrentCustom, 1);
    EXPECT_EQ(form->shownHardID, QStringLiteral("0222"));
    EXPECT_EQ(form->shownCtrlWord, QStringLiteral("10000001"));
    EXPECT_EQ(form->shownCount, QStringLiteral("1 / 2"));
    EXPECT_EQ(describe(form->JdqId), QStringLiteral("Double:221"));
    EXPECT_EQ(describe(form->JdqCtrl), QStringLiteral("String:20260302080000/1"));
    // CjqNum is a 16-bit integer; an empty queue cannot be shown.
    queue->clear();
    engine.reset();
    addObjects();
    // 40000 lies outside the 16-bit range, so it raises 6. RefreshCustom with an empty queue
    // raises 9.
    EXPECT_EQ(addAndRun(QStringLiteral("Sub Main()\nTheForm.CjqNum = 40000\nEnd Sub")).number, 6);
    EXPECT_EQ(addAndRun(QStringLiteral("Sub Main()\nTheForm.RefreshCustom\nEnd Sub")).number, 9);
}

TEST_F(HostBinding, MessageBoxesGoThroughTheHostOnlyWhenAllowed)
{
    RecordingUi ui;
    engine.setUiHost(&ui);
    const QString code = QStringLiteral(
        "Function Main()\nMain = MsgBox(\"Close relays?\", vbYesNo, \"Relay\") & \"/\" & "
        "InputBox(\"Limit\", \"Relay\", \"30\")\nEnd Function");
    // Until UI is allowed, MsgBox raises 70 and the host is never called.
    EXPECT_EQ(run(code), QStringLiteral("error 70"));
    EXPECT_TRUE(ui.shown.isEmpty());
    engine.setAllowUi(true);
    // vbYesNo arrives as 4 and the recorded answer is 6; InputBox returns the default "30" with
    // "!". On cancel it contributes empty text, leaving "6/".
    EXPECT_EQ(run(code), QStringLiteral("String:6/30!"));
    EXPECT_EQ(ui.shown,
              (QStringList{QStringLiteral("Close relays?|4|Relay"), QStringLiteral("Limit")}));
    ui.cancel = true;
    EXPECT_EQ(run(code), QStringLiteral("String:6/"));
    engine.setAllowUi(false);
    EXPECT_EQ(run(code), QStringLiteral("error 70"));
}

} // namespace
