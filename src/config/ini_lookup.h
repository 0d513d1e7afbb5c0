#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// Reading one key straight from the bytes of an INI file, without building the
// whole document: the lines are scanned in place, and only the lines that can
// matter (section headers, then the lines of the wanted section) are looked at
// closer; a line of plain ASCII is never copied or decoded. The answer is the
// one IniDocument gives for the same bytes.

// The first line of `key` in the first section named `section`, as the
// document finds it.
struct IniKeyLine {
    QString key;          // as the file spells it, trimmed
    QString value;        // trimmed; "" for an empty value
    QByteArrayView bytes; // the whole line without its line end (into the file's bytes)
};

// Same result as IniDocument::fromBytes(fileBytes).value(section, key), with the
// line it comes from; nullopt when the section or the key is missing.
std::optional<IniKeyLine> findIniKey(const QByteArray& fileBytes, QStringView section,
                                     QStringView key);

// True when IniDocument::setValue of this key to `value` would leave the line's
// bytes (and so the whole file) exactly as they are.
bool iniLineAlreadyHolds(const QByteArray& fileBytes, const IniKeyLine& line, const QString& value);
