#pragma once

#include "webserver/admin_gate.h"
#include "webserver/http_front.h"
#include "webserver/publish_service.h"

// The addresses of corvexa-web under /ZelkWebData/: the publishing requests of
// the sites (DtoSvr.asp), the browsing pages and the administration page.
class WebSite {
public:
    WebSite(ReadingStore& store, Clock& clock, PublishLimits limits = {});

    HttpResponse handle(const HttpRequest& request);

private:
    HttpResponse publish(const HttpRequest& request);

    ReadingStore& store_;
    Clock& clock_;
    PublishService service_;
    AdminGate adminGate_; // wrong administrator passwords, followed across requests
};
