#include "config/ini_file.h"

#include "config/ini_document.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// A settings file as read from disk. `readable` is false when the file exists
// but its bytes could not be read: such a file must never be overwritten.
struct LoadedFile {
    IniDocument document;
    QByteArray original;
    bool readable = true;
};

LoadedFile load(const QString& path)
{
    LoadedFile loaded;
    QFile file(path);
    if (file.exists()) {
        if (file.open(QIODevice::ReadOnly) && !QFileInfo(path).isDir())
            loaded.original = file.readAll();
        else
            loaded.readable = false;
    }
    loaded.document = IniDocument::fromBytes(loaded.original);
    return loaded;
}

// A file without any write permission bit counts as read-only, even for a
// user whom the system would let write it anyway.
bool mayWrite(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists()) {
        // WriteUser is left out: it tells what this user may do, not what the file allows.
        constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        return !info.isDir() && (info.permissions() & anyWrite) && info.isWritable();
    }
    const QFileInfo folder(info.absolutePath());
    return folder.isDir() && folder.isWritable();
}

// Writes the whole file through a temporary file in the same folder that then
// replaces it, so that a crash mid-write leaves the old file. Where the folder
// does not allow that, the file is written in place.
bool store(const QString& path, const LoadedFile& loaded)
{
    const QByteArray bytes = loaded.document.toBytes();
    if (QFileInfo::exists(path) && bytes == loaded.original)
        return true;
    if (!loaded.readable || !mayWrite(path))
        return false;
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool validNames(const QString& section, const QString& key)
{
    return ini::isValidSection(section) && ini::isValidKey(key);
}

// The value as a caller sees it: up to the first NUL, at most the buffer's length.
QString readableValue(const QString& stored)
{
    QString value = stored.left(stored.indexOf(QChar(0)));
    if (value.size() > kIniValueMaxLength) {
        qsizetype cut = kIniValueMaxLength;
        if (value[cut - 1].isHighSurrogate())
            --cut; // never split a character in two
        value.truncate(cut);
    }
    return value;
}

} // namespace

QString ReadIniValue(const QString& filePath, const QString& section, const QString& key,
                     const std::optional<QString>& defaultValue)
{
    if (!validNames(section, key))
        return defaultValue.value_or(QString());

    LoadedFile loaded = load(filePath);
    const std::optional<QString> stored = loaded.document.value(section, key);
    if (stored) {
        const QString value = readableValue(*stored);
        if (!value.isEmpty())
            return value;
    }

    if (!defaultValue) {
        if (stored && loaded.document.remove(section, key))
            store(filePath, loaded);
        return QString();
    }
    loaded.document.setValue(section, key, *defaultValue);
    store(filePath, loaded);
    return *defaultValue;
}

bool WriteIniValue(const QString& filePath, const QString& section, const QString& key,
                   const QString& value)
{
    if (!validNames(section, key))
        return false;
    LoadedFile loaded = load(filePath);
    loaded.document.setValue(section, key, value);
    return store(filePath, loaded);
}

bool RemoveIniValue(const QString& filePath, const QString& section, const QString& key)
{
    if (!validNames(section, key))
        return false;
    LoadedFile loaded = load(filePath);
    if (!loaded.document.remove(section, key))
        return loaded.readable;
    return store(filePath, loaded);
}
