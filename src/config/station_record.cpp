/*
 * Parses, builds and formats the seven-field station record text. Fields stay as raw strings, and
 * numbers are read from them only on access through the leading-number helpers. setField replaces
 * ';' and setPosition writes plain number texts. So no field contains the separator, and format()
 * output parses back into the same record.
 */
#include "config/station_record.h"

#include "common/text_number.h"

namespace {

const QChar kSeparator = QLatin1Char(';');
const QChar kFullWidthSemicolon = QChar(0xFF1B);

} // namespace

std::optional<StationRecord> StationRecord::parse(const QString& text)
{
    const QStringList parts = text.split(kSeparator);
    // A stray ';' inside a field yields eight parts, so the text is rejected instead of shifting
    // the fields.
    if (parts.size() != kFieldCount)
        return std::nullopt;
    StationRecord record;
    for (int i = 0; i < kFieldCount; ++i)
        record.fields_[i] = parts[i];
    return record;
}

StationRecord StationRecord::newStation(double left, double top)
{
    StationRecord record;
    record.fields_[Number] = QStringLiteral("0");
    record.fields_[HardwareId] = QStringLiteral("0");
    record.setPosition(left, top);
    // Seven '0' characters. sensorInUse is false for every k, including positions past the text.
    record.fields_[SensorFlags] = QStringLiteral("0000000");
    record.fields_[Enabled] = QStringLiteral("0");
    return record;
}

QString StationRecord::format() const
{
    QString text;
    // Every field after the first gets a ';' in front of it, so empty fields keep their slot:
    // newStation(0, 0) formats as "0;0;0;0;;0000000;0".
    for (int i = 0; i < kFieldCount; ++i) {
        if (i > 0)
            text += kSeparator;
        text += fields_[i];
    }
    return text;
}

void StationRecord::setField(Field f, const QString& text)
{
    QString clean = text;
    // "a;b" is stored as "a；b", keeping the field count at seven when the record is formatted.
    clean.replace(kSeparator, kFullWidthSemicolon);
    fields_[f] = clean;
}

int StationRecord::number() const
{
    return leadingInt(fields_[Number]);
}

int StationRecord::hardwareId() const
{
    return leadingInt(fields_[HardwareId]);
}

QString StationRecord::hardwareIdText() const
{
    // The width is a minimum: ID 12 gives "0012", and ID 12345 keeps all five digits.
    return QStringLiteral("%1").arg(hardwareId(), 4, 10, QLatin1Char('0'));
}

double StationRecord::left() const
{
    return leadingNumber(fields_[Left]);
}

double StationRecord::top() const
{
    return leadingNumber(fields_[Top]);
}

void StationRecord::setPosition(double left, double top)
{
    fields_[Left] = singlePrecisionText(left);
    fields_[Top] = singlePrecisionText(top);
}

bool StationRecord::sensorInUse(int k) const
{
    const QString& flags = fields_[SensorFlags];
    // The bounds test stops a negative or too large k from indexing the text.
    return k >= 0 && k < flags.size() && flags[k] == QLatin1Char('1');
}

bool StationRecord::enabled() const
{
    return leadingNumber(fields_[Enabled]) != 0;
}

QString singlePrecisionText(double value)
{
    // The value is rounded to float first, then printed with up to 7 significant digits: 1234.5
    // gives "1234.5", 300.0 gives "300".
    return QString::number(static_cast<float>(value), 'g', 7);
}
