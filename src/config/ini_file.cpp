#include "config/ini_file.h"

#include "config/ini_document.h"
#include "config/ini_lookup.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The bytes of a settings file as read from disk. `readable` is false when the
// file exists but its bytes could not be read: such a file must never be
// overwritten.
struct FileBytes {
    QByteArray bytes;
    bool readable = true;
};

FileBytes readBytes(const QString& path)
{
    FileBytes read;
    QFile file(path);
    if (file.exists()) {
        if (file.open(QIODevice::ReadOnly) && !QFileInfo(path).isDir())
            read.bytes = file.readAll();
        else
            read.readable = false;
    }
    return read;
}

// A settings file as read from disk, parsed for a change.
struct LoadedFile {
    IniDocument document;
    QByteArray original;
    bool readable = true;
};

LoadedFile parse(FileBytes read)
{
    LoadedFile loaded;
    loaded.document = IniDocument::fromBytes(read.bytes);
    loaded.original = std::move(read.bytes);
    loaded.readable = read.readable;
    return loaded;
}

LoadedFile load(const QString& path)
{
    return parse(readBytes(path));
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

    // Reading needs only the one line; the whole document is built only when
    // the file is to change.
    FileBytes read = readBytes(filePath);
    const std::optional<IniKeyLine> stored = findIniKey(read.bytes, section, key);
    if (stored) {
        const QString value = readableValue(stored->value);
        if (!value.isEmpty())
            return value;
    }

    if (!defaultValue) {
        if (stored) {
            LoadedFile loaded = parse(std::move(read));
            if (loaded.document.remove(section, key))
                store(filePath, loaded);
        }
        return QString();
    }
    // An empty value already written back as the default leaves the file as it is.
    if (stored && iniLineAlreadyHolds(read.bytes, *stored, *defaultValue))
        return *defaultValue;
    LoadedFile loaded = parse(std::move(read));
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
