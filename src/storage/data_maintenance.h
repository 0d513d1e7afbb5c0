#pragma once

#include "storage/store_copy.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AppContext;
class MeasurementStore;

// What the maintenance steps ask of the window: file dialogs, questions,
// input boxes, message boxes and the progress of long steps. Tests answer it
// with a scripted fake.
class MaintenanceHost {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~MaintenanceHost() = default;
    // A save-file dialog; an empty text when cancelled.
    virtual QString saveFileName(const QString& title, const QString& filter,
                                 const QString& proposed) = 0;
    // An open-file dialog; an empty text when cancelled.
    virtual QString openFileName(const QString& title, const QString& filter,
                                 const QString& proposed) = 0;
    // A question with Yes and No (and Cancel when `withCancel`).
    virtual Answer ask(const QString& text, bool withCancel) = 0;
    // An input box; nothing when cancelled.
    virtual std::optional<QString> input(const QString& prompt) = 0;
    // A message box (text, title; an empty title is the program's own).
    virtual void message(const QString& text, const QString& title) = 0;
    // The progress of a long step; the window repaints itself here.
    virtual void progress(const QString& /*what*/, qint64 /*done*/, qint64 /*total*/) {}
    // The one-second tick of the main screen, stopped while a step works on a
    // store (no automatic patrol writes meanwhile).
    virtual void stopTick() {}
    virtual void startTick() {}
};

// The operations of the data maintenance window. Every operation runs to its
// end and tells its outcome in one message box; a failure is always reported.
// A store file is never written over in place: replacements are written beside
// it and renamed over it; before a step that deletes or replaces data, a dated
// copy of the file is written into "dataBAK" and the final message names it.
class DataMaintenance {
public:
    DataMaintenance(const AppContext& app, MaintenanceHost& host,
                    std::function<QDateTime()> now);

    // "【温度记录】数据备份"
    void backupReadings();
    // "【设置参数】数据备份": the settings store and both settings files.
    void backupSettings();
    // "【温度记录】数据追加恢复"
    void mergeReadings();
    // "【设置参数】数据恢复"
    void restoreSettings();
    // "执行删除" with the station list's text ("请选择", "12", ..).
    void deleteStation(const QString& stationText);
    // "删除所有的测温数据并初始化"
    void deleteAll();
    // "执行整理": integrity check (a damaged file is rebuilt) and the repair pass.
    void tidy();
    // "执行压缩"
    void compact();

    // The station list of the window: the station numbers as plain numbers,
    // from the station records in slot order (records that are missing are skipped).
    static QStringList stationChoices(const QStringList& stationRecords);

private:
    // One backup copy with its dialog loop; false when it failed (reported).
    enum class CopyResult { Copied, Cancelled, Failed };
    CopyResult backupCopy(const QString& file);
    // The open-file dialog for a backup of the kind `wanted`; the chosen path,
    // or "" when cancelled or refused (the reason is shown).
    QString chooseBackup(const QString& store, StoreFileKind wanted, const QString& proposed);
    bool administratorConfirmed();
    // Password, question, safety copy, then `deletion` on the store.
    void deleteReadings(const std::function<bool(MeasurementStore&)>& deletion);
    // Writes the safety copy of `file`; its path, or nothing (reported).
    std::optional<QString> safetyCopy(const QString& file,
                                      SafetyCopy how = SafetyCopy::ThroughEngine);
    void report(const QString& outcome, const QString& safetyCopyPath = {});
    void reportFailure(const QString& engineText);
    StoreProgress progressOf(const QString& what);

    const AppContext& app_;
    MaintenanceHost& host_;
    std::function<QDateTime()> now_;
};
