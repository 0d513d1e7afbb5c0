/*
 * Builds the HTML, SVG and CSV responses for browsing stored readings: a list of accounts, one
 * account's stations with their newest values, one station's curves over a date range, a CSV
 * export of that same range, and a password-gated administration page. Each page handler reads its
 * parameters from the query and fetches accounts, figures and readings through the store. It then
 * wraps its body with html(), which adds the shared title, style and footer taken from
 * browse_texts. curvePage and csvDownload share range() to check the account, station and dates.
 * stationList and curvePage both judge alarms with the limit from threshold(), and curveSvg draws
 * a station's readings together with the per-reading flags from alarmFlags.
 */
#include "webserver/browse_pages.h"

#include "reports/curve_geometry.h"
#include "storage/curve_readings.h"
#include "webserver/browse_texts.h"
#include "webserver/station_alarm.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <array>
#include <optional>
#include <cmath>

namespace B = browse_texts;

namespace {

// toHtmlEscaped turns <, >, & and double quotes into entities. The result can therefore go between
// tags and also inside the double-quoted attributes the pages write.
QString esc(const QString& text)
{
    return text.toHtmlEscaped();
}

// Builds "page?key=value&..." with the items in the given order, for example link("Site.asp",
// {{"UserId", "a b"}}) gives "Site.asp?UserId=a%20b". Percent-encoding each value first keeps
// characters such as & or = inside a value from being read as separators. Callers still pass the
// result through esc() before writing it into an href.
QString link(const QString& page, const QList<std::pair<QString, QString>>& items)
{
    QUrlQuery q;
    for (const auto& [k, v] : items)
        q.addQueryItem(k, QString::fromLatin1(QUrl::toPercentEncoding(v)));
    return page + QLatin1Char('?') + q.toString(QUrl::FullyEncoded);
}

// Every page is wrapped here. The title is escaped and used for both <title> and <h1>, but body is
// inserted exactly as given, so callers must escape everything they put into it. The status
// defaults to 200; the error pages pass 404, 401 or 429.
HttpResponse html(const QString& title, const QString& body, int status = 200)
{
    HttpResponse r;
    r.status = status;
    r.body = (QStringLiteral("<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                             "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                             "<title>%1</title><style>%2</style></head><body><h1>%1</h1>%3"
                             "<p class=\"foot\">%4</p></body></html>")
                  .arg(esc(title), B::style(), body, esc(B::footer())))
                 .toUtf8();
    return r;
}

QString stationName(int station)
{
    return B::stationName(station);
}

} // namespace

// The Location header carries the path unchanged, and the small body repeats it as an escaped
// link. contentType is left at HttpResponse's default.
HttpResponse redirectTo(const QString& path)
{
    HttpResponse r;
    r.status = 302;
    r.extraHeaders = "Location: " + path.toUtf8() + "\r\n";
    r.body = QStringLiteral("<a href=\"%1\">%1</a>").arg(esc(path)).toUtf8();
    return r;
}

// The error page has an empty body. The logged path is cut to its first 200 characters, so one
// long request yields at most that much in the log line.
HttpResponse notFound(const QString& path)
{
    HttpResponse r = html(B::notFound(), QString(), 404);
    r.logError = QStringLiteral("no page %1").arg(path.left(200));
    return r;
}

// One table row per account from store_.accounts(), with a separate figures() lookup for each row.
// Each account id links to its station list, Site.asp?UserId=<id>.
HttpResponse BrowsePages::siteList()
{
    QString body = QStringLiteral("<table><tr><th>%1</th><th>%2</th><th>%3</th><th>%4</th></tr>")
                       .arg(esc(B::account()), esc(B::stations()), esc(B::readings()), esc(B::lastReceived()));
    for (const SiteAccount& a : store_.accounts()) {
        const AccountFigures f = store_.figures(a.account);
        body += QStringLiteral("<tr><td><a href=\"%1\">%2</a></td><td>%3</td><td>%4</td><td>%5</td></tr>")
                    .arg(esc(link(QStringLiteral("Site.asp"), {{QStringLiteral("UserId"), a.account}})),
                         esc(a.account))
                    .arg(f.stations)
                    .arg(f.readings)
                    .arg(esc(f.lastReceived));
    }
    body += QStringLiteral("</table>");
    return html(B::siteListTitle(), body);
}

// When the account stored its own threshold the result is {that value, true}; otherwise it is
// {kDefaultAlarmThreshold, false}. The bool only selects which wording thresholdInUse shows.
std::pair<int, bool> BrowsePages::threshold(const QString& account)
{
    const std::optional<int> own = store_.alarmThreshold(account);
    return {own.value_or(kDefaultAlarmThreshold), own.has_value()};
}

HttpResponse BrowsePages::stationList(const QUrlQuery& query)
{
    // The id is read fully decoded, matching how link() encoded it for the pages' own links.
    const QString account = query.queryItemValue(QStringLiteral("UserId"), QUrl::FullyDecoded);
    // An unknown account gets a 404 page that has the noSuchSite text as its title and no body.
    if (!store_.account(account))
        return html(B::noSuchSite(), QString(), 404);
    const auto [limit, ownLimit] = threshold(account);
    QString rows;
    int inAlarm = 0;
    // The station, its difference and its state first: on a phone they are
    // what shows without scrolling the table sideways.
    for (const StoredReading& r : store_.latestPerStation(account)) {
        // The alarm state and the optional difference come from stationAlarm with the account's
        // limit. inAlarm counts the rows in alarm for the banner above the table.
        const StationAlarm alarm = stationAlarm(r.values, limit);
        inAlarm += alarm.alarm() ? 1 : 0;
        QString values;
        bool fault = false;
        for (const QString& v : r.values) {
            // An empty value stays a plain cell. Only a non-empty value that isUsableValue rejects
            // is shown in red and marks the row as a sensor fault.
            const bool bad = !v.isEmpty() && !isUsableValue(v);
            fault = fault || bad;
            values += bad ? QStringLiteral("<td class=\"bad\">%1</td>").arg(esc(v))
                          : QStringLiteral("<td>%1</td>").arg(esc(v));
        }
        // A row can show the alarm, with stationAlarm's text underneath, and the fault together,
        // joined by <br>. It shows the normal text only when neither applies.
        QStringList state;
        if (alarm.alarm())
            state << esc(B::differenceAlarm()) + QStringLiteral("<br><small>%1</small>").arg(esc(alarm.text));
        if (fault)
            state << esc(B::sensorFault());
        if (state.isEmpty())
            state << esc(B::normal());
        const QString curve = link(QStringLiteral("Curve.asp"), {{QStringLiteral("UserId"), account},
                                                                 {QStringLiteral("Station"), QString::number(r.station)}});
        // The "alarm" class on <tr> picks up the tr.alarm style rules. The difference cell shows
        // the number, or the noDifference dash when stationAlarm gave none.
        rows += QStringLiteral("<tr%1><td><a href=\"%2\">%3</a></td><td>%4</td><td class=\"state\">%5</td><td>%6 %7</td>")
                    .arg(alarm.alarm() ? QStringLiteral(" class=\"alarm\"") : QString(), esc(curve),
                         esc(stationName(r.station)),
                         alarm.difference ? QString::number(*alarm.difference) : esc(B::noDifference()),
                         state.join(QStringLiteral("<br>")), esc(r.date), esc(r.time))
                + values + QStringLiteral("</tr>");
    }
    QString body = QStringLiteral("<p><a href=\"./\">%1</a></p><p>%2</p>")
                       .arg(esc(B::backToSites()), esc(B::thresholdInUse(limit, ownLimit)));
    if (inAlarm > 0)
        body += QStringLiteral("<p class=\"bad\">%1</p>").arg(esc(B::stationsInAlarm(inAlarm)));
    body += QStringLiteral("<table><tr><th>%1</th><th>%2</th><th class=\"state\">%3</th><th>%4</th>")
                .arg(esc(B::station()), esc(B::difference()), esc(B::state()), esc(B::received()));
    // Eight sensor headers 1# to 8# are always written. Each row has only as many value cells as
    // its reading has values.
    for (int k = 1; k <= 8; ++k)
        body += QStringLiteral("<th>%1#</th>").arg(k);
    body += QStringLiteral("</tr>") + rows + QStringLiteral("</table>");
    return html(B::stationListTitle(account), body);
}

// The date defaults work as follows. Without To, the date of the station's newest reading is used,
// or the clock's today if the station has none. Without From, From is To minus six days, so day D
// as To gives D-6 to D, seven days inclusive. error is written only when the result is empty.
std::optional<BrowsePages::Range> BrowsePages::range(const QUrlQuery& query, QString* error)
{
    Range r;
    r.account = query.queryItemValue(QStringLiteral("UserId"), QUrl::FullyDecoded);
    bool ok = false;
    // A missing or non-numeric Station makes ok false and is reported exactly like an unknown
    // account.
    r.station = query.queryItemValue(QStringLiteral("Station")).toInt(&ok);
    if (!store_.account(r.account) || !ok) {
        *error = B::noSuchSite();
        return std::nullopt;
    }
    const QString fmt = QStringLiteral("yyyy-MM-dd");
    QDate to = QDate::fromString(query.queryItemValue(QStringLiteral("To")), fmt);
    QDate from = QDate::fromString(query.queryItemValue(QStringLiteral("From")), fmt);
    if (!to.isValid()) {
        QString newest;
        // Keeps the date of the last entry for this station number; for a list with one entry per
        // station, that is its newest reading.
        for (const StoredReading& s : store_.latestPerStation(r.account)) {
            if (s.station == r.station)
                newest = s.date;
        }
        to = newest.isEmpty() ? clock_.now().date() : QDate::fromString(newest, fmt);
    }
    if (!from.isValid())
        from = to.addDays(-6);
    // daysTo counts whole days between the two dates. From D to D+366 (367 days) is accepted; From
    // D to D+367 is refused with badRange.
    if (from > to || from.daysTo(to) > 366) {
        *error = B::badRange();
        return std::nullopt;
    }
    // The range is kept as yyyy-MM-dd strings, the form used both for the store query and for the
    // links and form fields.
    r.from = from.toString(fmt);
    r.to = to.toString(fmt);
    return r;
}

// A bad range gives a 404 page titled with range()'s error. Otherwise the page offers a back link,
// a CSV link for exactly this range, and a form that resubmits the same UserId and Station with
// new dates.
HttpResponse BrowsePages::curvePage(const QUrlQuery& query)
{
    QString error;
    const std::optional<Range> r = range(query, &error);
    if (!r)
        return html(error, QString(), 404);
    const std::vector<StoredReading> rows = store_.stationReadings(r->account, r->station, r->from, r->to);
    const auto back = link(QStringLiteral("Site.asp"), {{QStringLiteral("UserId"), r->account}});
    const auto csv = link(QStringLiteral("Data.csv"), {{QStringLiteral("UserId"), r->account},
                                                       {QStringLiteral("Station"), QString::number(r->station)},
                                                       {QStringLiteral("From"), r->from},
                                                       {QStringLiteral("To"), r->to}});
    QString body = QStringLiteral("<p><a href=\"%1\">%2</a> · <a href=\"%3\">%4</a></p>")
                       .arg(esc(back), esc(B::backToStations()), esc(csv), esc(B::downloadCsv()));
    body += QStringLiteral("<form action=\"Curve.asp\"><input type=\"hidden\" name=\"UserId\" value=\"%1\">"
                           "<input type=\"hidden\" name=\"Station\" value=\"%2\">"
                           "%3 <input type=\"date\" name=\"From\" value=\"%4\"> %5 "
                           "<input type=\"date\" name=\"To\" value=\"%6\"> <button>%7</button></form>")
                .arg(esc(r->account))
                .arg(r->station)
                .arg(esc(B::from()), esc(r->from), esc(B::to()), esc(r->to), esc(B::show()));
    // curveSvg reads the first and last reading's time, so it is called only when rows is
    // non-empty.
    if (rows.empty()) {
        body += QStringLiteral("<p>%1</p>").arg(esc(B::noReadings()));
    } else {
        const int limit = threshold(r->account).first;
        // One flag per row, in row order; curveSvg draws alarm spans only when the two sizes
        // match.
        const std::vector<bool> alarms = alarmFlags(rows, limit);
        const auto n = std::count(alarms.begin(), alarms.end(), true);
        if (n > 0)
            body += QStringLiteral("<p class=\"bad\">%1</p>").arg(esc(B::curveAlarms(limit, int(n))));
        body += curveSvg(rows, alarms);
    }
    return html(B::curveTitle(r->account, stationName(r->station)), body);
}

// Uses the same range checks as curvePage. The output is a header line, then one CRLF-ended line
// per reading: station, myId, date, time, collector, then the reading's values.
HttpResponse BrowsePages::csvDownload(const QUrlQuery& query)
{
    QString error;
    const std::optional<Range> r = range(query, &error);
    if (!r)
        return html(error, QString(), 404);
    QString text = B::csvHeader() + QStringLiteral("\r\n");
    for (const StoredReading& row : store_.stationReadings(r->account, r->station, r->from, r->to)) {
        QStringList cells{QString::number(row.station), QString::number(row.myId), row.date, row.time, row.collector};
        cells << row.values;
        // A value that isUsableValue accepts is left as it is even when it begins with a minus
        // sign. Only other cells starting with =, +, - or @ get the apostrophe.
        for (QString& c : cells) {
            // A cell a spreadsheet would take for a formula is kept as text.
            if (!c.isEmpty() && QStringLiteral("=+-@").contains(c.front()) && !isUsableValue(c))
                c.prepend(QLatin1Char('\''));
            // The quoting runs after the apostrophe step and so wraps it too. Inner quotes are
            // doubled: a"b becomes "a""b", and a,b becomes "a,b".
            if (c.contains(QLatin1Char(',')) || c.contains(QLatin1Char('"')))
                c = QLatin1Char('"') + c.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        }
        text += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    HttpResponse resp;
    resp.contentType = "text/csv; charset=utf-8";
    // The file name joins account, station, from and to with underscores; account 123 and station
    // 4 give 123_4_<from>_<to>.csv.
    resp.extraHeaders = QStringLiteral("Content-Disposition: attachment; filename=\"%1_%2_%3_%4.csv\"\r\n")
                            .arg(r->account).arg(r->station).arg(r->from, r->to).toUtf8();
    // The body begins with the UTF-8 byte-order mark ahead of the CSV text.
    resp.body = "\xEF\xBB\xBF" + text.toUtf8();
    return resp;
}

// Runs only after the gate allowed the request. Rebind stores an empty publish hash, and Threshold
// parses the value and then stores it. An absent or unknown Action returns an empty string, so no
// message paragraph appears.
QString BrowsePages::adminAction(const QUrlQuery& query, const QString& account)
{
    const QString action = query.queryItemValue(QStringLiteral("Action"));
    bool ok = false;
    QString done;
    if (action == QStringLiteral("Rebind")) {
        ok = store_.setPublishHash(account, QString());
        done = ok ? B::rebound() : B::actionFailed();
    } else if (action == QStringLiteral("Threshold")) {
        const std::optional<int> value =
            parseAlarmThreshold(query.queryItemValue(QStringLiteral("Threshold"), QUrl::FullyDecoded));
        ok = value && store_.setAlarmThreshold(account, *value);
        // An unparsable value gives badThreshold and never reaches the store. A parsed value that
        // the store fails to save gives actionFailed.
        done = !value ? B::badThreshold() : ok ? B::thresholdSaved(*value) : B::actionFailed();
    }
    if (done.isEmpty())
        return {};
    // Success uses the green "done" class and failure the red "bad" class defined in style().
    return QStringLiteral("<p class=\"%1\">%2</p>").arg(ok ? QStringLiteral("done") : QStringLiteral("bad"), esc(done));
}

// gate_.check judges the typed id and password together with the peer. A Refused verdict shows the
// login form with a message and status 401, and LockedOut shows the wait in minutes with 429. Any
// other non-allowed verdict shows the bare form with 401. When allowed, the page shows the
// action's result, the account figures, a browse link, and the threshold and rebind forms.
HttpResponse BrowsePages::adminPage(const QUrlQuery& query, const QString& peer)
{
    const QString account = query.queryItemValue(QStringLiteral("UserId"), QUrl::FullyDecoded);
    const QString password = query.queryItemValue(QStringLiteral("AdminPW"), QUrl::FullyDecoded);
    const std::optional<SiteAccount> a = store_.account(account);
    // The login form refills the typed UserId, escaped, but never the password.
    const QString form =
        QStringLiteral("<form action=\"Admin.asp\" method=\"get\"><label>%1 <input name=\"UserId\" value=\"%2\"></label> "
                       "<label>%3 <input type=\"password\" name=\"AdminPW\"></label> <button>%4</button></form>")
            .arg(esc(B::account()), esc(account), esc(B::adminPassword()), esc(B::login()));
    const AdminGate::Outcome gate = gate_.check(a, account, password, peer);
    if (gate.verdict != AdminGate::Verdict::Allowed) {
        QString message;
        int status = 401;
        if (gate.verdict == AdminGate::Verdict::Refused) {
            message = B::adminRefused();
        } else if (gate.verdict == AdminGate::Verdict::LockedOut) {
            message = B::lockedOut(gate.lockedMinutes());
            status = 429;
        }
        HttpResponse r = html(B::adminTitle(), (message.isEmpty() ? QString() :
                              QStringLiteral("<p class=\"bad\">%1</p>").arg(esc(message))) + form, status);
        r.logError = gate.logError;
        return r;
    }
    // The action runs before figures() and threshold() are read, so the page already reflects a
    // threshold that was just saved.
    QString body = adminAction(query, account);
    const AccountFigures f = store_.figures(account);
    // Each multi-argument arg() fills the lowest-numbered placeholders still left, so the three
    // calls fill %1–%4, %5–%8 and %9–%12.
    body += QStringLiteral("<table><tr><th>%1</th><td>%2</td></tr><tr><th>%3</th><td>%4</td></tr>"
                                  "<tr><th>%5</th><td>%6</td></tr><tr><th>%7</th><td>%8</td></tr>"
                                  "<tr><th>%9</th><td>%10</td></tr><tr><th>%11</th><td>%12</td></tr></table>")
                       .arg(esc(B::account()), esc(account), esc(B::created()), esc(a->created))
                       .arg(esc(B::visits()), QString::number(f.visits), esc(B::readings()), QString::number(f.readings))
                       .arg(esc(B::stations()), QString::number(f.stations), esc(B::lastReceived()), esc(f.lastReceived));
    body += QStringLiteral("<p><a href=\"%1\">%2</a></p>")
                .arg(esc(link(QStringLiteral("Site.asp"), {{QStringLiteral("UserId"), account}})), esc(B::browse()));
    // The password is typed again for every change, never written into the page.
    const auto [limit, ownLimit] = threshold(account);
    // The number field is bounded by kMinAlarmThreshold and kMaxAlarmThreshold and prefilled with
    // the limit now in use. The hidden Action=Threshold routes the submit to adminAction.
    body += QStringLiteral("<form action=\"Admin.asp\" method=\"get\"><input type=\"hidden\" name=\"UserId\" value=\"%1\">"
                           "<input type=\"hidden\" name=\"Action\" value=\"Threshold\"><p>%2</p><p>%3</p>"
                           "<label>%4 <input type=\"number\" name=\"Threshold\" min=\"%5\" max=\"%6\" value=\"%7\"></label> "
                           "<label>%8 <input type=\"password\" name=\"AdminPW\"></label> <button>%9</button></form>")
                .arg(esc(account), esc(B::thresholdInUse(limit, ownLimit)), esc(B::thresholdHelp()), esc(B::thresholdLabel()))
                .arg(kMinAlarmThreshold)
                .arg(kMaxAlarmThreshold)
                .arg(limit)
                .arg(esc(B::adminPassword()), esc(B::saveThreshold()));
    // This form sends Action=Rebind with the account, and the password must be typed again.
    body += QStringLiteral("<form action=\"Admin.asp\" method=\"get\"><input type=\"hidden\" name=\"UserId\" value=\"%1\">"
                           "<input type=\"hidden\" name=\"Action\" value=\"Rebind\"><p>%2</p>"
                           "<label>%3 <input type=\"password\" name=\"AdminPW\"></label> <button>%4</button></form>")
                .arg(esc(account), esc(B::rebindHelp()), esc(B::adminPassword()), esc(B::rebind()));
    return html(B::adminTitle(), body);
}

// Returns one flag per reading in the same order, so an index into readings also indexes the flags
// in curveSvg.
std::vector<bool> alarmFlags(const std::vector<StoredReading>& readings, int threshold)
{
    std::vector<bool> flags;
    flags.reserve(readings.size());
    for (const StoredReading& r : readings)
        flags.push_back(stationAlarm(r.values, threshold).alarm());
    return flags;
}

// readings must not be empty, because the first and last timestamps set the time axis. The x axis
// runs from t0 to t1 and spans at least an hour. The y axis runs from lo to hi, rounded outward to
// whole grid steps, and falls back to 0–50 when no value is usable.
QString curveSvg(const std::vector<StoredReading>& readings, const std::vector<bool>& alarms)
{
    // The canvas is 900×440 with margins left 50, right 20, top 20 and bottom 60, which leaves an
    // 830×360 plot area.
    constexpr double W = 900, H = 440, L = 50, R = 20, Tp = 20, Bt = 60;
    // Times and values are parsed once: a month of one station is about 1,500 rows.
    std::vector<qint64> stamps;
    std::vector<std::array<std::optional<double>, 8>> values;
    stamps.reserve(readings.size());
    values.reserve(readings.size());
    // lo and hi start inverted so the first usable value sets both. If no value is usable, lo > hi
    // remains and triggers the 0–50 default.
    double lo = 1e9, hi = -1e9;
    for (const StoredReading& r : readings) {
        // Date and time are read as ISO text and turned into seconds since the epoch.
        stamps.push_back(QDateTime(QDate::fromString(r.date, Qt::ISODate), QTime::fromString(r.time, Qt::ISODate))
                             .toSecsSinceEpoch());
        std::array<std::optional<double>, 8> row;
        for (int k = 0; k < 8; ++k) {
            // value(k) gives an empty string past the end, so a reading with fewer than eight
            // values simply has no points for the missing sensors.
            const QString v = r.values.value(k);
            if (isUsableValue(v)) {
                row[size_t(k)] = v.trimmed().toDouble();
                lo = std::min(lo, *row[size_t(k)]);
                hi = std::max(hi, *row[size_t(k)]);
            }
        }
        values.push_back(row);
    }
    // Less than an hour of readings is drawn in the middle of an hour.
    const qint64 pad = std::max<qint64>(0, 3600 - (stamps.back() - stamps.front())) / 2;
    const qint64 t0 = stamps.front() - pad;
    const qint64 t1 = std::max(stamps.back() + pad, t0 + 3600);
    if (lo > hi) {
        lo = 0;
        hi = 50;
    }
    // Grid lines at whole, round degrees: at most eight steps. A site may send
    // absurd values (a sensor gone wild): the step then grows with the span,
    // so the number of lines stays bounded.
    double step = std::ceil((hi - lo) / 8);
    for (const double s : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0}) {
        if ((hi - lo) / s <= 8) {
            step = s;
            break;
        }
    }
    lo = std::floor(lo / step) * step;
    // A flat curve, such as every value being 20, gets step 1, lo 20 and hi 21. This keeps hi >
    // lo, so y() never divides by zero.
    hi = std::max(lo + step, std::ceil(hi / step) * step);
    const double steps = (hi - lo) / step;
    // The grid has at most 16 steps. When the values are so large that steps is not finite, no
    // grid lines are drawn.
    const int gridSteps = std::isfinite(steps) ? int(std::min(std::round(steps), 16.0)) : 0;
    const auto x = [&](qint64 t) { return L + (W - L - R) * double(t - t0) / double(t1 - t0); };
    // y is inverted: hi maps to the top margin Tp, and lo maps to H−Bt at the bottom of the plot
    // area.
    const auto y = [&](double v) { return Tp + (H - Tp - Bt) * (hi - v) / (hi - lo); };
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\" "
                                 "style=\"width:100%;max-width:%1px;background:#fff\">")
                      .arg(W)
                      .arg(H);
    // Each grid line carries its value, without decimals, right-aligned just left of the plot.
    for (int i = 0; i <= gridSteps; ++i) {
        const double v = lo + i * step;
        svg += QStringLiteral("<line x1=\"%1\" x2=\"%2\" y1=\"%3\" y2=\"%3\" stroke=\"#c0c0c0\"/>"
                              "<text x=\"%4\" y=\"%5\" font-size=\"12\" text-anchor=\"end\">%6</text>")
                   .arg(L).arg(W - R).arg(y(v), 0, 'f', 1).arg(L - 4).arg(y(v) + 4, 0, 'f', 1).arg(v, 0, 'f', 0);
    }
    // The two corner labels show the padded axis ends t0 and t1, not the first and last readings.
    svg += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"12\">%3</text>"
                          "<text x=\"%4\" y=\"%2\" font-size=\"12\" text-anchor=\"end\">%5</text>")
               .arg(L).arg(H - 6)
               .arg(QDateTime::fromSecsSinceEpoch(t0).toString(QStringLiteral("yyyy-MM-dd hh:mm")))
               .arg(W - R)
               .arg(QDateTime::fromSecsSinceEpoch(t1).toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    // The same two-hour gap splits both alarm spans and sensor lines.
    constexpr qint64 kGapSecs = 2 * 3600;
    // Alarm spans first, under the curves: a run of readings in alarm, cut
    // like the curves at gaps; a lone reading gets a narrow band.
    if (alarms.size() == readings.size()) {
        for (size_t i = 0; i < readings.size(); ++i) {
            if (!alarms[i])
                continue;
            size_t last = i;
            // For example, readings 3, 4 and 5 in alarm, 30 minutes apart, make one rectangle from
            // x(3)−2 to x(5)+2. A lone reading gets a 4-unit band.
            while (last + 1 < readings.size() && alarms[last + 1] && stamps[last + 1] - stamps[last] <= kGapSecs)
                ++last;
            const double left = x(stamps[i]) - 2, width = x(stamps[last]) - x(stamps[i]) + 4;
            svg += QStringLiteral("<rect class=\"alarm\" x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" "
                                  "fill=\"#ff0000\" fill-opacity=\"0.15\"/>")
                       .arg(left, 0, 'f', 1).arg(Tp).arg(width, 0, 'f', 1).arg(H - Tp - Bt);
            // The loop's ++i then continues with the first reading after the run.
            i = last;
        }
    }
    // Each unbroken run of one sensor becomes its own polyline with class s1 to s8, drawn in that
    // sensor's colour.
    for (int k = 0; k < 8; ++k) {
        const QString colour = sensorColour(k + 1).name();
        const QString head = QStringLiteral("<polyline class=\"s%1\" fill=\"none\" stroke=\"%2\" stroke-width=\"1.5\" stroke-linecap=\"round\" points=\"")
                                 .arg(k + 1).arg(colour);
        bool open = false;
        int points = 0;
        QString last;
        // A piece of a single reading is drawn as a dot (the point twice, round caps).
        const auto close = [&] {
            svg += (points == 1 ? QLatin1Char(' ') + last : QString()) + QStringLiteral("\"/>");
            open = false;
            points = 0;
        };
        qint64 previous = 0;
        for (size_t i = 0; i < readings.size(); ++i) {
            const std::optional<double>& v = values[i][size_t(k)];
            // previous is updated for every reading, usable or not. A break therefore comes from
            // either an unusable value at this reading or more than two hours since the reading
            // just before it.
            const bool gap = open && stamps[i] - previous > kGapSecs;
            if (open && (!v || gap))
                close();
            if (v) {
                last = QString::number(x(stamps[i]), 'f', 1) + QLatin1Char(',') + QString::number(y(*v), 'f', 1);
                svg += (open ? QStringLiteral(" ") : head) + last;
                open = true;
                ++points;
            }
            previous = stamps[i];
        }
        if (open)
            close();
        // The legend labels 1# to 8# sit 40 units apart along the bottom margin, each in its
        // curve's colour.
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"12\" fill=\"%3\">%4#</text>")
                   .arg(L + 10 + k * 40).arg(H - 32).arg(colour).arg(k + 1);
    }
    return svg + QStringLiteral("</svg>");
}
