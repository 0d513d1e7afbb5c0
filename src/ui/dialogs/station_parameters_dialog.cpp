/*
 * Runs the station parameter dialog for one slot of a StationDialogCaller: an upper part with
 * number, collector id, pour time, sensor boxes and an enable box, and a tab widget that starts
 * hidden with the air/surface lists, the collector's corrections and its sensor substitution.
 * form() and showForm() convert between the widgets and a StationForm, so the sensor buttons
 * change the widgets through a read, change and show round trip. applyRecord checks the form
 * against the other stations' numbers before it writes the record back to the caller's slot, and
 * both OK and cancel go through finish, which runs applyRecord first. Corrections and substitution
 * are read and written per collector key, which comes from the id field. Closing by the window
 * frame is ignored until finish sets finishing_.
 */
#include "ui/dialogs/station_parameters_dialog.h"

#include "common/text_number.h"
#include "common/traffic_log.h"
#include "setup/setup_texts.h"
#include "shell/ui_units.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace T = setup_texts;

namespace {

// Every per-sensor loop runs to kSensors and indexes the header's eight-wide arrays, so
// StationRecord::kSensorCount must stay at most 8.
constexpr int kSensors = StationRecord::kSensorCount;
constexpr int kDialogWidthTwips = 4515;
constexpr int kFoldMarginTwips = 400;

// Builds object names from a base and an index, e.g. indexedName("Check1", 3) gives "Check1_3".
QString indexedName(const char* base, int index)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(base)).arg(index);
}

} // namespace

// The steps run in a fixed order: the layout is built first, then the slot index is read, then its
// record is shown, and only then are the lists filled, because fillLists reads the number shown in
// number_.
FrmSetP::FrmSetP(const AppContext& ctx, Clock& clock, StationDialogCaller& caller, QWidget* parent)
    : ButtonsOnlyDialog(parent), ctx_(ctx), clock_(clock), caller_(caller)
{
    setObjectName(QStringLiteral("FrmSetP"));
    setWindowTitle(T::stationCaption());
    setModal(true);
    messageBox = [this](const QString& text, const QString& title) {
        QMessageBox::information(this, title, text);
    };
    // buildUpper and buildLower append their parts through layout(), so this layout must exist
    // before they run.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildUpper();
    buildLower();

    // Opening: the record of the caller's slot.
    slot_ = caller_.theOcx_Index();
    // An empty slot has no record, so the fields show the form of a default StationRecord.
    showForm(StationForm::fromRecord(caller_.slotRecord(slot_).value_or(StationRecord())));
    fillLists();
    // Only the width is fixed here, at the larger of the converted constant and the size hint;
    // resizeToFolding sets the height, and since open_ starts false that height covers the upper
    // part alone.
    setFixedWidth(std::max(twipsToPx(kDialogWidthTwips), sizeHint().width()));
    resizeToFolding();
}

void FrmSetP::buildUpper()
{
    auto* upper = new QWidget(this);
    upper->setObjectName(QStringLiteral("upperPart"));
    upper->setAutoFillBackground(true);
    QPalette green = upper->palette();
    green.setColor(QPalette::Window, QColor(0x80, 0xFF, 0x80));
    upper->setPalette(green);
    auto* grid = new QGridLayout(upper);

    // The labels get the event filter so that a click on one shows its help text; the index gives
    // the Text1 numbering, where 2 and 3 belong to the hidden left_ and top_ fields.
    const auto field = [&](int row, QLabel*& label, const QString& caption, QLineEdit*& edit,
                           int index, const QString& hint) {
        label = new QLabel(caption, upper);
        label->setObjectName(indexedName("Label_Text1", index));
        label->installEventFilter(this);
        edit = new QLineEdit(upper);
        edit->setObjectName(indexedName("Text1", index));
        edit->setToolTip(hint);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
    };
    field(0, numberLabel_, T::numberLabel(), number_, 0, T::numberHint());
    field(1, idLabel_, T::idLabel(), id_, 1, T::idHint());
    field(2, pourLabel_, T::pourLabel(), pour_, 4, QString());
    // The digit fields are guarded twice: eventFilter screens key presses, and the textEdited
    // handler cleans text that arrives some other way.
    for (QLineEdit* digits : {number_, id_}) {
        digits->installEventFilter(this);
        // Pasted or composed text keeps its digits only.
        connect(digits, &QLineEdit::textEdited, this, [digits](const QString& text) {
            const QString clean = digitsOnly(text);
            // The text is reset only when digitsOnly removed something. setText does not emit
            // textEdited, so the handler does not call itself again.
            if (clean != text)
                digits->setText(clean);
        });
    }
    // left_ and top_ are never shown, but form() and showForm() carry their texts, so these values
    // in the record pass through an edit unchanged.
    left_ = new QLineEdit(upper);
    left_->setObjectName(indexedName("Text1", 2));
    left_->hide();
    top_ = new QLineEdit(upper);
    top_->setObjectName(indexedName("Text1", 3));
    top_->hide();

    auto* sensorsBox = new QGroupBox(T::sensorsLabel(), upper);
    auto* sensorGrid = new QGridLayout(sensorsBox);
    for (int k = 0; k < kSensors; ++k) {
        sensors_[std::size_t(k)] = new QCheckBox(T::sensorBox(k), sensorsBox);
        sensors_[std::size_t(k)]->setObjectName(indexedName("Check1", k));
        // Four boxes to a row: k = 5 goes to row 1, column 1.
        sensorGrid->addWidget(sensors_[std::size_t(k)], k / 4, k % 4);
    }
    auto* sensorButtons = new QHBoxLayout;
    // Each sensor button reads the whole form, changes it and shows it again. The caller's record
    // is untouched until applyRecord runs.
    const auto sensorAction = [&](const QString& text, const char* name, auto change) {
        QPushButton* b = dialogButton(text, QLatin1String(name), sensorsBox);
        connect(b, &QPushButton::clicked, this, [this, change] {
            StationForm f = form();
            change(f);
            showForm(f);
        });
        sensorButtons->addWidget(b);
    };
    sensorAction(T::inherit(), "cmdInherit",
                 [this](StationForm& f) { f.inheritFrom(previousRecord()); });
    sensorAction(T::selectAll(), "cmdSelectAll", [](StationForm& f) { f.setAllSensors(true); });
    sensorAction(T::clearAll(), "cmdClearAll", [](StationForm& f) { f.setAllSensors(false); });
    sensorAction(T::invert(), "cmdInvert", [](StationForm& f) { f.invertSensors(); });
    sensorGrid->addLayout(sensorButtons, 2, 0, 1, 4);
    grid->addWidget(sensorsBox, 3, 0, 1, 2);

    enabled_ = new QCheckBox(T::enableStation(), upper);
    enabled_->setObjectName(QStringLiteral("Check2"));
    // Right-to-left direction puts the box after its caption.
    enabled_->setLayoutDirection(Qt::RightToLeft);
    grid->addWidget(enabled_, 4, 0, 1, 2, Qt::AlignLeft);

    auto* buttons = new QHBoxLayout;
    QPushButton* ok = dialogButton(T::ok(), QStringLiteral("cmdOK_0"), upper);
    QPushButton* cancel = dialogButton(T::cancelExit(), QStringLiteral("cmdOK_1"), upper);
    // Cancel goes through finish as well, so it also applies the record, and a wrong field keeps
    // the dialog open on either button.
    connect(ok, &QPushButton::clicked, this, [this] { finish(true); });
    connect(cancel, &QPushButton::clicked, this, [this] { finish(false); });
    more_ = new QLabel(T::moreFolded(), upper);
    more_->setObjectName(QStringLiteral("LabelMore"));
    more_->setCursor(Qt::PointingHandCursor);
    // more_ works as the fold switch: eventFilter calls toggleMore when a mouse button is released
    // on it.
    more_->installEventFilter(this);
    buttons->addWidget(more_);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 5, 0, 1, 2);
    layout()->addWidget(upper);
}

void FrmSetP::buildLower()
{
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    tabs_->addTab(buildAirSurfaceTab(), T::tabAirSurface());
    tabs_->addTab(buildCorrectionsTab(), T::tabCorrections());
    tabs_->addTab(buildSubstitutionTab(), T::tabSubstitution());
    // Every switch to the corrections tab reads them again for the current id. Field edits that
    // were not saved are then replaced by the stored values.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1)
            readCorrectionsIntoFields();
    });
    tabs_->hide();
    layout()->addWidget(tabs_);
}

QWidget* FrmSetP::buildAirSurfaceTab()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* frame = new QGroupBox(T::airSurfaceFrame(), page);
    auto* rows = new QVBoxLayout(frame);
    // Row 0 is the air choice and row 1 the surface choice; fillLists and airSurfaceChoice use the
    // same indexes.
    for (int i = 0; i < 2; ++i) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(T::sentenceUse(), frame));
        stationLists_[std::size_t(i)] = new QComboBox(frame);
        stationLists_[std::size_t(i)]->setObjectName(indexedName("Combo1", i));
        row->addWidget(stationLists_[std::size_t(i)]);
        row->addWidget(new QLabel(T::sentenceStationOf(), frame));
        sensorLists_[std::size_t(i)] = new QComboBox(frame);
        sensorLists_[std::size_t(i)]->setObjectName(indexedName("Combo2", i));
        row->addWidget(sensorLists_[std::size_t(i)]);
        row->addWidget(new QLabel(i == 0 ? T::sentenceAir() : T::sentenceSurface(), frame));
        row->addStretch();
        rows->addLayout(row);
    }
    QPushButton* apply = dialogButton(T::apply(), QStringLiteral("cmdApply"), frame);
    // The apply button writes only the slot record. The air/surface choice is stored only by
    // finish(true).
    connect(apply, &QPushButton::clicked, this, [this] { applyRecord(); });
    rows->addWidget(apply, 0, Qt::AlignRight);
    outer->addWidget(frame);
    return page;
}

QWidget* FrmSetP::buildCorrectionsTab()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* frame = new QGroupBox(T::correctionsFrame(), page);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(T::correctionsNote(), frame), 0, 0, 1, 4);
    for (int k = 0; k < kSensors; ++k) {
        auto* edit = new QLineEdit(T::initialOffset(), frame);
        edit->setObjectName(indexedName("Text2", k));
        corrections_[std::size_t(k)] = edit;
        // Four sensors per column pair, below the note row: k = 6 goes to row 3, columns 2 and 3.
        const int row = 1 + k % 4;
        const int column = (k / 4) * 2;
        grid->addWidget(new QLabel(T::sensorField(k), frame), row, column);
        grid->addWidget(edit, row, column + 1);
    }
    QPushButton* read = dialogButton(T::readCorrections(), QStringLiteral("cmdReadAdjust"), frame);
    QPushButton* save = dialogButton(T::saveCorrections(), QStringLiteral("cmdSaveAdjust"), frame);
    connect(read, &QPushButton::clicked, this, [this] { readCorrectionsIntoFields(); });
    connect(save, &QPushButton::clicked, this, [this] { saveCorrectionsFromFields(); });
    grid->addWidget(read, 5, 0, 1, 2);
    grid->addWidget(save, 5, 2, 1, 2);
    outer->addWidget(frame);
    return page;
}

QWidget* FrmSetP::buildSubstitutionTab()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* frame = new QGroupBox(T::substitutionFrame(), page);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(T::substitutionNote(), frame), 0, 0, 1, 3);
    for (int k = 0; k < kSensors; ++k) {
        auto* box = new QCheckBox(T::substitutionBox(k), frame);
        box->setObjectName(indexedName("Chk", k));
        auto* source = new QComboBox(frame);
        source->setObjectName(indexedName("Combo3", k));
        source->addItems(sourceSensorChoices());
        // Each list starts at entry k. readSubstitutionIntoFields changes it only when it finds
        // the stored source text.
        source->setCurrentIndex(k);
        auto* offset = new QLineEdit(T::initialOffset(), frame);
        offset->setObjectName(indexedName("Text3", k));
        substituted_[std::size_t(k)] = box;
        sources_[std::size_t(k)] = source;
        offsets_[std::size_t(k)] = offset;
        grid->addWidget(box, k + 1, 0);
        grid->addWidget(source, k + 1, 1);
        grid->addWidget(offset, k + 1, 2);
    }
    QPushButton* read =
        dialogButton(T::readSubstitution(), QStringLiteral("cmdReadMapping"), frame);
    QPushButton* save =
        dialogButton(T::saveSubstitution(), QStringLiteral("cmdSaveMapping"), frame);
    connect(read, &QPushButton::clicked, this, [this] { readSubstitutionIntoFields(); });
    connect(save, &QPushButton::clicked, this, [this] { saveSubstitutionFromFields(); });
    // The read and save buttons sit under the last sensor row.
    grid->addWidget(read, kSensors + 1, 0);
    grid->addWidget(save, kSensors + 1, 2);
    outer->addWidget(frame);
    return page;
}

std::optional<StationRecord> FrmSetP::previousRecord() const
{
    // The nearest station before this one: a station added in the layout
    // editor follows a gap of one label number.
    for (int slot = slot_ - 1; slot >= 1; --slot) {
        // Slots are scanned downward and slot 0 is never read. For example, with slot_ = 5, slot 4
        // empty and slot 3 filled, the record of slot 3 comes back; when slot_ is 1 or lower, the
        // result is nullopt.
        if (std::optional<StationRecord> record = caller_.slotRecord(slot))
            return record;
    }
    return std::nullopt;
}

void FrmSetP::presetNewStation(int number)
{
    // Called after construction. The lists are filled again because fillLists takes its own
    // station from the new number.
    setWindowTitle(T::newStationCaption());
    number_->setText(QString::number(number));
    fillLists();
}

StationForm FrmSetP::form() const
{
    // Raw field texts without any check; stationFormProblem does the checking in applyRecord.
    StationForm f;
    f.number = number_->text();
    f.hardwareId = id_->text();
    f.left = left_->text();
    f.top = top_->text();
    f.pourTime = pour_->text();
    for (int k = 0; k < kSensors; ++k)
        f.sensors[std::size_t(k)] = sensors_[std::size_t(k)]->isChecked();
    f.enabled = enabled_->isChecked();
    return f;
}

void FrmSetP::showForm(const StationForm& f)
{
    number_->setText(f.number);
    id_->setText(f.hardwareId);
    left_->setText(f.left);
    top_->setText(f.top);
    pour_->setText(f.pourTime);
    for (int k = 0; k < kSensors; ++k)
        sensors_[std::size_t(k)]->setChecked(f.sensors[std::size_t(k)]);
    enabled_->setChecked(f.enabled);
}

void FrmSetP::fillLists()
{
    // leadingInt of the number text picks both the stored air/surface choice and the own station
    // handed to stationChoices.
    const int own = leadingInt(number_->text());
    const AirSurfaceChoice choice = readAirSurface(ctx_, own);
    const QString stored[2][2] = {{choice.airStation, choice.airSensor},
                                  {choice.surfaceStation, choice.surfaceSensor}};
    for (int i = 0; i < 2; ++i) {
        QComboBox* stations = stationLists_[std::size_t(i)];
        QComboBox* sensors = sensorLists_[std::size_t(i)];
        stations->clear();
        stations->addItems(stationChoices(caller_.mainScreenStationCount(), own));
        sensors->clear();
        sensors->addItems(sensorChoices());
        // The lists show the stored texts as they are.
        stations->setEditable(true);
        sensors->setEditable(true);
        stations->setEditText(stored[i][0]);
        sensors->setEditText(stored[i][1]);
    }
}

AirSurfaceChoice FrmSetP::airSurfaceChoice() const
{
    AirSurfaceChoice c;
    // Index 0 is the air pair and index 1 the surface pair, the same as in fillLists.
    c.airStation = stationLists_[0]->currentText();
    c.airSensor = sensorLists_[0]->currentText();
    c.surfaceStation = stationLists_[1]->currentText();
    c.surfaceSensor = sensorLists_[1]->currentText();
    return c;
}

EightTexts FrmSetP::correctionTexts() const
{
    EightTexts texts;
    for (int k = 0; k < kSensors; ++k)
        texts[std::size_t(k)] = corrections_[std::size_t(k)]->text();
    return texts;
}

QString FrmSetP::collector() const
{
    // The key for corrections and substitution. When it is empty, reading gives defaults and
    // saving is refused.
    return collectorKey(id_->text());
}

void FrmSetP::say(const QString& text, const QString& title)
{
    // Does nothing when messageBox has been cleared.
    if (messageBox)
        messageBox(text, title);
}

bool FrmSetP::applyRecord()
{
    const StationForm f = form();
    // The number must not clash with the numbers of the caller's other stations. On a problem,
    // nothing is written and the message is shown.
    const QString problem = stationFormProblem(f, caller_.otherStationNumbers(slot_));
    if (!problem.isEmpty()) {
        say(problem);
        return false;
    }
    caller_.setSlotRecord(slot_, f.toRecord());
    return true;
}

void FrmSetP::finish(bool confirmed)
{
    // A wrong field keeps the dialog open, whichever button was pressed.
    if (!applyRecord())
        return;
    if (confirmed) {
        const StationForm f = form();
        // The air/surface choice is stored under the leading number of the form, which may differ
        // from the number that fillLists used if the user edited it.
        const int station = leadingInt(f.number);
        const AirSurfaceChoice choice = airSurfaceChoice();
        writeAirSurface(ctx_, station, choice);
        // The time comes from the injected clock, so the change-log lines can be checked against a
        // fixed clock.
        const QString time = clock_.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        for (const QStringList& line : stationChangeLog(time, f, choice, correctionTexts()))
            WriteTrafficLog(ctx_, line);
    }
    // finishing_ is set before done() so that closeEvent lets the close go through.
    finishing_ = true;
    done(confirmed ? QDialog::Accepted : QDialog::Rejected);
}

void FrmSetP::readCorrectionsIntoFields()
{
    // Without a collector there is nothing to read: the fields show zeros.
    const EightTexts values =
        collector().isEmpty() ? Substitution().offsets : readCorrections(ctx_, collector());
    for (int k = 0; k < kSensors; ++k)
        corrections_[std::size_t(k)]->setText(values[std::size_t(k)]);
}

void FrmSetP::saveCorrectionsFromFields()
{
    if (collector().isEmpty()) {
        say(T::missingNumberOrId());
        return;
    }
    // writeCorrections returns an empty text on success. Any other text is shown under the prompt
    // title.
    const QString problem = writeCorrections(ctx_, collector(), correctionTexts());
    if (!problem.isEmpty())
        say(problem, T::promptTitle());
}

void FrmSetP::readSubstitutionIntoFields()
{
    // Without a collector, the fields show a default Substitution.
    const Substitution s =
        collector().isEmpty() ? Substitution() : readSubstitution(ctx_, collector());
    for (int k = 0; k < kSensors; ++k) {
        offsets_[std::size_t(k)]->setText(s.offsets[std::size_t(k)]);
        substituted_[std::size_t(k)]->setChecked(s.used[std::size_t(k)]);
        // Sources are matched on the trimmed stored text. When there is no match, the list keeps
        // the selection it already had.
        const int source = sources_[std::size_t(k)]->findText(s.sources[std::size_t(k)].trimmed());
        if (source >= 0)
            sources_[std::size_t(k)]->setCurrentIndex(source);
    }
}

void FrmSetP::saveSubstitutionFromFields()
{
    if (collector().isEmpty()) {
        say(T::missingNumberOrId());
        return;
    }
    Substitution s;
    for (int k = 0; k < kSensors; ++k) {
        s.offsets[std::size_t(k)] = offsets_[std::size_t(k)]->text();
        s.used[std::size_t(k)] = substituted_[std::size_t(k)]->isChecked();
        s.sources[std::size_t(k)] = sources_[std::size_t(k)]->currentText();
    }
    const QString problem = writeSubstitution(ctx_, collector(), s);
    if (!problem.isEmpty())
        say(problem, T::promptTitle());
}

void FrmSetP::toggleMore()
{
    // Closing the fold resets the tab to 0, so the next opening shows the air/surface page.
    if (open_) {
        open_ = false;
        tabs_->setCurrentIndex(0);
        more_->setText(T::moreClosed());
    } else {
        // Opening reads both collector tables for the id shown at that moment, before the tabs
        // become visible.
        readSubstitutionIntoFields();
        readCorrectionsIntoFields();
        open_ = true;
        more_->setText(T::moreOpen());
    }
    resizeToFolding();
}

void FrmSetP::resizeToFolding()
{
    tabs_->setVisible(open_);
    // The layout is activated first so that its size hint reflects the tabs' new visibility; the
    // height is then fixed to that hint plus a quarter of the converted margin.
    layout()->activate();
    const int margin = twipsToPx(kFoldMarginTwips) / 4;
    setFixedHeight(layout()->sizeHint().height() + margin);
    // Both foldings centre the dialog on the screen.
    if (const QScreen* s = screen()) {
        QRect frame = geometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

bool FrmSetP::eventFilter(QObject* watched, QEvent* event)
{
    // Key presses on the number and id fields only.
    if (event->type() == QEvent::KeyPress && (watched == number_ || watched == id_)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint())
            return false; // backspace, arrows and the like work as usual
        // digitKey decides what happens to the key. Without a result, the key is swallowed. A
        // different character is inserted in its place and the original key is swallowed. The same
        // character goes on to the line edit as usual.
        const std::optional<QChar> digit = digitKey(text.at(0));
        if (digit && *digit != text.at(0))
            static_cast<QLineEdit*>(watched)->insert(QString(*digit));
        return !digit || *digit != text.at(0);
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == numberLabel_)
            say(T::numberHelp(), T::numberLabel());
        else if (watched == idLabel_)
            say(T::idHelp(), T::idLabel());
        else if (watched == pourLabel_)
            say(T::pourHelp(), T::pourHelpTitle());
        else if (watched == more_)
            toggleMore();
    }
    // Mouse releases are not consumed; they go on to the base filter.
    return QDialog::eventFilter(watched, event);
}

void FrmSetP::closeEvent(QCloseEvent* event)
{
    // Only finish sets finishing_, so the window close button and any other close request are
    // ignored before then.
    if (!finishing_)
        event->ignore();
}
