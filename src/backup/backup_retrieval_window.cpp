/*
 * A modal dialog that lists the half-hour slots of a chosen day, marks the slots the measurement
 * store already holds for the chosen station, and passes the addresses of the ticked slots to
 * BackupRetrieval::run. Choosing a date rebuilds the list through IntDt. Choosing a station only
 * re-marks it. stored_ is indexed by slot index while list rows follow slots_, so markStoredSlots
 * must run after slots_ changes. During a run the Run button stays disabled until the result's
 * texts are shown and the marks are refreshed.
 */
#include "backup/backup_retrieval_window.h"

#include "backup/backup_texts.h"
#include "common/text_number.h"
#include "storage/measurement_store.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace T = backup_texts;

// retrieval_ is built from the same context and tick switch, so the dialog and its runs share one
// device setup.
FrmGetBakFromCjqByDt::FrmGetBakFromCjqByDt(const AcquisitionContext& context, TickSwitch& tick,
                                           const BackupOpening& opening, bool factoryLogin,
                                           QWidget* parent)
    : QDialog(parent), ctx_(context), retrieval_(context, tick), stations_(opening.stations),
      factoryLogin_(factoryLogin)
{
    setObjectName(QStringLiteral("Frm_GetBakFromCjqByDt"));
    setWindowTitle(opening.caption);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout();
    combo2_ = new QComboBox(this);
    combo2_->setObjectName(QStringLiteral("Combo2"));
    for (const BackupStationChoice& s : stations_)
        combo2_->addItem(s.item);
    // A negative choice leaves the combo on its first station.
    if (opening.chosen >= 0)
        combo2_->setCurrentIndex(opening.chosen);
    txtCjqId_ = new QLineEdit(opening.collectorId, this);
    txtCjqId_->setObjectName(QStringLiteral("TxtCjqId"));
    txtCjqId_->setReadOnly(true);
    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    // The date list comes from the context's clock, with today first, so it follows whatever clock
    // the context carries.
    for (const QDate& d : dateChoices(ctx_.clock.now().date()))
        combo1_->addItem(dateItemText(d));
    top->addWidget(new QLabel(T::stationLabel(), this), 0, 0);
    top->addWidget(combo2_, 0, 1);
    top->addWidget(new QLabel(T::collectorLabel(), this), 0, 2);
    top->addWidget(txtCjqId_, 0, 3);
    top->addWidget(new QLabel(T::dateLabel(), this), 1, 0);
    top->addWidget(combo1_, 1, 1);
    top->addWidget(new QLabel(T::slotLength(), this), 1, 2, 1, 2);
    layout->addLayout(top);

    layout->addWidget(new QLabel(T::slotsLabel(), this));
    list1_ = new QListWidget(this);
    list1_->setObjectName(QStringLiteral("List1"));
    list1_->setMinimumHeight(260);
    layout->addWidget(list1_);

    auto* ticks = new QHBoxLayout();
    ticks->addWidget(addButton(T::tickAll(), "cmdTickAll"));
    ticks->addWidget(addButton(T::tickNone(), "cmdTickNone"));
    ticks->addWidget(addButton(T::invertTicks(), "cmdInvert"));
    ticks->addWidget(addButton(T::tickMissing(), "cmdTickMissing"));
    layout->addLayout(ticks);
    auto* actions = new QHBoxLayout();
    actions->addWidget(addButton(T::run(), "cmdRun"));
    actions->addWidget(addButton(T::quit(), "cmdQuit"));
    layout->addLayout(actions);

    label2_ = new QLabel(this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setStyleSheet(QStringLiteral("color: red"));
    label2_->hide();
    label3_ = new QLabel(this);
    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->setStyleSheet(QStringLiteral("color: blue"));
    label3_->setWordWrap(true);
    label3_->hide();
    layout->addWidget(label2_);
    layout->addWidget(label3_);

    // Buttons are found again by caption through button(), so the captions must stay distinct;
    // with two equal captions every lookup returns the first of them.
    connect(button(T::tickAll()), &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(button(T::tickNone()), &QPushButton::clicked, this, [this] { tickAll(false); });
    connect(button(T::invertTicks()), &QPushButton::clicked, this, [this] { invertTicks(); });
    connect(button(T::tickMissing()), &QPushButton::clicked, this, [this] { tickMissing(); });
    connect(button(T::run()), &QPushButton::clicked, this, [this] { runRetrieval(); });
    connect(button(T::quit()), &QPushButton::clicked, this, &QDialog::close);
    // activated fires only on a user's choice, not on setCurrentIndex, which is why the
    // constructor calls IntDt itself at its end.
    connect(combo1_, &QComboBox::activated, this, [this] { IntDt(); });
    // The index is checked before use; the chosen station's collector ID then fills the read-only
    // field, and the marks are redone for that station on the same date.
    connect(combo2_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(stations_.size()))
            txtCjqId_->setText(stations_[static_cast<std::size_t>(index)].collectorId);
        markStoredSlots();
    });
    IntDt();
}

QPushButton* FrmGetBakFromCjqByDt::addButton(const QString& caption, const char* objectName)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(objectName));
    // The dialog owns the button as its Qt parent; buttons_ only records it for lookup by caption.
    buttons_ << b;
    return b;
}

// Returns the first button whose text equals the caption exactly, or nullptr when no button has
// that caption.
QPushButton* FrmGetBakFromCjqByDt::button(const QString& caption) const
{
    for (QPushButton* b : buttons_) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

// Maps a list row to its slot's index and then to stored_. Any row outside slots_ counts as not
// stored.
bool FrmGetBakFromCjqByDt::slotStored(int row) const
{
    if (row < 0 || row >= static_cast<int>(slots_.size()))
        return false;
    return stored_[static_cast<std::size_t>(slots_[static_cast<std::size_t>(row)].index)];
}

// Rebuilding clears every tick, so a new date always starts with no slot ticked.
void FrmGetBakFromCjqByDt::IntDt()
{
    list1_->clear();
    slots_ = slotsOfDay(dateOfItemText(combo1_->currentText()), ctx_.clock.now(), factoryLogin_);
    for (const BackupSlot& slot : slots_) {
        auto* item = new QListWidgetItem(slot.text, list1_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    markStoredSlots();
}

// Slots the store already holds a reading of this station for are greyed and
// marked, so the gaps stand out.
void FrmGetBakFromCjqByDt::markStoredSlots()
{
    // The station is read from the combo's current text through leadingInt, not from stations_.
    const int station = leadingInt(combo2_->currentText());
    // A MeasurementStore over ctx_.app is made for each call, so the marks always reflect what the
    // store holds at that moment.
    stored_ = storedSlots(MeasurementStore(ctx_.app), station,
                          dateOfItemText(combo1_->currentText()));
    for (int row = 0; row < list1_->count(); ++row) {
        QListWidgetItem* item = list1_->item(row);
        const bool held = slotStored(row);
        const BackupSlot& slot = slots_[static_cast<std::size_t>(row)];
        // The text is rebuilt from slot.text, so repeated calls never append the mark twice.
        item->setText(held ? slot.text + T::storedMark() : slot.text);
        // A slot that is no longer held returns to the palette's text colour rather than staying
        // grey.
        item->setForeground(held ? QBrush(Qt::gray) : QBrush(palette().text()));
    }
}

void FrmGetBakFromCjqByDt::tickAll(bool ticked)
{
    for (int row = 0; row < list1_->count(); ++row)
        list1_->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void FrmGetBakFromCjqByDt::invertTicks()
{
    for (int row = 0; row < list1_->count(); ++row) {
        QListWidgetItem* item = list1_->item(row);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

// Ticks exactly the slots the store lacks and unticks the held ones, whatever the ticks were
// before.
void FrmGetBakFromCjqByDt::tickMissing()
{
    for (int row = 0; row < list1_->count(); ++row)
        list1_->item(row)->setCheckState(slotStored(row) ? Qt::Unchecked : Qt::Checked);
}

void FrmGetBakFromCjqByDt::runRetrieval()
{
    // When no deviceBusy check is set, the run always proceeds.
    if (deviceBusy && deviceBusy())
        return;
    QPushButton* run = button(T::run());
    label3_->hide();
    run->setEnabled(false);
    std::vector<int> addresses;
    // Addresses are taken in list order, from the earliest slot to the latest.
    for (int row = 0; row < list1_->count(); ++row) {
        if (list1_->item(row)->checkState() == Qt::Checked)
            addresses.push_back(slots_[static_cast<std::size_t>(row)].address);
    }
    // The red label is shown before the run so the progress texts passed to the callback are
    // visible while it works.
    label2_->show();
    const BackupRunResult result =
        retrieval_.run(combo2_->currentText(), txtCjqId_->text(),
                       dateOfItemText(combo1_->currentText()), addresses,
                       [this](const QString& text) { label2_->setText(text); });
    // The final text replaces the last progress text.
    label2_->setText(result.label2);
    label3_->setText(result.label3);
    label3_->setVisible(result.label3Visible);
    // The marks are redone so slots stored by this run turn grey at once.
    markStoredSlots();
    run->setEnabled(true);
}
