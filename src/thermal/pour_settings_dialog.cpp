/*
 * Builds the pour settings window and keeps one PourForm per pour in forms_, which is parallel to
 * autoPlaced_ and to the rows of the list widget. current_ is the row whose form the widgets show,
 * or -1. The widgets are filled only by showForm and read back only by takeForm, which validates
 * through pourOf. Switching rows, adding a pour and saving each call takeForm first, and a failed
 * check keeps the current row. ruleSetChanged keeps the limit boxes in step with the chosen rule
 * set. saveClicked checks every form, writes them all through PourStore and then runs `saved`.
 */
#include "thermal/pour_settings_dialog.h"

#include "thermal/thermal_texts.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox* spin(const char* objectName, int from, int to, QWidget* parent)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(objectName));
    s->setRange(from, to);
    return s;
}

QLineEdit* line(const char* objectName, QWidget* parent)
{
    auto* l = new QLineEdit(parent);
    l->setObjectName(QString::fromLatin1(objectName));
    return l;
}

} // namespace

PourSettingsDialog::PourSettingsDialog(const AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx)
{
    using namespace thermal_texts;
    setObjectName(QStringLiteral("PourSettingsDialog"));
    setWindowTitle(thermal_texts::windowTitle());
    // By default a modal information box parented to the dialog; the member can be replaced to
    // capture the messages instead.
    messageBox = [this](const QString& text, const QString& title) {
        QMessageBox::information(this, title, text);
    };

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(pourListCaption(), this));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstPours"));
    left->addWidget(list_);
    auto* add = new QPushButton(thermal_texts::addPour(), this);
    add->setObjectName(QStringLiteral("cmdAdd"));
    auto* remove = new QPushButton(thermal_texts::removePour(), this);
    remove->setObjectName(QStringLiteral("cmdRemove"));
    left->addWidget(add);
    left->addWidget(remove);

    auto* form = new QFormLayout;
    name_ = line("txtName", this);
    placedAt_ = new QDateTimeEdit(this);
    placedAt_->setObjectName(QStringLiteral("dtpPlaced"));
    placedAt_->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    placedAt_->setCalendarPopup(true);
    stations_ = line("txtStations", this);
    core_ = spin("spnCore", 1, 8, this);
    surface_ = spin("spnSurface", 0, 8, this);
    airStation_ = spin("spnAirStation", 0, 255, this);
    airSensor_ = spin("spnAirSensor", 0, 8, this);
    placement_ = line("txtPlacement", this);
    ruleSet_ = new QComboBox(this);
    ruleSet_->setObjectName(QStringLiteral("cboRuleSet"));
    // Each item's data holds the RuleSetId as an int. showForm and takeForm find items by this
    // data, not by position.
    for (const RuleSet& s : ruleSets())
        ruleSet_->addItem(s.caption, static_cast<int>(s.id));
    source_ = new QLabel(this);
    source_->setObjectName(QStringLiteral("lblSource"));
    datum_ = line("txtDatum", this);
    activation_ = line("txtActivation", this);
    calibration_ = new QPlainTextEdit(this);
    calibration_->setObjectName(QStringLiteral("txtCalibration"));
    calibration_->setFixedHeight(70);

    form->addRow(pourName(), name_);
    form->addRow(placedAt(), placedAt_);
    form->addRow(stations(), stations_);
    form->addRow(coreSensor(), core_);
    form->addRow(surfaceSensor(), surface_);
    form->addRow(airStation(), airStation_);
    form->addRow(airSensor(), airSensor_);
    form->addRow(placementTemperature(), placement_);
    form->addRow(ruleSet(), ruleSet_);
    form->addRow(QString(), source_);

    auto* limitsBox = new QGroupBox(limitsCaption(), this);
    auto* limitsForm = new QFormLayout(limitsBox);
    // One line edit per rule, indexed by the rule's enum value and named txtLimit0, txtLimit1 and
    // so on. Their enabled state is set by ruleSetChanged, not showForm.
    for (ThermalRule r : kThermalRules) {
        const int i = static_cast<int>(r);
        limits_[i] = line("txtLimit", limitsBox);
        limits_[i]->setObjectName(QStringLiteral("txtLimit%1").arg(i));
        limitsForm->addRow(ruleCaption(r) + QStringLiteral(" (") + ruleUnit(r) + QLatin1Char(')'),
                           limits_[i]);
    }
    form->addRow(limitsBox);
    form->addRow(datumTemperature(), datum_);
    form->addRow(activationEnergy(), activation_);
    form->addRow(calibration(), calibration_);

    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(thermal_texts::save(), this);
    save->setObjectName(QStringLiteral("cmdSave"));
    auto* close = new QPushButton(thermal_texts::close(), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);

    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(form, 3);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &PourSettingsDialog::addPour);
    connect(remove, &QPushButton::clicked, this, &PourSettingsDialog::removePour);
    connect(save, &QPushButton::clicked, this, &PourSettingsDialog::saveClicked);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(ruleSet_, &QComboBox::currentIndexChanged, this, &PourSettingsDialog::ruleSetChanged);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // This check also covers the setCurrentRow calls made after showForm has already set
        // current_.
        if (row == current_)
            return;
        // If the shown form has an error, the selection goes back to current_ with signals
        // blocked, so the handler does not run again and the wrong texts stay for correction.
        if (!takeForm()) {
            list_->blockSignals(true);
            list_->setCurrentRow(current_);
            list_->blockSignals(false);
            return;
        }
        showForm(row);
    });

    // Stored pours get an empty autoPlaced_ entry; only pours added here record a placement time
    // for takeForm to follow.
    for (const PourConfig& p : PourStore(ctx_).load()) {
        forms_.push_back(formOf(p));
        autoPlaced_.emplace_back();
    }
    for (const PourForm& f : forms_)
        list_->addItem(f.name);
    // showForm sets current_ first, so the currentRowChanged this selection raises finds row ==
    // current_ and returns.
    showForm(forms_.empty() ? -1 : 0);
    list_->setCurrentRow(current_);
}

void PourSettingsDialog::selectPour(int row)
{
    list_->setCurrentRow(row);
}

void PourSettingsDialog::addPour()
{
    // An error in the shown pour blocks adding a new one.
    if (!takeForm())
        return;
    // Defaults for no stations yet. The name ends with the new count, e.g. " 3" when two pours
    // exist. If no valid time is found, today at 08:00 is used.
    PourConfig p = newPourDefaults(ctx_, {});
    p.name = thermal_texts::newPourName() + QString::number(forms_.size() + 1);
    if (!p.placedAt.isValid())
        p.placedAt = QDateTime(QDate::currentDate(), QTime(8, 0));
    forms_.push_back(formOf(p));
    // Recorded so that takeForm replaces the time once stations are entered, as long as the user
    // leaves it unchanged.
    autoPlaced_.push_back(p.placedAt);
    list_->addItem(forms_.back().name);
    showForm(static_cast<int>(forms_.size()) - 1);
    // Blocked because showForm has already set current_; the handler would otherwise run for the
    // new row.
    list_->blockSignals(true);
    list_->setCurrentRow(current_);
    list_->blockSignals(false);
}

void PourSettingsDialog::removePour()
{
    // The removed pour is not validated; its edits are discarded.
    if (current_ < 0)
        return;
    // forms_, autoPlaced_ and the list rows are erased at the same index so they stay parallel.
    forms_.erase(forms_.begin() + current_);
    autoPlaced_.erase(autoPlaced_.begin() + current_);
    delete list_->takeItem(current_);
    current_ = -1;
    showForm(forms_.empty() ? -1 : 0);
    list_->blockSignals(true);
    list_->setCurrentRow(current_);
    list_->blockSignals(false);
}

void PourSettingsDialog::showForm(int row)
{
    current_ = row;
    // A row of -1 or past the end shows an empty PourForm with the widgets disabled.
    const bool any = row >= 0 && row < static_cast<int>(forms_.size());
    const PourForm f = any ? forms_[row] : PourForm{};
    for (QWidget* w : std::initializer_list<QWidget*>{name_, placedAt_, stations_, core_, surface_,
                                                      airStation_, airSensor_, placement_, ruleSet_,
                                                      datum_, activation_, calibration_})
        w->setEnabled(any);
    name_->setText(f.name);
    // An invalid time is shown as 2000-01-01 00:00.
    placedAt_->setDateTime(f.placedAt.isValid() ? f.placedAt : QDateTime(QDate(2000, 1, 1), QTime()));
    stations_->setText(f.stations);
    core_->setValue(f.coreSensor);
    surface_->setValue(f.surfaceSensor);
    airStation_->setValue(f.airStation);
    airSensor_->setValue(f.airSensor);
    placement_->setText(f.placementTemperature);
    // Blocked so ruleSetChanged does not run before the limit boxes hold this form's texts. It
    // would otherwise copy the previous pour's custom texts into this form. It is called
    // explicitly at the end instead.
    ruleSet_->blockSignals(true);
    ruleSet_->setCurrentIndex(ruleSet_->findData(static_cast<int>(f.ruleSet)));
    ruleSet_->blockSignals(false);
    for (int i = 0; i < kThermalRuleCount; ++i)
        limits_[i]->setText(f.limits[i]);
    datum_->setText(f.datum);
    activation_->setText(f.activation);
    calibration_->setPlainText(f.calibration);
    ruleSetChanged();
}

void PourSettingsDialog::ruleSetChanged()
{
    // With no pour shown, the limit boxes are emptied and disabled.
    if (current_ < 0) {
        for (QLineEdit* l : limits_) {
            l->clear();
            l->setEnabled(false);
        }
        source_->clear();
        return;
    }
    PourForm& f = forms_[current_];
    const auto id = static_cast<RuleSetId>(ruleSet_->currentData().toInt());
    const bool custom = id == RuleSetId::Custom;
    // f.ruleSet still holds the set being left. When leaving the custom set, the typed limits are
    // kept in the form before the boxes show the fixed values. For example, a custom "25" is shown
    // again after switching to a fixed set and back. When called from showForm, both ids are the
    // same.
    if (f.ruleSet == RuleSetId::Custom) {
        for (int i = 0; i < kThermalRuleCount; ++i)
            f.limits[i] = limits_[i]->text();
    }
    f.ruleSet = id;
    const auto shown = shownLimits(f);
    for (int i = 0; i < kThermalRuleCount; ++i) {
        limits_[i]->setText(shown[i]);
        limits_[i]->setEnabled(custom);
    }
    source_->setText(ruleSet(id).source);
}

bool PourSettingsDialog::takeForm()
{
    // With no pour shown there is nothing to take, and the caller may go on.
    if (current_ < 0 || current_ >= static_cast<int>(forms_.size()))
        return true;
    PourForm& f = forms_[current_];
    f.name = name_->text();
    f.placedAt = placedAt_->dateTime();
    f.stations = stations_->text();
    // A placement time the user has not changed follows the stations' pour time.
    if (f.placedAt == autoPlaced_[current_]) {
        if (const auto stations = parseStationList(f.stations)) {
            const QDateTime placed = newPourDefaults(ctx_, *stations).placedAt;
            if (placed.isValid()) {
                f.placedAt = placed;
                autoPlaced_[current_] = placed;
                placedAt_->setDateTime(placed);
            }
        }
    }
    f.coreSensor = core_->value();
    f.surfaceSensor = surface_->value();
    f.airStation = airStation_->value();
    f.airSensor = airSensor_->value();
    f.placementTemperature = placement_->text();
    f.ruleSet = static_cast<RuleSetId>(ruleSet_->currentData().toInt());
    // Limit texts are read only for the custom set. For a fixed set the boxes show that set's
    // values, which must not overwrite the custom texts.
    if (f.ruleSet == RuleSetId::Custom) {
        for (int i = 0; i < kThermalRuleCount; ++i)
            f.limits[i] = limits_[i]->text();
    }
    f.datum = datum_->text();
    f.activation = activation_->text();
    f.calibration = calibration_->toPlainText();
    // The form keeps the raw texts even when they are wrong, and the PourConfig built here is
    // thrown away. The list item is renamed only on success.
    const auto checked = pourOf(f);
    if (const QString* error = std::get_if<QString>(&checked)) {
        messageBox(*error, thermal_texts::promptTitle());
        return false;
    }
    list_->item(current_)->setText(f.name);
    return true;
}

bool PourSettingsDialog::saveClicked()
{
    using namespace thermal_texts;
    // This takes over the shown form. Every form is then checked again, and the first error stops
    // the save before anything is written.
    if (!takeForm())
        return false;
    std::vector<PourConfig> pours;
    for (const PourForm& f : forms_) {
        const auto checked = pourOf(f);
        if (const QString* error = std::get_if<QString>(&checked)) {
            messageBox(*error, promptTitle());
            return false;
        }
        pours.push_back(std::get<PourConfig>(checked));
    }
    PourStore store(ctx_);
    // The store replaces every pour, so removed pours disappear from it.
    if (!store.save(pours)) {
        messageBox(saveFailed() + store.lastError(), promptTitle());
        return false;
    }
    messageBox(thermal_texts::saved(), promptTitle());
    // Runs only after a successful write.
    if (saved)
        saved();
    return true;
}
