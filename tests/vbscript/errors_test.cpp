// What reaches the host when a script fails: syntax errors with line and column,
// run-time errors with number and line, and the limits that stop runaway scripts.
#include "script_fixture.h"

#include "relay/custom_script_objects.h"

namespace {

struct SyntaxCase {
    const char* code;
    int number;
    int line;
    int column;
};

std::ostream& operator<<(std::ostream& os, const SyntaxCase& c)
{
    return os << c.code;
}

class SyntaxErrors : public ScriptFixture, public ::testing::WithParamInterface<SyntaxCase> {};

TEST_P(SyntaxErrors, ReportNumberLineAndColumnAndAddNothing)
{
    const SyntaxCase& c = GetParam();
    const QString code =
        QStringLiteral("Dim marker\nmarker = 1\nSub Main()\nEnd Sub\n") + QString::fromUtf8(c.code);
    const vbs::ScriptError e = engine.addCode(code);
    EXPECT_TRUE(e.syntax);
    EXPECT_EQ(e.number, c.number);
    EXPECT_EQ(e.line, c.line + 4);
    EXPECT_EQ(e.column, c.column);
    EXPECT_EQ(engine.lastError().number, c.number);
    // Nothing of the failed code was added or run.
    EXPECT_FALSE(engine.interpreter().hasProcedure(QStringLiteral("Main")));
    EXPECT_EQ(run(QStringLiteral("Function Probe()\nProbe = IsEmpty(marker)\nEnd Function"),
                  QStringLiteral("Probe")),
              QStringLiteral("Boolean:True"));
}

INSTANTIATE_TEST_SUITE_P(
    Positions, SyntaxErrors,
    ::testing::Values(
        SyntaxCase{"x = \"open", 1033, 1, 5}, SyntaxCase{"If x Then\ny = 1\n", 1014, 3, 1},
        SyntaxCase{"For i = 1 To\nNext", 1023, 1, 13}, SyntaxCase{"For i = 1 5\nNext", 1013, 1, 11},
        SyntaxCase{"Do\nx = 1\n", 1019, 3, 1}, SyntaxCase{"x = (1 + 2", 1006, 1, 11},
        SyntaxCase{"x = 1 2", 1025, 1, 7}, SyntaxCase{"Sub A()\nx = 1\nEnd Function", 1016, 3, 5},
        SyntaxCase{"Exit Do", 1039, 1, 6}, SyntaxCase{"Dim a, a", 1041, 1, 8},
        SyntaxCase{"Sub P()\nEnd Sub\nDim q, p", 1041, 3, 8},
        SyntaxCase{"Sub B(p)\nEnd Sub\nB(1, 2)", 1044, 3, 8}, SyntaxCase{"x = 1 $ 2", 1032, 1, 7},
        SyntaxCase{"  Select Case x\n  Case 1\n  x = 2\n", 1014, 4, 1},
        SyntaxCase{"While x\nWend\nWend", 1024, 3, 1},
        SyntaxCase{"Class C\nSub S()\nEnd Sub\n", 1014, 4, 1},
        SyntaxCase{"Class C\nEnd Sub", 1047, 2, 5}, SyntaxCase{"With x\n.a = 1\n", 1014, 3, 1},
        SyntaxCase{"With x\nEnd If", 1029, 2, 5}, SyntaxCase{"x = 1 +", 1023, 1, 8}));

struct RuntimeCase {
    const char* code;
    int number;
    int line;
};

class RuntimeErrors : public ScriptFixture, public ::testing::WithParamInterface<RuntimeCase> {};

TEST_P(RuntimeErrors, ReachTheHostWithNumberAndLine)
{
    const RuntimeCase& c = GetParam();
    vbs::ScriptError e = engine.addCode(QString::fromUtf8(c.code));
    if (!e.isError())
        e = engine.run(QStringLiteral("Main"));
    EXPECT_FALSE(e.syntax);
    EXPECT_EQ(e.number, c.number);
    EXPECT_EQ(e.line, c.line);
    EXPECT_FALSE(e.description.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RuntimeErrors,
    ::testing::Values(
        RuntimeCase{"Sub Main()\n  Dim a\n  a = 1\n  a = a / 0\nEnd Sub", 11, 4},
        RuntimeCase{
            "Sub Helper()\n  Dim t : t = CInt(\"x\")\nEnd Sub\nSub Main()\n  Helper\nEnd Sub", 13,
            2},
        RuntimeCase{"Dim g\ng = Array(1)(5)\nSub Main()\nEnd Sub", 9, 2},
        RuntimeCase{"Sub Main()\n  Err.Raise 5000, \"relay\", \"bad controller\"\nEnd Sub", 5000,
                    2},
        RuntimeCase{"Sub Other()\nEnd Sub", 35, 0}));

TEST_F(ScriptFixture, ResumeNextKeepsWhatWasQueuedAndGoesOn)
{
    auto queue = std::make_shared<Customs>();
    engine.addObject(QStringLiteral("Customs"), std::make_shared<CustomsScriptObject>(queue));
    const vbs::ScriptError e = engine.addCode(QStringLiteral(R"(
Sub Main()
    On Error Resume Next
    Customs.Add "0222", "10000000"
    Customs.Add "0223", Mid("x", 0)
    Customs.Add "0224", "01000000", "k"
    Customs.Add "0225", "11000000", "K"
    Customs.Add "0226", "00000001"
End Sub)"));
    ASSERT_FALSE(e.isError());
    EXPECT_FALSE(engine.run(QStringLiteral("Main")).isError());
    ASSERT_EQ(queue->Count(), 3);
    EXPECT_EQ(queue->Item(1)->HardID(), QStringLiteral("0222"));
    EXPECT_EQ(queue->Item(2)->HardID(), QStringLiteral("0224"));
    EXPECT_EQ(queue->Item(3)->HardID(), QStringLiteral("0226"));
    // Without the handler the run stops at the first error; the queue keeps the rest.
    queue->clear();
    engine.reset();
    engine.addObject(QStringLiteral("Customs"), std::make_shared<CustomsScriptObject>(queue));
    engine.addCode(QStringLiteral(
        "Sub Main()\nCustoms.Add \"0222\", \"1\"\nCustoms.Add \"0223\", Mid(\"x\", 0)\n"
        "Customs.Add \"0224\", \"1\"\nEnd Sub"));
    const vbs::ScriptError stop = engine.run(QStringLiteral("Main"));
    EXPECT_EQ(stop.number, 5);
    EXPECT_EQ(stop.line, 3);
    EXPECT_EQ(queue->Count(), 1);
}

TEST_F(ScriptFixture, StepBudgetStopsEndlessLoopsEvenUnderResumeNext)
{
    engine.setStepBudget(100000);
    const char* loops[] = {
        "Sub Main()\nDo\nLoop\nEnd Sub",
        "Sub Main()\nOn Error Resume Next\nDim i\nDo\ni = i + 1\nLoop\nEnd Sub",
        "Sub Main()\nWhile True\nWend\nEnd Sub",
        "Sub Main()\nDim i\nFor i = 1 To 10\ni = 1\nNext\nEnd Sub",
        "Sub Main()\nOn Error Resume Next\nMain\nMain\nEnd Sub",
    };
    for (const char* code : loops) {
        engine.reset();
        ASSERT_FALSE(engine.addCode(QString::fromUtf8(code)).isError()) << code;
        const vbs::ScriptError e = engine.run(QStringLiteral("Main"));
        EXPECT_EQ(e.number, vbs::err::StepBudgetExhausted) << code;
        EXPECT_GT(e.line, 0) << code;
    }
    // A loop at the top level is stopped while the code is added.
    engine.reset();
    EXPECT_EQ(engine.addCode(QStringLiteral("Do\nLoop")).number, vbs::err::StepBudgetExhausted);
    // The budget is per run: a short script afterwards runs normally.
    EXPECT_EQ(run(QStringLiteral("Function Main()\nMain = 1\nEnd Function")),
              QStringLiteral("Integer:1"));
}

TEST_F(ScriptFixture, BuildingLargeValuesCountsAgainstTheStepBudget)
{
    // Ordinary text work (a text of every sensor built item by item) stays inside the budget.
    EXPECT_EQ(run(QStringLiteral("Function Main()\nDim i, s\nFor i = 1 To 2040\ns = s & i & "
                                 "\";\"\nNext\nMain = UBound(Split(s, \";\"))\nEnd Function")),
              QStringLiteral("Long:2040"));
    // A few statements that each build a long text or array must not outlast the budget.
    engine.setStepBudget(1'000'000);
    for (const char* body :
         {"For i = 1 To 100\ns = Space(1000000)\nNext", "For i = 1 To 100\ns = t & t\nNext",
          "For i = 1 To 100\ns = Replace(t, \" \", \"ab\")\nNext",
          "For i = 1 To 100\ns = Split(t, \" \")\nNext"}) {
        const QString code =
            QStringLiteral("Function Main()\nDim i, s, t\nt = Space(500000)\nOn Error Resume "
                           "Next\n%1\nEnd Function")
                .arg(QString::fromUtf8(body));
        EXPECT_EQ(run(code), QStringLiteral("error 7000")) << body;
    }
}

TEST_F(ScriptFixture, LongTextsBuiltPieceByPieceFinishWithinTheBudget)
{
    // 100,000 characters appended one at a time, and a sensor list built from three
    // pieces per step: both are linear work, well inside the default budget.
    EXPECT_EQ(run(QStringLiteral("Function Main()\nDim i, s\ns = \"\"\nFor i = 1 To 100000\n"
                                 "s = s & \"x\"\nNext\nMain = Len(s)\nEnd Function")),
              QStringLiteral("Long:100000"));
    EXPECT_EQ(run(QStringLiteral("Function Main()\nDim i, s\ns = \"\"\nFor i = 1 To 20000\n"
                                 "s = s & i & \";\"\nNext\nMain = Len(s) & \"|\" & Right(s, 6)\n"
                                 "End Function")),
              QStringLiteral("String:108894|20000;"));
    // The right side may change the variable: the text read first still comes first.
    EXPECT_EQ(run(QStringLiteral("Dim s\nFunction F()\ns = \"changed\"\nF = \"!\"\n"
                                 "End Function\nFunction Main()\ns = \"ab\"\ns = s & F()\n"
                                 "Main = s\nEnd Function")),
              QStringLiteral("String:ab!"));
    // Appending still counts: an endless appending loop ends with the budget.
    engine.setStepBudget(100000);
    EXPECT_EQ(run(QStringLiteral("Function Main()\nDim s\ns = \"\"\nDo\ns = s & \"x\"\n"
                                 "Loop\nEnd Function")),
              QStringLiteral("error 7000"));
}

TEST_F(ScriptFixture, ClassTerminateIsBoundedAndSkippedWhenTheRunIsDropped)
{
    // A Class_Terminate that never ends is stopped by the step budget.
    engine.setStepBudget(100000);
    EXPECT_EQ(run(QStringLiteral("Class C\nSub Class_Terminate()\nDo\nLoop\nEnd Sub\nEnd Class\n"
                                 "Function Main()\nDim o\nSet o = New C\nSet o = Nothing\n"
                                 "Main = 1\nEnd Function")),
              QStringLiteral("error 7000"));
    // Instances still alive when the run is reset run no Class_Terminate: a message
    // box there would appear while the program drops the script.
    struct CountingUi : vbs::ScriptUi {
        int boxes = 0;
        int messageBox(const QString&, int, const QString&) override { return ++boxes; }
        std::optional<QString> inputBox(const QString&, const QString&, const QString&) override
        {
            return std::nullopt;
        }
    } ui;
    engine.setUiHost(&ui);
    engine.setAllowUi(true);
    engine.setStepBudget(1000000);
    EXPECT_EQ(run(QStringLiteral("Dim g\nClass C\nSub Class_Terminate()\nMsgBox \"bye\"\nEnd Sub\n"
                                 "End Class\nFunction Main()\nSet g = New C\nDim l\nSet l = New C\n"
                                 "Main = 1\nEnd Function")),
              QStringLiteral("Integer:1"));
    EXPECT_EQ(ui.boxes, 1); // the local one, when Main returned
    engine.reset();
    EXPECT_EQ(ui.boxes, 1); // not the global one
}

// Values nested far deeper than any call chain are freed without overflowing the stack.
class DeeplyNestedValues : public ScriptFixture, public ::testing::WithParamInterface<ExprCase> {};

TEST_P(DeeplyNestedValues, AreFreedWithoutCrashing)
{
    const QString code = QStringLiteral("Class Node\nPublic nxt\nEnd Class\nFunction Main()\n"
                                        "Dim h, n, i\n%1\nFor i = 1 To 200000\n%2\nNext\n"
                                        "h = Empty\nMain = i\nEnd Function");
    const QStringList parts = QString::fromUtf8(GetParam().expression).split(u'|');
    EXPECT_EQ(run(code.arg(parts[0], parts[1])), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Chains, DeeplyNestedValues,
    ::testing::Values(ExprCase{"h = Array()|h = Array(h)", "Long:200001"},
                      ExprCase{"Set h = Nothing|Set n = New Node\nSet n.nxt = h\nSet h = n",
                               "Long:200001"},
                      ExprCase{"Set h = Nothing|Set n = CreateObject(\"Scripting.Dictionary\")\n"
                               "n.Add \"next\", h\nSet h = n",
                               "Long:200001"}));

TEST_F(ScriptFixture, LargeDictionariesEmptyKeyByKeyAndChargeTheirKeyLists)
{
    // Removing every key of a large dictionary one by one finishes; order survives.
    EXPECT_EQ(run(QStringLiteral(
                  "Function Main()\nDim d, i, k\nSet d = CreateObject(\"Scripting.Dictionary\")\n"
                  "For i = 1 To 100000\nd.Add i, i\nNext\nFor Each k In d.Keys\n"
                  "If k > 3 And k <> 99999 Then d.Remove k\nNext\nd.Add \"x\", 0\n"
                  "Main = Join(d.Keys, \",\") & \"/\" & d.Count & \"/\" & d.Exists(5) & d(99999)\n"
                  "End Function")),
              QStringLiteral("String:1,2,3,99999,x/5/False99999"));
    // Building the whole key list once per element is charged for, so it cannot hang.
    EXPECT_EQ(run(QStringLiteral(
                  "Function Main()\nDim d, i, x\nSet d = CreateObject(\"Scripting.Dictionary\")\n"
                  "For i = 1 To 100000\nd.Add i, i\nNext\nOn Error Resume Next\n"
                  "For i = 0 To d.Count - 1\nx = d.Keys()(i)\nNext\nEnd Function")),
              QStringLiteral("error 7000"));
}

TEST_F(ScriptFixture, RecursionWithoutEndIsStoppedByTheDepthLimit)
{
    engine.setMaxDepth(200);
    EXPECT_EQ(run(QStringLiteral("Function Main()\nMain = Main() + 1\nEnd Function")),
              QStringLiteral("error 28"));
    EXPECT_EQ(run(QStringLiteral("Sub A()\nB\nEnd Sub\nSub B()\nA\nEnd Sub\nFunction Main()\nA\n"
                                 "End Function")),
              QStringLiteral("error 28"));
    // Deep but finite recursion within the limit works.
    EXPECT_EQ(run(QStringLiteral("Function D(n)\nIf n = 0 Then D = 0 Else D = 1 + D(n - 1)\nEnd "
                                 "Function\nFunction Main()\nMain = D(150)\nEnd Function")),
              QStringLiteral("Integer:150"));
}

TEST_F(ScriptFixture, DeeplyNestedExpressionsAreASyntaxErrorNotACrash)
{
    const QString deep = QString(5000, u'(') + u'1' + QString(5000, u')');
    const vbs::ScriptError e = engine.addCode(QStringLiteral("x = ") + deep);
    EXPECT_TRUE(e.syntax);
    EXPECT_EQ(e.number, vbs::err::OutOfStack);
    QString nestedIfs;
    for (int i = 0; i < 3000; ++i)
        nestedIfs += QStringLiteral("If x Then\n");
    for (int i = 0; i < 3000; ++i)
        nestedIfs += QStringLiteral("End If\n");
    const vbs::ScriptError blocks = engine.addCode(nestedIfs);
    EXPECT_TRUE(blocks.syntax);
    EXPECT_EQ(blocks.number, vbs::err::OutOfStack);
}

TEST_F(ScriptFixture, DefaultDepthLimitStopsRecursionBeforeTheStackRunsOut)
{
    // The default limit, with a few nested blocks and expressions per level.
    EXPECT_EQ(run(QStringLiteral("Function Main()\nIf True Then\nFor i = 1 To 1\n"
                                 "Main = Len(CStr(Main() + 1))\nNext\nEnd If\nEnd Function")),
              QStringLiteral("error 28"));
}

// Texts and arrays beyond what any relay script needs raise "Out of memory" (7) before
// anything is allocated, so no script can exhaust the program's memory.
class OversizedValues : public ScriptFixture, public ::testing::WithParamInterface<ExprCase> {};

TEST_P(OversizedValues, RaiseOutOfMemory)
{
    const ExprCase& c = GetParam();
    EXPECT_EQ(run(QString::fromUtf8(c.expression)), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, OversizedValues,
    ::testing::Values(
        ExprCase{"Function Main()\nMain = Len(Space(2 ^ 30))\nEnd Function", "error 7"},
        ExprCase{"Function Main()\nMain = Len(String(1E9, \"a\"))\nEnd Function", "error 7"},
        ExprCase{"Function Main()\nDim a\nReDim a(1E9)\nEnd Function", "error 7"},
        ExprCase{"Function Main()\nDim a(60000000)\nEnd Function", "error 7"},
        ExprCase{"Function Main()\nDim a\nReDim a(2147483647)\nEnd Function", "error 7"},
        ExprCase{"Function Main()\nDim a\nReDim a(3000, 3000)\nEnd Function", "error 7"},
        ExprCase{"Function Main()\nDim a\nReDim a(10)\nReDim Preserve a(9000000)\nEnd "
                 "Function",
                 "error 7"},
        ExprCase{"Function Main()\nDim s, i\ns = \"x\"\nFor i = 1 To 40\ns = s & s\nNext\nEnd "
                 "Function",
                 "error 7"},
        ExprCase{"Function Main()\nDim s, i\ns = \"x\"\nFor i = 1 To 40\ns = s + s\nNext\nEnd "
                 "Function",
                 "error 7"},
        ExprCase{"Function Main()\nMain = Len(Replace(Space(100000), \" \", Space(1000)))\nEnd "
                 "Function",
                 "error 7"},
        ExprCase{"Function Main()\nDim a(5000)\na(0) = Space(5000)\nMain = Len(Join(a, "
                 "Space(5000)))\nEnd Function",
                 "error 7"},
        ExprCase{"Function Main()\nMain = UBound(Split(Space(10000000), \" \"))\nEnd Function",
                 "error 7"},
        // Large but sensible values still work.
        ExprCase{"Function Main()\nDim a(100000)\nMain = Len(Join(a, Space(100))) + "
                 "Len(Space(1000000))\nEnd Function",
                 "Long:11000000"}));

} // namespace
