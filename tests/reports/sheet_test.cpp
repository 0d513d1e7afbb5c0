/*
 * Checks the spreadsheet support used by reports. It covers turning R1C1 formulas into A1 text for
 * a given cell, column letters and A1 range parsing, how typed entries are classified and styled
 * in a Sheet, how formulas evaluate into shown text, and how numbers are formatted. Each
 * table-driven test runs every case through one call and streams the input into the failure
 * message, so a failing case names itself.
 */
#include "reports/sheet_address.h"
#include "reports/sheet_formula.h"
#include "reports/sheet_model.h"

#include <gtest/gtest.h>

namespace {

// One conversion case: the formula, the cell it sits in as {row, column}, and the expected A1
// text.
struct R1C1Case {
    const char* formula;
    CellRef at;
    const char* a1; // nullptr: not convertible
};

TEST(SheetAddress, RelativeR1C1FormulasBecomeA1ForTheirCell)
{
    // In cell {6, 7}, R[1]C[-4] is row 7, column 3, so C7, and RC[-4] is C6. Absolute R2C3 becomes
    // $C$2, lower-case r and c are accepted, and reversed ranges keep their order. An offset
    // reaching row 0 or column 0 gives no result. In the last case column 27 moves by -4 to 23,
    // which is W.
    const R1C1Case cases[] = {
        {"=R[1]C[-4]-RC[-4]", {6, 7}, "=C7-C6"},
        {"=MAX(RC[3]:R[2]C[3])", {6, 4}, "=MAX(G6:G8)"},
        {"=MAX(RC[3]:R[-1]C[3])", {6, 4}, "=MAX(G6:G5)"},
        {"=RC", {3, 2}, "=B3"},
        {"=R2C3+R[0]C[0]", {9, 9}, "=$C$2+I9"},
        {"=r[1]c[1]", {1, 1}, "=B2"},
        // names and texts that start with R are no references
        {"=ROUND(R[1]C,1)", {1, 1}, "=ROUND(A2,1)"},
        {"=\"RC\"&R1C1", {4, 4}, "=\"RC\"&$A$1"},
        {"=SUM(R[-1]C:R[-3]C)", {5, 2}, "=SUM(B4:B2)"},
        {"=R[-1]C", {1, 1}, nullptr},
        {"=RC[-2]", {1, 2}, nullptr},
        {"=R[1]C[-4]-RC[-4]", {6, 27}, "=W7-W6"},
    };
    for (const R1C1Case& c : cases) {
        const auto a1 = r1c1ToA1(QString::fromUtf8(c.formula), c.at);
        if (!c.a1) {
            EXPECT_FALSE(a1.has_value()) << c.formula;
            continue;
        }
        // ASSERT ends the test before an empty optional would be dereferenced.
        ASSERT_TRUE(a1.has_value()) << c.formula;
        EXPECT_EQ(a1->toStdString(), c.a1) << c.formula;
    }
}

TEST(SheetAddress, RangesAndColumnLetters)
{
    // Letters count in bijective base 26: 26 is Z, 27 rolls over to AA, 702 = 26*26 + 26 is ZZ,
    // and 703 is the first three-letter column.
    EXPECT_EQ(columnLetters(1), "A");
    EXPECT_EQ(columnLetters(26), "Z");
    EXPECT_EQ(columnLetters(27), "AA");
    EXPECT_EQ(columnLetters(702), "ZZ");
    EXPECT_EQ(columnLetters(703), "AAA");
    // Corners may come in any order and are normalised: E8:A3 gives top-left {3, 1} and
    // bottom-right {8, 5}, which a1Range writes back as A3:E8.
    const auto range = parseA1Range(QStringLiteral("E8:A3"));
    ASSERT_TRUE(range);
    EXPECT_EQ(*range, (CellRange{{3, 1}, {8, 5}}));
    EXPECT_EQ(a1Range(*range), "A3:E8");
    // A single cell, even in lower case, parses as a one-cell range.
    EXPECT_EQ(parseA1Range(QStringLiteral("b7")), (CellRange{{7, 2}, {7, 2}}));
    // Refused: empty text, a column or a row alone, row 0, more than one colon, and a row written
    // before its column.
    for (const char* bad : {"", "A", "7", "A0", "A1:B2:C3", "1A"})
        EXPECT_FALSE(parseA1Range(QString::fromUtf8(bad))) << bad;
}

TEST(SheetModel, EntriesAreTakenAsTypedAndStylesApplyToRanges)
{
    Sheet sheet;
    // Only plain decimal text becomes a number, with surrounding blanks allowed. Text that looks
    // like a cell name, a run of dashes and exponent notation stay text, and an empty string
    // leaves the cell empty.
    sheet.setEntry(1, 1, QStringLiteral("25.3"));
    sheet.setEntry(1, 2, QStringLiteral(" -4 "));
    sheet.setEntry(1, 3, QStringLiteral("E1"));
    sheet.setEntry(1, 4, QStringLiteral("------"));
    sheet.setEntry(1, 5, QString());
    sheet.setEntry(1, 6, QStringLiteral("1e3"));
    EXPECT_EQ(sheet.content(1, 1).kind, CellContent::Kind::Number);
    EXPECT_DOUBLE_EQ(sheet.content(1, 1).number, 25.3);
    EXPECT_DOUBLE_EQ(sheet.content(1, 2).number, -4);
    EXPECT_EQ(sheet.content(1, 3).kind, CellContent::Kind::Text);
    EXPECT_EQ(sheet.content(1, 4).kind, CellContent::Kind::Text);
    EXPECT_EQ(sheet.content(1, 5).kind, CellContent::Kind::Empty);
    EXPECT_EQ(sheet.content(1, 6).kind, CellContent::Kind::Text);

    // The grid borders the cells inside the range and leaves cells outside it untouched.
    sheet.setGrid(CellRange{{2, 2}, {3, 3}});
    EXPECT_TRUE(sheet.style(2, 2).borderLeft && sheet.style(3, 3).borderBottom);
    EXPECT_FALSE(sheet.style(1, 1).borderLeft);
    sheet.merge(CellRange{{2, 2}, {3, 3}});
    sheet.merge(CellRange{{3, 3}, {4, 4}}); // overlaps: replaces the first
    // Because the overlapping merge replaced the first, one merge remains and {2, 2} is no longer
    // in any merge.
    ASSERT_EQ(sheet.merges().size(), 1u);
    EXPECT_EQ(sheet.mergeAt(4, 4), (CellRange{{3, 3}, {4, 4}}));
    EXPECT_FALSE(sheet.mergeAt(2, 2));
    // The last row is 4, which only the merge reaches; the last column is 6, from the entry in
    // column 6.
    EXPECT_EQ(sheet.lastRow(), 4);
    EXPECT_EQ(sheet.lastColumn(), 6);
}

// A formula put into C1 and the text the sheet shows for it.
struct EvalCase {
    const char* formula;
    const char* shown;
};

TEST(SheetFormula, ValuesShownAsASpreadsheetComputesThem)
{
    Sheet sheet;
    // Column A holds numbers, a text that looks like a cell name, a text that is a number, an
    // empty cell and a negative number.
    sheet.setNumber(1, 1, 20.5);
    sheet.setNumber(2, 1, 22);
    sheet.setText(3, 1, QStringLiteral("E1"));
    sheet.setText(4, 1, QStringLiteral("7.5"));
    // A5 empty
    sheet.setNumber(6, 1, -3);
    // A1+A2*2 is 20.5 + 44 = 64.5, so * binds before +, and SUM(A1:A2,A6) is 20.5 + 22 - 3 = 39.5.
    // Division by zero, arithmetic on non-numeric text, an unknown function and a circular
    // reference each show their own error text. An all-empty range gives 0 for MAX, and a quoted
    // string shows without its quotes.
    const EvalCase cases[] = {
        {"=A2-A1", "1.5"},      {"=A1+A2*2", "64.5"},
        {"=(A1+A2)*2", "85"},   {"=-A6", "3"},
        {"=A2/0", "#DIV/0!"},   {"=A3-A1", "#VALUE!"},
        {"=A4+1", "8.5"},      // a text that is a number counts in arithmetic
        {"=A5+1", "1"},        // an empty cell counts 0
        {"=MAX(A1:A6)", "22"}, // texts and empty cells in a range are skipped
        {"=MIN(A1:A6)", "-3"},  {"=SUM(A1:A2,A6)", "39.5"},
        {"=MAX(A5:A5)", "0"},   {"=MAX(A2:A1)", "22"},
        {"=FOO(A1)", "#NAME?"}, {"=B1", "#REF!"}, // B1 refers to itself below
        {"=\"x\"", "x"},
    };
    for (const EvalCase& c : cases) {
        // Every case overwrites C1, so each formula is evaluated on its own.
        sheet.setFormulaA1(1, 3, QString::fromUtf8(c.formula));
        // For =B1 only, B1 is set to =C1, closing the loop C1 -> B1 -> C1.
        if (QString::fromUtf8(c.formula) == QLatin1String("=B1"))
            sheet.setFormulaA1(1, 2, QStringLiteral("=C1"));
        EXPECT_EQ(displayText(sheet, 1, 3).toStdString(), c.shown) << c.formula;
    }
}

TEST(SheetFormula, ChainsOfFormulasAndErrorsInMax)
{
    Sheet sheet;
    sheet.setNumber(1, 3, 30);
    sheet.setNumber(2, 3, 28.5);
    sheet.setNumber(3, 3, 27);
    // G1 and G2 hold C2-C1 and C3-C2, both -1.5, written relative to their own cells.
    sheet.setFormulaR1C1(1, 7, QStringLiteral("=R[1]C[-4]-RC[-4]"));
    sheet.setFormulaR1C1(2, 7, QStringLiteral("=R[1]C[-4]-RC[-4]"));
    // D1 takes MAX over G1:G2, so it needs the two formula cells computed first.
    sheet.setFormulaR1C1(1, 4, QStringLiteral("=MAX(RC[3]:R[1]C[3])"));
    EXPECT_EQ(displayText(sheet, 1, 4), "-1.5");
    // With C2 now non-numeric text, G1 and G2 become #VALUE!, and MAX passes that error on instead
    // of skipping it as it skips plain texts.
    sheet.setText(2, 3, QStringLiteral("E1"));
    EXPECT_EQ(displayText(sheet, 1, 4), "#VALUE!");
}

TEST(SheetFormula, NumberFormats)
{
    struct Case {
        double value;
        const char* format;
        const char* shown;
    };
    // The format 0.0 rounds to one decimal: 25.35 gives 25.4, and -0.04 gives 0.0 with no minus
    // sign. A trailing underscore and space pads the result with a space. An empty format prints
    // the shortest form, so 0.1 + 0.2 shows 0.3.
    const Case cases[] = {
        {25.34, "0.0_ ", "25.3 "}, {25.35, "0.0", "25.4"}, {-0.04, "0.0", "0.0"},
        {7, "0.00", "7.00"},       {7.25, "0", "7"},       {1.5, "", "1.5"},
        {0.1 + 0.2, "", "0.3"},    {-12, "", "-12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.format)).toStdString(), c.shown)
            << c.value << " " << c.format;
}

} // namespace
