#pragma once

#include <QString>

class Statement;
struct MeasurementRow;

// SQL texts shared by the measurement store's schema and its statements.
//
// The indexes of 测量数据 are built on the engine's own functions only, so that
// any SQLite client (the sqlite3 shell, a database browser) can still insert,
// update and delete rows of the file. The program's own functions (val,
// myid_date, myid_time) appear only in statements the program runs itself.

// The leading decimal number of a text column, 0 when it has none: the value
// of val(column), computed by the engine's own text-to-number conversion so
// that an index can hold it (NULL gives 0, where val gives NULL).
QString indexedNumberSql(const QString& column);

// The two halves of "the repair pass would change or delete this row"; a
// partial index holds the rows of each, and a query finds such an index only
// when it uses the same text.
// - A MyId whose first 14 characters are not the digits of a valid date and
//   time, or a 接收日期 or 接收时间 that is not the text the MyId gives.
const QString& unsettledMomentSql();
// - A raw mark ("E1", "---") in t1..t8.
const QString& rawMarkSql();

// The columns of 测量数据 in the order a MeasurementRow holds them.
const QString& measurementColumnsSql();
// The row a statement that selects measurementColumnsSql() stands on.
MeasurementRow measurementRowOf(const Statement& select);
