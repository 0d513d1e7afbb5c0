#pragma once

#include "relay/relay_console.h"
#include "relay/script_ui_dialog.h"

#include "common/app_context.h"
#include "common/clock.h"

#include <QDialog>
#include <QMessageBox>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// frmJdq_Ctrl, the relay window: the script box with its file menu, the command
// queue browser, the relay check boxes with the single-command test, the switch of
// relay control and the run / send / confirm buttons. Everything it does is done
// by its RelayConsole; the window shows the console's fields.
class FrmJdqCtrl : public QDialog {
    Q_OBJECT
public:
    FrmJdqCtrl(Clock& clock, const AppContext& app, std::unique_ptr<RelayConsole> console,
               QWidget* parent = nullptr);
    ~FrmJdqCtrl() override;

    RelayConsole& console() { return *console_; }

    // Replaceable for tests: the file dialogs (empty = cancelled), the overwrite
    // question (Yes, No or Cancel) and message boxes.
    std::function<QString(const QString& startName)> chooseOpenFile;
    std::function<QString(const QString& startName)> chooseSaveFile;
    std::function<QMessageBox::StandardButton(const QString&)> askOverwrite;
    std::function<void(const QString&)> message;

    // Menu commands (also driven by tests).
    void MenuOpen();
    void MenuSaveAs();
    void MenuSetFile();

    // Controls, named as on the form.
    QPlainTextEdit* txtScript() const { return script_; }
    QLabel* lblCount() const { return count_; }
    QLabel* Label_FK() const { return feedback_; }
    QLabel* labelTime() const { return time_; }
    QLabel* LabDefaultScrFile() const { return defaultFile_; }
    QLabel* statusLine() const { return status_; }
    QLineEdit* txtHardID() const { return hardId_; }
    QLineEdit* txtCtrlWord() const { return ctrlWord_; }
    QLineEdit* JdqCtr_Id() const { return testId_; }
    QCheckBox* UseScript_Check() const { return useScript_; }
    QCheckBox* Check2(int index) const { return checks_[std::size_t(index)]; }
    QPushButton* button(const QString& objectName) const;
    QAction* MenuSetFileAction() const { return menuSetFile_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void showConsole();
    QString startName() const;
    void loadInto(const QString& path);

    Clock& clock_;
    const AppContext& app_;
    std::unique_ptr<RelayConsole> console_;
    ScriptUiDialogs scriptUi_;
    Clock::TimerId timer_ = 0;
    bool showing_ = false;

    QPlainTextEdit* script_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* feedback_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* defaultFile_ = nullptr;
    QLabel* status_ = nullptr;
    QLineEdit* hardId_ = nullptr;
    QLineEdit* ctrlWord_ = nullptr;
    QLineEdit* testId_ = nullptr;
    QCheckBox* useScript_ = nullptr;
    std::array<QCheckBox*, 8> checks_{};
    QAction* menuSetFile_ = nullptr;
};
