#pragma once

#include "common/app_context.h"
#include "common/clock.h"
#include "reports/sheet_model.h"
#include "thermal/thermal_evaluator.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;

// "温控评估": the assessment of one pour, as the sheet that is exported and
// printed. The history is evaluated when the window opens.
class ThermalAssessmentWindow : public QDialog {
    Q_OBJECT
public:
    ThermalAssessmentWindow(Clock& clock, const AppContext& ctx, QWidget* parent = nullptr);
    ~ThermalAssessmentWindow() override;

    // Message boxes (text, title).
    std::function<void(const QString&, const QString&)> messageBox;
    // Opens a written workbook; false when no program took it.
    std::function<bool(const QString&)> openFile;
    // The printer dialog; false when cancelled.
    std::function<bool(QPrinter&)> choosePrinter;

    // "导出": the workbook "报表/温控评估.xlsx"; its path, empty on failure.
    QString exportClicked();
    // "打印"
    bool printClicked();
    const Sheet& sheet() const { return sheet_; }
    QComboBox* pourBox() const { return pour_; }

private:
    void showPour(int pour);

    Clock& clock_;
    const AppContext& ctx_;
    std::unique_ptr<ThermalEvaluator> evaluator_;
    Sheet sheet_;
    QComboBox* pour_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* maturity_ = nullptr; // the maturity curves of the pour
};
