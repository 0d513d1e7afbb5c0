#pragma once

#include <QDate>
#include <QString>

#include <functional>

class AppContext;

// The temperature report written as a workbook: a heading block (title with
// the station, date range, column headings) and one row per reading from row
// 5 on, as the report list shows them.
struct ReportExportRequest {
    int station = 0; // 999: every station
    QDate from;
    QDate to;
    QString path; // the file the user chose
};

struct ReportExportOutcome {
    enum class Result { Written, NoData, Cancelled, Failed };
    Result result = Result::Failed;
    qint64 rows = 0;
    QString error; // Failed: the reason, for the user
};

// Called after each row r (1 .. count) with r and the count; returning false
// cancels the export. Nothing is left under the chosen name then.
using ExportProgress = std::function<bool(qint64 row, qint64 count)>;

// Writes the workbook in constant memory. The chosen file is replaced only
// when the whole workbook has been written; on any failure, a cancel or no
// data it is left as it was.
ReportExportOutcome exportReportWorkbook(const AppContext& context,
                                         const ReportExportRequest& request,
                                         const ExportProgress& progress);

// The per-mille shown while row r of n is written: (r × 1000) \ n.
int progressPerMille(qint64 row, qint64 count);

// The date range text of the workbook: the two dates in the short date form
// of Simplified-Chinese systems (2026/3/2) joined by "～".
QString sheetDateRangeText(const QDate& from, const QDate& to);
