/*
 * A window that lists stored temperature readings for one station, or all stations, over a range
 * of dates. It exports the data either as a workbook built from the store or as a text file built
 * from the lines on screen. A workbook export runs synchronously on the UI thread. While it runs,
 * setBusy locks the controls and shows an overlay with a cancel button. showProgress updates the
 * overlay, pumps events and passes a cancel request back to the exporter. exporting_,
 * cancelRequested_ and closeAfterExport_ coordinate refresh, cancel and window close while the
 * export is running.
 */
#include "reports/report_window.h"

#include "config/station_table.h"
#include "reports/report_lines.h"
#include "reports/report_list.h"
#include "reports/report_texts.h"
#include "reports/sheet_show.h"
#include "reports/sheet_xlsx_file.h"
#include "shell/ui_units.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>

#include <cerrno>

namespace {

// Adds the suffix only when the file name has no suffix at all. For the ".xlsx" case, "report"
// becomes "report.xlsx", while "report.txt" is left unchanged.
QString withSuffix(const QString& path, const QString& suffix)
{
    return QFileInfo(path).suffix().isEmpty() ? path + suffix : path;
}

} // namespace

// Sets default save-dialog and file-open handlers in chooseSaveFile and openFile, which callers
// may replace. It then builds the two export buttons and a hidden overlay label and cancel button,
// which only setBusy shows.
FrmTemperatureReport::FrmTemperatureReport(Clock& clock, const AppContext& ctx,
                                           const StationTable& table, bool allStations,
                                           QWidget* parent)
    : ReportBaseWindow(clock, ctx, stationNumbersOf(table), true, parent)
{
    namespace T = report_texts;
    setObjectName(QStringLiteral("frm温度报表"));
    setWindowTitle(T::reportCaption());
    // Returns an empty string when the user cancels; both exports treat that as "do nothing".
    chooseSaveFile = [this](const QString& title, const QString& proposed, const QString& filter) {
        return QFileDialog::getSaveFileName(this, title, proposed, filter);
    };
    openFile = [](const QString& path) { return openWithDesktop(path); };

    cmdPrn_ = new QPushButton(T::toTextButton(), outputGroup());
    cmdPrn_->setObjectName(QStringLiteral("CmdPrn"));
    cmdPrn_->setGeometry(twipsRect(180, 330, 3200, 420));
    cmd2Excel_ = new QPushButton(T::toSheetButton(), outputGroup());
    cmd2Excel_->setObjectName(QStringLiteral("Cmd2ExcelTab"));
    cmd2Excel_->setGeometry(twipsRect(180, 830, 3200, 420));

    text2_ = new QLabel(T::pleaseWait(), this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setAlignment(Qt::AlignCenter);
    text2_->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: #0000FF; font-size: 14pt; }"));
    text2_->setGeometry(twipsRect(2700, 1700, 4800, 700));
    text2_->hide();
    cancel_ = new QPushButton(T::cancelExportButton(), this);
    cancel_->setObjectName(QStringLiteral("cmdCancelExport"));
    cancel_->setGeometry(twipsRect(4500, 2500, 1200, 420));
    cancel_->hide();

    connect(cmd2Excel_, &QPushButton::clicked, this, &FrmTemperatureReport::Data2ExcelTab);
    connect(cmdPrn_, &QPushButton::clicked, this, &FrmTemperatureReport::exportText);
    connect(cancel_, &QPushButton::clicked, this, &FrmTemperatureReport::cancelExport);

    // Takes the title station from the table's current selection, so a text export made before any
    // refresh still has a number.
    titleStation_ = selectedStationNumber(table);
    setStationText(allStations ? T::allStations() : QString::number(titleStation_));
}

// Rebuilds the list and the result text from the store for the chosen station and dates. It
// returns at once during an export, because showProgress runs pending events and a refresh request
// could otherwise reach this point mid-export.
void FrmTemperatureReport::refresh()
{
    if (exporting_)
        return;
    const int station = stationNumber();
    // Keeps titleStation_ in step with the listed lines, so a later text export titles them with
    // this station.
    titleStation_ = station;
    const ReportListing listing = reportListing(ctx_, station, startDate(), endDate());
    List1()->clear();
    List1()->addItems(listing.lines);
    Text1()->setPlainText(listing.resultText);
    text2_->setText(report_texts::pleaseWait());
    text2_->hide();
}

void FrmTemperatureReport::setBusy(bool busy)
{
    exporting_ = busy;
    // Disables every control that could start another export or change the station or dates. The
    // cancel button stays usable so the export can still be stopped.
    for (QWidget* w : {static_cast<QWidget*>(refreshButton()), static_cast<QWidget*>(Combo1()),
                       static_cast<QWidget*>(Label1(0)), static_cast<QWidget*>(Label1(1)),
                       static_cast<QWidget*>(cmdPrn_), static_cast<QWidget*>(cmd2Excel_)})
        w->setEnabled(!busy);
    cancel_->setVisible(busy);
    text2_->setText(report_texts::pleaseWait());
    text2_->setVisible(busy);
    // Raising both widgets puts the overlay and the cancel button above the list and the groups
    // they overlap.
    if (busy) {
        text2_->raise();
        cancel_->raise();
    }
}

// Called by the exporter for each row. It returns false once a cancel or close has been requested,
// which tells the exporter to stop. Seeing row 1 means data exists, so the result box switches to
// hasData.
bool FrmTemperatureReport::showProgress(qint64 row, qint64 count)
{
    if (row == 1)
        Text1()->setPlainText(report_texts::hasData());
    const int perMille = progressPerMille(row, count);
    const std::int64_t now = clock_.monotonicMs();
    // Each new per-mille is shown; events run at least every 50 ms between.
    if (perMille != shownPerMille_) {
        shownPerMille_ = perMille;
        text2_->setText(report_texts::progress(perMille));
        emit progressShown(text2_->text());
        lastEventsMs_ = now;
        clock_.processEvents();
    } else if (now - lastEventsMs_ >= 50) {
        lastEventsMs_ = now;
        clock_.processEvents();
    }
    return !cancelRequested_;
}

// Asks for a path, runs the workbook export with progress, and then reports the outcome. An empty
// path returns before any state changes.
void FrmTemperatureReport::Data2ExcelTab()
{
    namespace T = report_texts;
    if (exporting_)
        return;
    QDir().mkpath(ctx_.filePath(T::reportFolder()));
    const QString proposed =
        ctx_.filePath(T::reportFolder() + QLatin1Char('/') + T::sheetProposedName());
    QString path = chooseSaveFile(T::sheetSaveTitle(), proposed, T::sheetFilter());
    if (path.isEmpty())
        return;
    path = withSuffix(path, QStringLiteral(".xlsx"));
    const int station = stationNumber();
    titleStation_ = station;
    // These resets must come before the export starts, so a cancel from an earlier run does not
    // stop this one and the first progress value is always shown.
    cancelRequested_ = false;
    shownPerMille_ = -1;
    setBusy(true);
    // Blocks until the export finishes. The window stays responsive only through the processEvents
    // calls made inside showProgress.
    const ReportExportOutcome outcome =
        exportReportWorkbook(ctx_, ReportExportRequest{station, startDate(), endDate(), path},
                             [this](qint64 row, qint64 count) { return showProgress(row, count); });
    setBusy(false);
    switch (outcome.result) {
    case ReportExportOutcome::Result::Written:
        // A false result from openFile means no desktop program took the file, so the user is told
        // no spreadsheet program is present.
        if (!openFile(path))
            messageBox(T::noSpreadsheetProgram(), T::promptTitle());
        break;
    case ReportExportOutcome::Result::NoData:
        messageBox(T::noData(), T::promptTitle());
        break;
    case ReportExportOutcome::Result::Cancelled:
        Text1()->setPlainText(T::exportCancelled());
        break;
    case ReportExportOutcome::Result::Failed:
        Text1()->setPlainText(outcome.error);
        messageBox(outcome.error, T::promptTitle());
        break;
    }
    // Set by closeEvent during the export. Because exporting_ is now false, this close goes
    // through. With WA_DeleteOnClose set, the window is then deleted.
    if (closeAfterExport_)
        close();
}

// Writes the lines currently in the list, not a fresh read of the store, titled with titleStation_
// from the last refresh or workbook export.
void FrmTemperatureReport::exportText()
{
    namespace T = report_texts;
    if (exporting_)
        return;
    QString path =
        chooseSaveFile(T::textSaveTitle(), ctx_.filePath(T::textProposedName()), T::textFilter());
    if (path.isEmpty())
        return;
    path = withSuffix(path, QStringLiteral(".txt"));
    QStringList lines;
    for (int i = 0; i < List1()->count(); ++i)
        lines << List1()->item(i)->text();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file untouched.
    QSaveFile file(path);
    // Cleared first so writeProblem sees only an errno set by this attempt.
    errno = 0;
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(textExportBytes(titleStation_, lines)) >= 0 && file.commit();
    if (!written) {
        const QString known = writeProblem(path, errno);
        const QString reason = known.isEmpty() ? file.errorString() : known;
        messageBox(T::cannotWriteFile(path, reason), T::promptTitle());
        return;
    }
    // The result of openFile is not checked here, so no message appears when no program opens the
    // text file.
    openFile(path);
}

void FrmTemperatureReport::closeEvent(QCloseEvent* event)
{
    // Instead of closing mid-export, it requests a cancel. Data2ExcelTab then closes the window
    // once the exporter returns.
    if (exporting_) {
        // The export stops at its next row and closes the window then.
        cancelRequested_ = true;
        closeAfterExport_ = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Creates a modeless window that deletes itself when closed, so the returned pointer must not be
// used after the window closes.
FrmTemperatureReport* showTemperatureReport(QWidget* parent, Clock& clock, const AppContext& ctx,
                                            const StationTable& table, bool allStations)
{
    auto* window = new FrmTemperatureReport(clock, ctx, table, allStations, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}
