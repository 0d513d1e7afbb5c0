#pragma once

#include "storage/data_maintenance.h"

#include <QDialog>
#include <QElapsedTimer>

#include <functional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

// frm数据维护, "数据维护": copies, merge, restore, deletions, tidy and
// compaction of the stores. Every button runs its step to the end; while a
// step works the window repaints (its progress bar moves) but takes no input.
class FrmDataMaintenance : public QDialog, private MaintenanceHost {
    Q_OBJECT
public:
    // `stationRecords`: the main screen's station records in slot order.
    // `stopTick` / `startTick`: the main screen's one-second tick.
    FrmDataMaintenance(const AppContext& ctx, const QStringList& stationRecords,
                       std::function<QDateTime()> now, std::function<void()> stopTick,
                       std::function<void()> startTick, QWidget* parent = nullptr);

    // The dialogs, replaceable by tests: a file dialog (save?, title, filter,
    // proposed) giving a path or ""; a question (text, with Cancel?); an input
    // box (prompt) giving nothing when cancelled; a message box (text, title).
    std::function<QString(bool, const QString&, const QString&, const QString&)> fileDialog;
    std::function<Answer(const QString&, bool)> question;
    std::function<std::optional<QString>(const QString&)> inputBox;
    std::function<void(const QString&, const QString&)> messageBox;

    QComboBox* stationList() const { return stations_; }
    QPushButton* button(const QString& caption) const;
    QProgressBar* progressBar() const { return progressBar_; }

private:
    QString saveFileName(const QString& title, const QString& filter,
                         const QString& proposed) override;
    QString openFileName(const QString& title, const QString& filter,
                         const QString& proposed) override;
    Answer ask(const QString& text, bool withCancel) override;
    std::optional<QString> input(const QString& prompt) override;
    void message(const QString& text, const QString& title) override;
    void progress(const QString& what, qint64 done, qint64 total) override;
    void stopTick() override;
    void startTick() override;

    QPushButton* addButton(const QString& caption, const char* objectName,
                           void (DataMaintenance::*step)());
    void runStep(const std::function<void()>& step);

    const AppContext& ctx_;
    DataMaintenance maintenance_;
    std::function<void()> stopTick_;
    std::function<void()> startTick_;
    QComboBox* stations_ = nullptr;
    QLabel* progressText_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QElapsedTimer sincePaint_;
    QList<QPushButton*> buttons_;
};
