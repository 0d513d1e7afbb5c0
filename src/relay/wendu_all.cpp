/*
 * Flattens the station pop-ups into one text of eight ';'-terminated values per station. The
 * station count is the number of labels, so three labels give 24 values whatever numbers they
 * carry.
 */
#include "relay/wendu_all.h"

#include <QHash>
#include <QStringList>

WenduAllText buildWenduAll(const std::vector<ShownStation>& stations)
{
    QHash<QString, QStringList> byNumber;
    for (const ShownStation& s : stations) {
        QString text = s.popupText;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Keys are matched against QString::number below, so a label numbered "01" is never found.
        byNumber.insert(s.number.trimmed(), text.split(u'\n'));
    }
    WenduAllText out;
    out.CjqNum = static_cast<int>(stations.size());
    for (int number = 1; number <= out.CjqNum; ++number) {
        const QStringList lines = byNumber.value(QString::number(number));
        for (int sensor = 0; sensor < 8; ++sensor) {
            QString value = sensor < lines.size() ? lines[sensor] : QString();
            if (value.compare(u"E1", Qt::CaseInsensitive) == 0)
                value = QStringLiteral("220");
            out.WenduAll += value + u';';
        }
    }
    return out;
}
