#pragma once

#include "backup/backup_opening.h"
#include "backup/backup_retrieval.h"
#include "backup/backup_slots.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Frm_GetBakFromCjqByDt: the half-hour slots of a chosen day, the slots the
// store already holds marked, and the run that reads the ticked slots back
// from the collector.
class FrmGetBakFromCjqByDt : public QDialog {
    Q_OBJECT
public:
    FrmGetBakFromCjqByDt(const AcquisitionContext& context, TickSwitch& tick,
                         const BackupOpening& opening, bool factoryLogin,
                         QWidget* parent = nullptr);

    // True while another device command runs: a run asked for then is ignored.
    std::function<bool()> deviceBusy;

    QComboBox* Combo2() const { return combo2_; }
    QLineEdit* TxtCjqId() const { return txtCjqId_; }
    QComboBox* Combo1() const { return combo1_; }
    QListWidget* List1() const { return list1_; }
    QLabel* Label2() const { return label2_; }
    QLabel* Label3() const { return label3_; }
    QPushButton* button(const QString& caption) const;

    // The slots listed for the chosen day and which of them the store holds.
    const std::vector<BackupSlot>& listedSlots() const { return slots_; }
    bool slotStored(int row) const;

    // "时段全选", "时段全不选", "时段反选", "选中缺失时段", "执行".
    void tickAll(bool ticked);
    void invertTicks();
    void tickMissing();
    void runRetrieval();

private:
    void IntDt();
    void markStoredSlots();
    QPushButton* addButton(const QString& caption, const char* objectName);

    AcquisitionContext ctx_;
    BackupRetrieval retrieval_;
    std::vector<BackupStationChoice> stations_;
    bool factoryLogin_;
    std::vector<BackupSlot> slots_;
    std::array<bool, kSlotsPerDay> stored_{};
    QComboBox* combo2_;
    QLineEdit* txtCjqId_;
    QComboBox* combo1_;
    QListWidget* list1_;
    QLabel* label2_;
    QLabel* label3_;
    QList<QPushButton*> buttons_;
};
