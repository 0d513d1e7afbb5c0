#pragma once

struct sqlite3;

// Registers the SQL functions every connection of the program offers (all
// deterministic):
//   val(x)          the leading decimal number of a text, 0 when it has none;
//                   NULL stays NULL
//   myid_date(id)   "yyyy-mm-dd" of a MyId, NULL when the MyId is unusable
//   myid_time(id)   "hh:mm:ss" of a MyId, NULL when the MyId is unusable
// The indexes of the store files do not use them (see measurement_sql.h).
// Returns the engine's result code.
int registerSqlFunctions(sqlite3* db);
