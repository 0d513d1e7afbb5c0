#pragma once

#include "web/network_state.h"

#include <QListWidget>

// A PC whose network the test decides.
class FakeNetwork : public NetworkProbe {
public:
    std::optional<QString> name = QStringLiteral("site-pc");
    QStringList resolved{QStringLiteral("192.168.3.40")};
    bool reachable = true;

    std::optional<QString> hostName() override { return name; }
    std::optional<QStringList> hostAddresses(const QString&) override { return resolved; }
    QStringList interfaceAddresses() override { return {}; }
    bool internetReachable() override { return reachable; }
};

// The lines of a list box, top to bottom.
inline QStringList listLines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}
