#pragma once

#include "common/app_context.h"

#include <QDialog>

class QLabel;

// FrmHELLO, the splash: the program's picture with its version in `LabelVER`.
// Loading it closes the loading banner, makes the ProgramFolder the current
// folder and repairs (and where missing creates) both database files.
class FrmHELLO : public QDialog {
    Q_OBJECT
public:
    explicit FrmHELLO(const AppContext& ctx, QWidget* banner = nullptr);

    QLabel* LabelVER() const { return labelVer_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    QLabel* labelVer_;
};
