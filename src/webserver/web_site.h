#pragma once

#include "webserver/admin_gate.h"
#include "webserver/http_front.h"
#include "webserver/publish_service.h"

// The addresses of corvexa-web under /ZelkWebData/: the publishing requests of
// the sites (DtoSvr.asp), the browsing pages and the administration page.
//
// `store` is the connection of the pages and account checks; every reading is
// written through `writer`. Both must outlive the WebSite.
class WebSite {
public:
    WebSite(ReadingStore& store, StoreWriter& writer, Clock& clock, PublishLimits limits = {});

    // Answers through `done`, at once or (a publishing request) once its write is committed.
    void handle(const HttpRequest& request, const HttpFront::Responder& done);

private:
    HttpResponse page(const HttpRequest& request);
    void publish(const HttpRequest& request, const HttpFront::Responder& done);

    ReadingStore& store_;
    Clock& clock_;
    PublishService service_;
    AdminGate adminGate_; // wrong administrator passwords, followed across requests
};
