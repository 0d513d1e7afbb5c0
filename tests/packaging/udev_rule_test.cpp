// The device rule the package installs: every line must be a rule udev accepts,
// and one rule must hand the adapter line's hidraw node to the logged-in user.
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

struct RuleKey {
    QString name;
    QString attribute; // the part in braces, empty when none
    QString op;
    QString value;
};

// Keys udev matches on, and keys it assigns; a match key with an assignment
// operator (or the other way round) is a rule udev refuses.
const QStringList kMatchKeys = {"ACTION",  "DEVPATH", "KERNEL",   "KERNELS", "NAME",
                                "SUBSYSTEM", "SUBSYSTEMS", "DRIVER", "DRIVERS", "ATTR",
                                "ATTRS",   "ENV",     "TAG",      "TAGS",    "TEST"};
const QStringList kAssignKeys = {"TAG", "ENV", "MODE", "GROUP", "OWNER", "SYMLINK",
                                 "RUN", "ATTR", "OPTIONS", "GOTO", "LABEL"};

// One rule line, or nothing when it is not a valid rule.
std::optional<std::vector<RuleKey>> parseRule(const QString& line)
{
    static const QRegularExpression keyForm(QStringLiteral(
        R"re(^\s*([A-Z]+)(?:\{([^}]+)\})?\s*(==|!=|\+=|-=|:=|=)\s*"([^"]*)"\s*$)re"));
    std::vector<RuleKey> keys;
    for (const QString& part : line.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = keyForm.match(part);
        if (!m.hasMatch())
            return std::nullopt;
        RuleKey key{m.captured(1), m.captured(2), m.captured(3), m.captured(4)};
        const bool matching = key.op == QLatin1String("==") || key.op == QLatin1String("!=");
        if (matching ? !kMatchKeys.contains(key.name) : !kAssignKeys.contains(key.name))
            return std::nullopt;
        keys.push_back(key);
    }
    return keys;
}

bool has(const std::vector<RuleKey>& keys, const char* name, const char* attribute, const char* op,
         const char* value)
{
    for (const RuleKey& k : keys)
        if (k.name == QLatin1String(name) && k.attribute == QLatin1String(attribute) &&
            k.op == QLatin1String(op) && k.value == QLatin1String(value))
            return true;
    return false;
}

TEST(DeviceRule, ParserRefusesWhatUdevRefuses)
{
    struct Case {
        const char* line;
        bool valid;
    };
    const Case cases[] = {
        {R"(SUBSYSTEM=="hidraw", ATTRS{idVendor}=="0531", TAG+="uaccess")", true},
        {R"(KERNEL=="hidraw*", MODE="0660", GROUP="plugdev")", true},
        {R"(SUBSYSTEM="hidraw", TAG+="uaccess")", false},         // a match key assigned
        {R"(SUBSYSTEM=="hidraw", MODE=="0666")", false},          // an assignment key compared
        {R"(SUBSYSTEM=="hidraw", ATTRS{idVendor}==0531)", false}, // value without quotes
        {R"(SUBSYSTEM=="hidraw" ATTRS{idVendor}=="0531")", false}, // missing comma
        {R"(SUBSYTEM=="hidraw", TAG+="uaccess")", false},         // misspelt key
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseRule(QString::fromUtf8(c.line)).has_value(), c.valid) << c.line;
}

TEST(DeviceRule, ShippedRuleGivesTheLoggedInUserTheAdapterLine)
{
    const QString path = QStringLiteral(CORVEXA_PACKAGING_DIR "/60-corvexa-adapter.rules");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
    // The uaccess tag only works in a rule read before 73-seat-late.rules.
    EXPECT_LT(QFileInfo(path).fileName(), QStringLiteral("73-seat-late.rules"));

    bool grantsAdapter = false;
    int lineNumber = 0;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        ++lineNumber;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const std::optional<std::vector<RuleKey>> keys = parseRule(line);
        ASSERT_TRUE(keys.has_value()) << "line " << lineNumber << ": " << line.toStdString();
        if (has(*keys, "SUBSYSTEM", "", "==", "hidraw") &&
            has(*keys, "ATTRS", "idVendor", "==", "0531") &&
            has(*keys, "ATTRS", "idProduct", "==", "0001") &&
            has(*keys, "TAG", "", "+=", "uaccess"))
            grantsAdapter = true;
    }
    EXPECT_TRUE(grantsAdapter);
}

} // namespace
