// One test per statement form: each script's Main returns what the form produced.
#include "script_fixture.h"

namespace {

struct ScriptCase {
    // Label for the case; the stream operator below prints it when gtest reports a failing
    // parameter.
    const char* name;
    // Whole VBScript source as a raw string, so a script can hold quotes, backslashes and line
    // breaks unescaped. Most scripts define Main, and the test reads back what Main returns.
    const char* code;
    // Text the fixture's run gives back: a type name, a colon, then the value, as in "Integer:2"
    // or "String:abc". A failing script gives "error" and a number. The type name is checked too:
    // Fact(10) must give "Long:3628800", not just the digits.
    const char* expected;
};

// Lets gtest print a failing case by its name instead of dumping the struct's raw bytes. Without
// this, a failure message would not say which script broke.
std::ostream& operator<<(std::ostream& os, const ScriptCase& c)
{
    return os << c.name;
}

// One fixture serves both case lists, Forms and SiteScripts. Each case runs as its own test. Trace
// for SubByRefAndByVal: Bump p, q raises p to 2 and leaves the ByVal q at 1. Twice p gives 4.
// Twice (q) passes a copy because of the parentheses, so q stays 1. Call Twice(q) passes q itself,
// so q becomes 2. The result is "4,2".
class Statements : public ScriptFixture, public ::testing::WithParamInterface<ScriptCase> {};

// Trace for DoWhileAndUntilBeforeAndAfter: Do While counts i up to 3, then Do Until counts it down
// to 0. Loop While checks after the body, so i goes 5, 10, 15 before 15 < 12 fails. Loop Until
// True still runs its body once, leaving 14. Together: "3", "0", "15", "14", giving "301514".
TEST_P(Statements, ProduceTheExpectedResult)
{
    // Both strings are turned from UTF-8 into QString before they are compared. run with no
    // procedure name runs Main, as the Option Explicit test shows. Trace for
    // ClassTerminateRunsWhenTheLastReferenceGoes: Set a = Nothing does not end the object, because
    // b still refers to it, so "|" comes first. Clearing b then adds "Ta". Scope's local o ends
    // when the Sub returns and adds "Ts", giving "|TaTs".
    EXPECT_EQ(run(QString::fromUtf8(GetParam().code)), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Statements,
    ::testing::Values(
        ScriptCase{"IfElseIfElse", R"(
Function Pick(x)
    If x < 0 Then
        Pick = "neg"
    ElseIf x = 0 Then
        Pick = "zero"
    Else
        Pick = "pos"
    End If
End Function
Function Main()
    Main = Pick(-1) & Pick(0) & Pick(5)
End Function)",
                   "String:negzeropos"},
        ScriptCase{"SingleLineIf", R"(
Function Main()
    Dim a, b
    If 1 > 2 Then a = "x" Else a = "y" : b = "z"
    If True Then b = b & "1" : b = b & "2"
    Main = a & b
End Function)",
                   "String:yz12"},
        ScriptCase{"SelectCaseListsRangesIs", R"(
Function Grade(t)
    Select Case t
        Case 1, 2, 3
            Grade = "low"
        Case 4 To 10
            Grade = "mid"
        Case Is > 100
            Grade = "hot"
        Case Else
            Grade = "other"
    End Select
End Function
Function Main()
    Main = Grade(2) & Grade(7) & Grade(150) & Grade(50)
End Function)",
                   "String:lowmidhotother"},
        ScriptCase{"SelectCaseOnText", R"(
Function Main()
    Select Case "b"
        Case "a": Main = 1
        Case "b": Main = 2
    End Select
End Function)",
                   "Integer:2"},
        ScriptCase{"ForStepAndNegativeStep", R"(
Function Main()
    Dim i, s
    For i = 1 To 10 Step 3
        s = s & i
    Next
    For i = 3 To 1 Step -1
        s = s & i
    Next i
    For i = 5 To 1
        s = s & "never"
    Next
    Main = s & "|" & i
End Function)",
                   "String:14710321|5"},
        ScriptCase{"ForWithFractionalStep", R"(
Function Main()
    Dim x, n
    For x = 0 To 1 Step 0.25
        n = n + 1
    Next
    Main = n
End Function)",
                   "Integer:5"},
        ScriptCase{"ForEachOverArray", R"(
Function Main()
    Dim v, s
    For Each v In Array("a", "b", "c")
        s = s & v
    Next
    Main = s
End Function)",
                   "String:abc"},
        ScriptCase{"DoWhileAndUntilBeforeAndAfter", R"(
Function Main()
    Dim i, s
    i = 0
    Do While i < 3
        i = i + 1
    Loop
    s = s & i
    Do Until i = 0
        i = i - 1
    Loop
    s = s & i
    Do
        i = i + 5
    Loop While i < 12
    s = s & i
    Do
        i = i - 1
    Loop Until True
    Main = s & i
End Function)",
                   "String:301514"},
        ScriptCase{"WhileWend", R"(
Function Main()
    Dim n
    While n < 4
        n = n + 1
    Wend
    Main = n
End Function)",
                   "Integer:4"},
        ScriptCase{"ExitForDoFunction", R"(
Function Find(arr, x)
    Dim i
    Find = -1
    For i = 0 To UBound(arr)
        If arr(i) = x Then
            Find = i
            Exit Function
        End If
    Next
End Function
Function Main()
    Dim i, n
    For i = 1 To 100
        If i = 4 Then Exit For
    Next
    Do
        n = n + 1
        If n = 7 Then Exit Do
    Loop
    Main = i & n & Find(Array(5, 6, 7), 6) & Find(Array(5), 9)
End Function)",
                   "String:471-1"},
        ScriptCase{"SubByRefAndByVal", R"(
Sub Bump(ByRef a, ByVal b)
    a = a + 1
    b = b + 1
End Sub
Sub Twice(x)
    x = x * 2
End Sub
Function Main()
    Dim p, q
    p = 1 : q = 1
    Bump p, q
    Twice p
    Twice (q)
    Call Twice(q)
    Main = p & "," & q
End Function)",
                   "String:4,2"},
        ScriptCase{"ExitSubAndCall", R"(
Dim log
Sub Step1(v)
    If v Then Exit Sub
    log = log & "ran"
End Sub
Function Main()
    Call Step1(True)
    Step1 False
    Main = log
End Function)",
                   "String:ran"},
        ScriptCase{"RecursiveFunction", R"(
Function Fact(n)
    If n <= 1 Then
        Fact = 1
    Else
        Fact = n * Fact(n - 1)
    End If
End Function
Function Main()
    Main = Fact(10)
End Function)",
                   "Long:3628800"},
        ScriptCase{"DimArraysMultiDimensional", R"(
Function Main()
    Dim m(2, 3), i, j, s
    For i = 0 To 2
        For j = 0 To 3
            m(i, j) = i * 10 + j
        Next
    Next
    Main = m(2, 3) & "," & UBound(m, 1) & "," & UBound(m, 2) & "," & LBound(m)
End Function)",
                   "String:23,2,3,0"},
        ScriptCase{"ReDimPreserve", R"(
Function Main()
    Dim a()
    ReDim a(2)
    a(0) = "x" : a(2) = "z"
    ReDim Preserve a(4)
    a(4) = "w"
    Main = Join(a, "") & UBound(a)
    ReDim a(1)
    Main = Main & "|" & Join(a, "-")
End Function)",
                   "String:xzw4|-"},
        ScriptCase{"ArrayCopiesOnAssignment", R"(
Function Main()
    Dim a, b
    a = Array(1, 2)
    b = a
    b(0) = 9
    Main = a(0) & b(0)
End Function)",
                   "String:19"},
        ScriptCase{"Erase", R"(
Function Main()
    Dim f(2)
    f(1) = 5
    Erase f
    Main = IsEmpty(f(1)) & UBound(f)
End Function)",
                   "String:True2"},
        ScriptCase{"ConstGlobalAndLocal", R"(
Const LIMIT = 30, NAME = "t"
Function Main()
    Const K = 2
    Main = LIMIT * K & NAME
End Function)",
                   "String:60t"},
        ScriptCase{"ClassWithPropertiesAndInitialize", R"(
Class Counter
    Private mCount
    Public Label
    Private Sub Class_Initialize()
        mCount = 10
        Label = "c"
    End Sub
    Public Property Get Count()
        Count = mCount
    End Property
    Public Property Let Count(v)
        If v < 0 Then v = 0
        mCount = v
    End Property
    Public Sub Add(n)
        mCount = mCount + n
    End Sub
    Public Default Function Describe()
        Describe = Label & mCount
    End Function
End Class
Function Main()
    Dim c
    Set c = New Counter
    c.Add 5
    c.Count = c.Count + 1
    c.Label = "n"
    Main = c.Describe & "," & c & "," & TypeName(c)
    c.Count = -4
    Main = Main & "," & c.Count
End Function)",
                   "String:n16,n16,Counter,0"},
        ScriptCase{"ClassPropertySetAndMe", R"(
Class Node
    Public Value
    Private mNext
    Private Sub Class_Initialize()
        Set mNext = Nothing
    End Sub
    Public Property Set NextNode(n)
        Set mNext = n
    End Property
    Public Property Get NextNode()
        Set NextNode = mNext
    End Property
    Public Function Self()
        Set Self = Me
    End Function
End Class
Function Main()
    Dim a, b
    Set a = New Node : a.Value = 1
    Set b = New Node : b.Value = 2
    Set a.NextNode = b
    Main = a.NextNode.Value & (a.Self Is a) & (a.NextNode Is b) & (b.NextNode Is Nothing)
End Function)",
                   "String:2TrueTrueTrue"},
        ScriptCase{"WithBlock", R"(
Class Box
    Public W, H
End Class
Function Main()
    Dim b
    Set b = New Box
    With b
        .W = 3
        .H = .W + 1
    End With
    Main = b.W * b.H
End Function)",
                   "Integer:12"},
        ScriptCase{"NothingAndIsObject", R"(
Function Main()
    Dim o
    Set o = Nothing
    Main = (o Is Nothing) & IsObject(o)
End Function)",
                   "String:TrueTrue"},
        ScriptCase{"LineContinuationCommentsAndSeparators", R"(
Function Main() ' comment after the header
    Dim s : s = "a" & _
        "b" & _
        "c"
    Rem a whole-line remark
    REM another one
    Main = s : s = ""
End Function)",
                   "String:abc"},
        ScriptCase{"CaseInsensitiveNames", R"(
FUNCTION main()
    dim Total
    TOTAL = 3
    Main = total + LEN("ab")
end function)",
                   "Long:5"},
        ScriptCase{"ImplicitVariablesWithoutOptionExplicit", R"(
Function Main()
    undeclared = 4
    Main = undeclared * 2
End Function)",
                   "Integer:8"},
        ScriptCase{"ProcedureSeesGlobalsDeclaredLater", R"(
Function Main()
    Main = later & "-" & Helper
End Function
Dim later
later = "set by top-level code"
Function Helper
    Helper = "h"
End Function)",
                   "String:set by top-level code-h"},
        ScriptCase{"ErrObjectAndResumeNext", R"(
Function Main()
    Dim s
    On Error Resume Next
    s = 1 / 0
    Main = Err.Number & ":" & Err.Description & ":" & Err.Source
    Err.Clear
    Main = Main & "|" & Err.Number
    Err.Raise 1234, "mine", "custom text"
    Main = Main & "|" & Err.Number & ":" & Err.Source & ":" & Err.Description
    On Error GoTo 0
    Main = Main & "|" & Err.Number
End Function)",
                   "String:11:Division by zero:VBScript runtime error|0|1234:mine:custom text|0"},
        ScriptCase{"ErrorInCalleeSkipsTheCallingStatement", R"(
Dim trail
Sub Inner()
    trail = trail & "a"
    Dim x : x = CInt("no")
    trail = trail & "never"
End Sub
Function Main()
    On Error Resume Next
    Inner
    trail = trail & "b"
    Main = trail & Err.Number
End Function)",
                   "String:ab13"},
        ScriptCase{"ErrorInIfConditionEntersTheBlock", R"(
Function Main()
    On Error Resume Next
    If 1 / 0 > 1 Then
        Main = "entered"
    Else
        Main = "else"
    End If
End Function)",
                   "String:entered"}));

// Forms real site scripts use: array elements passed by reference, errors in loop
// heads under On Error Resume Next, redefinitions and ReDim declarations.
INSTANTIATE_TEST_SUITE_P(
    SiteScripts, Statements,
    ::testing::Values(ScriptCase{"ByRefArrayElementsOfEveryKind", R"(
Sub Bump(ByRef v)
    v = v + 1
End Sub
Sub Keep(ByVal v)
    v = v + 100
End Sub
Function Main()
    Dim a(2), b, m(1, 1), s, nested
    a(1) = 10 : Bump a(1) : Keep a(1)
    ReDim b(3) : b(2) = 5 : Call Bump(b(2))
    m(1, 0) = 7 : Bump m(1, 0)
    s = Split("1,2,3", ",") : Bump s(0)
    nested = Array(Array(1, 2), 3) : Bump nested(0)(1)
    Bump (a(2))
    Main = a(1) & " " & b(2) & " " & m(1, 0) & " " & s(0) & " " & nested(0)(1) & " " & a(2)
End Function)",
                                 "String:11 6 8 2 3 "},
                      ScriptCase{"ByRefElementOfAnArrayTheCalleeRedims", R"(
Dim g
Sub Shrink(v)
    ReDim g(0)
    v = 99
End Sub
Sub Grow(v)
    ReDim Preserve g(9)
    v = 42
End Sub
Function Main()
    ReDim g(5)
    g(4) = 1
    Shrink g(4)
    Main = UBound(g) & ":" & IsEmpty(g(0))
    g(0) = 1
    Grow g(0)
    Main = Main & " " & UBound(g) & ":" & g(0)
End Function)",
                                 "String:0:True 9:42"},
                      ScriptCase{"ByRefElementKeepsChangesMadeBeforeAnError", R"(
Sub Fail(v)
    v = "changed"
    Err.Raise 5
End Sub
Function Main()
    Dim a(0)
    On Error Resume Next
    Fail a(0)
    Main = a(0) & Err.Number
End Function)",
                                 "String:changed5"},
                      ScriptCase{"RelayWordsFixedThroughHelperSubs", R"(
Sub CloseRelay(word, n)
    word = Left(word, n - 1) & "1" & Mid(word, n + 1)
End Sub
Function Main()
    Dim words(1), t, i
    words(0) = "00000000" : words(1) = "00000000"
    t = Split("35;20;31;20;20;20;20;40;20;20;20;20;20;20;20;220", ";")
    For i = 0 To 15
        If CDbl(t(i)) > 30 Then CloseRelay words(i \ 8), (i Mod 8) + 1
    Next
    Main = words(0) & "," & words(1)
End Function)",
                                 "String:10100001,00000001"},
                      ScriptCase{"ErrorsInLoopHeadsResumeInsideTheLoop", R"(
Function Main()
    Dim n, trail, i, v
    On Error Resume Next
    n = 0
    Do While 1 / 0 > 0
        n = n + 1
        If n >= 3 Then Exit Do
    Loop
    trail = "while" & n
    n = 0
    Do Until 1 / 0
        n = n + 1
        If n >= 2 Then Exit Do
    Loop
    trail = trail & " until" & n
    n = 0
    Do
        n = n + 1
    Loop While 1 / 0
    trail = trail & " after" & n
    Err.Clear
    For i = 1 To 1 / 0
        trail = trail & " for" & Err.Number
        Err.Clear
    Next
    For Each v In 5
        trail = trail & " each" & Err.Number
        Err.Clear
    Next
    Select Case 1 / 0
        Case 7
            trail = trail & " case" & Err.Number
        Case 8
            trail = trail & " never"
    End Select
    Err.Clear
    Select Case 2
        Case 1 / 0
            trail = trail & " caseexpr" & Err.Number
        Case 2
            trail = trail & " two"
    End Select
    Main = trail
End Function)",
                                 "String:while3 until2 after1 for11 each451 case11 caseexpr11"},
                      ScriptCase{"ForEachLeavesItsVariableEmpty", R"(
Function Main()
    Dim v, w, d
    For Each v In Array(1, 2)
    Next
    For Each w In Array(1, 2)
        If w = 1 Then Exit For
    Next
    Main = IsEmpty(v) & " " & w
End Function)",
                                 "String:True 1"},
                      ScriptCase{"TheLastDefinitionOfAProcedureWins", R"(
Dim trail
Function F()
    F = 1
End Function
Sub S()
    trail = "first"
End Sub
Function F()
    F = 2
End Function
Sub S()
    trail = "second"
End Sub
Function Main()
    S
    Main = F() & trail
End Function)",
                                 "String:2second"},
                      ScriptCase{"ParserFormsTheEngineAccepts", R"(
Dim trail
If False Then
    Sub Hidden()
        trail = trail & "hidden "
    End Sub
End If
Sub OneLine() trail = trail & "oneline " End Sub
Sub Colon()
    trail = trail & "colon ": End Sub
Class C
    Sub M()
        trail = trail & "m "
    End Sub
End Class
Function Main()
    Dim x
    x = _
        1
    If x >< 2 Then trail = trail & "ne " End If
    Hidden
    OneLine
    Colon
    Call (New C).M()
    Main = trail
End Function)",
                                 "String:ne hidden oneline colon m "},
                      ScriptCase{"ClassTerminateRunsWhenTheLastReferenceGoes", R"(
Dim trail
Class C
    Public Name
    Private Sub Class_Terminate()
        trail = trail & "T" & Name
    End Sub
End Class
Sub Scope()
    Dim o
    Set o = New C
    o.Name = "s"
End Sub
Function Main()
    Dim a, b
    Set a = New C
    a.Name = "a"
    Set b = a
    Set a = Nothing
    trail = trail & "|"
    Set b = Nothing
    Scope
    Main = trail
End Function)",
                                 "String:|TaTs"},
                      ScriptCase{"BuiltinsUseTheDefaultProperty", R"(
Class D
    Public Default Property Get V()
        V = "255"
    End Property
End Class
Function Main()
    Dim d
    Set d = New D
    Main = CBool(d) & " " & Hex(d) & " " & Oct(d) & " " & IsNumeric(d) & " " & CSng(d) & " " & _
           CLng(d) + 1 & " " & TypeName(d) & " " & IsObject(d)
End Function)",
                                 "String:True FF 377 True 255 256 D True"},
                      ScriptCase{
                          "RegExpMatchesSubMatchesAndReplace", R"vb(
Function Main()
    Dim re, m, s
    Set re = New RegExp
    re.Pattern = "(\d+)-(\d+)"
    re.Global = True
    For Each m In re.Execute("a 12-34 b 5-6")
        s = s & m.Value & "@" & m.FirstIndex & "/" & m.Length & ":" & m.SubMatches(0) & "+" & _
            m.SubMatches(1) & " "
    Next
    s = s & re.Execute("x 7-8").Count & re.Execute("x 7-8")(0).SubMatches.Count & " "
    s = s & re.Replace("a 12-34 b 5-6", "[$2-$1|$&|$$]") & " "
    re.Global = False
    s = s & re.Replace("1-2 3-4", "x") & " " & re.Test("none") & " "
    re.Pattern = "^t.p$"
    re.IgnoreCase = True
    s = s & re.Test("TOP") & re.Test("top" & vbLf)
    re.Multiline = True
    s = s & re.Test("x" & vbLf & "tip") & " "
    re.Pattern = "a*"
    re.Global = True
    s = s & re.Replace("baac", "-")
    Main = s
End Function)vb",
                          "String:12-34@2/5:12+34 5-6@10/3:5+6 12 a [34-12|12-34|$] b [6-5|5-6|$] "
                          "x 3-4 False TrueFalseTrue -b--c-"},
                      ScriptCase{"ErrRaiseKeepsSourceAndDescription", R"(
Function Main()
    On Error Resume Next
    Err.Raise 5000, "relay", "bad controller"
    Main = Err.Number & "|" & Err.Source & "|" & Err.Description & " "
    Err.Clear
    Err.Source = "pump"
    Err.Description = "valve stuck"
    Err.Raise 1000
    Main = Main & Err.Number & "|" & Err.Source & "|" & Err.Description & " "
    Err.Clear
    Err.Raise 11
    Main = Main & Err.Number & "|" & Err.Description
End Function)",
                   "String:5000|relay|bad controller 1000|pump|valve stuck 11|Division by zero"},
        ScriptCase{"ReDimDeclaresUnderOptionExplicit", R"(
Option Explicit
ReDim g(2)
Function Main()
    ReDim x(3)
    x(3) = "ok"
    g(2) = 5
    Main = UBound(x) & x(3) & g(2)
End Function)",
                                 "String:3ok5"}));

// Under Option Explicit, undeclared names fail only when the code that uses them runs. Main
// succeeds even though Bad and BadGlobal sit in the same script. Writing an undeclared local and
// reading an undeclared global both give error 500.
TEST_F(ScriptFixture, OptionExplicitRejectsUndeclaredNamesAtRunTime)
{
    // One script with embedded line breaks. The global Dim ok is declared but never used, so the
    // script has more than one top-level declaration.
    const QString code = QStringLiteral(
        "Option Explicit\nDim ok\nFunction Main()\nDim a\na = 1\nMain = a\nEnd Function\n"
        "Function Bad()\nb = 2\nEnd Function\nFunction BadGlobal()\nBadGlobal = missing\nEnd "
        "Function");
    // The one-argument run calls Main: a = 1 is returned as "Integer:1".
    EXPECT_EQ(run(code), QStringLiteral("Integer:1"));
    // The second argument names the procedure to run. Bad assigns the undeclared b.
    EXPECT_EQ(run(code, QStringLiteral("Bad")), QStringLiteral("error 500"));
    // BadGlobal reads missing, which is declared nowhere in the script.
    EXPECT_EQ(run(code, QStringLiteral("BadGlobal")), QStringLiteral("error 500"));
}

// Each misuse maps to its own runtime error number. Examples: assigning to a global or a local
// Const gives 501. Set with a non-object gives 424, and a plain assignment of Nothing gives 91.
// ReDim of a fixed-size Dim array gives 10. Index 3 on Dim a(2), whose bounds are 0 to 2, gives 9.
// Indexing a scalar gives 13, and so does an unknown function. One argument too many gives 450, a
// private member 438, an unknown class 429, and For Each over a number 451.
TEST_F(ScriptFixture, AssignmentsToConstantsAndWrongSetAreErrors)
{
    // Local table type; its code and expected fields work like ScriptCase's, without a name.
    struct Case {
        const char* code;
        // Either "error" and a number, or nothing else is checked.
        const char* expected;
    } cases[] = {
        {"Const A = 1\nFunction Main()\nA = 2\nEnd Function", "error 501"},
        {"Function Main()\nConst B = 1\nB = 2\nEnd Function", "error 501"},
        {"Function Main()\nDim x\nSet x = 5\nEnd Function", "error 424"},
        {"Function Main()\nDim x\nx = Nothing\nEnd Function", "error 91"},
        {"Function Main()\nDim a(2)\nReDim a(3)\nEnd Function", "error 10"},
        {"Function Main()\nDim a(2)\na(3) = 1\nEnd Function", "error 9"},
        {"Function Main()\nDim x\nx = 5\nMain = x(1)\nEnd Function", "error 13"},
        {"Function Main()\nMain = NoSuchFunction(1)\nEnd Function", "error 13"},
        {"Sub S(a)\nEnd Sub\nFunction Main()\nS 1, 2\nEnd Function", "error 450"},
        {"Function Main()\nDim o\nMain = o.Name\nEnd Function", "error 424"},
        {"Class C\nPrivate p\nEnd Class\nFunction Main()\nDim c\nSet c = New C\nMain = c.p\nEnd "
         "Function",
         "error 438"},
        {"Function Main()\nSet x = New Missing\nEnd Function", "error 429"},
        {"Function Main()\nDim v\nFor Each v In 5\nNext\nEnd Function", "error 451"},
    };
    // Appending the script to the message shows which entry failed, since all cases share this one
    // test.
    for (const Case& c : cases)
        EXPECT_EQ(run(QString::fromUtf8(c.code)), QString::fromUtf8(c.expected)) << c.code;
}

} // namespace
