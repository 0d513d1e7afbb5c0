/*
 * Builds the text of 查看各站主要配置 line by line from the records' semicolon-separated fields.
 */
#include "ui/main/model/station_summary.h"

#include "common/text_number.h"

QString stationSummary(const QStringList& recordTexts)
{
    static const QString crlf = QStringLiteral("\r\n");
    QString text;
    for (const QString& record : recordTexts) {
        const QStringList f = record.split(QLatin1Char(';'));
        // A record that does not split into exactly seven fields gets one error line. For example,
        // "5;abc" gives "5#站配置有误；". value(0) returns the first field, which split always produces.
        if (f.size() != 7) {
            text += f.value(0) + QStringLiteral("#站配置有误；") + crlf;
            continue;
        }
        text += QStringLiteral("站点号：") + f[0] + crlf;
        text += QStringLiteral("现场采集卡硬件ID=") + f[1] + crlf;
        text += QStringLiteral("传感器使用情况：") + f[5] +
                QStringLiteral("(0表示未用，1表示使用)") + crlf;
        text += QStringLiteral("本站是否启用：") +
                (leadingNumber(f[6]) == 1 ? QStringLiteral("是") : QStringLiteral("否")) + crlf;
        text += crlf;
    }
    return text;
}
