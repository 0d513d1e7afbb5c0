#pragma once

#include "common/app_context.h"
#include "common/clock.h"
#include "web/network_state.h"
#include "web/online_update.h"

#include <QDialog>

#include <array>
#include <functional>

class QListWidget;
class QPushButton;

// FrmUpdate, the online update: a list of progress lines and the buttons
// "开始进行" and "退出".
class FrmUpdate : public QDialog, private UpdateView {
    Q_OBJECT
public:
    FrmUpdate(Clock& clock, const AppContext& ctx, NetworkProbe& network, UpdateSource source,
              std::array<int, 3> ownVersion, QWidget* parent = nullptr);

    // The question before the updater starts; a message box unless replaced.
    std::function<bool(const QString&, const QString&)> questionHook;
    // Starts the updater; a detached process unless replaced.
    std::function<bool(const QString&, const QStringList&)> startHook;
    // Ends the program at once (no exit procedure); replaced by tests.
    std::function<void()> endProgramHook;

    QListWidget* List1() const { return list1_; }
    QPushButton* CmdDo() const { return cmdDo_; }
    QPushButton* CmdExit() const { return cmdExit_; }

    // "开始进行"
    void start();

private:
    void addLine(const QString& line) override;
    bool askYesNo(const QString& question, const QString& caption) override;
    bool startUpdater(const QString& program, const QStringList& arguments) override;
    void endProgram() override;

    OnlineUpdate update_;
    QListWidget* list1_;
    QPushButton* cmdDo_;
    QPushButton* cmdExit_;
};
