#pragma once

#include "common/text_codec.h"

#include <QByteArrayView>
#include <QStringView>

#include <optional>

// The line syntax of the INI settings files, shared by the full document and by
// the lookup that reads one key straight from the file's bytes. One place for
// each rule: which characters are blanks, what a section header and a key line
// are, how names compare and how a file's encoding is decided.
namespace ini::syntax {

// Blanks around names and values: space, tab, CR, LF, VT, FF and Ctrl-Z. All
// are ASCII, so in both encodings a blank byte is a blank character.
constexpr bool isBlank(char16_t u)
{
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\n' || u == u'\v' || u == u'\f' ||
           u == 0x1A;
}

QStringView trimView(QStringView text);

// The section name of a header line "[name]" (text after ']' is ignored).
std::optional<QStringView> headerName(QStringView text);

struct KeyValue {
    QStringView key;
    QStringView value;
};

// "key=value" split at the first '='; comments, headers and lines without '='
// are not keys.
std::optional<KeyValue> keyValue(QStringView text);

// Section and key names match case-insensitively.
inline bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The encoding of a whole file (its bytes after a byte order mark). A file that
// is valid UTF-8 and holds at least one three- or four-byte character is UTF-8;
// one whose non-ASCII bytes are all two-byte UTF-8 characters is GBK (GBK text
// such as 站 or 陆 looks like that). Otherwise the lines vote: a line that is not
// UTF-8 for GBK, a UTF-8 line with a three-byte character for UTF-8, others
// not at all; so neither one damaged line in a UTF-8 file nor values the
// program writes into a GBK file can flip the file's encoding.
TextEncoding fileEncoding(QByteArrayView body);

} // namespace ini::syntax
