#pragma once

#include "storage/database.h"

class AppContext;

// The two database files of the ProgramFolder:
// - the SettingsStore "setting2K.mdb" with the tables 分站设置 (one text column
//   `setting`, one station record per row) and 各站位置设置;
// - the MeasurementStore "砼温记录2K.mdb" with the table 测量数据 and its indexes.
//
// Creates a missing file with its schema, and adds missing tables and indexes
// to a file that exists (a file from an older installation). A file that is not
// a database is reported and left alone.
DbStatus ensureStoreFiles(const AppContext& context);

// The same for one open database.
DbStatus ensureSettingsSchema(Database& db);
DbStatus ensureMeasurementSchema(Database& db);
