#pragma once

#include "common/app_context.h"
#include "setup/system_parameters.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;

// frmSetWDbaoJingDist, "温差报警设置：": the temperature-difference threshold
// (0..99 °C) and the alarm switch.
class FrmSetWDbaoJingDist : public QDialog {
    Q_OBJECT
public:
    explicit FrmSetWDbaoJingDist(const AppContext& ctx, QWidget* parent = nullptr);

    // Message boxes (text, title); modal boxes unless replaced (tests).
    std::function<void(const QString&, const QString&)> messageBox;

    // "确定"
    void okClicked();

private:
    const AppContext& ctx_;
    AlarmSettings loaded_;
    QComboBox* threshold_ = nullptr; // Combo1
    QCheckBox* enabled_ = nullptr;   // Check1
};
