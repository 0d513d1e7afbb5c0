#include "webserver/web_site.h"

#include "webserver/browse_pages.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

const QString kRoot = QStringLiteral("/ZelkWebData/");

} // namespace

WebSite::WebSite(ReadingStore& store, Clock& clock, PublishLimits limits)
    : store_(store), clock_(clock), service_(store, clock, limits), adminGate_(clock)
{
}

HttpResponse WebSite::publish(const HttpRequest& request)
{
    HttpResponse r;
    r.contentType = "text/plain; charset=utf-8";
    // The whole rest of the query is the argument: the program does not
    // encode "&" or "=" inside its fields.
    if (!request.query.startsWith("MyArg=")) {
        const PublishOutcome out = service_.handle(QString());
        r.body = out.reply;
        r.logError = QStringLiteral("publishing request without MyArg");
        return r;
    }
    // The request head is bounded by the front, so is the argument.
    const QByteArray raw = request.query.mid(6);
    const PublishOutcome out = service_.handle(QUrl::fromPercentEncoding(raw));
    r.body = out.reply;
    r.logError = out.logError;
    return r;
}

HttpResponse WebSite::handle(const HttpRequest& request)
{
    const QString& path = request.path;
    if (!path.startsWith(kRoot, Qt::CaseInsensitive)) {
        if (path == QStringLiteral("/"))
            return redirectTo(kRoot);
        if (path == QStringLiteral("/favicon.ico")) { // asked by every browser: not worth a log line
            HttpResponse none = notFound(path);
            none.logError.clear();
            return none;
        }
        return notFound(path);
    }
    const QString page = path.mid(kRoot.size()).toLower();
    if (page == QStringLiteral("dtosvr.asp"))
        return publish(request);
    const QUrlQuery query(QString::fromLatin1(request.query));
    BrowsePages pages(store_, clock_, adminGate_);
    if (page.isEmpty() || page == QStringLiteral("default.asp"))
        return pages.siteList();
    if (page == QStringLiteral("site.asp"))
        return pages.stationList(query);
    if (page == QStringLiteral("curve.asp"))
        return pages.curvePage(query);
    if (page == QStringLiteral("data.csv"))
        return pages.csvDownload(query);
    if (page == QStringLiteral("admin.asp"))
        return pages.adminPage(query, request.peer);
    return notFound(path);
}
