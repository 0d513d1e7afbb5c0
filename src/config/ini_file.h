#pragma once

#include <QString>

#include <optional>

// Reading and writing of the INI settings files.
//
// Layout: a line "[name]" opens a section, "key=value" lines follow. Section
// and key names match case-insensitively; names and values are trimmed of
// surrounding blanks. The first section of a name counts (a later section of
// the same name is kept in the file but never read or written), and within it
// the first line of a key counts. Lines starting with ';', blank lines and
// lines without '=' are kept as they are and never match a key.
//
// Nothing is cached: every call reads the file, every write goes to the file
// at once. A file keeps its encoding (UTF-8 or GBK) and its line ends; a new
// file is UTF-8 with CR LF line ends. Lines that a write does not change keep
// their bytes exactly. A file without any write permission bit is never
// changed.

// The longest value a read returns; a longer stored value comes back cut.
inline constexpr int kIniValueMaxLength = 254;

// Returns the value of `key` in `section`, up to its first NUL character and
// cut to kIniValueMaxLength characters. When there is no such value (the key is
// missing or its value is empty), `defaultValue` is written back under the same
// section and key and returned. A missing defaultValue (std::nullopt) is the
// "no default" case: the result is "" and the key is removed from the file.
// When the file cannot be written, the default is still returned.
QString ReadIniValue(const QString& filePath, const QString& section, const QString& key,
                     const std::optional<QString>& defaultValue);

// The INI writer (used directly for ExtraSettings); false when the file cannot be written.
// Creates the file, section or key as needed. A value is stored up to its first
// line break or NUL character, so that it cannot add lines to the file.
bool WriteIniValue(const QString& filePath, const QString& section, const QString& key,
                   const QString& value);

// Removes the first line of `key` in `section`; true when the file is as asked
// afterwards (also when there was nothing to remove).
bool RemoveIniValue(const QString& filePath, const QString& section, const QString& key);
