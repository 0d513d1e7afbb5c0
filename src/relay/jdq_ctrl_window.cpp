/*
 * Builds the relay control dialog as a view over a RelayConsole that holds all of the state. User
 * edits in the widgets are written into console fields, and showConsole copies the console fields
 * back into the widgets whenever the console reports a change. The showing_ flag marks those
 * copies, so the widgets' change signals do not write the values back again. A one-second
 * repeating clock timer drives the console's tick. The file dialogs, overwrite question and
 * messages go through replaceable function members. The destructor cancels the timer and clears
 * the console callbacks that capture this.
 */
#include "relay/jdq_ctrl_window.h"

#include "relay/relay_texts.h"
#include "shell/product_texts.h"

#include "shell/document_launcher.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Every button gets an object name, which is how button() finds it later through findChild.
QPushButton* namedButton(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

FrmJdqCtrl::FrmJdqCtrl(Clock& clock, const AppContext& app, std::unique_ptr<RelayConsole> console,
                       QWidget* parent)
    : QDialog(parent), clock_(clock), app_(app), console_(std::move(console)), scriptUi_(this)
{
    setObjectName(QStringLiteral("frmJdq_Ctrl"));
    setWindowTitle(relay_texts::windowTitle());
    // The four dialog callbacks are assigned here as defaults. Because the menu handlers call them
    // only through these members, they can be swapped without opening real dialogs.
    chooseOpenFile = [this](const QString& start) {
        return QFileDialog::getOpenFileName(this, relay_texts::fileDialogTitle(), start,
                                            relay_texts::scriptFilter());
    };
    chooseSaveFile = [this](const QString& start) {
        // The overwrite question is the window's own.
        return QFileDialog::getSaveFileName(this, relay_texts::fileDialogTitle(), start,
                                            relay_texts::scriptFilter(), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    askOverwrite = [this](const QString& text) {
        return QMessageBox::question(this, relay_texts::promptTitle(), text,
                                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    };
    message = [this](const QString& text) {
        QMessageBox::information(this, relay_texts::promptTitle(), text);
    };
    console_->setScriptUi(&scriptUi_);
    // Any console change redraws every widget through showConsole.
    console_->changed = [this] { showConsole(); };
    console_->closeRequested = [this] { accept(); };
    build();
    // The first fill has to follow build(), because showConsole dereferences every widget pointer
    // that build() sets.
    showConsole();
    // The timer starts last, so the first tick finds a complete window.
    timer_ = clock_.repeating(1000, [this] { console_->tick(); });
}

FrmJdqCtrl::~FrmJdqCtrl()
{
    // The timer is cancelled first so that no tick reaches the console during teardown. The
    // callbacks are cleared because they capture this, which is being destroyed.
    clock_.cancel(timer_);
    console_->changed = nullptr;
    console_->closeRequested = nullptr;
    console_->setScriptUi(nullptr);
}

void FrmJdqCtrl::build()
{
    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(relay_texts::fileMenu());
    QAction* open = file->addAction(relay_texts::menuOpen());
    open->setObjectName(QStringLiteral("MenuOpen"));
    QAction* save = file->addAction(relay_texts::menuSaveAs());
    save->setObjectName(QStringLiteral("MenuSaveAs"));
    menuSetFile_ = file->addAction(relay_texts::menuSetFile());
    menuSetFile_->setObjectName(QStringLiteral("MenuSetFile"));
    menuSetFile_->setCheckable(true);
    QMenu* help = menus->addMenu(relay_texts::helpMenu());
    QAction* language = help->addAction(relay_texts::helpLanguage());
    QAction* own = help->addAction(relay_texts::helpOwnStatements());
    connect(open, &QAction::triggered, this, &FrmJdqCtrl::MenuOpen);
    connect(save, &QAction::triggered, this, &FrmJdqCtrl::MenuSaveAs);
    connect(menuSetFile_, &QAction::triggered, this, [this] {
        // A click toggles the checkable action by itself. The check is reset to the console's
        // stored setting, so it changes only when MenuSetFile changes that setting.
        menuSetFile_->setChecked(console_->defaultScriptChecked); // follows the setting
        MenuSetFile();
    });
    connect(language, &QAction::triggered, this,
            [this] { openProgramDocument(app_, product::vbscriptReference()); });
    connect(own, &QAction::triggered, this,
            [this] { openProgramDocument(app_, product::scriptObjectsHelp()); });

    script_ = new QPlainTextEdit(this);
    script_->setObjectName(QStringLiteral("txtScript"));
    script_->setLineWrapMode(QPlainTextEdit::NoWrap);
    script_->setFont(QFont(QStringLiteral("Monospace")));
    connect(script_, &QPlainTextEdit::textChanged, this, [this] {
        // Updates are skipped while showConsole fills the editor, so a refresh does not write the
        // console's own text back to it.
        if (!showing_)
            console_->txtScript = script_->toPlainText();
    });

    useScript_ = new QCheckBox(relay_texts::useScriptSwitch(), this);
    useScript_->setObjectName(QStringLiteral("UseScript_Check"));
    connect(useScript_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_)
            console_->UseScript_Check = on;
    });

    auto* run = namedButton(relay_texts::runScript(), "cmdRun", this);
    auto* all = namedButton(relay_texts::sendAll(), "CmdTestAll", this);
    auto* ok = namedButton(relay_texts::confirm(), "CmdOK", this);
    auto* autoRun = namedButton(relay_texts::autoRun(), "CmdAutoRunScr", this);
    connect(run, &QPushButton::clicked, this, [this] { console_->RunScript(); });
    connect(all, &QPushButton::clicked, this, [this] { console_->SendAllRelayCommands(); });
    connect(ok, &QPushButton::clicked, this, [this] { console_->ConfirmRelayWindow(); });
    connect(autoRun, &QPushButton::clicked, this, [this] { console_->CmdAutoRunScr_Click(); });

    auto* queueBox = new QGroupBox(this);
    auto* grid = new QGridLayout(queueBox);
    auto* pre = namedButton(relay_texts::previous(), "cmdPre", queueBox);
    auto* next = namedButton(relay_texts::next(), "cmdNext", queueBox);
    auto* refresh = namedButton(relay_texts::refresh(), "cmdRefresh", queueBox);
    connect(pre, &QPushButton::clicked, this, [this] { console_->stepCustom(-1); });
    connect(next, &QPushButton::clicked, this, [this] { console_->stepCustom(1); });
    connect(refresh, &QPushButton::clicked, this, [this] { console_->stepCustom(0); });
    count_ = new QLabel(queueBox);
    count_->setObjectName(QStringLiteral("lblCount"));
    count_->setAlignment(Qt::AlignCenter);
    hardId_ = new QLineEdit(queueBox);
    hardId_->setObjectName(QStringLiteral("txtHardID"));
    hardId_->setReadOnly(true);
    ctrlWord_ = new QLineEdit(queueBox);
    ctrlWord_->setObjectName(QStringLiteral("txtCtrlWord"));
    ctrlWord_->setReadOnly(true);
    grid->addWidget(pre, 0, 0);
    grid->addWidget(count_, 0, 1, 1, 2);
    grid->addWidget(next, 0, 3);
    grid->addWidget(refresh, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("HardID"), queueBox), 1, 0);
    grid->addWidget(hardId_, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("CtrlWord"), queueBox), 2, 0);
    grid->addWidget(ctrlWord_, 2, 1, 1, 2);

    auto* relays = new QGroupBox(this);
    auto* relayRow = new QHBoxLayout(relays);
    // Captions are 1-based while object names are 0-based. The box for n = 0 reads "1#" and is
    // named Check2_0, and it writes Check2[0].
    for (std::size_t n = 0; n < checks_.size(); ++n) {
        auto* box = new QCheckBox(QString::number(n + 1) + u'#', relays);
        box->setObjectName(QStringLiteral("Check2_%1").arg(n));
        // The filter lets eventFilter set each box's tooltip from its current state.
        box->installEventFilter(this);
        connect(box, &QCheckBox::toggled, this, [this, n](bool on) {
            if (!showing_)
                console_->Check2[n] = on;
        });
        checks_[n] = box;
        relayRow->addWidget(box);
    }
    testId_ = new QLineEdit(this);
    testId_->setObjectName(QStringLiteral("JdqCtr_Id"));
    // The field accepts at most eight characters.
    testId_->setMaxLength(8);
    // textEdited fires only on user edits, not on setText. The refresh in showConsole therefore
    // cannot write back, and this handler needs no showing_ check.
    connect(testId_, &QLineEdit::textEdited, this,
            [this](const QString& text) { console_->JdqCtr_Id = text; });
    auto* test = namedButton(relay_texts::sendOne(), "CmdTest", this);
    connect(test, &QPushButton::clicked, this, [this] { console_->SendRelayCommand(); });
    feedback_ = new QLabel(this);
    feedback_->setObjectName(QStringLiteral("Label_FK"));
    auto* testRow = new QHBoxLayout;
    testRow->addWidget(new QLabel(QStringLiteral("ID"), this));
    testRow->addWidget(testId_);
    testRow->addWidget(test);
    testRow->addWidget(feedback_, 1);

    defaultFile_ = new QLabel(this);
    defaultFile_->setObjectName(QStringLiteral("LabDefaultScrFile"));
    defaultFile_->setCursor(Qt::PointingHandCursor);
    // The filter turns a click on the label into the same action as the set-file menu item.
    defaultFile_->installEventFilter(this);
    time_ = new QLabel(this);
    time_->setObjectName(QStringLiteral("labelTime"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblStatus"));
    status_->setStyleSheet(QStringLiteral("color: #a00000"));
    status_->setWordWrap(true);

    auto* side = new QVBoxLayout;
    side->addWidget(useScript_);
    side->addWidget(run);
    side->addWidget(all);
    side->addWidget(ok);
    side->addWidget(autoRun);
    side->addWidget(queueBox);
    side->addWidget(relays);
    side->addLayout(testRow);
    side->addStretch(1);
    side->addWidget(time_);

    auto* body = new QHBoxLayout;
    body->addWidget(script_, 1);
    body->addLayout(side);
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menus);
    root->addLayout(body, 1);
    root->addWidget(defaultFile_);
    root->addWidget(status_);
    resize(860, 560);
}

void FrmJdqCtrl::showConsole()
{
    showing_ = true;
    const RelayConsole& c = *console_;
    // The comparison avoids replacing an unchanged document, so the cursor and scroll position
    // stay put through the refresh that the once-a-second timer can trigger.
    if (script_->toPlainText() != c.txtScript)
        script_->setPlainText(c.txtScript);
    useScript_->setChecked(c.UseScript_Check);
    hardId_->setText(c.txtHardID);
    ctrlWord_->setText(c.txtCtrlWord);
    // The same check keeps the cursor in place while the user is typing in the ID field.
    if (testId_->text() != c.JdqCtr_Id)
        testId_->setText(c.JdqCtr_Id);
    for (std::size_t n = 0; n < checks_.size(); ++n)
        checks_[n]->setChecked(c.Check2[n]);
    count_->setText(c.lblCount);
    feedback_->setText(c.Label_FK);
    defaultFile_->setText(c.LabDefaultScrFile);
    menuSetFile_->setChecked(c.defaultScriptChecked);
    time_->setText(console_->form().JdqTime);
    status_->setText(c.statusText);
    showing_ = false;
}

QString FrmJdqCtrl::startName() const
{
    // The filter text is appended to the scripts folder path, giving the starting name for both
    // the open and the save dialogs.
    return app_.filePath(relay_texts::scriptFolder()) + relay_texts::scriptFilter();
}

void FrmJdqCtrl::loadInto(const QString& path)
{
    // A path that is not an existing file is skipped without any message. Only a failed load of an
    // existing file is reported.
    if (QFileInfo(path).isFile() && !console_->loadScriptFile(path))
        message(relay_texts::cannotRead() + path);
}

void FrmJdqCtrl::MenuOpen()
{
    // The script is cleared and redrawn before the dialog opens, so cancelling the dialog leaves
    // the editor empty.
    console_->txtScript.clear();
    showConsole();
    const QString path = chooseOpenFile(startName());
    if (path.isEmpty()) {
        message(relay_texts::noFileName());
        return;
    }
    loadInto(path);
}

void FrmJdqCtrl::MenuSaveAs()
{
    if (console_->txtScript.isEmpty()) {
        message(relay_texts::emptyScript());
        return;
    }
    // The folder is created first, so the save dialog can start inside it.
    QDir().mkpath(app_.filePath(relay_texts::scriptFolder()));
    // The loop repeats only on No, which asks for another name. Cancel, or any answer other than
    // Yes, ends without saving, and Yes overwrites the file.
    for (;;) {
        const QString path = chooseSaveFile(startName());
        if (path.isEmpty()) {
            message(relay_texts::noFileName());
            return;
        }
        if (QFileInfo::exists(path)) {
            const QMessageBox::StandardButton answer = askOverwrite(relay_texts::overwrite());
            if (answer == QMessageBox::No)
                continue;
            if (answer != QMessageBox::Yes)
                return;
        }
        if (!console_->saveScriptFile(path)) {
            message(relay_texts::cannotWrite() + path);
            return;
        }
        message(relay_texts::saved());
        return;
    }
}

void FrmJdqCtrl::MenuSetFile()
{
    console_->txtScript.clear();
    showConsole();
    const QString path = chooseOpenFile(startName());
    if (path.isEmpty()) {
        message(relay_texts::noFileName());
        // Cancelling the dialog also clears the default script setting.
        console_->setDefaultScript(QString());
        return;
    }
    loadInto(path);
    // The default is set to the chosen path whatever loadInto reported.
    console_->setDefaultScript(path);
}

QPushButton* FrmJdqCtrl::button(const QString& objectName) const
{
    // The lookup searches all child buttons by object name, including those inside the group
    // boxes.
    return findChild<QPushButton*>(objectName);
}

bool FrmJdqCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the release, so the label handles nothing further for that click.
    if (event->type() == QEvent::MouseButtonRelease && watched == defaultFile_) {
        MenuSetFile();
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        for (QCheckBox* box : checks_) {
            if (watched == box) {
                // The tooltip is recomputed on every hover, so it always reflects whether the box
                // is checked at that moment.
                box->setToolTip(box->isChecked() ? relay_texts::relayClosedTip()
                                                 : relay_texts::relayOpenTip());
                break;
            }
        }
    }
    // Every event that is not consumed above still passes on to the base filter, including tooltip
    // events.
    return QDialog::eventFilter(watched, event);
}
