/*
 * Writes a Sheet to a workbook file through libxlsxwriter. The workbook is built under a hidden
 * temporary name in the target folder and renamed over the target only when commit succeeds.
 * XlsxFile owns the workbook and its one worksheet. Each write converts 1-based rows and columns
 * to the library's 0-based ones and finds or makes a format for the style. check keeps only the
 * first failure in error_, and commit then drops the workbook instead of writing it.
 * writeSheetFile drives the class: sizes, print area, merges, every cell, then commit.
 */
#include "reports/sheet_xlsx_file.h"

#include "reports/report_texts.h"
#include "reports/sheet_formula.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The counter is shared by every XlsxFile in the process, so two writers for one target in the
// same run get different temporary names.
std::atomic<int> tempCounter{0};

QString temporaryNameFor(const QString& path)
{
    const QFileInfo info(path);
    // /out/r.xlsx as the third file of process 4242 gives /out/.r.xlsx.4242-2.part. Keeping it in
    // the target's folder lets the final rename stay on one file system.
    return info.absolutePath() + QStringLiteral("/.%1.%2-%3.part")
                                     .arg(info.fileName())
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(tempCounter.fetch_add(1));
}

uint8_t horizontal(CellStyle::HAlign a)
{
    switch (a) {
    case CellStyle::HAlign::Left:
        return LXW_ALIGN_LEFT;
    case CellStyle::HAlign::Centre:
        return LXW_ALIGN_CENTER;
    case CellStyle::HAlign::Right:
        return LXW_ALIGN_RIGHT;
    // General yields LXW_ALIGN_NONE, for which format() sets no horizontal alignment.
    case CellStyle::HAlign::General:
        break;
    }
    return LXW_ALIGN_NONE;
}

uint8_t vertical(CellStyle::VAlign a)
{
    switch (a) {
    case CellStyle::VAlign::Centre:
        return LXW_ALIGN_VERTICAL_CENTER;
    case CellStyle::VAlign::Top:
        return LXW_ALIGN_VERTICAL_TOP;
    case CellStyle::VAlign::Bottom:
        break;
    }
    return LXW_ALIGN_VERTICAL_BOTTOM;
}

} // namespace

QString writeProblem(const QString& path, int systemError)
{
    // The folder's own state is checked before the error number, so a missing or unwritable folder
    // is reported as such whatever errno says.
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir())
        return report_texts::folderMissing();
    if (!folder.isWritable() || systemError == EACCES || systemError == EPERM ||
        systemError == EROFS)
        return report_texts::folderNotWritable();
    if (systemError == ENOSPC || systemError == EDQUOT)
        return report_texts::diskFull();
    // Any other error number is reported with the system's message. Zero with a usable folder
    // gives an empty text, which callers replace with their own.
    if (systemError != 0)
        return QString::fromLocal8Bit(std::strerror(systemError));
    return {};
}

XlsxFile::XlsxFile(const QString& path, Options options)
    : path_(QFileInfo(path).absoluteFilePath()), tempPath_(temporaryNameFor(path)),
      options_(std::move(options))
{
    // The library opens its file only when the workbook is closed: make sure
    // now that the folder takes a file, so that a long export does not run
    // for nothing.
    {
        // The probe creates the temporary file empty, and the library later writes under the same
        // name.
        QFile probe(tempPath_);
        // errno is cleared so that a stale value is not taken for this open's failure.
        errno = 0;
        if (!probe.open(QIODevice::WriteOnly)) {
            const int err = errno;
            const QString reason = writeProblem(path_, err);
            error_ = report_texts::cannotWriteFile(path_,
                                                   reason.isEmpty() ? probe.errorString() : reason);
            // book_ stays null, so every write returns false and commit fails.
            return;
        }
    }
    lxw_workbook_options lxwOptions{};
    // In constant-memory mode the library streams rows as they come, so cells must be written in
    // row order.
    lxwOptions.constant_memory = options_.constantMemory ? LXW_TRUE : LXW_FALSE;
    const QByteArray name = QFile::encodeName(tempPath_);
    book_ = workbook_new_opt(name.constData(), &lxwOptions);
    if (book_)
        sheet_ = workbook_add_worksheet(book_, nullptr);
    // A missing workbook or worksheet is reported as an allocation failure. abandon frees what
    // exists and removes the probe file.
    if (!book_ || !sheet_) {
        error_ = report_texts::cannotWriteFile(
            path_, QString::fromUtf8(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED)));
        abandon();
    }
}

XlsxFile::~XlsxFile()
{
    abandon();
}

bool XlsxFile::check(int lxwError, const char* what)
{
    if (lxwError == LXW_NO_ERROR)
        return true;
    // Only the first failure is kept, so later follow-on errors do not hide its cause. what names
    // the kind of write, such as "formula".
    if (error_.isEmpty())
        error_ = report_texts::cannotWriteFile(
            path_, QStringLiteral("%1 (%2)").arg(
                       QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(lxwError))),
                       QString::fromLatin1(what)));
    return false;
}

lxw_format* XlsxFile::format(const CellStyle& style)
{
    // Equal styles share one format, found by a linear search over all formats made so far. The
    // workbook owns the formats and frees them with itself.
    for (const auto& [s, f] : formats_)
        if (s == style)
            return f;
    lxw_format* f = workbook_add_format(book_);
    // Every format takes its font family from the options, and only size and weight come from the
    // style.
    const QByteArray font = options_.fontName.toUtf8();
    format_set_font_name(f, font.constData());
    format_set_font_size(f, style.fontSize);
    if (style.bold)
        format_set_bold(f);
    if (!style.numberFormat.isEmpty()) {
        const QByteArray nf = style.numberFormat.toUtf8();
        format_set_num_format(f, nf.constData());
    }
    if (const uint8_t h = horizontal(style.horizontal); h != LXW_ALIGN_NONE)
        format_set_align(f, h);
    format_set_align(f, vertical(style.vertical));
    if (style.wrap)
        format_set_text_wrap(f);
    if (style.shrink)
        format_set_shrink(f);
    if (style.indent > 0)
        format_set_indent(f, static_cast<uint8_t>(style.indent));
    if (style.borderLeft)
        format_set_left(f, LXW_BORDER_THIN);
    if (style.borderTop)
        format_set_top(f, LXW_BORDER_THIN);
    if (style.borderRight)
        format_set_right(f, LXW_BORDER_THIN);
    if (style.borderBottom)
        format_set_bottom(f, LXW_BORDER_THIN);
    if (style.shaded) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, 0xE7E6E6);
    }
    formats_.emplace_back(style, f);
    return f;
}

bool XlsxFile::writeText(int row, int column, const QString& text, const CellStyle& style)
{
    if (!book_)
        return false;
    const QByteArray utf8 = text.toUtf8();
    // Row 1, column 1 here is row 0, column 0 in the library.
    return check(worksheet_write_string(sheet_, static_cast<lxw_row_t>(row - 1),
                                        static_cast<lxw_col_t>(column - 1), utf8.constData(),
                                        format(style)),
                 "text");
}

bool XlsxFile::writeNumber(int row, int column, double value, const CellStyle& style)
{
    if (!book_)
        return false;
    return check(worksheet_write_number(sheet_, static_cast<lxw_row_t>(row - 1),
                                        static_cast<lxw_col_t>(column - 1), value, format(style)),
                 "number");
}

bool XlsxFile::writeFormula(int row, int column, const QString& formula, double result,
                            const CellStyle& style)
{
    if (!book_)
        return false;
    const QByteArray utf8 = formula.toUtf8();
    // result is only the stored value. A program opening the file may recalculate it from the
    // formula.
    return check(worksheet_write_formula_num(sheet_, static_cast<lxw_row_t>(row - 1),
                                             static_cast<lxw_col_t>(column - 1), utf8.constData(),
                                             format(style), result),
                 "formula");
}

bool XlsxFile::writeFormulaText(int row, int column, const QString& formula, const QString& result,
                                const CellStyle& style)
{
    if (!book_)
        return false;
    const QByteArray utf8 = formula.toUtf8();
    const QByteArray value = result.toUtf8();
    // This is used for text, error and empty results, each stored as a text result, such as
    // "#DIV/0!".
    return check(worksheet_write_formula_str(sheet_, static_cast<lxw_row_t>(row - 1),
                                             static_cast<lxw_col_t>(column - 1), utf8.constData(),
                                             format(style), value.constData()),
                 "formula");
}

bool XlsxFile::writeBlank(int row, int column, const CellStyle& style)
{
    if (!book_)
        return false;
    return check(worksheet_write_blank(sheet_, static_cast<lxw_row_t>(row - 1),
                                       static_cast<lxw_col_t>(column - 1), format(style)),
                 "blank");
}

bool XlsxFile::merge(const CellRange& range, const CellStyle& style)
{
    if (!book_)
        return false;
    // The merge is written with an empty text, and the top-left cell's own write later puts its
    // content back.
    return check(worksheet_merge_range(sheet_, static_cast<lxw_row_t>(range.first.row - 1),
                                       static_cast<lxw_col_t>(range.first.column - 1),
                                       static_cast<lxw_row_t>(range.last.row - 1),
                                       static_cast<lxw_col_t>(range.last.column - 1), "",
                                       format(style)),
                 "merge");
}

bool XlsxFile::setColumnWidth(int column, double width)
{
    if (!book_)
        return false;
    const auto c = static_cast<lxw_col_t>(column - 1);
    // nullptr leaves the column's format alone, and the width in characters is passed as is.
    return check(worksheet_set_column(sheet_, c, c, width, nullptr), "column");
}

bool XlsxFile::setRowHeight(int row, double points)
{
    if (!book_)
        return false;
    return check(worksheet_set_row(sheet_, static_cast<lxw_row_t>(row - 1), points, nullptr),
                 "row");
}

void XlsxFile::setLandscapeFitToWidth()
{
    if (!sheet_)
        return;
    worksheet_set_landscape(sheet_);
    worksheet_set_paper(sheet_, 9); // A4
    // Width 1 and height 0 give one page wide and as many pages tall as needed.
    worksheet_fit_to_pages(sheet_, 1, 0);
}

void XlsxFile::repeatRows(int firstRow, int lastRow)
{
    if (sheet_)
        worksheet_repeat_rows(sheet_, static_cast<lxw_row_t>(firstRow - 1),
                              static_cast<lxw_row_t>(lastRow - 1));
}

void XlsxFile::printOnOnePage(const CellRange& range)
{
    if (!sheet_)
        return;
    worksheet_print_area(sheet_, static_cast<lxw_row_t>(range.first.row - 1),
                         static_cast<lxw_col_t>(range.first.column - 1),
                         static_cast<lxw_row_t>(range.last.row - 1),
                         static_cast<lxw_col_t>(range.last.column - 1));
    worksheet_set_paper(sheet_, 9); // A4
    // 1 by 1 shrinks the whole print area onto a single page.
    worksheet_fit_to_pages(sheet_, 1, 1);
}

bool XlsxFile::commit()
{
    if (!book_)
        return false;
    // After an earlier failed write the workbook is dropped unassembled, and an existing target
    // stays as it was.
    if (!error_.isEmpty()) {
        abandon();
        return false;
    }
    // errno is cleared first and copied right after the close, before other calls can change it.
    errno = 0;
    const lxw_error closed = workbook_close(book_);
    const int closeErrno = errno;
    // Clearing the pointers keeps abandon, which the destructor runs, from freeing the closed
    // workbook again.
    book_ = nullptr;
    sheet_ = nullptr;
    if (closed != LXW_NO_ERROR) {
        const QString reason = writeProblem(path_, closeErrno);
        error_ = report_texts::cannotWriteFile(
            path_, reason.isEmpty() ? QString::fromUtf8(lxw_strerror(closed)) : reason);
        QFile::remove(tempPath_);
        return false;
    }
    // rename(2) replaces an existing file in one step.
    if (std::rename(QFile::encodeName(tempPath_).constData(),
                    QFile::encodeName(path_).constData()) != 0) {
        const int err = errno;
        const QString reason = writeProblem(path_, err);
        error_ = report_texts::cannotWriteFile(
            path_, reason.isEmpty() ? report_texts::fileNotReplaceable() : reason);
        QFile::remove(tempPath_);
        return false;
    }
    return true;
}

void XlsxFile::abandon()
{
    if (book_) {
        // Dropped without writing the file (a close would first assemble the
        // whole workbook). The library leaves the row store of constant-memory
        // mode open when it frees a workbook: close it here.
        if (sheet_ && sheet_->optimize_tmpfile) {
            std::fclose(sheet_->optimize_tmpfile);
            sheet_->optimize_tmpfile = nullptr;
        }
        lxw_workbook_free(book_);
        book_ = nullptr;
        sheet_ = nullptr;
    }
    // This runs even when book_ is null, so the constructor's probe file goes too. After a
    // successful commit the temporary name no longer exists.
    QFile::remove(tempPath_);
}

QString writeSheetFile(const Sheet& sheet, const QString& path)
{
    // The writer lives only for this call, and its destructor removes any temporary file left
    // behind.
    XlsxFile file(path, XlsxFile::Options{});
    if (!file.isOpen())
        return file.error();
    // Only widths and heights set on the sheet are written, up to its last column and row, and
    // others keep the program's default.
    for (int c = 1; c <= sheet.lastColumn(); ++c)
        if (sheet.hasColumnWidth(c))
            file.setColumnWidth(c, sheet.columnWidth(c));
    for (int r = 1; r <= sheet.lastRow(); ++r)
        if (sheet.hasRowHeight(r))
            file.setRowHeight(r, sheet.rowHeight(r));
    if (const auto area = sheet.printArea())
        file.printOnOnePage(*area);
    // Merges first: the library fills the merged cells with blanks, which the
    // cells written below then replace with their own content and style.
    for (const CellRange& m : sheet.merges())
        file.merge(m, sheet.style(m.first.row, m.first.column));
    // Cells come row by row. Each write's result is left unchecked because a failure stays in the
    // file's error and makes commit fail.
    for (const Sheet::Cell& cell : sheet.cells()) {
        const int r = cell.at.row;
        const int c = cell.at.column;
        switch (cell.content.kind) {
        case CellContent::Kind::Empty:
            file.writeBlank(r, c, cell.style);
            break;
        case CellContent::Kind::Text:
            file.writeText(r, c, cell.content.text, cell.style);
            break;
        case CellContent::Kind::Number:
            file.writeNumber(r, c, cell.content.number, cell.style);
            break;
        case CellContent::Kind::Formula: {
            // The formula is evaluated so its value is stored beside it. Numbers go through
            // writeFormula, and texts, errors and empty results go through writeFormulaText.
            const CellValue v = evaluateCell(sheet, r, c);
            if (v.isNumber())
                file.writeFormula(r, c, cell.content.text, v.number, cell.style);
            else
                file.writeFormulaText(r, c, cell.content.text, v.text, cell.style);
            break;
        }
        }
    }
    // An empty text means the file was written, and otherwise the text gives the reason.
    if (!file.commit())
        return file.error();
    return {};
}
