#pragma once

struct sqlite3;

// Registers the SQL functions every connection offers (all deterministic, so
// indexes may use them):
//   val(x)          the leading decimal number of a text, 0 when it has none;
//                   NULL stays NULL
//   myid_date(id)   "yyyy-mm-dd" of a MyId, NULL when the MyId is unusable
//   myid_time(id)   "hh:mm:ss" of a MyId, NULL when the MyId is unusable
//   repair_pending(MyId, 接收日期, 接收时间, t1, .., t8)
//                   1 when the repair pass would change or delete the row
// Returns the engine's result code.
int registerSqlFunctions(sqlite3* db);
