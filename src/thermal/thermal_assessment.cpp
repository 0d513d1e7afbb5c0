#include "thermal/thermal_assessment.h"

#include "thermal/pour.h"
#include "thermal/thermal_monitor.h"
#include "thermal/thermal_texts.h"

namespace {

constexpr int kColumns = 10;

void setOptional(Sheet& sheet, int row, int column, const std::optional<double>& v)
{
    if (v)
        sheet.setNumber(row, column, std::round(*v * 100.0) / 100.0);
    else
        sheet.setText(row, column, QStringLiteral("-"));
}

} // namespace

std::unique_ptr<ThermalEvaluator> evaluateHistory(const AppContext& context, QString* error)
{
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
    const std::optional<StrengthFit> fit = fitStrength(p.config.calibration);
    for (const PourStation& ps : p.stations) {
        const StationFigures* f = evaluator.figures(pour, ps.station);
        if (!f)
            continue;
        ++row;
        sheet.setText(row, 1, QString::number(ps.station) + QLatin1Char('#'));
        setOptional(sheet, row, 2, f->peak);
        sheet.setText(row, 3, f->peak ? secondsText(f->peakAt) : QStringLiteral("-"));
        setOptional(sheet, row, 4, f->maxCoreSurface);
        setOptional(sheet, row, 5, f->maxCooling);
        setOptional(sheet, row, 6, f->maxSurfaceAir);
        const bool any = f->coreMaturity.hasReadings();
        setOptional(sheet, row, 7, any ? std::optional(f->coreMaturity.temperatureTimeFactor()) : std::nullopt);
        setOptional(sheet, row, 8, any ? std::optional(f->coreMaturity.equivalentAgeHours()) : std::nullopt);
        setOptional(sheet, row, 9,
                    fit && any ? fit->estimate(f->coreMaturity.temperatureTimeFactor()) : std::nullopt);
        sheet.setNumber(row, 10, static_cast<double>(f->coreMaturity.gaps().size()));
    }
    sheet.setGrid({{5, 1}, {row, kColumns}});

    row += 2;
    const int breachTop = row;
    sheet.setText(row, 1, breachesCaption());
    sheet.changeStyle({{row, 1}, {row, 1}}, [](CellStyle& s) { s.bold = true; });
    ++row;
    const QStringList breachHeading{colStation(), colRule(), colFrom(), colTo(), colWorst(), colLimit()};
    for (int c = 0; c < breachHeading.size(); ++c)
        sheet.setText(row, c + 1, breachHeading[c]);
    sheet.changeStyle({{row, 1}, {row, 6}}, [](CellStyle& s) {
        s.bold = true;
        s.shaded = true;
        s.horizontal = CellStyle::HAlign::Centre;
    });
    const int headingRow = row;
    for (const PourStation& ps : p.stations) {
        const StationFigures* f = evaluator.figures(pour, ps.station);
        if (!f)
            continue;
        for (const BreachEpisode& e : f->episodes) {
            ++row;
            sheet.setText(row, 1, QString::number(ps.station) + QLatin1Char('#'));
            sheet.setText(row, 2, ruleCaption(e.rule) + QStringLiteral(" (") + ruleUnit(e.rule) + QLatin1Char(')'));
            sheet.setText(row, 3, secondsText(e.started));
            sheet.setText(row, 4, e.ended ? secondsText(e.lastBreach) : ongoing());
            sheet.setNumber(row, 5, std::round(e.worst * 100.0) / 100.0);
            sheet.setNumber(row, 6, e.limit);
        }
    }
    if (row == headingRow) {
        ++row;
        sheet.setText(row, 1, noBreaches());
        sheet.merge({{row, 1}, {row, 6}});
    }
    sheet.setGrid({{headingRow, 1}, {row, 6}});
    (void)breachTop;
    const double widths[kColumns] = {7, 15, 21, 13, 13, 14, 12, 11, 17, 11};
    for (int c = 0; c < kColumns; ++c)
        sheet.setColumnWidth(c + 1, widths[c]);
    sheet.setPrintArea({{1, 1}, {row, kColumns}});
    return sheet;
}

CellRange assessmentRange(const Sheet& sheet)
{
    return sheet.printArea().value_or(CellRange{{1, 1}, {sheet.lastRow(), sheet.lastColumn()}});
}
