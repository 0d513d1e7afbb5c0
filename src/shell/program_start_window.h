#pragma once

#include "common/app_context.h"
#include "shell/single_instance.h"
#include "shell/start_options.h"
#include "shell/startup_flow_window.h"

#include <functional>
#include <memory>

// One start of the program: the single-instance check, then the start-up flow.
class ProgramStart {
public:
    // `arguments`: the full command line, argv[0] first.
    explicit ProgramStart(const QStringList& arguments);
    ~ProgramStart();

    const AppContext& context() const { return context_; }
    const StartOptions& options() const { return options_; }

    // Shows a message (text, title); a message box unless replaced.
    std::function<void(const QString&, const QString&)> showMessage;

    // False, after the message "本程序已有实例运行", when the program already
    // runs on this ProgramFolder: the caller ends. Otherwise the start-up flow
    // has begun and the caller runs the event loop.
    bool begin(MainScreenLauncher& launcher, std::function<void()> endProgram);

    StartupFlow* flow() const { return flow_.get(); }
    // The single-instance lock (null before begin()); the soft restart
    // releases it before it starts the new process.
    SingleInstanceGuard* instanceGuard() const { return guard_.get(); }

    // The soft restart hands the single-instance lock to the new instance, and
    // takes it back when that one could not be started.
    void releaseInstanceLock();
    void retakeInstanceLock();

private:
    AppContext context_;
    StartOptions options_;
    std::unique_ptr<SingleInstanceGuard> guard_;
    std::unique_ptr<StartupFlow> flow_;
};
