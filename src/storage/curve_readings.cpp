#include "storage/curve_readings.h"

#include "common/app_context.h"
#include "storage/database.h"
#include "storage/measurement_sql.h"

#include <cmath>

namespace {

const QString kFields = QStringLiteral("MyId,t1,t2,t3,t4,t5,t6,t7,t8");

// Station ?1 through the index of its leading number, val() decides.
QString ofStation()
{
    return QStringLiteral("%1 = ?1 AND val(站点编号) = ?1")
        .arg(indexedNumberSql(QStringLiteral("站点编号")));
}

CurveReading readingOf(const Statement& select)
{
    CurveReading reading;
    reading.myId = select.text(0);
    for (int i = 0; i < 8; ++i)
        reading.t[static_cast<size_t>(i)] = select.text(1 + i);
    return reading;
}

bool anyUsable(const CurveReading& reading)
{
    for (const QString& value : reading.t)
        if (isUsableTemperature(value))
            return true;
    return false;
}

// The first usable reading in the order of `order`; the walk stops there.
std::optional<QString> firstUsable(Database& db, int station, const QString& order)
{
    Statement select = db.prepare(QStringLiteral("SELECT %1 FROM \"测量数据\" WHERE %2 ORDER BY %3")
                                      .arg(kFields, ofStation(), order));
    if (!select.isValid() || !select.bind({station}))
        return std::nullopt;
    while (select.step() == Statement::Step::Row) {
        const CurveReading reading = readingOf(select);
        if (anyUsable(reading))
            return reading.myId;
    }
    return std::nullopt;
}

} // namespace

std::optional<double> wholeNumber(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Only digits, one sign, a point and an exponent: toDouble alone would
    // also take "inf" and "nan".
    int i = 0;
    if (trimmed[0] == u'+' || trimmed[0] == u'-')
        ++i;
    if (i >= trimmed.size() || !(trimmed[i].isDigit() || trimmed[i] == u'.'))
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isUsableTemperature(QStringView text)
{
    const std::optional<double> value = wholeNumber(text);
    return value && *value <= 200;
}

bool visitCurveReadings(const AppContext& context, int station, const QDate& from,
                        const QDate& to, const std::function<void(const CurveReading&)>& visit,
                        QString* error)
{
    Database db = Database::open(context.measurementStoreFile());
    if (!db.isOpen()) {
        if (error)
            *error = db.errorText();
        return false;
    }
    Statement select = db.prepare(
        QStringLiteral("SELECT %1 FROM \"测量数据\" WHERE %2 AND 接收日期 >= ?2 AND 接收日期 <= ?3 "
                       "ORDER BY val(MyId), rowid")
            .arg(kFields, ofStation()));
    if (!select.isValid() || !select.bind({station, from.toString(QStringLiteral("yyyy-MM-dd")),
                                           to.toString(QStringLiteral("yyyy-MM-dd"))})) {
        if (error)
            *error = select.isValid() ? select.errorText() : db.errorText();
        return false;
    }
    Statement::Step step;
    while ((step = select.step()) == Statement::Step::Row)
        visit(readingOf(select));
    if (step == Statement::Step::Error) {
        if (error)
            *error = select.errorText();
        return false;
    }
    return true;
}

std::optional<UsableSpan> usableReadingSpan(const AppContext& context, int station)
{
    Database db = Database::open(context.measurementStoreFile());
    if (!db.isOpen())
        return std::nullopt;
    // The walk follows the index of station and date and sorts only within a
    // day, so it stops after the first usable day instead of sorting the
    // whole station first. 接收日期 is the date of MyId on every row the
    // program writes or repairs.
    const std::optional<QString> first =
        firstUsable(db, station, QStringLiteral("接收日期, val(MyId), rowid"));
    if (!first)
        return std::nullopt;
    const std::optional<QString> last =
        firstUsable(db, station, QStringLiteral("接收日期 DESC, val(MyId) DESC, rowid DESC"));
    if (!last)
        return std::nullopt;
    return UsableSpan{*first, *last};
}
