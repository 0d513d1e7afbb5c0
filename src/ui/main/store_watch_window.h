#pragma once

#include "acquisition/main_screen_model.h"
#include "common/app_context.h"
#include "common/clock.h"

#include <QObject>
#include <QPointer>

class QMessageBox;
class QWidget;

// The main screen's watch over the store files:
// - the message box when readings stop being saved (once per episode, not
//   modal, so patrols and the screen go on), closed when saving works again;
// - the full check of the store files, run in the background a little after
//   the main screen opened; a damaged file is reported in the status box and
//   the TrafficLog.
class StoreWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kCheckDelayMs = 10'000;

    StoreWatch(Clock& clock, const AppContext& ctx, MainScreenModel& model, QWidget* window);
    ~StoreWatch() override;

    // The open message box about unsaved readings, if any.
    QMessageBox* notice() const;

private:
    void modelChanged();
    void showNotice();
    void checkDone(const QStringList& problems);

    Clock& clock_;
    const AppContext& ctx_;
    MainScreenModel& model_;
    QWidget* window_;
    QPointer<QMessageBox> notice_;
    bool warned_ = false;
    Clock::TimerId checkTimer_ = 0;
};
