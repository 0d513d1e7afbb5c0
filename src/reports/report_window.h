#pragma once

#include "reports/report_base_window.h"
#include "reports/report_export.h"

#include <functional>

class QLabel;
class QPushButton;

// frm温度报表: the stored readings of one station, or of all stations, for a
// range of days, one line per reading; exported as a workbook or as a text file.
class FrmTemperatureReport : public ReportBaseWindow {
    Q_OBJECT
public:
    FrmTemperatureReport(Clock& clock, const AppContext& ctx, const StationTable& table,
                         bool allStations, QWidget* parent = nullptr);

    // GetData: fills the list for the station and dates chosen.
    void refresh() override;
    // Data2ExcelTab: the workbook export.
    void Data2ExcelTab();
    // The text export.
    void exportText();
    // Asks to stop a running workbook export.
    void cancelExport() { cancelRequested_ = true; }
    bool exporting() const { return exporting_; }

    // The save dialog (title, proposed path, filter) -> chosen path, "" when
    // cancelled; a file dialog unless replaced.
    std::function<QString(const QString&, const QString&, const QString&)> chooseSaveFile;
    // Opens a written file with the desktop's program; false when none took it.
    std::function<bool(const QString&)> openFile;

    QPushButton* CmdPrn() const { return cmdPrn_; }
    QPushButton* Cmd2ExcelTab() const { return cmd2Excel_; }
    QLabel* Text2() const { return text2_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The station number of the text file's title.
    int titleStation() const { return titleStation_; }

signals:
    // A new progress text was put into `Text2` ("进度：250‰").
    void progressShown(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setBusy(bool busy);
    bool showProgress(qint64 row, qint64 count);

    QPushButton* cmdPrn_ = nullptr;
    QPushButton* cmd2Excel_ = nullptr;
    QLabel* text2_ = nullptr;
    QPushButton* cancel_ = nullptr;
    int titleStation_ = 0;
    int shownPerMille_ = -1;
    std::int64_t lastEventsMs_ = 0;
    bool exporting_ = false;
    bool cancelRequested_ = false;
    bool closeAfterExport_ = false;
};

// Opens the window modeless from the main screen ("温度报表" / "所有站点报表").
FrmTemperatureReport* showTemperatureReport(QWidget* parent, Clock& clock, const AppContext& ctx,
                                            const StationTable& table, bool allStations);
