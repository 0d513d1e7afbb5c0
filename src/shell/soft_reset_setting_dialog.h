#pragma once

#include "common/app_context.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// Frm_SoftResetSetting, "软件连续运行安全处理：": after how many minutes of
// running the program restarts itself, and whether it does. "确定" saves and
// closes; the close box saves nothing.
class FrmSoftResetSetting : public QDialog {
    Q_OBJECT
public:
    explicit FrmSoftResetSetting(const AppContext& ctx, QWidget* parent = nullptr);

    QLineEdit* Text1() const { return minutes_; }
    QCheckBox* Check1() const { return enabled_; }
    QPushButton* Command1() const { return ok_; }

private:
    void save();

    const AppContext& ctx_;
    QLineEdit* minutes_;
    QCheckBox* enabled_;
    QPushButton* ok_;
};
