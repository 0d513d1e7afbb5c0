/*
 * Builds the modal factory bench dialog. It has one adapter group and three collector groups, each
 * with an input or button and a read-only feedback field, plus an exit button. Every button click
 * goes through run(). run() disables all buttons while a FactoryMode operation executes and
 * ignores clicks that arrive during it, so only one device exchange is in progress at a time.
 * FactoryMode reports back through the Outputs callbacks, which write into results_ by field index
 * or show a message box. Every way of closing the dialog passes through askToLeave.
 */
#include "factory/factory_window.h"

#include "factory/factory_texts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Creates one feedback field. Its object name carries the index, so the four fields are named
// Text1(0) to Text1(3), matching the Text1(index) accessor.
QLineEdit* resultField(QWidget* parent, int index)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("Text1(%1)").arg(index));
    // The field is read-only because results reach it only through the setResult output.
    field->setReadOnly(true);
    field->setMinimumWidth(300);
    return field;
}

} // namespace

FrmFactory::FrmFactory(UsbLink& link, std::function<void()> adapterCheck,
                       std::function<QString()> statusText, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_factory"));
    setWindowTitle(factory_texts::caption());
    setModal(true);
    namespace T = factory_texts;

    // This is the default exit question, an OK/Cancel box. It is a public member, so it can be
    // replaced after construction.
    confirm = [this](const QString& question) {
        return QMessageBox::question(this, windowTitle(), question,
                                     QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };

    // Index roles, as the layouts below place them: 0 is the broadcast test, 1 the collector ID, 2
    // the rate change and 3 the adapter. setResult indexes this array directly with a
    // FactoryMode::Field, so field values must stay within 0..3 and follow this order.
    for (int i = 0; i < 4; ++i)
        results_[std::size_t(i)] = resultField(this, i);
    // Only the adapter's feedback field is drawn in red.
    results_[3]->setStyleSheet(QStringLiteral("color: #FF0000;"));

    // Every button created here is recorded in buttons_. run() disables that list as a whole, and
    // button() searches it by object name.
    auto makeButton = [this](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // Enter in a field must not press some button that writes to a device.
        b->setAutoDefault(false);
        buttons_.push_back(b);
        return b;
    };

    // Adapters.
    auto* adapterBox = new QGroupBox(T::adapterFrame(), this);
    auto* adapterGrid = new QGridLayout(adapterBox);
    adapterId_ = new QLineEdit(T::adapterIdPreset(), adapterBox);
    adapterId_->setObjectName(QStringLiteral("Txt_spqID(0)"));
    QPushButton* sendAdapter = makeButton(QStringLiteral("cmd_Send_CjqID"), T::send());
    adapterGrid->addWidget(new QLabel(T::adapterIdLabel(), adapterBox), 0, 0, 1, 3);
    adapterGrid->addWidget(adapterId_, 1, 0);
    adapterGrid->addWidget(sendAdapter, 1, 1);
    adapterGrid->addWidget(new QLabel(T::feedback(), adapterBox), 2, 0, Qt::AlignRight);
    adapterGrid->addWidget(results_[3], 2, 1, 1, 2);

    // Collectors: three boxes.
    auto* collectorBox = new QGroupBox(T::collectorFrame(), this);
    auto* collectorLayout = new QVBoxLayout(collectorBox);

    auto* testBox = new QGroupBox(collectorBox);
    auto* testGrid = new QGridLayout(testBox);
    QPushButton* test = makeButton(QStringLiteral("Cmd_广播"), T::test());
    testGrid->addWidget(new QLabel(T::broadcastTestLabel(), testBox), 0, 0, 1, 3);
    testGrid->addWidget(test, 1, 0);
    testGrid->addWidget(new QLabel(T::feedback(), testBox), 1, 1, Qt::AlignRight);
    testGrid->addWidget(results_[0], 1, 2);

    auto* idBox = new QGroupBox(collectorBox);
    auto* idGrid = new QGridLayout(idBox);
    collectorId_ = new QLineEdit(T::collectorIdPreset(), idBox);
    collectorId_->setObjectName(QStringLiteral("Txt_Id"));
    QPushButton* sendId = makeButton(QStringLiteral("cmd_SendId"), T::send());
    idGrid->addWidget(new QLabel(T::collectorIdLabel(), idBox), 0, 0, 1, 3);
    idGrid->addWidget(collectorId_, 1, 0);
    idGrid->addWidget(sendId, 1, 1);
    idGrid->addWidget(new QLabel(T::feedback(), idBox), 2, 0, Qt::AlignRight);
    idGrid->addWidget(results_[1], 2, 1, 1, 2);

    auto* rateBox = new QGroupBox(collectorBox);
    auto* rateGrid = new QGridLayout(rateBox);
    auto* rateNote = new QLabel(T::rateChoiceLabel(), rateBox);
    rateNote->setStyleSheet(QStringLiteral("color: #FF0000;"));
    rate_ = new QComboBox(rateBox);
    rate_->setObjectName(QStringLiteral("Combo1"));
    // The box is editable, so a rate other than the two listed can be typed. Its current text goes
    // unchanged to setCollectorRate.
    rate_->setEditable(true);
    rate_->addItems({QStringLiteral("2400"), QStringLiteral("4800")});
    rate_->setCurrentText(QStringLiteral("2400"));
    QPushButton* changeRate = makeButton(QStringLiteral("Cmd_ChgBps"), T::changeRate());
    rateGrid->addWidget(new QLabel(T::rateFixedLabel(), rateBox), 0, 0, 1, 3);
    rateGrid->addWidget(rateNote, 1, 0, 1, 3);
    rateGrid->addWidget(rate_, 2, 0);
    rateGrid->addWidget(changeRate, 2, 1);
    rateGrid->addWidget(new QLabel(T::feedback(), rateBox), 3, 0, Qt::AlignRight);
    rateGrid->addWidget(results_[2], 3, 1, 1, 2);

    collectorLayout->addWidget(testBox);
    collectorLayout->addWidget(idBox);
    collectorLayout->addWidget(rateBox);

    QPushButton* exit = makeButton(QStringLiteral("Cmd_Exit"), T::exitButton());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(adapterBox);
    layout->addWidget(collectorBox);
    layout->addWidget(exit, 0, Qt::AlignRight);

    // These callbacks are the only path from FactoryMode back into the widgets. They must be
    // complete before mode_ is built on the next lines.
    FactoryMode::Outputs out;
    out.setResult = [this](FactoryMode::Field field, const QString& text) {
        results_[std::size_t(field)]->setText(text);
        // repaint draws the new text immediately rather than on a later event-loop pass, so texts
        // set midway through a running operation appear at once.
        results_[std::size_t(field)]->repaint();
    };
    out.message = [this](const QString& text) {
        QMessageBox::information(this, windowTitle(), text);
    };
    out.adapterCheck = std::move(adapterCheck);
    out.statusText = std::move(statusText);
    mode_ = std::make_unique<FactoryMode>(link, std::move(out));

    // Each handler reads its input field only at click time, inside run(), so the operation
    // receives the text that was current when the button was pressed.
    connect(test, &QPushButton::clicked, this, [this] { run([this] { mode_->testCollector(); }); });
    connect(sendId, &QPushButton::clicked, this,
            [this] { run([this] { mode_->setCollectorId(collectorId_->text()); }); });
    connect(changeRate, &QPushButton::clicked, this,
            [this] { run([this] { mode_->setCollectorRate(rate_->currentText()); }); });
    connect(sendAdapter, &QPushButton::clicked, this,
            [this] { run([this] { mode_->writeAdapterId(adapterId_->text()); }); });
    connect(exit, &QPushButton::clicked, this, &FrmFactory::askToLeave);
}

FrmFactory::~FrmFactory() = default;

QPushButton* FrmFactory::button(const QString& objectName) const
{
    // The search is linear over the registered buttons. It returns null for any name that no
    // button created by makeButton carries.
    for (QPushButton* b : buttons_) {
        if (b->objectName() == objectName)
            return b;
    }
    return nullptr;
}

void FrmFactory::run(const std::function<void()>& operation)
{
    // The waits of an exchange let clicks in: one exchange at a time.
    if (busy_)
        return;
    // busy_ is set before the buttons are disabled. A click that still arrives during the
    // operation's waits therefore returns at the check above.
    busy_ = true;
    for (QPushButton* b : buttons_)
        b->setEnabled(false);
    operation();
    for (QPushButton* b : buttons_)
        b->setEnabled(true);
    busy_ = false;
}

void FrmFactory::askToLeave()
{
    // A close request made while an exchange runs is dropped silently. Otherwise the dialog closes
    // only when confirm returns true.
    if (!busy_ && confirm(factory_texts::exitQuestion()))
        accept();
}

void FrmFactory::reject()
{
    // Escape and the close box ask the same question as the exit button.
    askToLeave();
}
