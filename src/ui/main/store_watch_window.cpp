/*
 * Watches the model's storage warning and runs a delayed background check of the store files. The
 * constructor subscribes to statusChanged and arms a one-shot Clock timer; when it fires, the
 * check runs in the background and checkDone logs each problem and puts it in the status text.
 * modelChanged acts only when the warning flips, opening the box through the event loop or closing
 * it.
 */
#include "ui/main/store_watch_window.h"

#include "common/traffic_log.h"
#include "storage/storage_texts.h"
#include "storage/store_startup.h"

#include <QMessageBox>
#include <QTimer>

StoreWatch::StoreWatch(Clock& clock, const AppContext& ctx, MainScreenModel& model,
                       QWidget* window)
    : QObject(window), clock_(clock), ctx_(ctx), model_(model), window_(window)
{
    connect(&model_, &MainScreenModel::statusChanged, this, &StoreWatch::modelChanged);
    // The id is cleared inside the callback so that the destructor cancels only a timer that has
    // not fired yet.
    checkTimer_ = clock_.singleShot(kCheckDelayMs, [this] {
        checkTimer_ = 0;
        checkStoresInBackground(ctx_, this,
                                [this](const QStringList& problems) { checkDone(problems); });
    });
}

StoreWatch::~StoreWatch()
{
    if (checkTimer_)
        clock_.cancel(checkTimer_);
    if (notice_)
        notice_->deleteLater();
}

QMessageBox* StoreWatch::notice() const
{
    return notice_.data();
}

void StoreWatch::modelChanged()
{
    const bool failing = !model_.storageWarning().isEmpty();
    // warned_ holds the last state seen, so repeated statusChanged signals with an unchanged
    // warning neither reopen nor close the box.
    if (failing == warned_)
        return;
    warned_ = failing;
    if (!failing) {
        if (notice_)
            notice_->close();
        return;
    }
    // From the event loop: at start-up the main window is shown only after the
    // first check, and the box must come up over it.
    QTimer::singleShot(0, this, &StoreWatch::showNotice);
}

void StoreWatch::showNotice()
{
    if (model_.storageWarning().isEmpty())
        return;
    if (!notice_) {
        notice_ = new QMessageBox(QMessageBox::Warning, storage_texts::savingCaption(), QString(),
                                  QMessageBox::Ok, window_);
        // The box deletes itself on close and the QPointer then reads null, so the next episode
        // builds a new one.
        notice_->setAttribute(Qt::WA_DeleteOnClose);
        notice_->setModal(false);
    }
    notice_->setText(model_.storageWarningMessage());
    notice_->show();
    notice_->raise();
}

void StoreWatch::checkDone(const QStringList& problems)
{
    const QString stamp = clock_.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (const QString& problem : problems) {
        WriteTrafficLog(ctx_, {stamp, problem});
        model_.setStatusText(problem);
    }
}
