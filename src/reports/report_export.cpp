/*
 * Writes the temperature report workbook. The rows are counted first, and the export stops early
 * on a read failure or when there are none. Otherwise an XlsxFile is opened in constant-memory
 * mode, writeHeading fills rows 2 to 4, and each visited row is streamed into row 5 onward with a
 * progress call after it. The file is committed only when every row has been written; a cancel, a
 * write failure or a read failure abandons it. The outcome's result stays Failed unless it is set
 * to Written, NoData or Cancelled, and error carries the reason.
 */
#include "reports/report_export.h"

#include "common/app_context.h"
#include "common/text_number.h"
#include "reports/report_lines.h"
#include "reports/report_texts.h"
#include "reports/sheet_xlsx_file.h"
#include "storage/report_queries.h"

#include <QLocale>

namespace {

// The sensor columns run from 3 to 10, after time in column 1 and station in column 2.
constexpr int kSensorCount = 8;
// Row 2 holds the title, row 3 the date range and row 4 the headings.
constexpr int kFirstDataRow = 5;

CellStyle titleStyle()
{
    CellStyle s;
    s.bold = true;
    s.fontSize = 16;
    s.horizontal = CellStyle::HAlign::Centre;
    s.vertical = CellStyle::VAlign::Centre;
    return s;
}

CellStyle headingStyle()
{
    CellStyle s;
    s.bold = true;
    s.horizontal = CellStyle::HAlign::Centre;
    s.vertical = CellStyle::VAlign::Centre;
    s.borderLeft = s.borderTop = s.borderRight = s.borderBottom = true;
    s.shaded = true;
    return s;
}

CellStyle dataStyle()
{
    CellStyle s;
    s.horizontal = CellStyle::HAlign::Centre;
    s.borderLeft = s.borderTop = s.borderRight = s.borderBottom = true;
    return s;
}

// The formatting of the report workbook: widths, title, date range and the
// column headings in rows 2 to 4.
bool writeHeading(XlsxFile& file, const ReportExportRequest& request)
{
    // The && chain skips every later call after the first failure; setLandscapeFitToWidth and
    // repeatRows have no result checked.
    bool ok = file.setColumnWidth(1, 21) && file.setColumnWidth(2, 8);
    for (int c = 3; c <= 2 + kSensorCount; ++c)
        ok = ok && file.setColumnWidth(c, 11);
    file.setLandscapeFitToWidth();
    // Row 4, the headings, is passed as both bounds of the repeated rows.
    file.repeatRows(4, 4);
    ok = ok && file.setRowHeight(2, 27);
    // The title is merged across row 2 from column 1 to column 10.
    const CellRange titleRange{{2, 1}, {2, 2 + kSensorCount}};
    ok = ok && file.merge(titleRange, titleStyle());
    ok = ok && file.writeText(2, 1,
                              QStringLiteral("%1").arg(request.station, 3, 10, QLatin1Char('0')) +
                                  report_texts::sheetTitleSuffix(),
                              titleStyle());
    CellStyle label;
    label.horizontal = CellStyle::HAlign::Right;
    // The range label sits right-aligned in G3, and the range text fills the merged cells H3 to
    // J3.
    ok = ok && file.writeText(3, 7, report_texts::sheetDateRange(), label);
    CellStyle range;
    range.horizontal = CellStyle::HAlign::Left;
    ok = ok && file.merge(CellRange{{3, 8}, {3, 2 + kSensorCount}}, range);
    ok = ok && file.writeText(3, 8, sheetDateRangeText(request.from, request.to), range);
    const CellStyle heading = headingStyle();
    ok = ok && file.setRowHeight(4, 20);
    ok = ok && file.writeText(4, 1, report_texts::sheetTimeHeading(), heading);
    ok = ok && file.writeText(4, 2, report_texts::sheetStationHeading(), heading);
    for (int k = 1; k <= kSensorCount; ++k)
        ok = ok && file.writeText(4, 2 + k, report_texts::sheetSensorHeading(k), heading);
    return ok;
}

} // namespace

int progressPerMille(qint64 row, qint64 count)
{
    // A count of zero or less gives 0 instead of dividing by zero. Row 3 of 7 gives 3000 / 7 =
    // 428, because integer division truncates.
    if (count <= 0)
        return 0;
    return static_cast<int>(row * 1000 / count);
}

QString sheetDateRangeText(const QDate& from, const QDate& to)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    return chinese.toString(from, QLocale::ShortFormat) + QStringLiteral("～") +
           chinese.toString(to, QLocale::ShortFormat);
}

ReportExportOutcome exportReportWorkbook(const AppContext& context,
                                         const ReportExportRequest& request,
                                         const ExportProgress& progress)
{
    using Result = ReportExportOutcome::Result;
    ReportExportOutcome outcome;
    const ReportQuery query(context, request.station, request.from, request.to);
    // An empty count means the store could not be read; the result stays Failed.
    const std::optional<qint64> count = query.count();
    if (!count) {
        outcome.error = report_texts::storeUnreadable(query.lastError());
        return outcome;
    }
    if (*count == 0) {
        outcome.result = Result::NoData;
        return outcome;
    }

    XlsxFile file(request.path, XlsxFile::Options{.constantMemory = true});
    // When the file cannot be opened or the heading cannot be written, no rows are written and the
    // file's own error is reported.
    if (!file.isOpen() || !writeHeading(file, request)) {
        outcome.error = file.error();
        return outcome;
    }
    const CellStyle cellStyle = dataStyle();
    qint64 written = 0;
    bool cancelled = false;
    bool failed = false;
    const bool read = query.visit([&](const MeasurementRow& row) {
        // Rows beyond the count (stored while the export runs) are left out,
        // so the progress ends at 1000‰.
        if (written >= *count)
            return false;
        // Zero rows written so far puts the first row in row 5.
        const int r = static_cast<int>(kFirstDataRow + written);
        bool ok = file.writeText(r, 1, myIdTimeText(row.myId), cellStyle) &&
                  file.writeNumber(r, 2, leadingNumber(row.stationNumber), cellStyle);
        for (int k = 0; k < kSensorCount && ok; ++k)
            ok =
                file.writeText(r, 3 + k, sheetSensorText(row.t[static_cast<size_t>(k)]), cellStyle);
        if (!ok) {
            failed = true;
            return false;
        }
        ++written;
        // Progress gets 1 to count only after the row has been written; returning false stops the
        // visit as a cancel.
        if (progress && !progress(written, *count)) {
            cancelled = true;
            return false;
        }
        return true;
    });
    outcome.rows = written;
    // The cancel is checked before the other flags, so a user's cancel reports Cancelled with no
    // error text.
    if (cancelled) {
        file.abandon();
        outcome.result = Result::Cancelled;
        return outcome;
    }
    if (failed || !read) {
        // The failed flag tells a write error in the file apart from a read error in the store.
        outcome.error = failed ? file.error() : report_texts::storeUnreadable(query.lastError());
        file.abandon();
        return outcome;
    }
    // A commit that fails also leaves the result as Failed.
    if (!file.commit()) {
        outcome.error = file.error();
        return outcome;
    }
    outcome.result = Result::Written;
    return outcome;
}
