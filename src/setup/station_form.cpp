/*
 * Converts between a StationRecord and the dialog's editable form, checks the form before a record
 * is kept, filters typed digits, and builds the collector key and the list contents. fromRecord
 * fills the texts, leaving the number and ID blank when their value is 0, and copies the eight
 * sensor flags and the enabled flag. toRecord writes back trimmed texts, the flags as a "0"/"1"
 * string and the enabled flag. stationFormProblem and collectorKey share the same
 * one-to-four-digit test on the hardware ID.
 */
#include "setup/station_form.h"

#include "common/text_number.h"
#include "setup/setup_texts.h"

#include <QRegularExpression>

namespace {

// Returns the field text only when its parsed value is nonzero, so a record numbered 0 shows an
// empty field rather than "0".
QString numberOrEmpty(const QString& text, int value)
{
    return value == 0 ? QString() : text;
}

bool isOneToFourDigits(const QString& text)
{
    // The pattern is anchored at both ends, so "12345" and "12a" fail; it is built once as a
    // static on first call.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,4}$"));
    return pattern.match(text).hasMatch();
}

} // namespace

StationForm StationForm::fromRecord(const StationRecord& record)
{
    StationForm form;
    form.number = numberOrEmpty(record.field(StationRecord::Number), record.number());
    form.hardwareId = numberOrEmpty(record.field(StationRecord::HardwareId), record.hardwareId());
    form.left = record.field(StationRecord::Left);
    form.top = record.field(StationRecord::Top);
    form.pourTime = record.field(StationRecord::PourTime);
    for (int k = 0; k < StationRecord::kSensorCount; ++k)
        form.sensors[std::size_t(k)] = record.sensorInUse(k);
    form.enabled = record.enabled();
    return form;
}

QString StationForm::sensorFlagText() const
{
    QString flags;
    for (bool inUse : sensors)
        flags += inUse ? QLatin1Char('1') : QLatin1Char('0');
    return flags;
}

StationRecord StationForm::toRecord() const
{
    StationRecord record;
    record.setField(StationRecord::Number, number.trimmed());
    record.setField(StationRecord::HardwareId, hardwareId.trimmed());
    record.setField(StationRecord::Left, left.trimmed());
    record.setField(StationRecord::Top, top.trimmed());
    record.setField(StationRecord::PourTime, pourTime.trimmed());
    record.setField(StationRecord::SensorFlags, sensorFlagText());
    record.setField(StationRecord::Enabled, enabled ? QStringLiteral("1") : QStringLiteral("0"));
    return record;
}

void StationForm::setAllSensors(bool inUse)
{
    sensors.fill(inUse);
}

void StationForm::invertSensors()
{
    for (bool& inUse : sensors)
        inUse = !inUse;
}

void StationForm::inheritFrom(const std::optional<StationRecord>& previous)
{
    if (!previous)
        return;
    for (int k = 0; k < StationRecord::kSensorCount; ++k)
        sensors[std::size_t(k)] = previous->sensorInUse(k);
    enabled = previous->enabled();
}

QString stationFormProblem(const StationForm& form, const std::vector<int>& otherNumbers)
{
    const QString number = form.number.trimmed();
    const QString id = form.hardwareId.trimmed();
    // A leading number of 0 covers both an empty field and text such as "0" or "abc". This runs
    // first, so an empty number reports "missing" rather than "out of range".
    if (leadingNumber(number) == 0 || leadingNumber(id) == 0)
        return setup_texts::missingNumberOrId();
    bool isInteger = false;
    // toInt rejects any trailing characters or fraction. For example, "12a" has leading number 12
    // and passes the first check, but fails here and is reported as out of range.
    const int value = number.toInt(&isInteger);
    if (!isInteger || value < 1 || value > 255)
        return setup_texts::numberOutOfRange();
    // The duplicate test runs after the range test, so the message always names a number in
    // 1..255.
    for (int other : otherNumbers) {
        if (other == value)
            return setup_texts::numberInUse(value);
    }
    // The ID is tested last: "12345" passed the nonzero test above but is rejected here as a bad
    // hardware ID.
    if (!isOneToFourDigits(id))
        return setup_texts::badHardwareId();
    return QString();
}

std::optional<QChar> digitKey(QChar typed)
{
    const char16_t c = typed.unicode();
    if (c >= u'0' && c <= u'9')
        return typed;
    // Full-width digits map by offset, e.g. '５' (0xFF15) gives u'0' + 5 = '5'.
    if (c >= 0xFF10 && c <= 0xFF19)
        return QChar(u'0' + (c - 0xFF10));
    return std::nullopt;
}

QString digitsOnly(const QString& text)
{
    QString digits;
    for (QChar c : text) {
        if (const auto d = digitKey(c))
            digits += *d;
    }
    return digits;
}

QString collectorKey(const QString& hardwareIdField)
{
    const QString id = hardwareIdField.trimmed();
    if (!isOneToFourDigits(id))
        return id;
    // Pads with leading zeros to four digits: "12" -> "0012", " 7 " -> "0007". Text that fails the
    // test, such as "12345", comes back trimmed but unpadded.
    return id.rightJustified(4, QLatin1Char('0'));
}

QStringList stationChoices(int stationCount, int ownNumber)
{
    // The "no choice" entry sits at index 0, so index n is station n. For example, stationCount 3
    // and ownNumber 2 give none, "1", "2" plus the own-station suffix, "3".
    QStringList list{setup_texts::noChoice()};
    for (int n = 1; n <= stationCount; ++n)
        list << (n == ownNumber ? QString::number(n) + setup_texts::ownStation()
                                : QString::number(n));
    return list;
}

QStringList sensorChoices()
{
    QStringList list{setup_texts::noChoice()};
    for (int k = 1; k <= StationRecord::kSensorCount; ++k)
        list << QString::number(k);
    return list;
}

QStringList sourceSensorChoices()
{
    QStringList list;
    for (int k = 1; k <= StationRecord::kSensorCount; ++k)
        list << QString::number(k) + QLatin1Char('#');
    return list;
}
