#pragma once

#include "common/clock.h"
#include "webserver/admin_gate.h"
#include "webserver/http_front.h"
#include "webserver/reading_store.h"

#include <QUrlQuery>

// The browsing pages of corvexa-web (HTML for phones and desktops, UTF-8):
// the site list, a site's station list with the newest eight values, a
// station's curves as SVG, the CSV download and the administration page.
// Every text that comes from a site is escaped. Stations whose newest reading
// spreads more than the account's alarm threshold are shown in alarm.
class BrowsePages {
public:
    BrowsePages(ReadingStore& store, Clock& clock, AdminGate& gate) : store_(store), clock_(clock), gate_(gate) {}

    HttpResponse siteList();
    // UserId=account
    HttpResponse stationList(const QUrlQuery& query);
    // UserId, Station, From, To (yyyy-mm-dd; default: the seven days up to the newest reading)
    HttpResponse curvePage(const QUrlQuery& query);
    HttpResponse csvDownload(const QUrlQuery& query);
    // UserId, AdminPW: refused (401) unless the account has that administrator
    // password, and unchecked (429) while the gate has `peer` locked out.
    // Action=Rebind releases the publish password; Action=Threshold&Threshold=N
    // sets the alarm threshold.
    HttpResponse adminPage(const QUrlQuery& query, const QString& peer);

private:
    struct Range {
        QString account;
        int station = 0;
        QString from;
        QString to;
    };
    std::optional<Range> range(const QUrlQuery& query, QString* error);
    // The account's threshold and whether it set one itself.
    std::pair<int, bool> threshold(const QString& account);
    QString adminAction(const QUrlQuery& query, const QString& account);

    ReadingStore& store_;
    Clock& clock_;
    AdminGate& gate_;
};

// The curves of one station's readings as an SVG picture: one line per
// sensor in the program's curve colours, broken where a value is not a usable
// temperature (fault marks such as "E1", empty values) or where readings are
// missing for more than two hours. Spans of readings flagged in `alarms` (one
// flag per reading, or none at all) get a red background.
QString curveSvg(const std::vector<StoredReading>& readings, const std::vector<bool>& alarms = {});

// Whether each reading is in temperature-difference alarm at `threshold`.
std::vector<bool> alarmFlags(const std::vector<StoredReading>& readings, int threshold);

HttpResponse redirectTo(const QString& path);
HttpResponse notFound(const QString& path);
