#pragma once

#include "reports/sheet_model.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// A workbook file with one worksheet, written through libxlsxwriter.
//
// The file is first written under a temporary name in the target's folder and
// takes its real name only in commit(), replacing a file of that name: the
// chosen name never holds a half-written workbook. Dropping the writer
// without commit() (or abandon()) removes the temporary file.
//
// In constant-memory mode each row is written out as soon as a later row is
// begun, so memory stays flat for any number of rows; cells must then be
// written row by row (a cell of an earlier row is an error).
class XlsxFile {
public:
    struct Options {
        bool constantMemory = false;
        QString fontName = QStringLiteral("宋体");
    };

    XlsxFile(const QString& path, Options options);
    ~XlsxFile();
    XlsxFile(const XlsxFile&) = delete;
    XlsxFile& operator=(const XlsxFile&) = delete;

    // False when the temporary file could not be begun; error() says why.
    bool isOpen() const { return book_ != nullptr; }
    QString error() const { return error_; }

    // Writers; each returns false (and keeps the reason) on failure.
    bool writeText(int row, int column, const QString& text, const CellStyle& style);
    bool writeNumber(int row, int column, double value, const CellStyle& style);
    // `formula` in A1 notation; `result` is stored as the computed value.
    bool writeFormula(int row, int column, const QString& formula, double result,
                      const CellStyle& style);
    bool writeFormulaText(int row, int column, const QString& formula, const QString& result,
                          const CellStyle& style);
    bool writeBlank(int row, int column, const CellStyle& style);
    bool merge(const CellRange& range, const CellStyle& style);
    bool setColumnWidth(int column, double width);
    bool setRowHeight(int row, double points);
    // Printing: landscape pages as wide as the sheet's columns (the rows run
    // on over as many pages as they need), the given rows on top of each page.
    void setLandscapeFitToWidth();
    void repeatRows(int firstRow, int lastRow);
    // Prints only the range, on one page.
    void printOnOnePage(const CellRange& range);

    // Closes the workbook and gives it its real name. False (nothing under the
    // real name changed) when any step failed.
    bool commit();
    // Drops the temporary file.
    void abandon();

private:
    lxw_format* format(const CellStyle& style);
    bool check(int lxwError, const char* what);

    QString path_;
    QString tempPath_;
    Options options_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    std::vector<std::pair<CellStyle, lxw_format*>> formats_;
    QString error_;
};

// Writes the whole sheet to `path` (see XlsxFile). Empty on success, otherwise
// the reason, for the user.
QString writeSheetFile(const Sheet& sheet, const QString& path);

// The reason a file cannot be written into `path`'s folder (missing folder,
// no permission, disk full), in the user's words; empty when nothing is known.
QString writeProblem(const QString& path, int systemError);
