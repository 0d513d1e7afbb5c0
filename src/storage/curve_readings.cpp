#include "storage/curve_readings.h"

#include "common/app_context.h"
#include "storage/database.h"
#include "storage/measurement_sql.h"

#include <charconv>
#include <cmath>
#include <sqlite3.h>

namespace {

const QString kFields = QStringLiteral("rowid,MyId,t1,t2,t3,t4,t5,t6,t7,t8");

// Station ?1 through the index of its leading number, val() decides.
QString ofStation()
{
    return QStringLiteral("%1 = ?1 AND val(站点编号) = ?1")
        .arg(indexedNumberSql(QStringLiteral("站点编号")));
}

std::string_view viewOf(sqlite3_stmt* row, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    if (!text)
        return {};
    return std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(row, column)));
}

CurveReading readingOf(sqlite3_stmt* row)
{
    CurveReading reading;
    reading.rowid = sqlite3_column_int64(row, 0);
    reading.myId = viewOf(row, 1);
    for (int i = 0; i < 8; ++i)
        reading.t[static_cast<size_t>(i)] = viewOf(row, 2 + i);
    return reading;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Runs a prepared SELECT of kFields, handing each row to `visit` until it
// returns false. False when a step fails.
bool walk(Statement& select, const std::function<bool(const CurveReading&)>& visit)
{
    Statement::Step step;
    while ((step = select.step()) == Statement::Step::Row)
        if (!visit(readingOf(select.handle())))
            return true;
    return step != Statement::Step::Error;
}

// The MyId of the first usable reading in the order of `order`; the walk
// stops there.
std::optional<QString> firstUsable(Database& db, int station, const QString& order)
{
    Statement select = db.prepare(QStringLiteral("SELECT %1 FROM \"测量数据\" WHERE %2 ORDER BY %3")
                                      .arg(kFields, ofStation(), order));
    if (!select.isValid() || !select.bind({station}))
        return std::nullopt;
    std::optional<QString> found;
    walk(select, [&found](const CurveReading& reading) {
        for (std::string_view value : reading.t)
            if (isUsableTemperature(value)) {
                found = QString::fromUtf8(reading.myId.data(), qsizetype(reading.myId.size()));
                return false;
            }
        return true;
    });
    return found;
}

} // namespace

std::optional<double> wholeNumber(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Digits or a point first: from_chars alone would also take "inf" and "nan".
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.'))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

bool isUsableTemperature(std::string_view text)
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
        QStringLiteral("SELECT %1 FROM \"测量数据\" WHERE %2 AND 接收日期 >= ?2 AND 接收日期 <= ?3")
            .arg(kFields, ofStation()));
    if (!select.isValid() || !select.bind({station, from.toString(QStringLiteral("yyyy-MM-dd")),
                                           to.toString(QStringLiteral("yyyy-MM-dd"))})) {
        if (error)
            *error = select.isValid() ? select.errorText() : db.errorText();
        return false;
    }
    const bool walked = walk(select, [&visit](const CurveReading& reading) {
        visit(reading);
        return true;
    });
    if (!walked && error)
        *error = select.errorText();
    return walked;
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
