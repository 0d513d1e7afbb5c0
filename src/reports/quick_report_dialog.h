#pragma once

#include "common/app_context.h"
#include "common/clock.h"
#include "reports/quick_report.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QToolButton;
class StationTable;

// Frm_速报: the project texts and the three ways of producing the quick report
// workbook: preview it in the spreadsheet program, print it, copy it to the
// clipboard as a picture.
class FrmQuickReport : public QDialog {
    Q_OBJECT
public:
    // `shownValues(slot)`: the text of the slot's value pop-up on the main screen.
    FrmQuickReport(Clock& clock, const AppContext& ctx, const StationTable& table,
                   std::function<QString(int slot)> shownValues, QWidget* parent = nullptr);

    // BuildQuickReport: mode "show", "printer" or anything else (the picture),
    // compared in lower case.
    void BuildQuickReport(const QString& mode);
    // The report as it would be built now (for the window's own use and tests).
    QuickReport currentReport() const;

    // Message boxes (text, title).
    std::function<void(const QString&, const QString&)> messageBox;
    // Opens a written workbook; false when no program took it.
    std::function<bool(const QString&)> openFile;
    // The printer dialog; false when cancelled.
    std::function<bool(QPrinter&)> choosePrinter;

    QLineEdit* Text1(int index) const { return text1_[static_cast<std::size_t>(index)]; }
    QToolButton* Image1() const { return image1_; }
    QPushButton* previewButton() const { return preview_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* exitButton() const { return exit_; }
    // Where "预览" writes the workbook.
    QString previewPath() const;

private:
    QuickReportInput input() const;

    Clock& clock_;
    const AppContext& ctx_;
    const StationTable& table_;
    std::function<QString(int)> shownValues_;
    std::array<QLineEdit*, 3> text1_{};
    QToolButton* image1_ = nullptr;
    QPushButton* preview_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* exit_ = nullptr;
};

// Prints the range of the sheet on one page, shrunk to the page width when wider.
// False when the printer could not be started.
bool printSheetRange(QPrinter& printer, const Sheet& sheet, const CellRange& range);

// Opens the dialog modal from the main screen ("大砼温测速报").
void showQuickReport(QWidget* parent, Clock& clock, const AppContext& ctx,
                     const StationTable& table, std::function<QString(int slot)> shownValues);
