#pragma once

#include <QByteArray>
#include <QString>

// Text files of the original installations are in the Simplified Chinese code
// page (GBK/GB18030); files this program creates are UTF-8 unless a rule says
// otherwise. Conversion goes through iconv.
enum class TextEncoding { Utf8, Gbk };

// UTF-8 when the bytes are valid UTF-8 (plain ASCII included), GBK otherwise.
TextEncoding detectEncoding(const QByteArray& bytes);

QString decodeText(const QByteArray& bytes, TextEncoding encoding);
// Characters GB18030 cannot hold do not occur (it covers all of Unicode).
QByteArray encodeText(const QString& text, TextEncoding encoding);

// detectEncoding + decodeText.
QString decodeAuto(const QByteArray& bytes, TextEncoding* detected = nullptr);
