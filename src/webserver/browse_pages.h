#pragma once

#include "common/clock.h"
#include "webserver/http_front.h"
#include "webserver/reading_store.h"

#include <QUrlQuery>

// The browsing pages of corvexa-web (HTML for phones and desktops, UTF-8):
// the site list, a site's station list with the newest eight values, a
// station's curves as SVG, the CSV download and the administration page.
// Every text that comes from a site is escaped.
class BrowsePages {
public:
    BrowsePages(ReadingStore& store, Clock& clock) : store_(store), clock_(clock) {}

    HttpResponse siteList();
    // UserId=account
    HttpResponse stationList(const QUrlQuery& query);
    // UserId, Station, From, To (yyyy-mm-dd; default: the seven days up to the newest reading)
    HttpResponse curvePage(const QUrlQuery& query);
    HttpResponse csvDownload(const QUrlQuery& query);
    // UserId, AdminPW: refused (401) unless the account has that administrator password.
    HttpResponse adminPage(const QUrlQuery& query);

private:
    struct Range {
        QString account;
        int station = 0;
        QString from;
        QString to;
    };
    std::optional<Range> range(const QUrlQuery& query, QString* error);

    ReadingStore& store_;
    Clock& clock_;
};

// The curves of one station's readings as an SVG picture: one line per
// sensor in the program's curve colours, broken where a value is not a usable
// temperature (fault marks such as "E1", empty values) or where readings are
// missing for more than two hours.
QString curveSvg(const std::vector<StoredReading>& readings);

HttpResponse redirectTo(const QString& path);
HttpResponse notFound(const QString& path);
