#pragma once

#include "storage/database.h"

#include <QString>

#include <memory>
#include <vector>

// The readings on their way to the web server, kept in a small SQLite file of
// the ProgramFolder until the server has confirmed them. A reading is written
// here (and synced to disk) before it is sent, so neither a failed request nor
// an ended or killed program loses it; after a crash the server may receive a
// reading a second time, never none.
//
// The outbox keeps its file open while it lives (a reading per station of a
// patrol would otherwise pay for opening and closing the file each time); a
// failed operation closes it, and the next one opens it again.
class WebOutbox {
public:
    struct Entry {
        qint64 id = 0; // increasing in the order the readings were queued
        QString record;
    };

    explicit WebOutbox(QString path);

    const QString& path() const { return path_; }
    // Appends one reading record; its id, or 0 when the file cannot be written.
    qint64 append(const QString& record);
    // The oldest `max` entries, oldest first.
    std::vector<Entry> oldest(int max) const;
    // Removes the entries the server has confirmed.
    bool remove(const std::vector<qint64>& ids);
    // Entries waiting; 0 when the file is missing or unreadable.
    qint64 count() const;

private:
    // The open file; nothing when it cannot be opened. `create` makes a
    // missing file.
    Database* database(bool create) const;
    void dropConnection() const;

    QString path_;
    mutable std::unique_ptr<Database> db_;
};
