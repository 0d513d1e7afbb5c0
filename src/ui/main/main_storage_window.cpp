// The main screen's entries into the stored data: data maintenance, the
// automatic backup interval and the reading back of the collectors' records.
#include "main_window.h"

#include "acquisition/auto_backup_interval.h"
#include "backup/backup_retrieval_window.h"
#include "shell/login_roles.h"
#include "storage/data_maintenance_window.h"

#include <QInputDialog>
#include <QMessageBox>

// Passes the maintenance window one formatted text per present station slot, a clock source, and
// two callbacks that stop and restart the scheduler's tick. This lets the window pause acquisition
// while it works.
void FrmMain::openDataMaintenance()
{
    QStringList records;
    for (int slot : table_.presentSlots())
        records << table_.record(slot)->format();
    FrmDataMaintenance window(
        ctx_, records, [this] { return clock_.now(); },
        [this] { acquisition_->scheduler().stopTick(); },
        [this] { acquisition_->scheduler().startTick(); }, this);
    window.exec();
}

void FrmMain::askAutoBackupInterval()
{
    // Supplies the interval routine with a Yes/No question and a text prompt. The prompt returns
    // nullopt when the user cancels and the entered text otherwise.
    SetAutoBackupInterval(
        ctx_,
        [this](const QString& text) {
            return QMessageBox::question(this, QString(), text,
                                         QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        },
        [this](const QString& prompt, const QString& title,
               const QString& proposed) -> std::optional<QString> {
            bool ok = false;
            const QString text =
                QInputDialog::getText(this, title, prompt, QLineEdit::Normal, proposed, &ok);
            return ok ? std::optional<QString>(text) : std::nullopt;
        });
}

void FrmMain::openBackupRetrievalWindow()
{
    // A failed opening shows its own message and title, and nothing opens. Otherwise the window
    // gets the factory flag when the login password is the factory one, and checks deviceBusy
    // before acting.
    const BackupOpening opening = openBackupRetrieval(*source_, table_.selectedSlot());
    if (!opening.ok()) {
        showMessage(opening.message, opening.title);
        return;
    }
    FrmGetBakFromCjqByDt window(acquisition_->context(), acquisition_->scheduler(), opening,
                                loginPassword_ == factoryPassword(), this);
    window.deviceBusy = [this] { return acquisition_->deviceBusy(); };
    window.exec();
}
