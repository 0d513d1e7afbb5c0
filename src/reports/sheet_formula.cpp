/*
 * Evaluates worksheet cells that hold numbers, texts or small formulas, and formats the results
 * for display. Evaluator is a recursive-descent parser that computes values as it reads.
 * expression handles + and -, term handles * and /, factor handles unary signs, and primary
 * handles brackets, strings, numbers, single-cell references and the functions MAX, MIN and SUM. A
 * referenced formula cell is evaluated by a nested Evaluator, which shares the busy set so a cycle
 * is caught as #REF!. formatNumber and displayText turn the results into the text a cell shows.
 */
#include "reports/sheet_formula.h"

#include <QRegularExpression>

#include <cmath>
#include <set>

namespace {

// Error values, returned as the text of an Error result and shown as is by displayText.
const QString kValueError = QStringLiteral("#VALUE!");
const QString kDivError = QStringLiteral("#DIV/0!");
const QString kNameError = QStringLiteral("#NAME?");
const QString kRefError = QStringLiteral("#REF!");

class Evaluator {
public:
    Evaluator(const Sheet& sheet, std::set<std::pair<int, int>>& busy) : sheet_(sheet), busy_(busy)
    {
    }

    // Plain contents are returned directly. A formula cell is added to busy_ while it is being
    // evaluated. Finding it already there means a cycle, which gives #REF!. A separate inner
    // Evaluator is needed because text_ and pos_ belong to the formula currently being parsed.
    CellValue cell(int row, int column)
    {
        const CellContent c = sheet_.content(row, column);
        switch (c.kind) {
        case CellContent::Kind::Empty:
            return {};
        case CellContent::Kind::Number:
            return CellValue::ofNumber(c.number);
        case CellContent::Kind::Text:
            return CellValue::ofText(c.text);
        case CellContent::Kind::Formula:
            break;
        }
        const auto key = std::make_pair(row, column);
        if (!busy_.insert(key).second)
            return CellValue::ofError(kRefError);
        Evaluator inner(sheet_, busy_);
        const CellValue v = inner.formula(c.text);
        // Removing the key afterwards lets the same cell be read again without a cycle, as in
        // "=A1+A1".
        busy_.erase(key);
        return v;
    }

    // The leading '=' is optional. Text left over after the expression gives #NAME? unless an
    // error was already found. An empty result, such as "=A1" with A1 empty, becomes 0.
    CellValue formula(const QString& text)
    {
        text_ = text;
        pos_ = text_.startsWith(QLatin1Char('=')) ? 1 : 0;
        CellValue v = expression();
        skipBlanks();
        if (pos_ != text_.size() && v.kind != CellValue::Kind::Error)
            return CellValue::ofError(kNameError);
        if (v.kind == CellValue::Kind::Empty)
            return CellValue::ofNumber(0);
        return v;
    }

private:
    void skipBlanks()
    {
        while (pos_ < text_.size() && text_[pos_].isSpace())
            ++pos_;
    }
    bool take(QChar c)
    {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // Empty becomes 0, and text becomes a number when plainNumber accepts it, otherwise #VALUE!.
    // Numbers and errors pass through unchanged.
    static CellValue asNumber(const CellValue& v)
    {
        switch (v.kind) {
        case CellValue::Kind::Empty:
            return CellValue::ofNumber(0);
        case CellValue::Kind::Text:
            if (const auto n = plainNumber(v.text))
                return CellValue::ofNumber(*n);
            return CellValue::ofError(kValueError);
        default:
            return v;
        }
    }

    // An error in the left operand takes priority over one in the right. The default case is
    // division, where a zero divisor gives #DIV/0!.
    static CellValue arithmetic(const CellValue& a, const CellValue& b, QChar op)
    {
        const CellValue x = asNumber(a);
        if (!x.isNumber())
            return x;
        const CellValue y = asNumber(b);
        if (!y.isNumber())
            return y;
        switch (op.unicode()) {
        case u'+':
            return CellValue::ofNumber(x.number + y.number);
        case u'-':
            return CellValue::ofNumber(x.number - y.number);
        case u'*':
            return CellValue::ofNumber(x.number * y.number);
        default:
            if (y.number == 0)
                return CellValue::ofError(kDivError);
            return CellValue::ofNumber(x.number / y.number);
        }
    }

    // One level of left-associative operators: operands joined by `first`
    // or `second` ("+"/"-", "*"/"/").
    template <typename Operand> CellValue chain(Operand operand, QChar first, QChar second)
    {
        CellValue v = operand();
        for (;;) {
            skipBlanks();
            if (pos_ >= text_.size())
                return v;
            const QChar op = text_[pos_];
            if (op != first && op != second)
                return v;
            ++pos_;
            v = arithmetic(v, operand(), op);
        }
    }

    CellValue expression()
    {
        return chain([this] { return term(); }, QLatin1Char('+'), QLatin1Char('-'));
    }

    CellValue term()
    {
        return chain([this] { return factor(); }, QLatin1Char('*'), QLatin1Char('/'));
    }

    // A sign binds tighter than * or /, so "-2*3" is (-2)*3. The minus is computed as 0 minus the
    // value, and a plus only converts text to a number.
    CellValue factor()
    {
        if (take(QLatin1Char('-')))
            return arithmetic(CellValue::ofNumber(0), factor(), QLatin1Char('-'));
        if (take(QLatin1Char('+')))
            return asNumber(factor());
        return primary();
    }

    // A reference or range at the current position; moves past it.
    std::optional<CellRange> reference()
    {
        static const QRegularExpression ref(
            QStringLiteral("\\$?[A-Za-z]{1,3}\\$?[0-9]+(:\\$?[A-Za-z]{1,3}\\$?[0-9]+)?"));
        const auto m = ref.match(text_, pos_, QRegularExpression::NormalMatch,
                                 QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch())
            return std::nullopt;
        const qsizetype end = pos_ + m.capturedLength();
        if (end < text_.size() && (text_[end].isLetterOrNumber() || text_[end] == QLatin1Char('(')))
            return std::nullopt;
        const auto range = parseA1Range(m.captured(0).remove(QLatin1Char('$')));
        if (range)
            pos_ = end;
        return range;
    }

    // Tries, in order: a bracketed expression, a quoted text with no escape for quotes inside, a
    // number such as ".5" or "1.5e3", a reference, and finally a name that must be followed by
    // "(".
    CellValue primary()
    {
        skipBlanks();
        if (pos_ >= text_.size())
            return CellValue::ofError(kNameError);
        const QChar c = text_[pos_];
        if (c == QLatin1Char('(')) {
            ++pos_;
            CellValue v = expression();
            return take(QLatin1Char(')')) ? v : CellValue::ofError(kNameError);
        }
        if (c == QLatin1Char('"')) {
            const qsizetype close = text_.indexOf(QLatin1Char('"'), pos_ + 1);
            if (close < 0)
                return CellValue::ofError(kNameError);
            CellValue v = CellValue::ofText(text_.mid(pos_ + 1, close - pos_ - 1));
            pos_ = close + 1;
            return v;
        }
        if (c.isDigit() || c == QLatin1Char('.')) {
            static const QRegularExpression number(
                QStringLiteral("[0-9]*\\.?[0-9]+([eE][+-]?[0-9]+)?"));
            const auto m = number.match(text_, pos_, QRegularExpression::NormalMatch,
                                        QRegularExpression::AnchorAtOffsetMatchOption);
            pos_ += m.capturedLength();
            return CellValue::ofNumber(m.captured(0).toDouble());
        }
        if (const auto range = reference()) {
            // A multi-cell range outside a function argument gives #VALUE!.
            if (!range->isSingleCell())
                return CellValue::ofError(kValueError);
            return cell(range->first.row, range->first.column);
        }
        qsizetype end = pos_;
        while (end < text_.size() && text_[end].isLetter())
            ++end;
        // Only letters are read and they are upper-cased, so "sum(" works. A name with no "("
        // after it, such as "=abc", gives #NAME?.
        const QString name = text_.mid(pos_, end - pos_).toUpper();
        pos_ = end;
        if (!take(QLatin1Char('(')))
            return CellValue::ofError(kNameError);
        return function(name);
    }

    // Called with pos_ just past "(". An unknown name returns #NAME? before its arguments are
    // parsed.
    CellValue function(const QString& name)
    {
        if (name != QLatin1String("MAX") && name != QLatin1String("MIN") &&
            name != QLatin1String("SUM"))
            return CellValue::ofError(kNameError);
        std::vector<double> values;
        std::optional<CellValue> error;
        // Cells from a reference that hold text or nothing are skipped. Other non-number values
        // are converted, so a literal "3" counts as 3. The first error in argument order is kept
        // and returned.
        auto add = [&](const CellValue& v, bool fromRange) {
            if (v.kind == CellValue::Kind::Error) {
                if (!error)
                    error = v;
            } else if (v.isNumber()) {
                values.push_back(v.number);
            } else if (!fromRange) {
                const CellValue n = asNumber(v);
                if (n.isNumber())
                    values.push_back(n.number);
                else if (!error)
                    error = n;
            }
        };
        if (!take(QLatin1Char(')'))) {
            do {
                skipBlanks();
                const qsizetype start = pos_;
                if (const auto range = reference(); range && !range->isSingleCell()) {
                    for (int r = range->first.row; r <= range->last.row; ++r)
                        for (int k = range->first.column; k <= range->last.column; ++k)
                            add(cell(r, k), true);
                } else {
                    // A single-cell reference is parsed again as an expression, so "A1+1" still
                    // works. It keeps the reference rule, so a text cell A1 on its own is skipped.
                    if (range)
                        pos_ = start;
                    const bool isReference = range.has_value();
                    add(expression(), isReference);
                }
            } while (take(QLatin1Char(',')));
            if (!take(QLatin1Char(')')))
                return CellValue::ofError(kNameError);
        }
        if (error)
            return *error;
        if (name == QLatin1String("SUM")) {
            double sum = 0;
            for (double v : values)
                sum += v;
            return CellValue::ofNumber(sum);
        }
        // MAX or MIN with no numbers gives 0, as SUM does.
        if (values.empty())
            return CellValue::ofNumber(0);
        double best = values.front();
        for (double v : values)
            best = name == QLatin1String("MAX") ? std::max(best, v) : std::min(best, v);
        return CellValue::ofNumber(best);
    }

    const Sheet& sheet_;
    std::set<std::pair<int, int>>& busy_;
    QString text_;
    qsizetype pos_ = 0;
};

} // namespace

// Each top-level call gets its own empty busy set.
CellValue evaluateCell(const Sheet& sheet, int row, int column)
{
    std::set<std::pair<int, int>> busy;
    return Evaluator(sheet, busy).cell(row, column);
}

// Patterns such as "0", "0.0" or "0.00_ " round to that many decimals, and "_ " adds a trailing
// space. With "0.0", 1.25 becomes 12.5, which rounds to 13, giving "1.3". Any other pattern uses
// up to 10 significant digits. Exponent forms between 1e-9 and 1e10 are rewritten in fixed
// notation and trimmed, so 1e-5 shows as "0.00001".
QString formatNumber(double value, const QString& numberFormat)
{
    static const QRegularExpression fixed(QStringLiteral("^0(\\.(0+))?(_ )?$"));
    const auto m = fixed.match(numberFormat);
    if (!m.hasMatch()) {
        if (value == 0)
            return QStringLiteral("0");
        QString text = QString::number(value, 'g', 10);
        if (text.contains(QLatin1Char('e')) && std::abs(value) >= 1e-9 && std::abs(value) < 1e10)
            text = QString::number(value, 'f', 10);
        if (text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
        return text;
    }
    const int decimals = static_cast<int>(m.captured(2).size());
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    // With "0.0", -0.04 rounds to -0. Assigning 0 here drops the sign.
    if (rounded == 0)
        rounded = 0; // no "-0.0"
    QString text = QString::number(rounded, 'f', decimals);
    if (!m.captured(3).isEmpty())
        text += QLatin1Char(' ');
    return text;
}

// Evaluates formulas before display. Numbers use the cell's numberFormat, and texts and error
// codes are shown as they are.
QString displayText(const Sheet& sheet, int row, int column)
{
    const CellValue v = evaluateCell(sheet, row, column);
    switch (v.kind) {
    case CellValue::Kind::Empty:
        return {};
    case CellValue::Kind::Number:
        return formatNumber(v.number, sheet.style(row, column).numberFormat);
    case CellValue::Kind::Text:
    case CellValue::Kind::Error:
        return v.text;
    }
    return {};
}
