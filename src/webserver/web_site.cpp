/*
 * Sends each request under /ZelkWebData/ (prefix matched case-insensitively) to one of two paths:
 * DtoSvr.asp goes to the publish service, which answers through the responder when it is done, and
 * every other page is built at once by a BrowsePages made for that request. A BrowsePages works
 * over the site's read connection, clock and admin gate. The bare root "/" is redirected into that
 * folder, and any other path is answered as not found.
 */
#include "webserver/web_site.h"

#include "webserver/browse_pages.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

// Also gives the number of characters cut off the front of the path to get the page name, which is
// then lowered, so "DtoSvr.asp" and "DTOSVR.ASP" both match.
const QString kRoot = QStringLiteral("/ZelkWebData/");

} // namespace

// Only the service gets the writer; store_ and clock_ are kept for the browsing pages. The admin
// gate lives as long as the site, so its count of wrong passwords carries over from one request to
// the next.
WebSite::WebSite(ReadingStore& store, StoreWriter& writer, Clock& clock, PublishLimits limits)
    : store_(store), clock_(clock), service_(store, writer, clock, limits), adminGate_(clock)
{
}

void WebSite::publish(const HttpRequest& request, const HttpFront::Responder& done)
{
    // The whole rest of the query is the argument: the program does not
    // encode "&" or "=" inside its fields.
    const bool hasArg = request.query.startsWith("MyArg=");
    // The request head is bounded by the front, so is the argument.
    const QString arg = hasArg ? QUrl::fromPercentEncoding(request.query.mid(6)) : QString();
    // The callback captures done and hasArg by value because the service may call it after publish
    // has returned.
    service_.handle(arg, [hasArg, done](const PublishOutcome& out) {
        HttpResponse r;
        r.contentType = "text/plain; charset=utf-8";
        r.body = out.reply;
        r.logError = hasArg ? out.logError : QStringLiteral("publishing request without MyArg");
        done(r);
    });
}

void WebSite::handle(const HttpRequest& request, const HttpFront::Responder& done)
{
    // Computed before the prefix test; for a path outside the root it is meaningless text, but the
    // && throws it away.
    const QString page = request.path.mid(kRoot.size()).toLower();
    if (request.path.startsWith(kRoot, Qt::CaseInsensitive) && page == QStringLiteral("dtosvr.asp"))
        return publish(request, done);
    // this-> is needed because the local QString named page hides the member function.
    done(this->page(request));
}

HttpResponse WebSite::page(const HttpRequest& request)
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
    // The raw query bytes are read as Latin-1 and split into key=value pairs for the pages.
    const QUrlQuery query(QString::fromLatin1(request.query));
    BrowsePages pages(store_, clock_, adminGate_);
    // An empty page name is the folder itself, which is where the redirect of "/" ends up.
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
