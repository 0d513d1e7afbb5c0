// The settings-file reader: a file of any bytes is read, looked up, changed
// and written back; the written file must read back with the new value.
#include "config/ini_document.h"
#include "config/ini_lookup.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString section = QString::fromUtf8("设置");
    const QString key = QStringLiteral("TimeDist");
    (void)findIniKey(bytes, section, key);

    IniDocument doc = IniDocument::fromBytes(bytes);
    (void)doc.value(section, key);
    doc.setValue(section, key, QString::fromUtf8("手动"));
    const QByteArray written = doc.toBytes();
    const IniDocument again = IniDocument::fromBytes(written);
    if (again.value(section, key) != QString::fromUtf8("手动"))
        std::abort(); // a value the program wrote does not read back
    doc.remove(section, key);
    (void)doc.toBytes();
    return 0;
}
