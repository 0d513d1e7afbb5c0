#pragma once

#include "reports/sheet_model.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <vector>

class AppContext;

// The quick report ("速报"): a one-page bulletin of the temperatures the main
// screen shows, one block per enabled station with its concrete surface
// temperature, its measuring points from shallow to deep and the largest
// difference between neighbouring points.

// One station slot as the report sees it.
struct QuickReportSlot {
    bool filled = false; // the slot's record has its seven fields
    int stationNumber = 0;
    QString sensorFlags;     // "11110000": sensor k is used when character k is '1'
    bool enabled = false;    // the enabled flag reads as the number 1
    QStringList shownValues; // the lines of the slot's value pop-up
    int surfaceSlot = 0;     // C: the slot whose sensor D is the surface (0 = none)
    int surfaceSensor = 0;   // D
};

struct QuickReportInput {
    QString organisation; // 检测单位
    QString projectName;  // 工程名称
    QString staff;        // 测量人员
    QDate today;
    QTime now;
    int airSlot = 0;                          // GAS/A
    int airSensor = 0;                        // GAS/B
    std::vector<QuickReportSlot> slotEntries; // slot i at index i - 1
};

struct QuickReport {
    Sheet sheet;
    CellRange printRange; // A1:E(n + 1)
};

// True when one of the three project texts is empty after trimming.
bool quickReportInfoMissing(const QuickReportInput& input);

QuickReport buildQuickReport(const QuickReportInput& input);

// The three project texts from ExtraSettings, and writing them back.
struct ProjectInfo {
    QString projectName;
    QString organisation;
    QString staff;
};
ProjectInfo readProjectInfo(const AppContext& context);
bool saveProjectInfo(const AppContext& context, const ProjectInfo& info);

// The settings part of the input: GAS/A and GAS/B, and each slot's C and D,
// read from the section named by the slot's station number (where the station
// parameter dialog writes them). `slotEntries` must have their station numbers.
void readQuickReportSettings(const AppContext& context, QuickReportInput& input);
