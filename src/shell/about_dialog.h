#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// frmAbout: the program's picture, title, version and platform, the maker
// lines, "确定" and "系统信息(&S)...", which opens the desktop's system
// information tool when one is installed.
class FrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit FrmAbout(QWidget* parent = nullptr);

    // The tool to run (nothing: the "not available" message); replaceable.
    std::function<std::optional<QString>()> findSystemInfo;
    // Starts the tool; replaceable.
    std::function<bool(const QString&)> startProgram;
    // Message boxes (text); replaceable.
    std::function<void(const QString&)> message;

    QLabel* Label1() const { return version_; }
    QLabel* platformLabel() const { return platform_; }
    QPushButton* cmdOK() const { return ok_; }
    QPushButton* cmdSysInfo() const { return sysInfo_; }

    // This platform as the about window names it ("Debian GNU/Linux 12 · Qt 6.4.2").
    static QString platformText();

private:
    void openSystemInfo();

    QLabel* version_;
    QLabel* platform_;
    QPushButton* ok_;
    QPushButton* sysInfo_;
};
