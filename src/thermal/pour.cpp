/*
 * Stores and interprets pour settings. Each pour is one compact JSON text in its own row of a
 * table in the settings store file. Pours are loaded in rowid order and saved by rewriting the
 * whole table in one transaction. pourFromJson clamps or defaults missing and out-of-range fields,
 * so a row is dropped only when its text is not a JSON object. The remaining functions fill a new
 * pour's defaults from site settings and the station table, resolve each pour's core, surface and
 * air sensors into station/sensor pairs, and parse and print station lists.
 */
#include "thermal/pour.h"

#include "common/app_context.h"
#include "common/text_number.h"
#include "config/setting_keys.h"
#include "config/station_table.h"
#include "storage/database.h"

#include <QJsonArray>
#include <algorithm>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kTable = QStringLiteral("温控分区");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QJsonValue optionalNumber(const std::optional<double>& v)
{
    // An absent value is written as JSON null, which numberOrNone reads back as absent because
    // null is not a double.
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

std::optional<double> numberOrNone(const QJsonValue& v)
{
    if (v.isDouble())
        return v.toDouble();
    return std::nullopt;
}

// These keys name the entries of customLimits in stored rows. Changing one makes older rows load
// that limit as absent.
const char* limitKey(ThermalRule r)
{
    switch (r) {
    case ThermalRule::Rise: return "rise";
    case ThermalRule::Maximum: return "maximum";
    case ThermalRule::CoreSurface: return "coreSurface";
    case ThermalRule::Cooling: return "cooling";
    case ThermalRule::SurfaceAir: return "surfaceAir";
    }
    return "";
}

int sensorNumber(const QString& text)
{
    const double v = leadingNumber(text);
    // Values outside 1..8 give 0, which means unset. A value in range is truncated, so 2.7 gives
    // sensor 2.
    return v >= 1 && v <= 8 ? static_cast<int>(v) : 0;
}

int stationNumber(const QString& text)
{
    const double v = leadingNumber(text);
    return v >= 1 && v <= 255 ? static_cast<int>(v) : 0;
}

QDateTime parsePourTime(const QString& text)
{
    const QString t = text.trimmed();
    // Formats are tried in this order and the first valid parse wins. The single-letter formats
    // also accept values such as 3/5 without leading zeros.
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "yyyy/M/d H:mm",
                               "yyyy/M/d"}) {
        const QDateTime at = QDateTime::fromString(t, QString::fromLatin1(format));
        if (at.isValid())
            return at;
    }
    // When no format matches, an invalid QDateTime is returned, which callers test with isValid.
    return {};
}

} // namespace

ThermalLimits PourConfig::limits() const
{
    // Custom pours use their own limits. Any other rule set uses its fixed limits, and
    // customLimits is still saved but ignored.
    return ruleSet == RuleSetId::Custom ? customLimits : ::ruleSet(ruleSet).limits;
}

MaturityParameters PourConfig::maturity() const
{
    MaturityParameters p;
    p.datumC = datumC;
    p.activationKJPerMol = activationKJPerMol;
    return p;
}

QString pourToJson(const PourConfig& pour)
{
    QJsonObject o;
    o[QStringLiteral("name")] = pour.name;
    // An invalid placement is written as an empty string, which reads back as invalid.
    o[QStringLiteral("placedAt")] = pour.placedAt.toString(kTimeFormat);
    QJsonArray stations;
    for (int s : pour.stations)
        stations.append(s);
    o[QStringLiteral("stations")] = stations;
    o[QStringLiteral("core")] = pour.coreSensor;
    o[QStringLiteral("surface")] = pour.surfaceSensor;
    o[QStringLiteral("airStation")] = pour.air.station;
    o[QStringLiteral("airSensor")] = pour.air.sensor;
    o[QStringLiteral("placementTemperature")] = optionalNumber(pour.placementTemperature);
    o[QStringLiteral("ruleSet")] = ruleSet(pour.ruleSet).key;
    QJsonObject limits;
    for (ThermalRule r : kThermalRules)
        limits[QString::fromLatin1(limitKey(r))] = optionalNumber(pour.customLimits[r]);
    o[QStringLiteral("customLimits")] = limits;
    o[QStringLiteral("datum")] = pour.datumC;
    o[QStringLiteral("activation")] = pour.activationKJPerMol;
    QJsonArray pairs;
    for (const auto& [m, s] : pour.calibration)
        pairs.append(QJsonArray{m, s});
    o[QStringLiteral("calibration")] = pairs;
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

std::optional<PourConfig> pourFromJson(const QString& text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    PourConfig p;
    p.name = o.value(QStringLiteral("name")).toString();
    p.placedAt = QDateTime::fromString(o.value(QStringLiteral("placedAt")).toString(), kTimeFormat);
    for (const QJsonValue& s : o.value(QStringLiteral("stations")).toArray()) {
        // Non-numeric or out-of-range stations are dropped, but duplicates are kept.
        if (s.toInt() >= 1 && s.toInt() <= 255)
            p.stations.push_back(s.toInt());
    }
    // A missing core sensor defaults to 1 and a stored 12 becomes 8. Surface 0 means none, and
    // resolvePours then reads it from the station's extra settings.
    p.coreSensor = std::clamp(o.value(QStringLiteral("core")).toInt(1), 1, 8);
    p.surfaceSensor = std::clamp(o.value(QStringLiteral("surface")).toInt(0), 0, 8);
    p.air = {o.value(QStringLiteral("airStation")).toInt(), o.value(QStringLiteral("airSensor")).toInt()};
    p.placementTemperature = numberOrNone(o.value(QStringLiteral("placementTemperature")));
    // An unknown or missing rule-set key falls back to Gb50496.
    p.ruleSet = ruleSetByKey(o.value(QStringLiteral("ruleSet")).toString()).value_or(RuleSetId::Gb50496);
    const QJsonObject limits = o.value(QStringLiteral("customLimits")).toObject();
    for (ThermalRule r : kThermalRules)
        p.customLimits[r] = numberOrNone(limits.value(QString::fromLatin1(limitKey(r))));
    // The defaults 0 °C and 40 kJ/mol are the same as MaturityParameters' own.
    p.datumC = o.value(QStringLiteral("datum")).toDouble(0.0);
    p.activationKJPerMol = o.value(QStringLiteral("activation")).toDouble(40.0);
    for (const QJsonValue& pair : o.value(QStringLiteral("calibration")).toArray()) {
        const QJsonArray a = pair.toArray();
        // Calibration entries that are not exactly two numbers are skipped.
        if (a.size() == 2 && a[0].isDouble() && a[1].isDouble())
            p.calibration.emplace_back(a[0].toDouble(), a[1].toDouble());
    }
    return p;
}

PourStore::PourStore(const AppContext& context) : path_(context.settingsStoreFile()) {}

std::vector<PourConfig> PourStore::load() const
{
    std::vector<PourConfig> pours;
    Database db = Database::open(path_);
    // Only an open failure or a failed statement sets lastError_. A store without the table gives
    // an empty list with no error.
    if (!db.isOpen()) {
        lastError_ = db.errorText();
        return pours;
    }
    if (!db.hasTable(kTable))
        return pours;
    Statement st = db.prepare(QStringLiteral("SELECT setting FROM %1 ORDER BY rowid")
                                  .arg(quoteIdentifier(kTable)));
    while (st.isValid() && st.step() == Statement::Step::Row) {
        // Rows whose text is not a JSON object are skipped without an error.
        if (auto pour = pourFromJson(st.text(0)))
            pours.push_back(std::move(*pour));
    }
    if (!st.isValid())
        lastError_ = db.errorText();
    return pours;
}

bool PourStore::save(const std::vector<PourConfig>& pours)
{
    Database db = Database::openOrCreate(path_);
    const QString table = quoteIdentifier(kTable);
    bool ok = db.isOpen() &&
              db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (setting TEXT)").arg(table));
    if (ok) {
        Transaction tx(db);
        // The table is emptied and refilled, so the saved list replaces every pour and an empty
        // list leaves none. After the first failure ok stays false, so no further statement runs
        // and commit is not called.
        ok = tx.isActive() && db.execute(QStringLiteral("DELETE FROM %1").arg(table));
        for (const PourConfig& p : pours) {
            ok = ok && db.execute(QStringLiteral("INSERT INTO %1 (setting) VALUES (?1)").arg(table),
                                  {pourToJson(p)});
        }
        ok = ok && tx.commit();
    }
    if (!ok)
        lastError_ = db.errorText();
    return ok;
}

PourConfig newPourDefaults(const AppContext& context, const std::vector<int>& stations)
{
    PourConfig p;
    p.stations = stations;
    // The site-wide air sensor from settings; unreadable or out-of-range values give 0.
    p.air = {stationNumber(readSetting(context, keys::AirStation)),
             sensorNumber(readSetting(context, keys::AirSensor))};
    StationTable table;
    if (table.load(context) == StationTable::LoadOutcome::Loaded) {
        // Of the listed stations' records, the earliest parseable pour time becomes the placement.
        // Records with an unparseable time are ignored.
        for (int slot : table.presentSlots()) {
            const StationRecord r = *table.record(slot);
            if (std::find(stations.begin(), stations.end(), r.number()) == stations.end())
                continue;
            const QDateTime at = parsePourTime(r.pourTime());
            if (at.isValid() && (!p.placedAt.isValid() || at < p.placedAt))
                p.placedAt = at;
        }
    }
    return p;
}

std::vector<ResolvedPour> resolvePours(const AppContext& context,
                                       const std::vector<PourConfig>& pours)
{
    const SensorRef siteAir{stationNumber(readSetting(context, keys::AirStation)),
                            sensorNumber(readSetting(context, keys::AirSensor))};
    std::vector<ResolvedPour> resolved;
    for (const PourConfig& p : pours) {
        // A pour's own air sensor is used when set; otherwise the site's air sensor is used.
        ResolvedPour r{p, {}, p.air.isSet() ? p.air : siteAir};
        for (int s : p.stations) {
            // The core sensor is always on the station itself.
            PourStation ps{s, {s, p.coreSensor}, {}};
            if (p.surfaceSensor > 0) {
                ps.surface = {s, p.surfaceSensor};
            } else {
                const QString section = QString::number(s);
                // Without a surface sensor, keys C and D of the station's section in the extra
                // settings give the surface station and sensor. Bad values give 0.
                const SettingKey station{SettingsFile::ExtraSettings, section, QStringLiteral("C"),
                                         std::nullopt};
                const SettingKey sensor{SettingsFile::ExtraSettings, section, QStringLiteral("D"),
                                        std::nullopt};
                ps.surface = {stationNumber(readSetting(context, station)),
                              sensorNumber(readSetting(context, sensor))};
            }
            r.stations.push_back(ps);
        }
        resolved.push_back(std::move(r));
    }
    return resolved;
}

std::optional<std::vector<int>> parseStationList(const QString& text)
{
    std::vector<int> stations;
    // Full-width commas count as commas. "3，5, 3" gives {3, 5}: duplicates are dropped and order
    // is kept. Any bad part rejects the whole text, while an empty text gives an empty list.
    const QString normalised = QString(text).replace(QChar(0xFF0C), QLatin1Char(','));
    for (const QString& part : normalised.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int s = part.trimmed().toInt(&ok);
        if (!ok || s < 1 || s > 255)
            return std::nullopt;
        if (std::find(stations.begin(), stations.end(), s) == stations.end())
            stations.push_back(s);
    }
    return stations;
}

QString stationListText(const std::vector<int>& stations)
{
    QStringList parts;
    for (int s : stations)
        parts << QString::number(s);
    // Writes plain commas, so parseStationList reads the result back as the same list.
    return parts.join(QLatin1Char(','));
}
