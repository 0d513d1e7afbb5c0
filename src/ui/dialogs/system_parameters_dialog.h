#pragma once

#include "common/app_context.h"
#include "common/clock.h"
#include "setup/system_parameters.h"

#include "ui/dialogs/buttons_only_dialog.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class UsbLink;

// What the system parameter dialog asks of the main screen.
struct SystemDialogHost {
    // Runs a device exchange unless another one is running (then false).
    std::function<bool(const std::function<void()>&)> runDeviceCommand;
    // The main screen's status text `Text1`.
    std::function<void(const QString&)> status;
    // The interval text in force changed (label `Lbl_TimeDist` and the patrol).
    std::function<void(const QString&)> intervalChanged;
    // Message boxes (text, title).
    std::function<void(const QString&, const QString&)> message;
};

// frm_Setup, "系统参数": patrol interval, power saving, adapter buzzer and the
// pause between stations; "应 用" also configures the adapter.
class FrmSetup : public ButtonsOnlyDialog {
    Q_OBJECT
public:
    FrmSetup(const AppContext& ctx, Clock& clock, UsbLink& link, SystemDialogHost host,
             QWidget* parent = nullptr);

    SystemParameters parameters() const;
    void showParameters(const SystemParameters& p);

    // The buttons.
    void applyClicked();
    void restoreDefaults() { showParameters(SystemParameters::defaults()); }
    void exitClicked();
    void dateTimeClicked();
    void deviceManagerClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const AppContext& ctx_;
    Clock& clock_;
    UsbLink& link_;
    SystemDialogHost host_;
    QComboBox* interval_ = nullptr;  // Combo1
    QCheckBox* powerSave_ = nullptr; // ChkPwSave
    QCheckBox* mute_ = nullptr;      // ChkSpqSpkMute
    QLineEdit* pause_ = nullptr;     // Text1
    QLabel* deviceLink_ = nullptr;
};
