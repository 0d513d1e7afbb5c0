// Built-in functions: expression -> "TypeName:value" or "error N". The clock stands at
// Monday 2026-03-02 08:00:00.
#include "script_fixture.h"

namespace {

// Each parameter is one ExprCase: an expression and its result rendered as TypeName:value, a bare
// "Null", or "error N" for the run-time error the expression raises.
class Builtins : public ScriptFixture, public ::testing::WithParamInterface<ExprCase> {};

TEST_P(Builtins, ReturnTypedResults)
{
    // Both texts come in as UTF-8 so the cases with Chinese characters compare as characters, not
    // bytes.
    EXPECT_EQ(eval(QString::fromUtf8(GetParam().expression)),
              QString::fromUtf8(GetParam().expected));
}

// Worked cases: Mid counts from 1, so start 2 with length 3 gives "ell" and start 0 is error 5.
// InStr with compare 1 ignores case and finds "h" at 1, while the default binary compare finds
// nothing. Replace with start 3 returns only the text from position 3 on, so "abcabc" becomes
// "cabc" and then "caXc". Split with count 2 leaves the rest unsplit, and splitting "" gives an
// empty array with UBound -1. Len(123) measures the text "123". String uses only the first
// character of "xy".
INSTANTIATE_TEST_SUITE_P(
    Strings, Builtins,
    ::testing::Values(
        ExprCase{"Len(\"abc\")", "Long:3"}, ExprCase{"Len(Null)", "Null"},
        ExprCase{"Len(123)", "Long:3"}, ExprCase{"Left(\"hello\", 2)", "String:he"},
        ExprCase{"Right(\"hello\", 3)", "String:llo"},
        ExprCase{"Mid(\"hello\", 2, 3)", "String:ell"},
        ExprCase{"Mid(\"hello\", 2)", "String:ello"}, ExprCase{"Mid(\"hello\", 0)", "error 5"},
        ExprCase{"Left(\"a\", -1)", "error 5"}, ExprCase{"InStr(\"hello\", \"l\")", "Long:3"},
        ExprCase{"InStr(4, \"hello\", \"l\")", "Long:4"},
        ExprCase{"InStr(\"hello\", \"z\")", "Long:0"},
        ExprCase{"InStr(1, \"Hello\", \"h\", 1)", "Long:1"},
        ExprCase{"InStr(1, \"Hello\", \"h\")", "Long:0"},
        ExprCase{"InStrRev(\"hello\", \"l\")", "Long:4"},
        ExprCase{"Replace(\"a-b-c\", \"-\", \"+\")", "String:a+b+c"},
        ExprCase{"Replace(\"a-b-c\", \"-\", \"\", 1, 1)", "String:ab-c"},
        ExprCase{"Replace(\"aXbx\", \"x\", \"y\", 1, -1, 1)", "String:ayby"},
        ExprCase{"Replace(\"abcabc\", \"b\", \"X\", 3)", "String:caXc"},
        ExprCase{"Split(\"a;b;;c\", \";\")", "Array(String:a, String:b, String:, String:c)"},
        ExprCase{"Split(\"a b\")", "Array(String:a, String:b)"},
        ExprCase{"Split(\"a;b;c\", \";\", 2)", "Array(String:a, String:b;c)"},
        ExprCase{"UBound(Split(\"\", \";\"))", "Long:-1"},
        ExprCase{"Join(Array(1, 2, 3), \"-\")", "String:1-2-3"},
        ExprCase{"Join(Array(\"a\", \"b\"))", "String:a b"},
        ExprCase{"Trim(\"  a b  \")", "String:a b"}, ExprCase{"LTrim(\"  a \")", "String:a "},
        ExprCase{"RTrim(\" a  \")", "String: a"}, ExprCase{"UCase(\"abc\")", "String:ABC"},
        ExprCase{"LCase(\"ABC\")", "String:abc"}, ExprCase{"Space(3)", "String:   "},
        ExprCase{"String(3, \"xy\")", "String:xxx"}, ExprCase{"String(2, 65)", "String:AA"},
        ExprCase{"StrComp(\"a\", \"B\")", "Integer:1"},
        ExprCase{"StrComp(\"a\", \"A\", 1)", "Integer:0"},
        ExprCase{"StrComp(\"a\", \"b\")", "Integer:-1"},
        ExprCase{"StrReverse(\"abc\")", "String:cba"}, ExprCase{"Chr(65)", "String:A"},
        ExprCase{"ChrW(20013)", "String:中"}, ExprCase{"Asc(\"A\")", "Integer:65"},
        ExprCase{"AscW(\"中\")", "Integer:20013"}, ExprCase{"Asc(\"中\")", "Integer:-10544"},
        ExprCase{"Asc(\"\")", "error 5"}));

INSTANTIATE_TEST_SUITE_P(
    Conversions, Builtins,
    ::testing::Values(
        ExprCase{"CInt(2.5)", "Integer:2"}, ExprCase{"CInt(3.5)", "Integer:4"},
        ExprCase{"CInt(-2.5)", "Integer:-2"}, ExprCase{"CInt(\"12\")", "Integer:12"},
        ExprCase{"CInt(32768)", "error 6"}, ExprCase{"CInt(\"abc\")", "error 13"},
        ExprCase{"CInt(Null)", "error 94"}, ExprCase{"CLng(2.5)", "Long:2"},
        ExprCase{"CLng(\"1e3\")", "Long:1000"}, ExprCase{"CLng(3000000000)", "error 6"},
        ExprCase{"CByte(255)", "Byte:255"}, ExprCase{"CByte(256)", "error 6"},
        ExprCase{"CDbl(\"1.5\")", "Double:1.5"}, ExprCase{"CDbl(\" 12 \")", "Double:12"},
        ExprCase{"CDbl(\"\")", "error 13"}, ExprCase{"CDbl(\"&H10\")", "Double:16"},
        ExprCase{"CSng(1.5)", "Single:1.5"}, ExprCase{"CCur(1.23456)", "Currency:1.2346"},
        ExprCase{"CStr(1.5)", "String:1.5"}, ExprCase{"CStr(True)", "String:True"},
        ExprCase{"CStr(1E+20)", "String:1E+20"},
        ExprCase{"CStr(123456789012345)", "String:123456789012345"},
        ExprCase{"CStr(Null)", "error 94"}, ExprCase{"CBool(\"true\")", "Boolean:True"},
        ExprCase{"CBool(0)", "Boolean:False"}, ExprCase{"CBool(\"x\")", "error 13"},
        ExprCase{"CDate(\"2026-03-02 14:30\")", "Date:2026/3/2 14:30:00"},
        ExprCase{"CDate(\"abc\")", "error 13"}, ExprCase{"Int(-2.5)", "Double:-3"},
        ExprCase{"Fix(-2.5)", "Double:-2"}, ExprCase{"Int(\"3.7\")", "Double:3"},
        ExprCase{"Int(7)", "Integer:7"}, ExprCase{"Abs(-3)", "Integer:3"},
        ExprCase{"Abs(-2.5)", "Double:2.5"}, ExprCase{"Sgn(-0.1)", "Integer:-1"},
        ExprCase{"Round(2.5)", "Double:2"}, ExprCase{"Round(3.5)", "Double:4"},
        ExprCase{"Round(-2.5)", "Double:-2"}, ExprCase{"Round(1.25, 1)", "Double:1.2"},
        ExprCase{"Round(1.35, 1)", "Double:1.4"}, ExprCase{"Round(12.3456, 2)", "Double:12.35"},
        ExprCase{"Hex(255)", "String:FF"}, ExprCase{"Hex(-1)", "String:FFFF"},
        ExprCase{"Hex(65536)", "String:10000"}, ExprCase{"Oct(8)", "String:10"}));

// IsNumeric treats Empty as numeric but rejects "" and "E1", which has no digits before the
// exponent. IsDate rejects a day the month does not have. VarType of an array is 8192 for the
// array flag plus 12 for Variant elements, which gives 8204.
INSTANTIATE_TEST_SUITE_P(
    Tests, Builtins,
    ::testing::Values(
        ExprCase{"IsNumeric(\"12.5\")", "Boolean:True"},
        ExprCase{"IsNumeric(\"abc\")", "Boolean:False"},
        ExprCase{"IsNumeric(\"\")", "Boolean:False"},
        ExprCase{"IsNumeric(\"E1\")", "Boolean:False"},
        ExprCase{"IsNumeric(Empty)", "Boolean:True"}, ExprCase{"IsNumeric(Null)", "Boolean:False"},
        ExprCase{"IsEmpty(Empty)", "Boolean:True"}, ExprCase{"IsEmpty(\"\")", "Boolean:False"},
        ExprCase{"IsNull(Null)", "Boolean:True"}, ExprCase{"IsArray(Array())", "Boolean:True"},
        ExprCase{"IsObject(Nothing)", "Boolean:True"},
        ExprCase{"IsDate(\"2026-03-02\")", "Boolean:True"},
        ExprCase{"IsDate(\"2026-02-30\")", "Boolean:False"},
        ExprCase{"VarType(\"a\")", "Integer:8"}, ExprCase{"VarType(1)", "Integer:2"},
        ExprCase{"VarType(Array())", "Integer:8204"}, ExprCase{"TypeName(1.5)", "String:Double"},
        ExprCase{"TypeName(Nothing)", "String:Nothing"},
        ExprCase{"TypeName(CreateObject(\"Scripting.Dictionary\"))", "String:Dictionary"}));

// Sqr of a negative number and Log(0) are outside the functions' domains and raise 5. Atn(1) * 4
// shows that Doubles print with 15 significant digits.
INSTANTIATE_TEST_SUITE_P(
    Math, Builtins,
    ::testing::Values(ExprCase{"Sqr(16)", "Double:4"}, ExprCase{"Sqr(-1)", "error 5"},
                      ExprCase{"Log(0)", "error 5"}, ExprCase{"Exp(0)", "Double:1"},
                      ExprCase{"Atn(1) * 4", "Double:3.14159265358979"},
                      ExprCase{"Sin(0)", "Double:0"}, ExprCase{"Cos(0)", "Double:1"}));

// The fixture clock stands at 08:00 on a Monday, so Timer gives 8 × 3600 = 28800 seconds as a
// Single. Weekday counts from Sunday by default, so Monday is 2, or 1 when the week starts on
// Monday. DateSerial normalizes its inputs: month 13 rolls into January of the next year, day 0 is
// the last day of the previous month, and a two-digit year lands in the 2000s. TimeSerial carries
// 65 minutes into the next hour. DateAdd clamps to the end of a shorter month. DateDiff counts the
// boundaries it crosses, so 08:59 to 09:01 is 1 hour but 2 minutes. For DatePart "y", the first of
// the second month is day 31 + 1 = 32.
INSTANTIATE_TEST_SUITE_P(
    Dates, Builtins,
    ::testing::Values(ExprCase{"Now", "Date:2026/3/2 8:00:00"}, ExprCase{"Date", "Date:2026/3/2"},
                      ExprCase{"Time", "Date:8:00:00"}, ExprCase{"Timer", "Single:28800"},
                      ExprCase{"Year(#2026-03-02#)", "Integer:2026"},
                      ExprCase{"Month(#2026-03-02#)", "Integer:3"},
                      ExprCase{"Day(#2026-03-02#)", "Integer:2"},
                      ExprCase{"Hour(#2026-03-02 14:05:09#)", "Integer:14"},
                      ExprCase{"Minute(#2026-03-02 14:05:09#)", "Integer:5"},
                      ExprCase{"Second(#2026-03-02 14:05:09#)", "Integer:9"},
                      ExprCase{"Year(Null)", "Null"},
                      ExprCase{"Weekday(#2026-03-02#)", "Integer:2"},
                      ExprCase{"Weekday(#2026-03-02#, 2)", "Integer:1"},
                      ExprCase{"DateSerial(2026, 13, 1)", "Date:2027/1/1"},
                      ExprCase{"DateSerial(2026, 3, 0)", "Date:2026/2/28"},
                      ExprCase{"DateSerial(26, 1, 1)", "Date:2026/1/1"},
                      ExprCase{"TimeSerial(14, 65, 0)", "Date:15:05:00"},
                      ExprCase{"DateAdd(\"m\", 1, #2026-01-31#)", "Date:2026/2/28"},
                      ExprCase{"DateAdd(\"d\", -1, #2026-03-01#)", "Date:2026/2/28"},
                      ExprCase{"DateAdd(\"h\", 20, #2026-03-02 08:00#)", "Date:2026/3/3 4:00:00"},
                      ExprCase{"DateAdd(\"yyyy\", 1, #2024-02-29#)", "Date:2025/2/28"},
                      ExprCase{"DateAdd(\"x\", 1, #2024-02-29#)", "error 5"},
                      ExprCase{"DateDiff(\"d\", #2026-03-01#, #2026-03-05#)", "Long:4"},
                      ExprCase{"DateDiff(\"m\", #2026-01-31#, #2026-02-01#)", "Long:1"},
                      ExprCase{"DateDiff(\"yyyy\", #2025-12-31#, #2026-01-01#)", "Long:1"},
                      ExprCase{"DateDiff(\"h\", #2026-03-02 08:59#, #2026-03-02 09:01#)", "Long:1"},
                      ExprCase{"DateDiff(\"n\", #2026-03-02 08:59#, #2026-03-02 09:01#)", "Long:2"},
                      ExprCase{"DateDiff(\"s\", #08:00:00#, #08:01:30#)", "Long:90"},
                      ExprCase{"DatePart(\"q\", #2026-08-15#)", "Integer:3"},
                      ExprCase{"DatePart(\"y\", #2026-02-01#)", "Integer:32"},
                      ExprCase{"FormatDateTime(#2026-03-02 14:05:09#, 1)", "String:2026年3月2日"},
                      ExprCase{"FormatDateTime(#2026-03-02 14:05:09#, 2)", "String:2026/3/2"},
                      ExprCase{"FormatDateTime(#2026-03-02 14:05:09#, 3)", "String:14:05:09"},
                      ExprCase{"FormatDateTime(#2026-03-02 14:05:09#, 4)", "String:14:05"}));

// FormatNumber rounds to two decimals with grouping by default. Its third argument 0 drops the
// leading zero (-.5), the fourth -1 puts negatives in parentheses, and the fifth 0 turns grouping
// off. Filter keeps elements containing the text, or only the others when the third argument is
// False. Indexing past UBound is error 9. RGB puts red in the low byte, so pure red is 255.
INSTANTIATE_TEST_SUITE_P(
    ArraysAndFormatting, Builtins,
    ::testing::Values(
        ExprCase{"FormatNumber(1234.567)", "String:1,234.57"},
        ExprCase{"FormatNumber(1234.5, 0)", "String:1,235"},
        ExprCase{"FormatNumber(-0.5, 1, 0)", "String:-.5"},
        ExprCase{"FormatNumber(-3, 1, -1, -1)", "String:(3.0)"},
        ExprCase{"FormatNumber(1234567, 2, -1, 0, 0)", "String:1234567.00"},
        ExprCase{"FormatPercent(0.256, 1)", "String:25.6%"},
        ExprCase{"Filter(Array(\"ab\", \"cd\", \"abc\"), \"ab\")", "Array(String:ab, String:abc)"},
        ExprCase{"Filter(Array(\"ab\", \"cd\", \"abc\"), \"ab\", False)", "Array(String:cd)"},
        ExprCase{"UBound(Array(1, 2, 3))", "Long:2"}, ExprCase{"LBound(Array())", "Long:0"},
        ExprCase{"UBound(Array())", "Long:-1"}, ExprCase{"UBound(1)", "error 13"},
        ExprCase{"Array(1, \"a\")(1)", "String:a"}, ExprCase{"Array(1, 2)(2)", "error 9"},
        ExprCase{"RGB(255, 0, 0)", "Long:255"}, ExprCase{"vbCrLf", "String:\r\n"},
        ExprCase{"vbTextCompare", "Integer:1"}));

// Constants and functions scripts written for VBScript 5.8 rely on; formatting that
// rounds a half away from zero (unlike Round); pure times shown as times.
INSTANTIATE_TEST_SUITE_P(
    EngineAdditions, Builtins,
    ::testing::Values(
        ExprCase{"vbSystemModal", "Integer:4096"}, ExprCase{"vbApplicationModal", "Integer:0"},
        ExprCase{"vbDefaultButton4", "Integer:768"},
        ExprCase{"vbMsgBoxHelpButton", "Integer:16384"},
        ExprCase{"vbMsgBoxSetForeground", "Long:65536"}, ExprCase{"vbMsgBoxRight", "Long:524288"},
        ExprCase{"vbMsgBoxRtlReading", "Long:1048576"}, ExprCase{"vbUseSystem", "Integer:0"},
        ExprCase{"vbUseSystemDayOfWeek", "Integer:0"}, ExprCase{"vbFirstJan1", "Integer:1"},
        ExprCase{"vbFirstFourDays", "Integer:2"}, ExprCase{"vbFirstFullWeek", "Integer:3"},
        ExprCase{"vbDataObject", "Integer:13"}, ExprCase{"vbDecimal", "Integer:14"},
        ExprCase{"vbDatabaseCompare", "Integer:2"}, ExprCase{"ScriptEngine", "String:VBScript"},
        ExprCase{"ScriptEngineMajorVersion", "Long:5"},
        ExprCase{"ScriptEngineMinorVersion()", "Long:8"},
        ExprCase{"ScriptEngineBuildVersion > 0", "Boolean:True"},
        ExprCase{"FormatNumber(2.5, 0)", "String:3"},
        ExprCase{"FormatNumber(-2.5, 0)", "String:-3"},
        ExprCase{"FormatNumber(0.125, 2)", "String:0.13"},
        ExprCase{"FormatNumber(2.675, 2)", "String:2.68"},
        ExprCase{"FormatNumber(999.995, 2)", "String:1,000.00"},
        ExprCase{"FormatNumber(-0.004, 2)", "String:0.00"},
        ExprCase{"FormatPercent(0.0125, 1)", "String:1.3%"},
        ExprCase{"FormatCurrency(0.5, 0)", "String:\u00a51"},
        ExprCase{"FormatNumber(Null)", "error 94"},
        ExprCase{"CStr(TimeSerial(0, 0, 0))", "String:0:00:00"},
        ExprCase{"CStr(TimeSerial(12, 30, 0))", "String:12:30:00"},
        ExprCase{"CStr(CDate(0))", "String:0:00:00"},
        ExprCase{"CStr(#2026-03-02#)", "String:2026/3/2"}));

// Null where a value is needed raises 94, an argument outside its range 5; functions
// documented to pass Null through still do.
INSTANTIATE_TEST_SUITE_P(
    NullAndInvalidArguments, Builtins,
    ::testing::Values(
        ExprCase{"Split(Null)", "error 94"}, ExprCase{"Replace(Null, \"a\", \"b\")", "error 94"},
        ExprCase{"Replace(\"abc\", Null, \"b\")", "error 94"},
        ExprCase{"Replace(\"abc\", \"a\", \"b\", 0)", "error 5"}, ExprCase{"Sgn(Null)", "error 94"},
        ExprCase{"Sgn(\"x\")", "error 13"},
        ExprCase{"DateAdd(\"d\", Null, #2026-03-02#)", "error 94"},
        ExprCase{"DateAdd(\"d\", 1, Null)", "Null"}, ExprCase{"Mid(Null, 1)", "Null"},
        ExprCase{"Mid(\"abc\", Null)", "error 94"}, ExprCase{"Mid(\"abc\", 0)", "error 5"},
        ExprCase{"InStrRev(Null, \"a\")", "Null"},
        ExprCase{"InStrRev(\"abc\", \"a\", 0)", "error 5"}, ExprCase{"Weekday(Null)", "Null"},
        ExprCase{"Weekday(#2026-03-02#, 8)", "error 5"}, ExprCase{"MonthName(Null)", "error 94"},
        ExprCase{"MonthName(13)", "error 5"}, ExprCase{"FormatPercent(Null)", "error 94"},
        ExprCase{"FormatCurrency(Null)", "error 94"}, ExprCase{"FormatNumber(1, 100)", "error 5"}));

// Only the dictionary can be created: files, processes and the network stay out of reach.
INSTANTIATE_TEST_SUITE_P(
    RefusedObjects, Builtins,
    ::testing::Values(ExprCase{"CreateObject(\"Scripting.FileSystemObject\")", "error 429"},
                      ExprCase{"CreateObject(\"WScript.Shell\")", "error 429"},
                      ExprCase{"CreateObject(\"MSXML2.XMLHTTP\")", "error 429"},
                      ExprCase{"CreateObject(\"ADODB.Stream\")", "error 429"},
                      ExprCase{"GetObject(\"winmgmts:\")", "error 429"}));

// Randomize with a seed repeats the same sequence on every run. Randomize without an argument
// seeds from the fixture clock, so the same clock gives the same first value and moving it on by
// 1500 ms gives a different one.
TEST_F(ScriptFixture, RndRepeatsForTheSameSeedAndFollowsTheClock)
{
    // Main returns two draws joined by a space, so equal runs mean the whole seeded sequence
    // repeats, not only its first value.
    const QString code =
        QStringLiteral("Function Main()\nRandomize 42\nMain = Rnd() & \" \" & Rnd()\nEnd Function\n"
                       "Function FromClock()\nRandomize\nFromClock = Rnd()\nEnd Function");
    const QString first = run(code);
    EXPECT_EQ(run(code), first);
    // The second argument to run names the function to call instead of Main.
    const QString atEight = run(code, QStringLiteral("FromClock"));
    EXPECT_EQ(run(code, QStringLiteral("FromClock")), atEight);
    clock.advance(1500);
    EXPECT_NE(run(code, QStringLiteral("FromClock")), atEight);
    // Rnd stays within [0, 1).
    const QString range =
        run(QStringLiteral("Function Main()\nDim i, r\nMain = True\nFor i = 1 To 1000\nr = Rnd\n"
                           "If r < 0 Or r >= 1 Then Main = False\nNext\nEnd Function"));
    EXPECT_EQ(range, QStringLiteral("Boolean:True"));
}

// For Each over a dictionary yields its keys in insertion order. Assigning to a missing key
// through d("c") adds it, and updating "a" keeps its place.
TEST_F(ScriptFixture, DictionaryKeepsOrderAndReportsMissingKeys)
{
    const QString code = QStringLiteral(R"(
Function Main()
    Dim d, k, s
    Set d = CreateObject("Scripting.Dictionary")
    d.Add "b", 1
    d.Add "a", 2
    d("c") = 3
    d.Item("a") = 20
    For Each k In d
        s = s & k & "=" & d(k) & ";"
    Next
    s = s & d.Count & d.Exists("a") & d.Exists("zz")
    d.Remove "b"
    Main = s & "|" & Join(d.Keys, ",") & "|" & Join(d.Items, ",")
End Function
Function Dup()
    Dim d
    Set d = CreateObject("Scripting.Dictionary")
    d.Add 1, "x"
    d.Add 1, "y"
End Function
Function Gone()
    Dim d
    Set d = CreateObject("Scripting.Dictionary")
    d.Remove "nope"
End Function
Function TextKeys()
    Dim d
    Set d = CreateObject("Scripting.Dictionary")
    d.CompareMode = vbTextCompare
    d.Add "Key", 1
    TextKeys = d.Exists("KEY")
End Function
)");
    // The result breaks down as: the pairs in insertion order, then Count 3 followed by True and
    // False from Exists. After "b" is removed, the key and item lists are left with a, c and 20,
    // 3.
    EXPECT_EQ(run(code), QStringLiteral("String:b=1;a=20;c=3;3TrueFalse|a,c|20,3"));
    // Adding a key that is already present raises 457.
    EXPECT_EQ(run(code, QStringLiteral("Dup")), QStringLiteral("error 457"));
    // Removing a key that is not there raises 32811.
    EXPECT_EQ(run(code, QStringLiteral("Gone")), QStringLiteral("error 32811"));
    // With CompareMode set to vbTextCompare before the first Add, keys match regardless of case,
    // so "KEY" finds "Key".
    EXPECT_EQ(run(code, QStringLiteral("TextKeys")), QStringLiteral("Boolean:True"));
}

} // namespace
