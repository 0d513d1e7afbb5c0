// Operators and coercion rules: expression -> "TypeName:value" or "error N".
#include "script_fixture.h"

namespace {

// Each parameter is one expression and the text the fixture reports for it: "TypeName:value" for a
// result, or "error N" when compiling or calling the probe raises.
class Operators : public ScriptFixture, public ::testing::WithParamInterface<ExprCase> {};

TEST_P(Operators, EvaluateWithVariantRules)
{
    const ExprCase& c = GetParam();
    // eval puts the expression into a fresh probe function after an engine reset, so one case
    // cannot leave state behind for the next.
    EXPECT_EQ(eval(QString::fromUtf8(c.expression)), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Arithmetic, Operators,
    ::testing::Values(ExprCase{"1 + 2", "Integer:3"}, ExprCase{"32767 + 1", "Long:32768"},
                      ExprCase{"2147483647 + 1", "Double:2147483648"},
                      ExprCase{"-(-32768)", "Long:32768"}, ExprCase{"300 * 300", "Long:90000"},
                      ExprCase{"\"1\" + 2", "Double:3"}, ExprCase{"\"a\" + \"b\"", "String:ab"},
                      ExprCase{"\"a\" + 1", "error 13"}, ExprCase{"Null + 1", "Null"},
                      ExprCase{"Empty + Empty", "Integer:0"}, ExprCase{"True + True", "Integer:-2"},
                      ExprCase{"1 / 4", "Double:0.25"}, ExprCase{"0.1 + 0.2", "Double:0.3"},
                      ExprCase{"7 \\ 2", "Integer:3"}, ExprCase{"-7 \\ 2", "Integer:-3"},
                      ExprCase{"7.5 \\ 2", "Long:4"}, ExprCase{"10 Mod 3", "Integer:1"},
                      ExprCase{"-10 Mod 3", "Integer:-1"}, ExprCase{"10.5 Mod 3", "Long:1"},
                      ExprCase{"1 / 0", "error 11"}, ExprCase{"0 / 0", "error 6"},
                      ExprCase{"5 \\ 0", "error 11"}, ExprCase{"5 Mod 0", "error 11"},
                      ExprCase{"2 ^ 10", "Double:1024"}, ExprCase{"-2 ^ 2", "Double:4"},
                      ExprCase{"2 ^ -1", "Double:0.5"}, ExprCase{"(-8) ^ 0.5", "error 5"},
                      ExprCase{"#2026-03-02# + 1", "Date:2026/3/3"},
                      ExprCase{"#2026-03-03# - #2026-03-02#", "Double:1"}));

// "&HFFFF" is a 16-bit pattern, so it reads back as Integer -1, while "&H10000" needs a Long. In
// "\"a\" & 1 + 2" the addition runs before the concatenation, so the result is "a3". Doubled
// quotes inside a string literal stand for one quote.
INSTANTIATE_TEST_SUITE_P(
    PrecedenceAndLiterals, Operators,
    ::testing::Values(ExprCase{"2 + 3 * 4", "Integer:14"}, ExprCase{"(2 + 3) * 4", "Integer:20"},
                      ExprCase{"10 - 2 - 3", "Integer:5"}, ExprCase{"2 * 3 Mod 4", "Integer:2"},
                      ExprCase{"7 \\ 2 * 2", "Integer:1"}, ExprCase{"8 Mod 3 \\ 2", "Integer:0"},
                      ExprCase{"\"a\" & 1 + 2", "String:a3"},
                      ExprCase{"1 < 2 And 3 > 2", "Boolean:True"},
                      ExprCase{"Not 1 = 2", "Boolean:True"}, ExprCase{"&HFF", "Integer:255"},
                      ExprCase{"&HFFFF", "Integer:-1"}, ExprCase{"&H10000", "Long:65536"},
                      ExprCase{"&O17", "Integer:15"}, ExprCase{"1E3", "Double:1000"},
                      ExprCase{".5", "Double:0.5"},
                      ExprCase{"\"say \"\"hi\"\"\"", "String:say \"hi\""},
                      ExprCase{"#2026-03-02 14:05#", "Date:2026/3/2 14:05:00"}));

// Where the engine differs from a plain reading of the language reference: a sign
// binds before "^", "&H" needs a hex digit, "><" is "<>".
INSTANTIATE_TEST_SUITE_P(
    EngineForms, Operators,
    ::testing::Values(ExprCase{"-3 ^ 2", "Double:9"}, ExprCase{"2 ^ 3 ^ 2", "Double:64"},
                      ExprCase{"2 * 3 ^ 2", "Double:18"}, ExprCase{"1 - 2 ^ 2", "Double:-3"},
                      ExprCase{"-(3) ^ 2", "Double:9"}, ExprCase{"2 ^ -2 * 4", "Double:1"},
                      ExprCase{"\"T\" &Hour(Now)", "String:T8"},
                      ExprCase{"\"x\" &Hex(255)", "String:xFF"},
                      ExprCase{"&H1f + &O7", "Integer:38"}, ExprCase{"&H10&", "Long:16"},
                      ExprCase{"1 >< 2", "Boolean:True"}, ExprCase{"1 >< 1", "Boolean:False"}));

// Null is dropped when joined with text, and Null & Null stays Null. Numbers and Booleans
// concatenate as their text form.
INSTANTIATE_TEST_SUITE_P(Concatenation, Operators,
                         ::testing::Values(ExprCase{"1 & 2", "String:12"},
                                           ExprCase{"Null & \"x\"", "String:x"},
                                           ExprCase{"Null & Null", "Null"},
                                           ExprCase{"\"v=\" & 1.5", "String:v=1.5"},
                                           ExprCase{"\"b=\" & True", "String:b=True"},
                                           ExprCase{"\"\" & Empty", "String:"}));

// On integers the logical operators work bit by bit: 5 And 3 is 1, 5 Or 2 is 7. With Null they
// yield Null, unless the other operand already fixes the result, as with False And Null.
INSTANTIATE_TEST_SUITE_P(
    Logic, Operators,
    ::testing::Values(ExprCase{"Not True", "Boolean:False"}, ExprCase{"Not 0", "Integer:-1"},
                      ExprCase{"5 And 3", "Integer:1"}, ExprCase{"5 Or 2", "Integer:7"},
                      ExprCase{"5 Xor 1", "Integer:4"}, ExprCase{"0 Eqv 0", "Integer:-1"},
                      ExprCase{"True Imp False", "Boolean:False"},
                      ExprCase{"True And Null", "Null"},
                      ExprCase{"False And Null", "Boolean:False"},
                      ExprCase{"True Or Null", "Boolean:True"},
                      ExprCase{"False Imp Null", "Boolean:True"}, ExprCase{"Not Null", "Null"},
                      ExprCase{"True Xor True", "Boolean:False"}));

// Text compares by character code, so "a" < "B" is False. A text literal against a numeric literal
// converts the text: "-05.30" becomes -5.3, which is less than -5.
INSTANTIATE_TEST_SUITE_P(
    Comparison, Operators,
    ::testing::Values(
        ExprCase{"1 = 1", "Boolean:True"}, ExprCase{"1 = 1.0", "Boolean:True"},
        ExprCase{"\"abc\" < \"abd\"", "Boolean:True"}, ExprCase{"\"a\" < \"B\"", "Boolean:False"},
        ExprCase{"\"a\" <> \"A\"", "Boolean:True"}, ExprCase{"Empty = 0", "Boolean:True"},
        ExprCase{"Empty = \"\"", "Boolean:True"}, ExprCase{"Null = Null", "Null"},
        ExprCase{"True = -1", "Boolean:True"}, ExprCase{"1 = \"1\"", "Boolean:True"},
        ExprCase{"\"23.5\" > 30", "Boolean:False"}, ExprCase{"\"-05.30\" < -5", "Boolean:True"},
        ExprCase{"#2026-03-02# < #2026-03-03#", "Boolean:True"}));

// A text held in a variable compared with a number: a literal number converts the
// text; two variables order every number before every text.
class MixedComparison : public ScriptFixture, public ::testing::WithParamInterface<ExprCase> {};

TEST_P(MixedComparison, FollowsLiteralRule)
{
    // s holds text and n a number with the same digits; e holds empty text.
    const QString prelude = QStringLiteral("Dim s, n, e\ns = \"10\"\nn = 10\ne = \"\"");
    EXPECT_EQ(eval(QString::fromUtf8(GetParam().expression), prelude),
              QString::fromUtf8(GetParam().expected));
}

// "s = n" is False and "n < s" is True because, between two variables, a number orders before a
// text. "+" still converts the text and gives Double 20.
INSTANTIATE_TEST_SUITE_P(
    TextAndNumber, MixedComparison,
    ::testing::Values(ExprCase{"s = 10", "Boolean:True"}, ExprCase{"s > 9", "Boolean:True"},
                      ExprCase{"s = n", "Boolean:False"}, ExprCase{"n < s", "Boolean:True"},
                      ExprCase{"n = \"10\"", "Boolean:True"}, ExprCase{"e > 30", "Boolean:True"},
                      ExprCase{"s + n", "Double:20"}, ExprCase{"s & n", "String:1010"}));

// "Is" compares references: b is set to the same dictionary as a, while c is a separate one. A
// non-object operand raises 424.
TEST_F(ScriptFixture, IsComparesObjectIdentityAndNeedsObjects)
{
    const QString prelude =
        QStringLiteral("Dim a, b, c\nSet a = CreateObject(\"Scripting.Dictionary\")\nSet b = a\n"
                       "Set c = CreateObject(\"Scripting.Dictionary\")");
    EXPECT_EQ(eval(QStringLiteral("a Is b"), prelude), QStringLiteral("Boolean:True"));
    EXPECT_EQ(eval(QStringLiteral("a Is c"), prelude), QStringLiteral("Boolean:False"));
    EXPECT_EQ(eval(QStringLiteral("a Is Nothing"), prelude), QStringLiteral("Boolean:False"));
    EXPECT_EQ(eval(QStringLiteral("Nothing Is Nothing"), prelude), QStringLiteral("Boolean:True"));
    EXPECT_EQ(eval(QStringLiteral("1 Is Nothing"), prelude), QStringLiteral("error 424"));
}

} // namespace
