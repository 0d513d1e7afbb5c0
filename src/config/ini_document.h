#pragma once

#include "common/text_codec.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// The contents of one INI file as a list of lines.
//
// Every line keeps its original bytes and line end; only lines that a change
// touches are encoded anew, in the file's own encoding and with its own line
// end. So comments, blank lines, unknown lines and even bytes that are not text
// survive every change exactly.
class IniDocument {
public:
    // An empty byte array is a new file: UTF-8, CR LF line ends.
    static IniDocument fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;

    TextEncoding encoding() const { return encoding_; }

    // The value of the first line of `key` in the first section named `section`
    // (both case-insensitive), trimmed of surrounding blanks; nullopt when the
    // section or the key is missing. An empty value is "" (not nullopt).
    std::optional<QString> value(const QString& section, const QString& key) const;

    // Replaces the value of that line, or adds "key=value" at the end of the
    // section, or adds the section with the key at the end of the file.
    void setValue(const QString& section, const QString& key, const QString& value);

    // Removes that line; false when there was none.
    bool remove(const QString& section, const QString& key);

private:
    struct Line {
        QByteArray bytes;  // without the line end
        QByteArray ending; // "\r\n", "\n", "\r" or "" (last line without one)
        QString text;      // bytes decoded in the file's encoding
    };

    struct KeyLine {
        qsizetype index;
        QString key; // as spelled in the file
        QString value;
    };

    // Index of the section header line, or -1.
    qsizetype findSection(const QString& section) const;
    // One past the last line of the section whose header is at `header`.
    qsizetype sectionEnd(qsizetype header) const;
    std::optional<KeyLine> findKey(const QString& section, const QString& key) const;
    Line makeLine(const QString& text) const;
    void insertLine(qsizetype at, const QString& text);

    std::vector<Line> lines_;
    TextEncoding encoding_ = TextEncoding::Utf8;
    QByteArray newline_ = "\r\n";
    bool byteOrderMark_ = false;
};

// Rules for names and values that the INI layout can hold.
namespace ini {
// Trims the blanks that surround names and values in the file.
QString trimBlanks(const QString& text);
// A section name holds no ']' and no line break; a key name no '=' and no line
// break, and does not start with ';' or '['. Both are non-empty after trimming.
bool isValidSection(const QString& section);
bool isValidKey(const QString& key);
// The value as one line: up to its first line break or NUL character.
QString singleLineValue(const QString& value);
// The text of the line that stores `value` under `key` (as given): "key=value",
// the value as one line.
QString keyLineText(const QString& key, const QString& value);
} // namespace ini
