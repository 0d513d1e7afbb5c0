/*
 * Reads and writes the per-station extras kept in settings: the air and surface sensor choice, a
 * collector's eight temperature corrections and its eight-sensor substitution. It also builds the
 * lines logged when a station changes. Each list is stored as one comma-joined text. Reads keep
 * defaults for missing items and take at most eight items. Writes first check every number with
 * decimalProblem() and store nothing when one fails.
 */
#include "setup/station_extras.h"

#include "common/text_number.h"
#include "config/setting_keys.h"
#include "setup/setup_texts.h"

#include <QRegularExpression>

namespace {

constexpr int kSensors = StationRecord::kSensorCount;

// The first eight items of a stored list, when the text holds a ','.
std::optional<QStringList> listItems(const QString& text)
{
    // A text without a comma counts as no list, so the caller keeps its defaults. This covers an
    // empty text and also a single value such as "5".
    if (!text.contains(QLatin1Char(',')))
        return std::nullopt;
    QStringList items = text.split(QLatin1Char(','));
    // Longer lists are cut to eight items. Shorter ones fill only their first items, so "1,2,3"
    // sets sensors 1 to 3.
    if (items.size() > kSensors)
        items.erase(items.begin() + kSensors, items.end());
    return items;
}

QString joined(const EightTexts& texts)
{
    QStringList items;
    for (const QString& t : texts)
        items << t.trimmed();
    // Items are trimmed before joining, so " 1.5" is stored as "1.5".
    return items.join(QLatin1Char(','));
}

} // namespace

AirSurfaceChoice readAirSurface(const AppContext& ctx, int stationNumber)
{
    AirSurfaceChoice choice;
    // The air choice uses fixed keys shared by every station and is reduced to its leading
    // integer. The surface choice is keyed by station number and kept as the stored text.
    choice.airStation = QString::number(leadingInt(readSetting(ctx, keys::AirStation)));
    choice.airSensor = QString::number(leadingInt(readSetting(ctx, keys::AirSensor)));
    choice.surfaceStation = readSetting(ctx, keys::surfaceStation(stationNumber));
    choice.surfaceSensor = readSetting(ctx, keys::surfaceSensor(stationNumber));
    return choice;
}

void writeAirSurface(const AppContext& ctx, int stationNumber, const AirSurfaceChoice& choice)
{
    writeSetting(ctx, keys::AirStation, choice.airStation);
    writeSetting(ctx, keys::AirSensor, choice.airSensor);
    writeSetting(ctx, keys::surfaceStation(stationNumber), choice.surfaceStation);
    writeSetting(ctx, keys::surfaceSensor(stationNumber), choice.surfaceSensor);
}

bool isDecimalText(const QString& text)
{
    // Allows an optional sign, then digits with an optional fraction or a point followed by
    // digits. "-3", "2." and ".5" pass; "", ".", "+", "1e3" and "1,5" fail. Being static, the
    // pattern is built only once.
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    return pattern.match(text.trimmed()).hasMatch();
}

QString decimalProblem(const QString& what, const EightTexts& values)
{
    // Reports only the first bad value, by 1-based sensor number: a bad fourth entry gives sensor
    // 4.
    for (int k = 0; k < kSensors; ++k) {
        if (!isDecimalText(values[std::size_t(k)]))
            return setup_texts::notANumber(what, k + 1, values[std::size_t(k)]);
    }
    return QString();
}

EightTexts readCorrections(const AppContext& ctx, const QString& collector)
{
    EightTexts values;
    // Sensors the stored list does not cover read as "0".
    values.fill(QStringLiteral("0"));
    // The key's default is empty, so a missing key is written empty.
    if (const auto items = listItems(readSetting(ctx, keys::adjust(collector)))) {
        for (int k = 0; k < items->size(); ++k)
            values[std::size_t(k)] = items->at(k);
    }
    return values;
}

QString writeCorrections(const AppContext& ctx, const QString& collector, const EightTexts& values)
{
    const QString problem = decimalProblem(setup_texts::correctionsName(), values);
    if (!problem.isEmpty())
        return problem;
    // This runs only after every value passed the check, so a failed check leaves the stored list
    // as it was.
    writeSetting(ctx, keys::adjust(collector), joined(values));
    return QString();
}

Substitution::Substitution()
{
    offsets.fill(QStringLiteral("0"));
    // By default each sensor maps to itself: sensor 1 reads "1#".
    for (int k = 0; k < kSensors; ++k)
        sources[std::size_t(k)] = QString::number(k + 1) + QLatin1Char('#');
}

Substitution readSubstitution(const AppContext& ctx, const QString& collector)
{
    Substitution s;
    const auto read = [&](const SettingKey& key) { return listItems(readSetting(ctx, key)); };
    // The three lists are read separately, so a key that is missing or has no comma resets only
    // its own defaults.
    if (const auto items = read(keys::yingSheVal(collector))) {
        for (int k = 0; k < items->size(); ++k)
            s.offsets[std::size_t(k)] = items->at(k);
    }
    if (const auto items = read(keys::yingSheIsUsed(collector))) {
        for (int k = 0; k < items->size(); ++k)
            s.used[std::size_t(k)] = leadingNumber(items->at(k)) != 0;
    }
    if (const auto items = read(keys::yingSheTo(collector))) {
        for (int k = 0; k < items->size(); ++k)
            s.sources[std::size_t(k)] = items->at(k);
    }
    return s;
}

QString writeSubstitution(const AppContext& ctx, const QString& collector, const Substitution& s)
{
    const QString problem = decimalProblem(setup_texts::offsetsName(), s.offsets);
    if (!problem.isEmpty())
        return problem;
    EightTexts used;
    for (int k = 0; k < kSensors; ++k)
        used[std::size_t(k)] = s.used[std::size_t(k)] ? QStringLiteral("1") : QStringLiteral("0");
    // The three writes happen only after the offsets passed the check; the sources and used flags
    // are stored without a check.
    writeSetting(ctx, keys::yingSheVal(collector), joined(s.offsets));
    writeSetting(ctx, keys::yingSheIsUsed(collector), joined(used));
    writeSetting(ctx, keys::yingSheTo(collector), joined(s.sources));
    return QString();
}

std::vector<QStringList> stationChangeLog(const QString& time, const StationForm& form,
                                          const AirSurfaceChoice& choice,
                                          const EightTexts& corrections)
{
    // Corrections are logged trimmed, the same way joined() stores them, but without the decimal
    // check.
    QStringList trimmed;
    for (const QString& t : corrections)
        trimmed << t.trimmed();
    // Each inner list is one log line: first a line holding only "▼" and the time, then a label
    // and value pair for each field. The shorter labels are padded with leading spaces.
    return {
        {QStringLiteral("▼") + time},
        {QStringLiteral("      设置站点编号"), form.number.trimmed()},
        {QStringLiteral("          采集器ID"), form.hardwareId.trimmed()},
        {QStringLiteral("        传感器启用"), form.sensorFlagText()},
        {QStringLiteral("          本站启用"),
         form.enabled ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("大气温度传感器指定"),
         choice.airStation + QLatin1Char('-') + choice.airSensor},
        {QStringLiteral("砼表温度传感器指定"),
         choice.surfaceStation + QLatin1Char('-') + choice.surfaceSensor},
        {QStringLiteral("          数据调整"), trimmed.join(QLatin1Char(','))},
    };
}
