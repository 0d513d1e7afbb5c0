#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// One station as seven ';'-separated text fields:
//   number; collector hardware ID; label left; label top; pour time;
//   sensor flags (one '1'/'0' per sensor, 1# first); enabled flag.
// The texts are kept as they were given, so a parsed record formats back to the
// same text ("007" stays "007"). Readers take number, hardware ID, left and top
// as the leading decimal number of their text.
class StationRecord {
public:
    static constexpr int kFieldCount = 7;
    static constexpr int kSensorCount = 8;
    enum Field { Number, HardwareId, Left, Top, PourTime, SensorFlags, Enabled };

    // A record of seven empty fields.
    StationRecord() = default;
    // A text that splits into exactly seven fields; nothing otherwise.
    static std::optional<StationRecord> parse(const QString& text);
    // The record of a new station placed at left/top (twips): number "0",
    // hardware ID "0", empty pour time, flags "0000000", not enabled.
    static StationRecord newStation(double left, double top);

    QString format() const; // the seven fields joined with ';'

    QString field(Field f) const { return fields_[f]; }
    // Sets one field. A ';' would split the record, so it is stored as the
    // full-width '；'.
    void setField(Field f, const QString& text);

    int number() const;
    int hardwareId() const;
    QString hardwareIdText() const; // four digits with leading zeros, "0012"
    double left() const;
    double top() const;
    void setPosition(double left, double top); // written as single-precision texts
    QString pourTime() const { return fields_[PourTime]; }
    QString sensorFlags() const { return fields_[SensorFlags]; }
    // Sensor k (0 = 1#): its flag is "1"; positions beyond the text read "0".
    bool sensorInUse(int k) const;
    bool enabled() const; // field 6 reads as a number other than 0

    bool operator==(const StationRecord&) const = default;

private:
    std::array<QString, kFieldCount> fields_;
};

// The text of a single-precision number as the record keeps it ("1234.5", "300").
QString singlePrecisionText(double value);
