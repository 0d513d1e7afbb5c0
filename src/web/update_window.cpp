/*
 * Provides the update dialog, which is itself the UpdateView for the OnlineUpdate it owns. The
 * start button runs CheckForUpdate synchronously, and that run writes progress into the list and
 * asks, starts and ends through the overrides here. Each override calls its hook first when one is
 * set, so tests can answer the question, record the updater start and keep the process alive.
 */
#include "web/update_window.h"

#include "shell/ui_units.h"
#include "web/web_texts.h"

#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

FrmUpdate::FrmUpdate(Clock& clock, const AppContext& ctx, NetworkProbe& network,
                     UpdateSource source, std::array<int, 3> ownVersion, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      update_(clock, ctx, network, *this, std::move(source), ownVersion)
{
    setObjectName(QStringLiteral("FrmUpdate"));
    setWindowTitle(web_texts::updateCaption());
    setFont(songFont(9));
    list1_ = new QListWidget(this);
    list1_->setObjectName(QStringLiteral("List1"));
    // Positions and sizes are given in twips and converted by twipsRect.
    list1_->setGeometry(twipsRect(120, 120, 6600, 3000));
    list1_->addItem(web_texts::updateFirstLine());
    cmdDo_ = new QPushButton(web_texts::startButton(), this);
    cmdDo_->setObjectName(QStringLiteral("CmdDo"));
    cmdDo_->setGeometry(twipsRect(3240, 3300, 1700, 450));
    cmdExit_ = new QPushButton(web_texts::exitButton(), this);
    cmdExit_->setObjectName(QStringLiteral("CmdExit"));
    cmdExit_->setGeometry(twipsRect(5020, 3300, 1700, 450));
    setFixedSize(twipsRect(0, 0, 6840, 3900).size());
    connect(cmdDo_, &QPushButton::clicked, this, &FrmUpdate::start);
    connect(cmdExit_, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmUpdate::start()
{
    // The button is never re-enabled, so the check runs at most once per dialog.
    if (!cmdDo_->isEnabled())
        return;
    cmdDo_->setEnabled(false);
    cmdDo_->setText(web_texts::startButtonRunning());
    update_.CheckForUpdate();
    // This is reached only when CheckForUpdate returns; it is not reached when endProgram has
    // ended the process.
    cmdDo_->setText(web_texts::startButtonDone());
}

void FrmUpdate::addLine(const QString& line)
{
    list1_->addItem(line);
    list1_->scrollToBottom();
}

bool FrmUpdate::askYesNo(const QString& question, const QString& caption)
{
    if (questionHook)
        return questionHook(question, caption);
    return QMessageBox::question(this, caption, question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

bool FrmUpdate::startUpdater(const QString& program, const QStringList& arguments)
{
    if (startHook)
        return startHook(program, arguments);
    return QProcess::startDetached(program, arguments);
}

void FrmUpdate::endProgram()
{
    if (endProgramHook) {
        endProgramHook();
        return;
    }
    // The updater replaces the program's files: end now, as the updater expects.
    std::fflush(nullptr);
    // _Exit skips atexit handlers and destructors, so the fflush before it is what writes out
    // buffered stdio output.
    std::_Exit(0);
}
