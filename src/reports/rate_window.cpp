/*
 * The daily rate window is a ReportBaseWindow whose refresh fills the list from rateTable for the
 * chosen station and dates. It has no export, so the output and result controls are hidden.
 * showDailyRate creates the window, shows it and lets it delete itself on close.
 */
#include "reports/rate_window.h"

#include "config/station_table.h"
#include "reports/rate_table.h"
#include "reports/report_texts.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

FrmDailyRate::FrmDailyRate(Clock& clock, const AppContext& ctx, const StationTable& table,
                           QWidget* parent)
    : ReportBaseWindow(clock, ctx, stationNumbersOf(table), false, parent)
{
    setObjectName(QStringLiteral("frm温变日速率"));
    setWindowTitle(report_texts::rateCaption());
    setAutoFillBackground(true);
    QPalette light = palette();
    light.setColor(QPalette::Window, QColor(0xC0, 0xFF, 0xFF)); // light blue
    setPalette(light);
    // No export here: the output group, the result label and box stay hidden.
    outputGroup()->setTitle(report_texts::outputGroupDisabled());
    outputGroup()->hide();
    resultLabel()->hide();
    Text1()->hide();
    // Starts on the table's selected station, or on 0 when no slot is selected.
    setStationText(QString::number(selectedStationNumber(table)));
}

void FrmDailyRate::refresh()
{
    QString error;
    const QStringList lines = rateTable(ctx_, stationNumber(), startDate(), endDate(), &error);
    List1()->clear();
    List1()->addItems(lines);
    // A store error is appended after whatever lines came back, so partial tables stay visible.
    if (!error.isEmpty())
        List1()->addItem(report_texts::storeUnreadable(error));
}

FrmDailyRate* showDailyRate(QWidget* parent, Clock& clock, const AppContext& ctx,
                            const StationTable& table)
{
    auto* window = new FrmDailyRate(clock, ctx, table, parent);
    // The window is freed when closed, so the returned pointer must not be used after that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}
