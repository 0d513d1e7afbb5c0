#include "ui/main/model/demo_home.h"

#include "config/ini_file.h"
#include "config/setting_keys.h"
#include "config/station_table.h"
#include "shell/ui_units.h"
#include "storage/store_files.h"
#include "ui/main/model/site_picture.h"

#include <algorithm>

namespace {

// Room one station takes on the map: its label, the eight-line value pop-up
// to its right and the alarm mark to its left.
constexpr int kStepX = 160;
constexpr int kStepY = 140;
constexpr int kMarginX = 36;
constexpr int kMarginY = 64;
constexpr std::size_t kMaxDemoStations = 255;
// A station label with the widest caption ("255#") and a little air around it.
constexpr QSize kLabelRoom(48, 26);

bool keyIsSet(const AppContext& ctx, const SettingKey& key)
{
    // Read without a default: a missing or empty key is not set.
    return !ReadIniValue(settingsFilePath(ctx, key.file), key.section, key.key, std::nullopt)
                .isEmpty();
}

std::vector<QPoint> gridIn(const QRect& area, int stepX = kStepX, int stepY = kStepY)
{
    std::vector<QPoint> points;
    for (int y = area.top() + kMarginY; y + stepY / 2 <= area.bottom(); y += stepY)
        for (int x = area.left() + kMarginX; x + stepX - kMarginX <= area.right(); x += stepX)
            points.emplace_back(x, y);
    return points;
}

// Places for station labels over a whole area: every label (with its alarm
// mark on its left) lies inside it.
std::vector<QPoint> labelGrid(const QRect& area, int stepX, int stepY)
{
    std::vector<QPoint> points;
    for (int y = area.top() + kMarginY; y + kLabelRoom.height() <= area.bottom(); y += stepY)
        for (int x = area.left() + kMarginX; x + kLabelRoom.width() <= area.right(); x += stepX)
            points.emplace_back(x, y);
    return points;
}

} // namespace

std::vector<std::pair<double, double>> demoStationPositions(int count)
{
    std::vector<std::vector<QPoint>> perPour;
    for (const QRect& pour : builtInSitePours())
        perPour.push_back(gridIn(pour));
    std::vector<QPoint> order;
    for (std::size_t round = 0;; ++round) {
        bool any = false;
        for (const auto& points : perPour) {
            if (round < points.size()) {
                order.push_back(points[round]);
                any = true;
            }
        }
        if (!any)
            break;
    }
    // More stations than the pours hold: one grid over the whole picture
    // instead, dense enough for all of them. Labels never share a place or
    // cover each other (grid points are further apart than a label is large);
    // with many stations their pop-ups may overlap.
    if (count > int(order.size())) {
        const QRect picture(QPoint(0, 0), builtInSitePictureSize());
        double stepX = kStepX, stepY = kStepY;
        order = labelGrid(picture, kStepX, kStepY);
        while (int(order.size()) < count && stepX * 0.9 >= kLabelRoom.width() &&
               stepY * 0.9 >= kLabelRoom.height()) {
            stepX *= 0.9;
            stepY *= 0.9;
            order = labelGrid(picture, int(stepX), int(stepY));
        }
    }
    std::vector<std::pair<double, double>> positions;
    for (int i = 0; i < count; ++i) {
        const QPoint p = order[static_cast<std::size_t>(i) % order.size()];
        positions.emplace_back(pxToTwips(p.x()), pxToTwips(p.y()));
    }
    return positions;
}

DemoHomeResult prepareDemoHome(const AppContext& ctx, const std::vector<QString>& collectorIds)
{
    DemoHomeResult result;
    (void)ensureStoreFiles(ctx);
    StationTable table;
    // Station numbers run from 1 to 255: a larger simulated bus fills that many.
    const std::size_t count = std::min<std::size_t>(collectorIds.size(), kMaxDemoStations);
    if (table.load(ctx) == StationTable::LoadOutcome::Empty && count > 0) {
        const auto positions = demoStationPositions(static_cast<int>(count));
        for (std::size_t i = 0; i < count; ++i) {
            StationRecord record =
                StationRecord::newStation(positions[i].first, positions[i].second);
            record.setField(StationRecord::Number, QString::number(i + 1));
            record.setField(StationRecord::HardwareId, collectorIds[i]);
            record.setField(StationRecord::SensorFlags, QStringLiteral("11111111"));
            record.setField(StationRecord::Enabled, QStringLiteral("1"));
            table.append(record);
        }
        if (table.save(ctx))
            result.stationsAdded = static_cast<int>(count);
    }
    if (!keyIsSet(ctx, keys::TimeDistMain)) {
        writeSetting(ctx, keys::TimeDistMain, QStringLiteral("1 分钟"));
        result.intervalSet = true;
    }
    if (!keyIsSet(ctx, keys::AlarmEnabled)) {
        writeSetting(ctx, keys::AlarmEnabled, QStringLiteral("1"));
        result.alarmSet = true;
    }
    if (!keyIsSet(ctx, keys::MapUse)) {
        writeSetting(ctx, keys::MapUse, QStringLiteral("1"));
        result.mapSet = true;
    }
    return result;
}
