/*
 * Drives one program start. The constructor parses the command line into the context and the start
 * options. begin then creates the ProgramFolder, takes the single-instance lock, and builds and
 * starts the StartupFlow, which is given the same showMessage.
 */
#include "shell/program_start_window.h"

#include "shell/product_texts.h"
#include "shell/shell_texts.h"

#include <QDir>
#include <QMessageBox>

ProgramStart::ProgramStart(const QStringList& arguments)
    : context_(AppContext::fromCommandLine(arguments)), options_(parseStartOptions(arguments))
{
    showMessage = [](const QString& text, const QString& title) {
        QMessageBox::information(nullptr, title, text);
    };
}

ProgramStart::~ProgramStart() = default;

void ProgramStart::releaseInstanceLock()
{
    if (guard_)
        guard_->release();
}

void ProgramStart::retakeInstanceLock()
{
    if (guard_)
        guard_->reacquire();
}

bool ProgramStart::begin(MainScreenLauncher& launcher, std::function<void()> endProgram)
{
    QDir().mkpath(context_.programFolder());
    guard_ = std::make_unique<SingleInstanceGuard>(context_.programFolder());
    // The start is refused only when the lock was not taken and another instance is reported. A
    // lock that fails for any other reason still lets the start go on.
    if (!guard_->acquire() && guard_->anotherInstanceRuns()) {
        showMessage(shell_texts::alreadyRunning(), product::programName());
        return false;
    }
    flow_ = std::make_unique<StartupFlow>(context_, options_, launcher, std::move(endProgram));
    flow_->showMessage = showMessage;
    flow_->start();
    return true;
}
