/*
 * Turns the main screen's station values and the saved settings into the quick report sheet, and
 * reads and writes the three project texts. buildQuickReport lays out five fixed heading rows,
 * then one block per enabled, filled slot from row 6, then a remarks row and a staff row.
 * readQuickReportSettings must already have set the air slot and sensor and each slot's surface
 * slot and sensor. Column G lies outside the print range and holds the differences between
 * neighbouring rows; each block's largest-difference cell takes its maximum from them.
 */
#include "reports/quick_report.h"

#include "common/app_context.h"
#include "common/text_number.h"
#include "config/ini_file.h"
#include "config/setting_keys.h"
#include "reports/report_texts.h"

namespace {

// Rows 1 to 5 hold the organisation, the caption, the project, the time and air temperature, and
// the column headings.
constexpr int kFirstBlockRow = 6;
constexpr int kExchangeColumn = 7; // G

// Returns line k of the list, counting from 1. A k of 0, a negative k or one past the end gives an
// empty text, so an unset sensor number leaves an empty cell.
QString lineOf(const QStringList& lines, int k)
{
    return k >= 1 && k <= lines.size() ? lines.at(k - 1) : QString();
}

// Slot numbers count from 1. A number out of range, including the 0 that means none, or an
// unfilled slot gives null.
const QuickReportSlot* slotAt(const QuickReportInput& input, int slot)
{
    if (slot < 1 || slot > static_cast<int>(input.slotEntries.size()))
        return nullptr;
    const QuickReportSlot& s = input.slotEntries[static_cast<std::size_t>(slot - 1)];
    return s.filled ? &s : nullptr;
}

// Makes a title row: A to E are merged, the text is centred and bold in the given size, and the
// row has a fixed height.
void headRow(Sheet& sheet, int row, double fontSize)
{
    const CellRange range{{row, 1}, {row, 5}};
    sheet.merge(range);
    sheet.changeStyle(range, [&](CellStyle& s) {
        s.horizontal = CellStyle::HAlign::Centre;
        s.vertical = CellStyle::VAlign::Centre;
        s.wrap = false;
        s.indent = 0;
        s.shrink = false;
        s.bold = true;
        s.fontSize = fontSize;
    });
    sheet.setRowHeight(row, 26.25);
}

} // namespace

bool quickReportInfoMissing(const QuickReportInput& input)
{
    return input.organisation.trimmed().isEmpty() || input.projectName.trimmed().isEmpty() ||
           input.staff.trimmed().isEmpty();
}

QuickReport buildQuickReport(const QuickReportInput& input)
{
    namespace T = report_texts;
    QuickReport report;
    Sheet& sheet = report.sheet;
    const double widths[] = {11.88, 14.75, 11.38, 15.38, 21.25};
    for (int c = 1; c <= 5; ++c)
        sheet.setColumnWidth(c, widths[c - 1]);

    sheet.setText(1, 1, input.organisation);
    headRow(sheet, 1, 18);
    sheet.setText(2, 1, T::quickCaption());
    headRow(sheet, 2, 14);
    sheet.setText(3, 1, T::quickProjectHeading());
    sheet.setText(3, 2, input.projectName);
    sheet.merge(CellRange{{3, 2}, {3, 5}});
    sheet.changeStyle(CellRange{{3, 2}, {3, 5}}, [](CellStyle& s) { s.fontSize = 12; });
    sheet.setText(4, 1, T::quickTimeHeading());
    sheet.setText(4, 2, input.today.toString(QStringLiteral("yyyy-MM-dd")));
    sheet.setText(4, 3, input.now.toString(QStringLiteral("hh:mm")));
    sheet.setText(4, 4, T::quickAirHeading());
    QString air;
    // The air value needs all eight lines of the air slot's pop-up; with fewer lines, E4 stays
    // empty.
    if (const QuickReportSlot* a = slotAt(input, input.airSlot); a && a->shownValues.size() >= 8)
        air = lineOf(a->shownValues, input.airSensor);
    sheet.setEntry(4, 5, air);
    sheet.changeStyle(CellRange{{4, 5}, {4, 5}},
                      [](CellStyle& s) { s.numberFormat = QStringLiteral("0.0_ "); });
    const QString headings[] = {T::quickSectionHeading(), T::quickPointHeading(),
                                T::quickTemperatureHeading(), T::quickMaxDiffHeading(),
                                T::quickRemarkHeading()};
    for (int c = 1; c <= 5; ++c)
        sheet.setText(5, c, headings[c - 1]);
    sheet.setText(1, kExchangeColumn, T::quickExchangeColumn());

    // Inside a block, row is the last row written. After the block's final ++row it is the first
    // row of the next block.
    int row = kFirstBlockRow;
    for (int i = 1; i <= static_cast<int>(input.slotEntries.size()); ++i) {
        const QuickReportSlot* s = slotAt(input, i);
        if (!s || !s->enabled)
            continue;
        const int r0 = row;
        sheet.setNumber(r0, 1, i);
        sheet.setText(r0, 2, T::quickSurface());
        bool hasSurface = false;
        // A zero in either setting counts as no surface. So does a source that yields no line. In
        // both cases the first point gets no difference written above it.
        if (s->surfaceSlot != 0 && s->surfaceSensor != 0) {
            const QuickReportSlot* source = slotAt(input, s->surfaceSlot);
            const QString value =
                source ? lineOf(source->shownValues, s->surfaceSensor) : QString();
            hasSurface = !value.isEmpty();
            sheet.setEntry(r0, 3, hasSurface ? value : T::quickNoSurface());
        } else {
            sheet.setText(r0, 3, T::quickNoSurface());
        }
        int point = 0;
        // Sensor k is a measuring point when character k of the flags is 1; a shorter flag string
        // skips the rest. The station's own surface sensor and the air sensor are left out,
        // because they are shown in other rows.
        for (int k = 1; k <= 8; ++k) {
            if (s->sensorFlags.mid(k - 1, 1) != QLatin1String("1"))
                continue;
            const bool ownSurface = s->surfaceSlot == i && s->surfaceSensor == k;
            const bool airSensor = input.airSlot == i && input.airSensor == k;
            if (ownSurface || airSensor)
                continue;
            // Column G of the row above gets this row's column C minus that row's column C. For
            // example, with a surface at row 6 and points at rows 7 to 9, G6 to G8 hold the three
            // steps from shallow to deep.
            const int r = ++row;
            sheet.setNumber(r, 2, ++point);
            sheet.setEntry(r, 3, lineOf(s->shownValues, k));
            // Without a surface value the first point has nothing to differ from.
            if (r - 1 != r0 || hasSurface)
                sheet.setFormulaR1C1(r - 1, kExchangeColumn, QStringLiteral("=R[1]C[-4]-RC[-4]"));
        }
        const int rL = row;
        sheet.merge(CellRange{{r0, 1}, {rL, 1}});
        sheet.merge(CellRange{{r0, 4}, {rL, 4}});
        // Column D of the first row takes the maximum of G from r0 to rL - 1. In the example above
        // rL is 9, so the formula reads R[2] and covers G6:G8. A block with no points shows the
        // no-surface text instead.
        if (rL > r0)
            sheet.setFormulaR1C1(r0, 4, QStringLiteral("=MAX(RC[3]:R[%1]C[3])").arg(rL - r0 - 1));
        else
            sheet.setText(r0, 4, T::quickNoSurface());
        ++row;
    }
    // rE is the last block row. When no block was written it is 5, so the remarks row n is 6 and
    // column E is not merged.
    const int rE = row - 1;
    if (rE >= kFirstBlockRow)
        sheet.merge(CellRange{{kFirstBlockRow, 5}, {rE, 5}});
    const int n = rE + 1;
    sheet.merge(CellRange{{n, 1}, {n, 5}});
    sheet.setRowHeight(n, 56.25);
    sheet.setText(n, 1, T::quickRemarks());
    sheet.setText(n + 1, 4, T::quickStaffHeading());
    sheet.setText(n + 1, 5, input.staff);

    // The print range ends at column E, so the helper differences in G are neither printed nor
    // copied.
    const CellRange all{{1, 1}, {n + 1, 5}};
    sheet.changeStyle(all, [](CellStyle& s) {
        s.horizontal = CellStyle::HAlign::Centre;
        s.vertical = CellStyle::VAlign::Centre;
        s.bold = true;
    });
    sheet.changeStyle(CellRange{{n, 1}, {n, 5}}, [](CellStyle& s) {
        s.horizontal = CellStyle::HAlign::Left;
        s.wrap = true; // the remark holds line breaks
    });
    sheet.changeStyle(CellRange{{3, 2}, {3, 2}},
                      [](CellStyle& s) { s.horizontal = CellStyle::HAlign::Left; });
    // The grid starts at row 3, which leaves the two title rows without lines. It stops at the
    // remarks row, so the staff row has no lines either.
    sheet.setGrid(CellRange{{3, 1}, {n, 5}});
    report.printRange = all;
    sheet.setPrintArea(all);
    return report;
}

ProjectInfo readProjectInfo(const AppContext& context)
{
    return ProjectInfo{readSetting(context, keys::ProjectName),
                       readSetting(context, keys::TestingOrganisation),
                       readSetting(context, keys::MeasuringStaff)};
}

// All three keys are written before the results are combined, so one failed write does not skip
// the others. The result is true only when each write succeeded.
bool saveProjectInfo(const AppContext& context, const ProjectInfo& info)
{
    auto write = [&](const SettingKey& key, const QString& value) {
        return WriteIniValue(settingsFilePath(context, key.file), key.section, key.key, value);
    };
    const bool name = write(keys::ProjectName, info.projectName);
    const bool organisation = write(keys::TestingOrganisation, info.organisation);
    const bool staff = write(keys::MeasuringStaff, info.staff);
    return name && organisation && staff;
}

// Unfilled slots keep 0 for C and D, which slotAt and the surface test in buildQuickReport read as
// none. The keys are looked up by the slot's station number, not by its position.
void readQuickReportSettings(const AppContext& context, QuickReportInput& input)
{
    input.airSlot = leadingInt(readSetting(context, keys::AirStation));
    input.airSensor = leadingInt(readSetting(context, keys::AirSensor));
    for (QuickReportSlot& slot : input.slotEntries) {
        if (!slot.filled)
            continue;
        slot.surfaceSlot =
            leadingInt(readSetting(context, keys::surfaceStation(slot.stationNumber)));
        slot.surfaceSensor =
            leadingInt(readSetting(context, keys::surfaceSensor(slot.stationNumber)));
    }
}
