/*
 * Tests writing workbooks. `writeSheetFile` writes a whole `Sheet`, and `XlsxFile` writes cell by
 * cell and replaces the target only on `commit`. Values, number formats and R1C1 formulas are read
 * back through LibreOffice, so formulas are checked as recalculated results. Other tests check
 * errors for a missing or unwritable folder, that an abandoned or dropped file changes nothing and
 * leaves no descriptor open, and that constant-memory mode refuses cells of an earlier row.
 */
#include "reports/calc_reader.h"
#include "reports/sheet_xlsx_file.h"

#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The `if` has no braces, so only `GTEST_SKIP` is conditional, and it returns from the test.
#define SKIP_WITHOUT_CALC()                                                                        \
    if (!CalcReader::available())                                                                  \
    GTEST_SKIP() << "LibreOffice (soffice) is not installed: workbooks cannot be read back"

QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Counts this process's open descriptors. Listing the folder opens one itself, but it does so in
// every call, so two counts can be compared.
qsizetype openFiles()
{
    return QDir(QStringLiteral("/proc/self/fd"))
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
        .size();
}

// R1C1 references are relative to the formula's cell. In G2, R[1]C[-4]−RC[-4] is C3−C2 = 27.5−30 =
// −2.5, and G3 is C4−C3 = 29−27.5 = 1.5. D2 = MAX(G2:G3) = 1.5. 25.25 in "0.0_ " format shows as
// "25.3 ".
TEST(SheetFile, ValuesFormatsAndLiveFormulasReadBackInASpreadsheetProgram)
{
    SKIP_WITHOUT_CALC();
    TempHome home;
    Sheet sheet;
    sheet.setText(1, 1, QStringLiteral("测点"));
    sheet.setNumber(1, 2, 25.25);
    sheet.changeStyle(CellRange{{1, 2}, {1, 2}},
                      [](CellStyle& s) { s.numberFormat = QStringLiteral("0.0_ "); });
    sheet.setEntry(2, 3, QStringLiteral("30"));
    sheet.setEntry(3, 3, QStringLiteral("27.5"));
    sheet.setEntry(4, 3, QStringLiteral("29"));
    sheet.setFormulaR1C1(2, 7, QStringLiteral("=R[1]C[-4]-RC[-4]"));
    sheet.setFormulaR1C1(3, 7, QStringLiteral("=R[1]C[-4]-RC[-4]"));
    sheet.setFormulaR1C1(2, 4, QStringLiteral("=MAX(RC[3]:R[1]C[3])"));
    sheet.setText(5, 1, QStringLiteral("第一行\n第二行"));
    sheet.merge(CellRange{{5, 1}, {5, 5}});
    sheet.setGrid(CellRange{{1, 1}, {5, 5}});
    sheet.setColumnWidth(1, 11.88);
    sheet.setRowHeight(5, 56.25);
    const QString path = home.path(QStringLiteral("速报.xlsx"));
    ASSERT_EQ(writeSheetFile(sheet, path), QString());

    const auto table = CalcReader::read(path);
    ASSERT_TRUE(table);
    EXPECT_EQ(cellAt(*table, 1, 1), "测点");
    EXPECT_EQ(cellAt(*table, 1, 2), "25.3 ");
    EXPECT_EQ(cellAt(*table, 2, 7), "-2.5");
    EXPECT_EQ(cellAt(*table, 3, 7), "1.5");
    EXPECT_EQ(cellAt(*table, 2, 4), "1.5");
    EXPECT_EQ(cellAt(*table, 5, 1), "第一行\n第二行");
    // No temporary file is left beside the workbook.
    EXPECT_EQ(folderEntries(home.path(QString())), QStringList{QStringLiteral("速报.xlsx")});
}

// The stored result −1 disagrees with 4×6. Reading back 24 proves LibreOffice recalculated the
// formula instead of showing the cached value.
TEST(SheetFile, FormulasAreRecalculatedNotTakenFromTheStoredResult)
{
    SKIP_WITHOUT_CALC();
    TempHome home;
    const QString path = home.path(QStringLiteral("calc.xlsx"));
    XlsxFile file(path, XlsxFile::Options{});
    file.writeNumber(1, 1, 4, {});
    file.writeNumber(2, 1, 6, {});
    file.writeFormula(3, 1, QStringLiteral("=A1*A2"), -1, {}); // a wrong stored result
    ASSERT_TRUE(file.commit()) << file.error().toStdString();
    const auto table = CalcReader::read(path);
    ASSERT_TRUE(table);
    EXPECT_EQ(cellAt(*table, 3, 1), "24");
}

// The error names the cause and the full path, and the missing folder is not created.
TEST(SheetFile, AMissingFolderIsNamed)
{
    TempHome home;
    Sheet sheet;
    sheet.setText(1, 1, QStringLiteral("x"));
    const QString missing = home.path(QStringLiteral("nowhere/a.xlsx"));
    const QString missingError = writeSheetFile(sheet, missing);
    EXPECT_TRUE(missingError.contains(QStringLiteral("文件夹不存在")))
        << missingError.toStdString();
    EXPECT_TRUE(missingError.contains(missing));
    EXPECT_FALSE(QFileInfo::exists(home.path(QStringLiteral("nowhere"))));
}

// Mode 0555 allows reading and listing but not creating files. The folder is made writable again
// right after the write, before the checks, so nothing later is blocked by it.
TEST(SheetFile, AFolderWithoutWritePermissionIsNamedAndNothingIsLeft)
{
    TempHome home;
    Sheet sheet;
    sheet.setText(1, 1, QStringLiteral("x"));
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: folder permissions do not stop writing";
    QDir().mkpath(home.path(QStringLiteral("locked")));
    const QString locked = home.path(QStringLiteral("locked"));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    const QString lockedError = writeSheetFile(sheet, locked + QStringLiteral("/a.xlsx"));
    ::chmod(QFile::encodeName(locked).constData(), 0755);
    EXPECT_TRUE(lockedError.contains(QStringLiteral("没有写入该文件夹的权限")))
        << lockedError.toStdString();
    EXPECT_TRUE(folderEntries(locked).isEmpty());
}

// Neither `abandon` nor destroying an uncommitted file touches the old contents or leaves an extra
// file behind. Only `commit` replaces the file; the result is a zip archive, which starts with
// "PK".
TEST(SheetFile, AnExistingFileIsReplacedOnlyByAFinishedWorkbook)
{
    TempHome home;
    const QString path = home.path(QStringLiteral("report.xlsx"));
    home.writeFile(QStringLiteral("report.xlsx"), "old contents");
    const qsizetype filesBefore = openFiles();
    {
        XlsxFile file(path, XlsxFile::Options{.constantMemory = true});
        ASSERT_TRUE(file.isOpen());
        file.writeText(1, 1, QStringLiteral("half"), {});
        file.abandon();
    }
    EXPECT_EQ(home.readFile(QStringLiteral("report.xlsx")), "old contents");
    {
        XlsxFile file(path, XlsxFile::Options{.constantMemory = true});
        file.writeText(1, 1, QStringLiteral("dropped without commit"), {});
    }
    EXPECT_EQ(home.readFile(QStringLiteral("report.xlsx")), "old contents");
    EXPECT_EQ(folderEntries(home.path(QString())), QStringList{QStringLiteral("report.xlsx")});
    // A dropped workbook leaves no file open behind it.
    EXPECT_EQ(openFiles(), filesBefore);
    {
        XlsxFile file(path, XlsxFile::Options{.constantMemory = true});
        file.writeText(1, 1, QStringLiteral("new"), {});
        ASSERT_TRUE(file.commit());
    }
    EXPECT_TRUE(home.readFile(QStringLiteral("report.xlsx")).startsWith("PK"));
}

// In constant-memory mode rows must come in rising order, so row 5 after row 6 is refused. The
// refusal sets `error()`, and afterwards `commit` writes nothing.
TEST(SheetFile, ConstantMemoryRefusesACellOfAnEarlierRow)
{
    TempHome home;
    XlsxFile file(home.path(QStringLiteral("rows.xlsx")),
                  XlsxFile::Options{.constantMemory = true});
    EXPECT_TRUE(file.writeText(5, 1, QStringLiteral("row 5"), {}));
    EXPECT_TRUE(file.writeText(6, 1, QStringLiteral("row 6"), {}));
    EXPECT_FALSE(file.writeText(5, 2, QStringLiteral("too late"), {}));
    EXPECT_FALSE(file.error().isEmpty());
    // A failed step spoils the whole file: nothing is committed.
    EXPECT_FALSE(file.commit());
    EXPECT_FALSE(QFileInfo::exists(home.path(QStringLiteral("rows.xlsx"))));
}

} // namespace
