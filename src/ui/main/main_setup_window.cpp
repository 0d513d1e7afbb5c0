// The main screen's entries into the site set-up windows: background picture
// and layout editor, station parameters, system parameters and alarm.
#include "main_window.h"

#include "map_canvas_window.h"
#include "right_panel_window.h"

#include "setup/station_caller.h"
#include "thermal/thermal_monitor.h"
#include "ui/dialogs/alarm_threshold_dialog.h"
#include "ui/dialogs/picture_set_dialog.h"
#include "ui/dialogs/station_parameters_dialog.h"
#include "ui/dialogs/system_parameters_dialog.h"
#include "ui/dialogs/xt_setup_window.h"
#include "ui/main/model/main_screen_texts.h"

#include <QScreen>

namespace {

int execDialog(const std::function<int(QDialog&)>& run, QDialog& dialog)
{
    return run ? run(dialog) : dialog.exec();
}

} // namespace

void FrmMain::openLayoutEditor()
{
    FrmPictureSet picture(ctx_, this);
    picture.messageBox = messageBox;
    if (execDialog(runDialog, picture) != QDialog::Accepted)
        return;
    // While the editor is open the main screen does not patrol, as if it
    // were closed; afterwards it reads everything again.
    acquisition_->stopTimers();
    {
        FrmXtSetup editor(ctx_, clock_, table_.count(), this);
        editor.messageBox = messageBox;
        editor.load();
        // Where no window manager maximises windows, the editor takes the screen.
        if (const QScreen* screen = this->screen())
            editor.setGeometry(screen->availableGeometry());
        editor.setWindowState(Qt::WindowMaximized);
        execDialog(runDialog, editor);
    }
    reloadSite();
    acquisition_->startTimers();
}

void FrmMain::reloadSite()
{
    applySettings();
    loadStations();
    thermal_->showAll();
    loadPicture();
    layoutAreas();
}

void FrmMain::openStationParameters()
{
    const int slot = table_.selectedSlot();
    StationTableCaller caller(table_, slot);
    {
        FrmSetP dialog(ctx_, clock_, caller, this);
        dialog.messageBox = messageBox;
        execDialog(runDialog, dialog);
    }
    if (const std::optional<StationRecord> record = table_.record(slot))
        map_->setStationCaption(slot, QString::number(record->number()) + QLatin1Char('#'),
                                record->enabled());
    if (!table_.save(ctx_))
        showMessage(table_.lastError(), main_texts::promptTitle());
}

void FrmMain::openSystemParameters(bool modal)
{
    // An open dialog is brought forward; a closed one is on its way out.
    if (systemDialog_ && systemDialog_->isVisible()) {
        systemDialog_->raise();
        systemDialog_->activateWindow();
        return;
    }
    SystemDialogHost host;
    host.runDeviceCommand = [this](const std::function<void()>& work) {
        return acquisition_->runDeviceCommand(work);
    };
    host.status = [this](const QString& text) { model_.setStatusText(text); };
    host.intervalChanged = [this](const QString& text) {
        right_->setIntervalText(text);
        model_.setIntervalCaption(text);
    };
    host.message = [this](const QString& text, const QString& title) { showMessage(text, title); };
    auto* dialog = new FrmSetup(ctx_, clock_, link_, std::move(host), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    systemDialog_ = dialog;
    if (modal) {
        dialog->setModal(true);
        execDialog(runDialog, *dialog);
    } else {
        dialog->show();
    }
}

void FrmMain::openAlarmSettings()
{
    {
        FrmSetWDbaoJingDist dialog(ctx_, this);
        dialog.messageBox = messageBox;
        execDialog(runDialog, dialog);
    }
    right_->setAlarmText(alarmLabelText(ctx_));
}
