/*
 * Builds the thermal assessment sheet of one pour from a ThermalEvaluator that has replayed the
 * measurement store. Rows 1 to 3 hold the merged title, pour, rule set, placement and creation
 * time. A station table starts at row 5, with one row for each station that has figures. Two
 * captioned tables follow, breach episodes and then suspect sensors, each starting two rows below
 * the previous table. captionedTable draws both, using breachRows and suspectRows as fill
 * callbacks that return how many rows they wrote. Measured values are rounded to two decimals,
 * missing ones show "-", and the print area ends at the last table row.
 */
#include "thermal/thermal_assessment.h"

#include "thermal/pour.h"
#include "thermal/thermal_monitor.h"
#include "thermal/thermal_texts.h"

#include <functional>

namespace {

// Column count of the station table; also the width of the title merges, the column widths and the
// print area.
constexpr int kColumns = 10;

void setOptional(Sheet& sheet, int row, int column, const std::optional<double>& v)
{
    // Rounded to two decimals, e.g. 23.456 becomes 23.46.
    if (v)
        sheet.setNumber(row, column, std::round(*v * 100.0) / 100.0);
    else
        sheet.setText(row, column, QStringLiteral("-"));
}

// A table below the station figures: its caption in bold, a shaded heading,
// then the rows `fill` writes from the row after the heading on (it returns
// how many), or one row with the `none` text. Returns the table's last row.
int captionedTable(Sheet& sheet, int row, const QString& caption, const QStringList& heading,
                   const QString& none, const std::function<int(int firstRow)>& fill)
{
    sheet.setText(row, 1, caption);
    sheet.changeStyle({{row, 1}, {row, 1}}, [](CellStyle& s) { s.bold = true; });
    ++row;
    const int columns = static_cast<int>(heading.size());
    for (int c = 0; c < columns; ++c)
        sheet.setText(row, c + 1, heading[c]);
    sheet.changeStyle({{row, 1}, {row, columns}}, [](CellStyle& s) {
        s.bold = true;
        s.shaded = true;
        s.horizontal = CellStyle::HAlign::Centre;
    });
    const int headingRow = row;
    // With a heading at row 20 and three filled rows, row becomes 23. With none, row stays at the
    // heading row, and one merged row with the `none` text is added.
    row += fill(row + 1);
    if (row == headingRow) {
        ++row;
        sheet.setText(row, 1, none);
        sheet.merge({{row, 1}, {row, columns}});
    }
    // The grid covers the heading through the last row, including the `none` row.
    sheet.setGrid({{headingRow, 1}, {row, columns}});
    return row;
}

QString stationText(int station)
{
    return QString::number(station) + QLatin1Char('#');
}

// Every breach episode of the pour's stations, from row `first` on; how many.
int breachRows(Sheet& sheet, const ThermalEvaluator& evaluator, int pour, int first)
{
    using namespace thermal_texts;
    int r = first;
    for (const PourStation& ps : evaluator.pours()[pour].stations) {
        const StationFigures* f = evaluator.figures(pour, ps.station);
        // Stations without figures add no rows.
        if (!f)
            continue;
        for (const BreachEpisode& e : f->episodes) {
            sheet.setText(r, 1, stationText(ps.station));
            sheet.setText(r, 2,
                          ruleCaption(e.rule) + QStringLiteral(" (") + ruleUnit(e.rule) +
                              QLatin1Char(')'));
            sheet.setText(r, 3, secondsText(e.started));
            // An ended episode shows the time of its last breach; an open one shows the ongoing
            // text.
            sheet.setText(r, 4, e.ended ? secondsText(e.lastBreach) : ongoing());
            sheet.setNumber(r, 5, std::round(e.worst * 100.0) / 100.0);
            sheet.setNumber(r, 6, e.limit);
            ++r;
        }
    }
    return r - first;
}

// Every stuck or jumping sensor of the pour's stations, from row `first` on;
// how many. The watch covers every reading: what ended before the placement
// does not concern the pour.
int suspectRows(Sheet& sheet, const ThermalEvaluator& evaluator, int pour, int first)
{
    using namespace thermal_texts;
    const PourConfig& config = evaluator.pours()[pour].config;
    // Without a readable placement time every episode is listed. Otherwise an episode is skipped
    // only when it ended before placement, so open ones are always kept.
    const std::optional<qint64> placed = dateTimeSeconds(config.placedAt);
    int r = first;
    for (const PourStation& ps : evaluator.pours()[pour].stations) {
        for (const SuspectEpisode& e : evaluator.suspects(ps.station)) {
            if (placed && e.ended && e.ended < *placed)
                continue;
            sheet.setText(r, 1, stationText(ps.station));
            // The sensor number is written with '#', like a station.
            sheet.setText(r, 2, stationText(e.sensor));
            sheet.setText(r, 3, secondsText(e.from));
            sheet.setText(r, 4, e.ended ? secondsText(e.last) : ongoing());
            sheet.setText(r, 5,
                          e.kind == ThermalEvent::Suspect::Stuck ? suspectStuck() : suspectJump());
            ++r;
        }
    }
    return r - first;
}

} // namespace

std::unique_ptr<ThermalEvaluator> evaluateHistory(const AppContext& context, QString* error)
{
    // The pours are loaded from the settings store and resolved, and then the measurement store is
    // replayed into them.
    auto evaluator =
        std::make_unique<ThermalEvaluator>(resolvePours(context, PourStore(context).load()));
    if (!replayStore(context, *evaluator, {}, error))
        return nullptr;
    return evaluator;
}

Sheet assessmentSheet(const ThermalEvaluator& evaluator, int pour, const QDateTime& madeAt)
{
    using namespace thermal_texts;
    Sheet sheet;
    // A pour index out of range gives an empty sheet.
    if (pour < 0 || pour >= static_cast<int>(evaluator.pours().size()))
        return sheet;
    const ResolvedPour& p = evaluator.pours()[pour];
    const RuleSet& rules = p.config.ruleSet == RuleSetId::Custom ? ruleSet(RuleSetId::Custom)
                                                                 : ruleSet(p.config.ruleSet);
    sheet.setText(1, 1, assessmentTitle());
    sheet.merge({{1, 1}, {1, kColumns}});
    sheet.changeStyle({{1, 1}, {1, kColumns}}, [](CellStyle& s) {
        s.bold = true;
        s.fontSize = 16;
        s.horizontal = CellStyle::HAlign::Centre;
    });
    sheet.setRowHeight(1, 24);
    sheet.setText(2, 1, assessmentPour() + p.config.name);
    sheet.merge({{2, 1}, {2, 4}});
    sheet.setText(2, 5, assessmentRules() + rules.caption +
                            (rules.source.isEmpty() ? QString() : QStringLiteral("（%1）").arg(rules.source)));
    sheet.merge({{2, 5}, {2, kColumns}});
    sheet.setText(3, 1, assessmentPlaced() +
                            p.config.placedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    sheet.merge({{3, 1}, {3, 4}});
    sheet.setText(3, 5, assessmentMade() + madeAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    sheet.merge({{3, 5}, {3, kColumns}});

    const QStringList heading{colStation(),  colPeak(),    colPeakAt(),   colCoreSurface(),
                              colCooling(),  colSurfaceAir(), colMaturity(), colAge(),
                              colStrength(), colGaps()};
    int row = 5;
    for (int c = 0; c < heading.size(); ++c)
        sheet.setText(row, c + 1, heading[c]);
    sheet.changeStyle({{row, 1}, {row, kColumns}}, [](CellStyle& s) {
        s.bold = true;
        s.shaded = true;
        s.wrap = true;
        s.horizontal = CellStyle::HAlign::Centre;
    });
    sheet.setRowHeight(row, 45);
    // Fitted once from the calibration pairs; without a fit the strength column shows "-" for
    // every station.
    const std::optional<StrengthFit> fit = fitStrength(p.config.calibration);
    for (const PourStation& ps : p.stations) {
        const StationFigures* f = evaluator.figures(pour, ps.station);
        if (!f)
            continue;
        ++row;
        sheet.setText(row, 1, stationText(ps.station));
        setOptional(sheet, row, 2, f->peak);
        sheet.setText(row, 3, f->peak ? secondsText(f->peakAt) : QStringLiteral("-"));
        setOptional(sheet, row, 4, f->maxCoreSurface);
        setOptional(sheet, row, 5, f->maxCooling);
        setOptional(sheet, row, 6, f->maxSurfaceAir);
        // With no core readings, the maturity, age and strength columns show "-", and column 10
        // still shows the gap count.
        const bool any = f->coreMaturity.hasReadings();
        setOptional(sheet, row, 7, any ? std::optional(f->coreMaturity.temperatureTimeFactor()) : std::nullopt);
        setOptional(sheet, row, 8, any ? std::optional(f->coreMaturity.equivalentAgeHours()) : std::nullopt);
        setOptional(sheet, row, 9,
                    fit && any ? fit->estimate(f->coreMaturity.temperatureTimeFactor()) : std::nullopt);
        sheet.setNumber(row, 10, static_cast<double>(f->coreMaturity.gaps().size()));
    }
    // With no station rows, the grid covers only the heading.
    sheet.setGrid({{5, 1}, {row, kColumns}});

    // Starting at row + 2 leaves one blank row between tables.
    row = captionedTable(sheet, row + 2, breachesCaption(),
                         {colStation(), colRule(), colFrom(), colTo(), colWorst(), colLimit()},
                         noBreaches(),
                         [&](int first) { return breachRows(sheet, evaluator, pour, first); });
    row =
        captionedTable(sheet, row + 2, suspectsCaption(),
                       {colStation(), colSensor(), colFrom(), colTo(), colSuspect()}, noSuspects(),
                       [&](int first) { return suspectRows(sheet, evaluator, pour, first); });

    // Wide enough for the times of the tables below (columns 3 and 4) and
    // the kinds of suspect sensors (column 5).
    const double widths[kColumns] = {7, 15, 21, 20, 16, 14, 12, 11, 17, 11};
    for (int c = 0; c < kColumns; ++c)
        sheet.setColumnWidth(c + 1, widths[c]);
    // The print area ends at the last row of the suspects table.
    sheet.setPrintArea({{1, 1}, {row, kColumns}});
    return sheet;
}

CellRange assessmentRange(const Sheet& sheet)
{
    // Without a set print area, the range runs from cell (1,1) to the sheet's last used row and
    // column.
    return sheet.printArea().value_or(CellRange{{1, 1}, {sheet.lastRow(), sheet.lastColumn()}});
}
