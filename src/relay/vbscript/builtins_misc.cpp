/*
 * Implements the array, dialog, object, formatting and script-engine built-ins and appends them to
 * the builtin table in addMiscBuiltins. The array helpers read ArrayData's dims (a lower bound and
 * a count for each dimension) and its items. MsgBox and InputBox go through the Interpreter's
 * optional ScriptUi, and uiOf raises PermissionDenied when there is none. FormatNumber,
 * FormatPercent and FormatCurrency share formatNumberText, which rounds on the decimal text of the
 * number and then applies grouping, the leading-zero option and the negative style. CreateObject
 * yields only a Dictionary and raises CannotCreateObject for any other ProgID.
 */
#include "relay/vbscript/builtins.h"

#include "relay/vbscript/convert.h"
#include "relay/vbscript/dictionary.h"
#include "relay/vbscript/interpreter.h"
#include "relay/vbscript/script_error.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace vbs {

namespace {

Value fnArray(Interpreter&, Args a)
{
    std::vector<Value> items;
    for (const Value& v : a)
        items.push_back(v.type() == VType::Error ? Value() : v);
    return Value::array(ArrayData::fromList(std::move(items)));
}

const ArrayData& arrayArg(const Value& v)
{
    if (!v.isArray())
        raise(err::TypeMismatch);
    return *v.arr();
}

Value bound(Args a, bool upper)
{
    const ArrayData& arr = arrayArg(a[0]);
    // The dimension defaults to 1 and counts from 1, so valid values run from 1 to the number of
    // dimensions.
    const std::int32_t dim = longArg(a, 1, 1);
    if (dim < 1 || dim > static_cast<std::int32_t>(arr.dims.size()))
        raise(err::SubscriptOutOfRange);
    const ArrayData::Dim& d = arr.dims[dim - 1];
    // The upper bound is lower + count - 1; for example, lower 0 with count 5 gives UBound 4, and
    // an empty dimension (count 0) gives lower - 1.
    return Value::lng(upper ? d.lower + d.count - 1 : d.lower);
}

Value fnLBound(Interpreter&, Args a)
{
    return bound(a, false);
}

Value fnUBound(Interpreter&, Args a)
{
    return bound(a, true);
}

Value fnFilter(Interpreter&, Args a)
{
    const ArrayData& arr = arrayArg(a[0]);
    // Only one-dimensional arrays can be filtered. Each item goes through toStr, so a Null item
    // raises InvalidNull.
    if (arr.dims.size() != 1)
        raise(err::TypeMismatch);
    const QString match = textArg(a, 1);
    // Include defaults to true. A compare value of 1 means case-insensitive and any other value
    // means case-sensitive. Each kept item is stored in its string form.
    const bool include = !hasArg(a, 2) || toBool(a[2]);
    const Qt::CaseSensitivity cs = longArg(a, 3, 0) == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    std::vector<Value> out;
    for (const Value& v : arr.items) {
        const QString s = toStr(v);
        if (s.contains(match, cs) == include)
            out.push_back(Value::string(s));
    }
    return Value::array(ArrayData::fromList(std::move(out)));
}

ScriptUi& uiOf(Interpreter& in)
{
    if (!in.ui())
        raise(err::PermissionDenied,
              QStringLiteral("Permission denied: message and input boxes are not allowed here"));
    return *in.ui();
}

Value fnMsgBox(Interpreter& in, Args a)
{
    ScriptUi& ui = uiOf(in);
    // A Null prompt becomes empty text, and other values are resolved through the interpreter's
    // defaultValue before conversion. The button code defaults to 0, and the UI's result is
    // narrowed to a 16-bit Integer.
    const QString prompt = a[0].isNull() ? QString() : toStr(in.defaultValue(a[0]));
    return Value::integer(
        static_cast<std::int16_t>(ui.messageBox(prompt, longArg(a, 1, 0), textArg(a, 2))));
}

Value fnInputBox(Interpreter& in, Args a)
{
    ScriptUi& ui = uiOf(in);
    const auto text = ui.inputBox(toStr(a[0]), textArg(a, 1), textArg(a, 2));
    // When inputBox returns no value, the result is an empty string.
    return Value::string(text.value_or(QString()));
}

Value fnCreateObject(Interpreter&, Args a)
{
    const QString progId = toStr(a[0]).trimmed();
    // The ProgID is trimmed and compared case-insensitively, so " scripting.dictionary " also
    // creates a Dictionary.
    if (progId.compare(u"Scripting.Dictionary", Qt::CaseInsensitive) == 0)
        return Value::object(std::make_shared<Dictionary>());
    // Relay scripts cannot reach files, processes or the network.
    raise(err::CannotCreateObject,
          QStringLiteral("ActiveX component can't create object: '%1'").arg(progId));
}

Value fnGetObject(Interpreter&, Args)
{
    raise(err::CannotCreateObject);
}

Value fnErr(Interpreter& in, Args)
{
    return Value::object(in.errObject());
}

// Inserts a comma before every group of three digits counted from the right. For "1234567" (n =
// 7), commas go before i = 1 and i = 4, where n - i is 6 and 3, giving "1,234,567".
QString groupDigits(const QString& integerPart)
{
    QString out;
    const qsizetype n = integerPart.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += integerPart[i];
    }
    return out;
}

// FormatNumber(expr, digits, leadingDigit, parensForNegative, groupDigits);
// tristate arguments: -1 true, 0 false, -2 the default.
// |x| with `digits` decimals, a half rounded away from zero. The rounding works on
// the shortest decimal text of the number, so 2.675 (stored as 2.67499...) gives
// 2.68 as it is written.
QString roundedAwayText(double x, int digits)
{
    // Worked example: 2.675 with 2 digits gives the text "2.675", with point 1 and wanted 4.
    // text[4] is '5', so the result is cut to "2.67" and the last digit is raised to "2.68". A
    // carry runs leftwards past the point: 9.995 gives "9.99", then "0.00", and a '1' is prepended
    // to make "10.00".
    QString text = QString::number(std::fabs(x), 'f', QLocale::FloatingPointShortest);
    // A whole number gets a trailing point so the digit positions can be counted from it; the
    // point is chopped again at the end when digits is 0.
    if (!text.contains(u'.'))
        text += u'.';
    const qsizetype point = text.indexOf(u'.');
    const qsizetype wanted = point + 1 + digits;
    const bool roundUp = text.size() > wanted && text[wanted] >= u'5';
    // The text is cut to the wanted length and padded with zeros, so 2.5 with 3 digits becomes
    // "2.500".
    text = text.left(wanted).leftJustified(wanted, u'0');
    if (roundUp) {
        qsizetype i = text.size() - 1;
        for (; i >= 0; --i) {
            if (text[i] == u'.')
                continue;
            if (text[i] == u'9') {
                text[i] = u'0';
                continue;
            }
            text[i] = QChar(text[i].unicode() + 1);
            break;
        }
        if (i < 0)
            text.prepend(u'1');
    }
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString formatNumberText(Args a, double scale)
{
    if (a[0].isNull())
        raise(err::InvalidNull);
    const double x = toDouble(numericOperand(a[0])) * scale;
    // A digits value of -1 (the default) means 2. Only 0 to 99 are accepted, and anything else
    // raises InvalidCall.
    std::int32_t digits = longArg(a, 1, -1);
    if (digits == -1)
        digits = 2;
    if (digits < 0 || digits > 99)
        raise(err::InvalidCall);
    // These are the tristates. Only 0 hides the leading zero, only 0 turns grouping off, and only
    // -1 selects parentheses, so the default -2 gives a leading zero, grouping and a minus sign.
    const std::int32_t leading = longArg(a, 2, -2);
    const std::int32_t parens = longArg(a, 3, -2);
    const std::int32_t group = longArg(a, 4, -2);
    const QString text = roundedAwayText(x, digits);
    // The number counts as negative only if the rounded text still has a non-zero digit, so -0.001
    // with 2 digits prints "0.00", not "-0.00".
    const bool negative = x < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString intPart = text.section(u'.', 0, 0);
    const QString frac = text.section(u'.', 1);
    if (group != 0)
        intPart = groupDigits(intPart);
    // With the leading-zero option off, a lone "0" integer part is dropped, so 0.5 prints ".50".
    // With no decimals the "0" is kept.
    if (leading == 0 && intPart == u"0" && digits > 0)
        intPart.clear();
    QString out = frac.isEmpty() ? intPart : intPart + u'.' + frac;
    if (negative)
        out = parens == -1 ? u'(' + out + u')' : u'-' + out;
    return out;
}

Value fnFormatNumber(Interpreter&, Args a)
{
    return Value::string(formatNumberText(a, 1));
}

Value fnFormatPercent(Interpreter&, Args a)
{
    // The value is multiplied by 100 before rounding, so 0.125 becomes 12.5, is padded to "12.50"
    // and gets "12.50%".
    return Value::string(formatNumberText(a, 100) + u'%');
}

Value fnFormatCurrency(Interpreter&, Args a)
{
    QString s = formatNumberText(a, 1);
    // A leading minus stays in front of the 0xA5 character. A parenthesised negative starts with
    // '(' and gets the character before the parenthesis.
    if (s.startsWith(u'-'))
        return Value::string(QStringLiteral("-") + QString(QChar(0xA5)) + s.mid(1));
    return Value::string(QString(QChar(0xA5)) + s);
}

Value fnRGB(Interpreter&, Args a)
{
    // Each component is clamped to 0..255 and packed with the first argument in the low byte;
    // RGB(1, 2, 3) = 1 + 2*256 + 3*65536 = 197121.
    auto part = [&](std::size_t i) { return std::clamp(longArg(a, i, 0), 0, 255); };
    return Value::lng(part(0) | part(1) << 8 | part(2) << 16);
}

Value fnScriptEngine(Interpreter&, Args)
{
    return Value::string(QStringLiteral("VBScript"));
}

// The engine answers as VBScript 5.8.
Value fnScriptEngineMajorVersion(Interpreter&, Args)
{
    return Value::lng(5);
}

Value fnScriptEngineMinorVersion(Interpreter&, Args)
{
    return Value::lng(8);
}

Value fnScriptEngineBuildVersion(Interpreter&, Args)
{
    return Value::lng(16384);
}

} // namespace

void addMiscBuiltins(std::vector<Builtin>& out)
{
    // Array accepts anywhere from 0 to 1 << 20 arguments, while Err and the ScriptEngine functions
    // accept none.
    out.insert(out.end(), {
                              {"array", fnArray, 0, 1 << 20},
                              {"lbound", fnLBound, 1, 2},
                              {"ubound", fnUBound, 1, 2},
                              {"filter", fnFilter, 2, 4},
                              {"msgbox", fnMsgBox, 1, 5},
                              {"inputbox", fnInputBox, 1, 7},
                              {"createobject", fnCreateObject, 1, 2},
                              {"getobject", fnGetObject, 0, 2},
                              {"err", fnErr, 0, 0},
                              {"formatnumber", fnFormatNumber, 1, 5},
                              {"formatpercent", fnFormatPercent, 1, 5},
                              {"formatcurrency", fnFormatCurrency, 1, 5},
                              {"rgb", fnRGB, 3, 3},
                              {"scriptengine", fnScriptEngine, 0, 0},
                              {"scriptenginemajorversion", fnScriptEngineMajorVersion, 0, 0},
                              {"scriptengineminorversion", fnScriptEngineMinorVersion, 0, 0},
                              {"scriptenginebuildversion", fnScriptEngineBuildVersion, 0, 0},
                          });
}

} // namespace vbs
