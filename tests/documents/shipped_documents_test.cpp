// The help documents lie beside the executable, and what they teach works:
// every function the language reference names is one the script engine has,
// and the example scripts of the manual and of the script-object help queue
// the commands they say they do.
#include "common/virtual_clock.h"
#include "relay/custom_dry_run.h"
#include "relay/custom_script_objects.h"
#include "relay/vbscript/builtins.h"
#include "relay/vbscript/script_engine.h"
#include "shell/product_texts.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

// Lets failed expectations print a QString as its UTF-8 text inside quotes instead of as raw
// bytes.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// Reads a document from SHIPPED_DOCUMENTS_DIR. If the file cannot be opened, it records a
// non-fatal failure and returns an empty string, so the calling test goes on and fails on its own
// checks.
QString shipped(const QString& name)
{
    QFile file(QStringLiteral(SHIPPED_DOCUMENTS_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing beside the executable: " << name.toStdString();
        return QString();
    }
    // A QStringDecoder is used because hasError() then reports any byte sequence that is not valid
    // UTF-8, which QString::fromUtf8 would quietly replace.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(file.readAll());
    EXPECT_FALSE(utf8.hasError()) << name.toStdString() << " is not UTF-8";
    return text;
}

QString unescapeHtml(QString text)
{
    // &amp; is undone last so that "&amp;lt;" becomes "&lt;" rather than "<".
    text.replace(u8("&lt;"), u8("<")).replace(u8("&gt;"), u8(">")).replace(u8("&amp;"), u8("&"));
    return text;
}

// The last "Sub main()" ... "End Sub" of a text.
QString mainProcedure(const QString& text)
{
    // lastIndexOf picks the last procedure when the text holds several.
    const qsizetype from = text.lastIndexOf(u8("Sub main()"));
    const qsizetype to = text.indexOf(u8("End Sub"), from);
    // Also covers a "Sub main()" with no "End Sub" after it, which gives an empty result.
    if (from < 0 || to < 0)
        return QString();
    // Adding 7, the length of "End Sub", keeps the closing line. For example, from 10 and to 40
    // take 37 characters, ending at index 46.
    return text.mid(from, to + 7 - from);
}

struct ScriptRun {
    int error = 0;
    QStringList commands; // "HardID CtrlWord"
};

// Runs code against a DryRunForm filled with the given readings, under a clock fixed at 2026-03-02
// 14:30. It returns the engine's error number and each queued command as "HardID CtrlWord".
ScriptRun runExample(const QString& code, const QString& wenduAll, int stations)
{
    VirtualClock clock(QDateTime(QDate(2026, 3, 2), QTime(14, 30, 0)));
    auto queue = std::make_shared<Customs>();
    auto form = std::make_shared<DryRunForm>(queue, nullptr);
    form->WenduAll = wenduAll;
    form->CjqNum = std::int16_t(stations);
    form->JdqTime = u8("20260302143000");
    vbs::ScriptEngine engine(clock);
    engine.setLanguage(u8("VBScript"));
    engine.addObject(u8("TheForm"), form);
    engine.addObject(u8("Customs"), std::make_shared<CustomsScriptObject>(queue));
    ScriptRun run;
    // Main runs only if the code compiled, since error number 0 means success.
    run.error = engine.addCode(code).number;
    if (run.error == 0)
        run.error = engine.run(u8("Main")).number;
    // Commands are collected even after a run error, so a test sees whatever was queued before it.
    for (const auto& c : *queue)
        run.commands << c->HardID() + u8(" ") + c->CtrlWord();
    return run;
}

// Eight values of one station, then the next.
QString wendu(const QStringList& values)
{
    // Every value gets a trailing semicolon: {"1","2"} gives "1;2;".
    return values.join(u8(";")) + u8(";");
}

TEST(ShippedDocuments, LieBesideTheExecutable)
{
    for (const QString& name :
         {product::userManual(), product::vbscriptReference(), product::scriptObjectsHelp()}) {
        SCOPED_TRACE(name.toStdString());
        const QString text = shipped(name);
        // The size floor catches an empty or truncated document. The HTML checks apply only to
        // names ending in ".html".
        EXPECT_GT(text.size(), 1000);
        if (name.endsWith(u8(".html"))) {
            EXPECT_TRUE(text.startsWith(u8("<!DOCTYPE html>")));
            EXPECT_TRUE(text.trimmed().endsWith(u8("</html>")));
            EXPECT_TRUE(text.contains(u8("<meta charset=\"utf-8\">")));
        }
    }
}

TEST(ShippedDocuments, ReferenceNamesOnlyFunctionsTheEngineHas)
{
    const QString text = shipped(product::vbscriptReference());
    // The function table runs from the "<h2>4." heading to the next "<h3>".
    const qsizetype from = text.indexOf(u8("<h2>4."));
    const qsizetype to = text.indexOf(u8("<h3>"), from);
    ASSERT_GT(from, 0);
    ASSERT_GT(to, from);
    const QString table = text.mid(from, to - from);
    // Captures the second cell of each two-cell row, which holds one or more function names.
    static const QRegularExpression row(u8("<tr><td>[^<]*</td><td>([^<]*)</td></tr>"));
    int named = 0;
    for (const auto& m : row.globalMatch(table)) {
        static const QRegularExpression arguments(u8("\\(.*\\)"));
        // Arguments are removed before splitting on ASCII commas, so the commas inside "[, 按钮[,
        // 标题]]" do not produce fake names.
        for (QString name : m.captured(1).split(u8("，"))) {
            // "MsgBox(提示[, 按钮[, 标题]])": the name without its arguments.
            name.remove(arguments);
            for (QString part : name.split(u8(","))) {
                part = part.trimmed().toLower();
                if (part.isEmpty() || part == u8("err")) // Err is an object, not a function
                    continue;
                ++named;
                EXPECT_NE(vbs::findBuiltin(part), nullptr) << "not in the engine: " << part.toStdString();
            }
        }
    }
    // More than 80 names shows the table was actually found and parsed, not skipped.
    EXPECT_GT(named, 80);
}

TEST(ShippedDocuments, ScriptObjectHelpExampleQueuesWhatItSays)
{
    const QString code = mainProcedure(shipped(product::scriptObjectsHelp()));
    ASSERT_FALSE(code.isEmpty());
    // Each station has eight readings. hot raises the first reading to 61.3 and broken sets the
    // sixth to 220, so the two-station cases pass sixteen values.
    const QStringList cool(8, u8("20.5"));
    QStringList hot = cool;
    hot[0] = u8("61.3");
    QStringList broken = cool;
    broken[5] = u8("220");
    struct Case {
        const char* name;
        QString wendu;
        int stations;
        QString command;
    };
    const Case cases[] = {
        {"all quiet", wendu(cool + cool), 2, u8("0222 00000000")},
        {"hot core", wendu(hot + cool), 2, u8("0222 10000000")},
        {"sensor fault on station 2", wendu(cool + broken), 2, u8("0222 00000001")},
        {"both", wendu(hot + broken), 2, u8("0222 10000001")},
        {"no reading yet", wendu(QStringList(8, QString())), 1, u8("0222 00000000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptRun run = runExample(code, c.wendu, c.stations);
        EXPECT_EQ(run.error, 0);
        EXPECT_EQ(run.commands, QStringList{c.command});
    }
}

TEST(ShippedDocuments, ManualRelayExampleQueuesWhatItSays)
{
    const QString manual = shipped(product::userManual());
    const qsizetype pre = manual.indexOf(u8("<pre>Sub main()"));
    ASSERT_GT(pre, 0);
    // Adding 5 skips "<pre>", so the text starts at "Sub main()". The HTML escapes are undone
    // because the manual shows the code escaped.
    const QString code =
        mainProcedure(unescapeHtml(manual.mid(pre + 5, manual.indexOf(u8("</pre>"), pre) - pre - 5)));
    ASSERT_FALSE(code.isEmpty());
    struct Case {
        const char* first;
        QString command;
    };
    // 60.5 sets the first bit and 59.9 does not. An empty or dashed reading leaves the word all
    // zeros.
    for (const Case& c : {Case{"60.5", u8("0222 10000000")}, Case{"59.9", u8("0222 00000000")},
                          Case{"", u8("0222 00000000")}, Case{"------", u8("0222 00000000")}}) {
        SCOPED_TRACE(c.first);
        // The other seven readings are 20 throughout.
        QStringList values(8, u8("20"));
        values[0] = u8(c.first);
        const ScriptRun run = runExample(code, wendu(values), 1);
        EXPECT_EQ(run.error, 0);
        EXPECT_EQ(run.commands, QStringList{c.command});
    }
}

} // namespace
