// The lookup that reads one key from a file's bytes must answer exactly as the
// full document does, on well-formed and on damaged files, and a read must not
// rewrite a file that would not change.
#include "common/text_codec.h"
#include "config/ini_document.h"
#include "config/ini_file.h"
#include "config/ini_lookup.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <optional>
#include <random>
#include <string_view>

using namespace std::string_view_literals;

namespace {

// Built from a string_view so that NUL bytes inside the sv literals stay in the array.
QByteArray bytes(std::string_view s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Encodes text given as UTF-8 source into GBK bytes.
QByteArray gbk(const char* utf8)
{
    return encodeText(text(utf8), TextEncoding::Gbk);
}

struct FileCase {
    const char* name;
    QByteArray contents;
};

// Files that try every corner of the line syntax and of the encodings.
std::vector<FileCase> trickyFiles()
{
    // Line ends cover LF, CRLF, a lone CR and a missing final end; the encoding entries mix whole,
    // cut and damaged multibyte characters so that decoding choices reach the key lookup.
    return {
        {"empty", ""},
        {"only line ends", "\n\r\n\r"},
        {"plain CRLF",
         "[adjust]\r\n0001=0.5,0,0,0,0,0,0,0\r\n0002=\r\n[YingShe_To]\r\n0001=1#\r\n"},
        {"LF and a last line without line end", "[adjust]\n0001=1\n0002=2"},
        {"file ending in CR", "[s]\r\na=1\r\nb=\r"},
        {"GBK file ending in CR", bytes("[s]\r\na=\xB0\x5D\r\n\xB0\x5D=\r"sv)},
        {"mixed line ends and a lone CR inside a line",
         "[s]\r\na=1\nb=2\rc=3\r\n[t]\rx=1\n[t]\nx=2\r\n"},
        {"duplicate sections and keys",
         "[adjust]\r\n0001=1\r\n[设置]\r\na=2\r\n[ADJUST]\r\n0001=3\r\nb=4\r\n[adjust]\r\nc=5\r\n"
         "0001=6\r\n"},
        {"duplicate key", "[s]\r\na=\r\nA=2\r\na=3\r\n"},
        {"case of names", "[WEBSET]\r\nSEND2WEBYN=1\r\n[webset]\r\nwebsite=x\r\n"},
        {"blanks around everything",
         " \t[ s ]\t \r\n\v a \x1A=\f 1 \t\r\n  b=  \r\n c = x y \r\n\t=\r\n = v\r\n"},
        {"keys without equals sign and empty keys",
         "[s]\r\na\r\n=1\r\n  =2\r\nb==3\r\na=4\r\n;a=5\r\n[a=6\r\n"},
        {"header forms",
         "[s] ; note\r\na=1\r\n[ s]]\r\nb=2\r\n[t\r\nc=3\r\n[]\r\nd=4\r\n[ ]x]\r\ne=5\r\n"},
        {"keys above every section", "a=1\r\n[s]\r\nb=2\r\n"},
        {"comments", "; [s]\r\n;a=1\r\n[s]\r\n; a=2\r\n# a=3\r\na=4\r\n"},
        {"NUL bytes", bytes("[s]\r\na=x\0y\r\nb=\0\r\n\0c=1\r\n[t\0]\r\nd=1\r\n"sv)},
        {"UTF-8 Chinese",
         text("[设置]\r\n报警温差=25\r\nTimeDist=30 分钟\r\n[工程信息]\r\n工程名称=大坝\r\n")
             .toUtf8()},
        {"GBK Chinese",
         gbk("[设置]\r\n报警温差=25\r\nTimeDist=30 分钟\r\n[工程信息]\r\n工程名称=大坝\r\n")},
        // 0xB0 0x5D is one character whose second byte is ']'.
        {"GBK character holding a bracket byte",
         bytes(
             "[\xB0\x5D]\r\na=1\r\n[\xB0]\x5D]\r\nb=2\r\n[s]\r\n\xB0\x5D=3\r\n[\xB0\x5Dt]\r\n"sv)},
        {"GB18030 four-byte and cut characters",
         bytes("[s]\r\n\x81\x30\x81\x30=1\r\nb=\x81\x30\x81\r\nc=\x81\r\n\x81=2\r\n[\x81]\r\n"
               "d=1\r\n"sv)},
        {"GBK file with a half character in a comment",
         bytes("; \xB4\xF3\xB0\r\n"sv) +
             gbk("[工程信息]\r\n工程名称=大坝二期\r\n[adjust]\r\n0123=0.5\r\n")},
        {"UTF-8 file with one damaged line",
         bytes("[s]\na=\xE4\xB8\nb=\xE6\xB8\xA9\nc=\xE5\xBA\xA6\n\xE4=1\n"sv)},
        {"byte order mark", bytes("\xEF\xBB\xBF[设置]\r\n报警温差=1\r\n"sv)},
        {"second byte order mark at the start", bytes("\xEF\xBB\xBF\xEF\xBB\xBF[s]\na=1\n"sv)},
        {"byte order mark inside the file", bytes("[s]\n\xEF\xBB\xBF"
                                                  "a=1\na=2\n\xEF\xBB\xBF[t]\nb=1\n"sv)},
        {"byte order mark alone in a GBK file", bytes("\xEF\xBB\xBF[s]\r\na=\xB0\x5D\r\n"sv)},
        {"non-ASCII letters that fold to ASCII",
         bytes("[\xE2\x84\xAA]\nk=1\n[s]\n\xE2\x84\xAA=2\nStra\xC3\x9F"
               "e=3\n"sv)},
        {"non-ASCII lines inside the section",
         text("[s]\r\n说明\r\n；注释=1\r\n[其他]x\r\na=1\r\n").toUtf8()},
        {"garbage", bytes("\xFF\xFE[s]\r\n[s]\xFF\r\n\xFF=1\r\na=\xFF\xFF\r\n\x80\x80\r\n"sv)},
    };
}

// Every name the file spells as a section or key (as the document decodes it),
// in upper and lower case, and a few that occur nowhere.
QStringList namesIn(const QByteArray& contents)
{
    // These names are always tried, so even a file with no sections gets lookups that must fail
    // the same way in both readers.
    QStringList names{"s", "a", "k", "adjust", "0001", text("设置")};
    // The file is decoded with the encoding the document picks, so names come out as the document
    // sees them.
    const TextEncoding encoding = IniDocument::fromBytes(contents).encoding();
    const QString all = decodeText(contents, encoding);
    for (const QString& line : all.split(u'\n')) {
        const QString t = ini::trimBlanks(line);
        // A header's name is the text between '[' and its first ']'; any other line with '='
        // contributes the text before its first '=' as a key.
        if (t.startsWith(u'[') && t.contains(u']'))
            names << ini::trimBlanks(t.mid(1, t.indexOf(u']') - 1));
        else if (t.contains(u'='))
            names << ini::trimBlanks(t.left(t.indexOf(u'=')));
    }
    // The loop runs over a copy because names grows inside it.
    const QStringList spelled = names;
    for (const QString& name : spelled)
        names << name.toUpper() << name.toLower();
    names.removeDuplicates();
    return names;
}

// Compares the lookup with the document for one section and key, including
// whether writing a default back would change the file.
void expectSameAsDocument(const QByteArray& contents, const QString& section, const QString& key)
{
    SCOPED_TRACE(("section \"" + section + "\", key \"" + key + "\"").toStdString());
    const IniDocument document = IniDocument::fromBytes(contents);
    // findIniKey works on the raw bytes and must agree with the parsed document on whether the key
    // exists and on its value.
    const std::optional<IniKeyLine> found = findIniKey(contents, section, key);
    const std::optional<QString> expected = document.value(section, key);
    ASSERT_EQ(found.has_value(), expected.has_value());
    if (!found)
        return;
    EXPECT_EQ(found->value, *expected);
    // For each candidate value, iniLineAlreadyHolds must be true exactly when setting that value
    // through the document leaves the bytes unchanged.
    for (const QString& value : {QString(), QString("x"), found->value, text("手动")}) {
        IniDocument changed = document;
        changed.setValue(section, key, value);
        EXPECT_EQ(iniLineAlreadyHolds(contents, *found, value), changed.toBytes() == contents)
            << "value \"" << value.toStdString() << "\"";
    }
}

TEST(IniLookup, AnswersAsTheDocumentOnTrickyFiles)
{
    for (const FileCase& file : trickyFiles()) {
        SCOPED_TRACE(file.name);
        // Every name is tried both as section and as key, so cross pairs such as a key name used
        // as a section are covered too.
        const QStringList names = namesIn(file.contents);
        for (const QString& section : names)
            for (const QString& key : names)
                expectSameAsDocument(file.contents, section, key);
    }
}

// Files put together at random from the pieces the syntax and the encodings
// care about (fixed seed: the same files on every run).
TEST(IniLookup, AnswersAsTheDocumentOnRandomFiles)
{
    // The pieces mix header and key fragments, blanks, each kind of line end, a NUL, the same
    // Chinese text in UTF-8 and in GBK, and loose non-ASCII bytes.
    const QByteArray pieces[] = {
        "[s]",
        "[S]",
        "[t]",
        "a=1",
        "A = 2",
        "k=",
        "=",
        ";",
        "[",
        "]",
        " ",
        "\t",
        "\x1A",
        "\r",
        "\n",
        "\n",
        "\r\n",
        "\r\n",
        "\xEF\xBB\xBF",
        "\xE4\xB8",
        "\xB0\x5D",
        "\x81\x30",
        "\x81",
        "\xFF",
        QByteArray(1, '\0'),
        text("[设置]").toUtf8(),
        gbk("[设置]"),
        text("温=度").toUtf8(),
        gbk("温=度"),
        "a",
        "b=x",
    };
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    // Each of the 1500 files joins 0 to 24 randomly picked pieces.
    std::uniform_int_distribution<int> length(0, 24);
    for (int i = 0; i < 1500; ++i) {
        QByteArray contents;
        for (int n = length(random); n > 0; --n)
            contents += pieces[pick(random)];
        // The trace shows the file percent-encoded, so a failing case can be rebuilt from the log.
        SCOPED_TRACE(("file " + contents.toPercentEncoding()).toStdString());
        const QStringList names = namesIn(contents);
        for (const QString& section : names)
            for (const QString& key : {QString("a"), QString("k"), QString("b"), text("温")})
                expectSameAsDocument(contents, section, key);
        // Stops at the first fatal failure so that one broken case does not repeat across all 1500
        // files.
        if (HasFatalFailure())
            return;
    }
}

// ReadIniValue against the document: what it returns and what the file holds
// afterwards, for a stored value, a default and no default.
TEST(IniLookup, ReadGivesWhatTheDocumentGives)
{
    for (const FileCase& file : trickyFiles()) {
        SCOPED_TRACE(file.name);
        TempHome home;
        for (const QString& name : namesIn(file.contents)) {
            // Only names valid both as section and as key are used, since the same name serves as
            // the section and, next to "a", as the key.
            if (!ini::isValidSection(name) || !ini::isValidKey(name))
                continue;
            const QString section = name;
            for (const QString& key : {name, QString("a")}) {
                for (const std::optional<QString>& def :
                     {std::optional<QString>(), std::optional<QString>(""),
                      std::optional<QString>(text("手动"))}) {
                    IniDocument document = IniDocument::fromBytes(file.contents);
                    const std::optional<QString> stored = document.value(section, key);
                    // The expected read is the stored value cut at its first NUL; an empty or
                    // missing value falls back to the default, or to empty when there is none.
                    QString expected = stored ? stored->left(stored->indexOf(QChar(0))) : "";
                    if (expected.isEmpty()) {
                        // The document models the write-back: a default is stored under the key,
                        // and with no default the key is removed. The file after the read must
                        // then equal this document's bytes.
                        if (def)
                            document.setValue(section, key, *def);
                        else
                            document.remove(section, key);
                        expected = def.value_or("");
                    }

                    // The file is written afresh before each read because the previous read may
                    // have changed it.
                    home.writeFile("add_setting.ini", file.contents);
                    EXPECT_EQ(ReadIniValue(home.path("add_setting.ini"), section, key, def),
                              expected);
                    EXPECT_EQ(home.readFile("add_setting.ini"), document.toBytes());
                }
            }
        }
    }
}

// A file whose mtime lies far back, so that any rewrite shows.
QDateTime agedFile(const QString& path)
{
    // A fixed UTC time long past; a read that rewrote the file would move the modification time to
    // now.
    const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    EXPECT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    return old;
}

TEST(IniReadWriteBack, ValueAlreadyWrittenBackLeavesTheFileUntouched)
{
    struct {
        const char* name;
        QByteArray contents;
        const char* section;
        const char* key;
        const char* defaultValue;
    } const cases[] = {
        {"empty value, empty default", "[adjust]\r\n0001=\r\n0002=1\r\n", "adjust", "0001", ""},
        {"spelled in other case", "[ADJUST]\n0001=1\nab=\n", "adjust", "AB", ""},
        {"GBK file, Chinese default", gbk("[设置]\r\nTimeDist=\r\n报警温差=25\r\n"), "设置",
         "报警温差", "25"},
        {"UTF-8 file, Chinese key", text("[设置]\r\n测量人员=\r\n").toUtf8(), "设置", "测量人员",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        const QString path = home.path("add_setting.ini");
        home.writeFile("add_setting.ini", c.contents);
        const QDateTime old = agedFile(path);
        // Three reads in a row: the line already holds the default, so none of them may write.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ReadIniValue(path, text(c.section), text(c.key), text(c.defaultValue)),
                      text(c.defaultValue));
        EXPECT_EQ(home.readFile("add_setting.ini"), c.contents);
        EXPECT_EQ(QFileInfo(path).lastModified(), old);
    }
}

TEST(IniReadWriteBack, LineSpelledOtherwiseIsRewrittenOnceThenLeftAlone)
{
    TempHome home;
    const QString path = home.path("add_setting.ini");
    // Blanks around the key and the value make the line differ from what the document writes, so
    // the first read rewrites it once as "0001=".
    home.writeFile("add_setting.ini", "[adjust]\r\n 0001 = \r\n0002=1\r\n");
    EXPECT_EQ(ReadIniValue(path, "adjust", "0001", QString()), "");
    const QByteArray rewritten("[adjust]\r\n0001=\r\n0002=1\r\n");
    EXPECT_EQ(home.readFile("add_setting.ini"), rewritten);

    // Ageing the file after the rewrite lets the second read show that it writes nothing.
    const QDateTime old = agedFile(path);
    EXPECT_EQ(ReadIniValue(path, "adjust", "0001", QString()), "");
    EXPECT_EQ(home.readFile("add_setting.ini"), rewritten);
    EXPECT_EQ(QFileInfo(path).lastModified(), old);
}

} // namespace
