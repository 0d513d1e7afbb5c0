#pragma once

#include "config/station_record.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// The upper part of the station parameter dialog as plain data: what its
// fields show and how a record is built from them.
struct StationForm {
    QString number;     // empty when the record's number is 0
    QString hardwareId; // empty when the record's ID is 0
    QString left;       // carried unchanged
    QString top;
    QString pourTime;
    std::array<bool, StationRecord::kSensorCount> sensors{};
    bool enabled = false;

    static StationForm fromRecord(const StationRecord& record);
    // The record of the fields: texts trimmed, the flags as eight "0"/"1"
    // characters (1# first), enabled "0"/"1". A ';' typed in a field is kept as '；'
    // so that it never splits the record.
    StationRecord toRecord() const;
    QString sensorFlagText() const;

    void setAllSensors(bool inUse);
    void invertSensors();
    // Takes the sensor flags and the enabled flag of another station; nothing
    // changes when there is no such record.
    void inheritFrom(const std::optional<StationRecord>& previous);
};

// What is wrong with the fields before a record may be kept; empty when nothing.
// `otherNumbers`: the station numbers of every other station of the caller.
QString stationFormProblem(const StationForm& form, const std::vector<int>& otherNumbers);

// The number and ID fields take digits only: an ASCII digit is kept, a
// full-width digit (０..９, typed through an input method) becomes its ASCII
// digit, every other character is dropped.
std::optional<QChar> digitKey(QChar typed);
QString digitsOnly(const QString& text);

// The four-digit key of a collector's sections in ExtraSettings ("12" -> "0012"),
// the form in which readings name their collector; the trimmed text when it is
// not a one- to four-digit number.
QString collectorKey(const QString& hardwareIdField);

// List contents of the folding part.
// Stations for air/surface: "0=无", then 1..stationCount, the entry equal to
// `ownNumber` written as "<n>-本站".
QStringList stationChoices(int stationCount, int ownNumber);
// Sensors for air/surface: "0=无", "1".."8".
QStringList sensorChoices();
// Source sensor of a substitution: "1#".."8#".
QStringList sourceSensorChoices();
