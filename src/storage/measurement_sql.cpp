#include "storage/measurement_sql.h"

#include "storage/measurement_row.h"
#include "storage/statement.h"

QString indexedNumberSql(const QString& column)
{
    // CAST takes the longest leading number after blanks, as val does; it also
    // skips line breaks and gives ±Inf for a number out of range, where val
    // gives 0. The guards make those cases 0, as val has them.
    return QStringLiteral("(CASE WHEN ltrim(%1, ' ' || char(9)) GLOB '[0-9.+-]*' "
                          "AND abs(CAST(%1 AS REAL)) <= 1.7976931348623157e308 "
                          "THEN CAST(%1 AS REAL) ELSE 0.0 END)")
        .arg(column);
}

const QString& unsettledMomentSql()
{
    // With X = 接收日期 + " " + 接收时间, a row is settled when
    // - X, read as a moment and written again, gives X back: X is
    //   "yyyy-mm-dd hh:mm:ss" of a real day and time (the detour through the
    //   day number turns 30 February or hour 24 into another day and drops a
    //   fraction of a second; a minute or second of 60 does not read at all).
    //   X holds exactly one blank, the one put between the columns, so the
    //   columns are its date and its time. And X is never the word "now",
    //   which would make the index depend on the clock;
    // - the year is not 0000, which the calendar does not have, and the day is
    //   not 0300-02-29, the one day the engine's calendar has although it does
    //   not exist (it gives 0300-03-01 back as 0300-02-29 in turn, so that
    //   real day stays pending and is looked at by every pass, unchanged);
    // - the digits of both columns are the first 14 characters of MyId;
    // - both columns hold text (bytes with the same characters are not text to
    //   a comparison with a date, and the pass writes them as text).
    static const QString sql =
        QStringLiteral("(datetime(julianday(%1)) = %1 AND 接收日期 >= '0001' "
                       "AND 接收日期 <> '0300-02-29' "
                       "AND replace(接收日期, '-', '') || replace(接收时间, ':', '') = "
                       "substr(MyId, 1, 14) "
                       "AND typeof(接收日期) = 'text' AND typeof(接收时间) = 'text') IS NOT 1")
            .arg(QStringLiteral("(接收日期 || ' ' || 接收时间)"));
    return sql;
}

const QString& rawMarkSql()
{
    static const QString sql = [] {
        QStringList columns;
        for (int i = 1; i <= 8; ++i)
            columns
                << QStringLiteral("t%1 IN ('%2', '%3')").arg(i).arg(kRawSensorFault, kRawNoData);
        return QLatin1Char('(') + columns.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }();
    return sql;
}

const QString& measurementColumnsSql()
{
    static const QString columns =
        QStringLiteral("MyId,接收日期,接收时间,主地址,站点编号,t1,t2,t3,t4,t5,t6,t7,t8");
    return columns;
}

MeasurementRow measurementRowOf(const Statement& select)
{
    MeasurementRow row;
    row.myId = select.text(0);
    row.date = select.text(1);
    row.time = select.text(2);
    row.collectorId = select.text(3);
    row.stationNumber = select.text(4);
    for (int i = 0; i < 8; ++i)
        row.t[static_cast<size_t>(i)] = select.text(5 + i);
    return row;
}
