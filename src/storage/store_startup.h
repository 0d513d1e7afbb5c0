#pragma once

#include "storage/database.h"

#include <QStringList>

#include <functional>

class AppContext;

// The store files at start-up. Every step costs the same whatever the number
// of readings held, so a store of a whole season opens as fast as an empty one:
// - a repair that was interrupted (its rebuild left beside the store) is
//   finished or its rows are kept under a name of their own;
// - a bounded check (header, schema, size, first and last rows of every table);
// - only a file that fails it is rebuilt; a file that cannot be rebuilt is kept
//   under a name of its own and a fresh store takes its place;
// - missing files and tables are created, the measurement store is switched to
//   write-ahead logging, so readers of other programs never hold up recording.
// A store is never emptied or replaced without a kept copy and a message.
struct StoreStartReport {
    // One message for the operator per thing that happened (Chinese).
    QStringList messages;
};
StoreStartReport prepareStoresAtStart(const AppContext& ctx);

// The bounded check of one database file: the engine can read its header and
// schema, the file is as long as its header says, and the first and last rows
// of every table can be read. Damage elsewhere is found by checkDatabase().
DbStatus boundedCheck(const QString& path);

// The full check of both store files on read-only connections (it may run
// beside recording, on another thread); one message per damaged file.
QStringList fullStoreCheck(const AppContext& ctx);

class QObject;
// Runs fullStoreCheck() on a thread of its own (a read-only connection, at low
// priority) and hands its messages to `done` on the main thread, unless
// `receiver` is gone by then.
void checkStoresInBackground(const AppContext& ctx, QObject* receiver,
                             std::function<void(const QStringList&)> done);
