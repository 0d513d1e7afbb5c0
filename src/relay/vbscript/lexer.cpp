/*
 * Turns code into tokens in one forward pass. run skips blanks and line continuations, chooses a
 * reader by the current character, and each reader moves the shared cursor i_ and fills the token.
 * Line and column come from line_ and lineStart_, which newLine updates whenever a line break is
 * consumed, inside a continuation too. The output always ends with a Newline and then an End
 * token, so the last statement is terminated for the parser. Errors are thrown as syntax
 * ScriptExceptions carrying the position.
 */
#include "relay/vbscript/lexer.h"

#include "relay/vbscript/convert.h"
#include "relay/vbscript/date_time.h"

#include <QSet>

namespace vbs {

namespace {

// Every lexical error leaves the description argument empty and carries the line and column, with
// the syntax flag set.
[[noreturn]] void lexError(int number, int line, int column)
{
    ScriptException e(number, {}, QStringLiteral("VBScript compilation error"));
    e.error.line = line;
    e.error.column = column;
    e.error.syntax = true;
    throw e;
}

// Picks the narrowest of Integer, Long and Double for a literal with no fraction or exponent: 100
// gives Integer, 40000 gives Long and 3000000000 gives Double.
Value integerLiteral(double v)
{
    if (v >= -32768 && v <= 32767)
        return Value::integer(static_cast<std::int16_t>(v));
    if (v >= -2147483648.0 && v <= 2147483647.0)
        return Value::lng(static_cast<std::int32_t>(v));
    return Value::dbl(v);
}

class Lexer {
public:
    // Only a reference to the code is kept, so the string must outlive the Lexer; tokenize keeps
    // it alive for the whole call.
    explicit Lexer(const QString& code) : s_(code) {}

    std::vector<Token> run()
    {
        while (true) {
            // Blanks are skipped before the end check, because trailing blanks or a final
            // continuation can use up the rest of the input.
            const bool space = skipBlanks();
            if (i_ >= s_.size())
                break;
            const QChar c = s_[i_];
            Token t;
            // The position is taken before any reader moves the cursor, so it points at the
            // token's first character.
            t.line = line_;
            t.column = column();
            t.spaceBefore = space;
            if (c == u'\n' || c == u'\r') {
                // A CR LF pair counts as one line break, so lines are numbered the same for either
                // line ending.
                if (c == u'\r' && i_ + 1 < s_.size() && s_[i_ + 1] == u'\n')
                    ++i_;
                ++i_;
                // newLine runs after the cursor passes the break, so lineStart_ points at the next
                // line's first character.
                newLine();
                t.kind = Tok::Newline;
                push(std::move(t));
                continue;
            }
            if (c == u'\'') {
                // The comment is skipped up to the line break but not past it, so its Newline
                // token is still produced.
                skipToLineEnd();
                continue;
            }
            if (c == u':') {
                ++i_;
                t.kind = Tok::Colon;
                push(std::move(t));
                continue;
            }
            if (c == u'"') {
                readString(t);
            } else if (c == u'#') {
                readDate(t);
            } else if (c.isDigit() || (c == u'.' && next(1).isDigit() && !afterOperand())) {
                readNumber(t);
            } else if (c == u'&' && startsRadixNumber()) {
                readRadix(t);
            } else if (c.isLetter() || c == u'[') {
                // readIdent returns false for a Rem comment, which has already skipped to the line
                // end and produces no token.
                if (!readIdent(t))
                    continue; // Rem comment
            } else {
                readOperator(t);
            }
            push(std::move(t));
        }
        Token end;
        end.kind = Tok::End;
        end.line = line_;
        end.column = column();
        // A Newline is added unless the last token already is one; empty input gives Newline
        // followed by End.
        if (out_.empty() || !out_.back().is(Tok::Newline)) {
            Token nl = end;
            nl.kind = Tok::Newline;
            out_.push_back(nl);
        }
        out_.push_back(end);
        return std::move(out_);
    }

private:
    // Past the end this returns a null QChar, so lookahead tests simply fail instead of reading
    // out of range.
    QChar next(int k) const { return i_ + k < s_.size() ? s_[i_ + k] : QChar(); }
    // Columns are 1-based: the first character of a line is column 1.
    int column() const { return static_cast<int>(i_ - lineStart_) + 1; }
    void newLine()
    {
        ++line_;
        lineStart_ = i_;
    }
    void push(Token&& t) { out_.push_back(std::move(t)); }
    // "&H1F", "&O17", "&17": a number only when a digit of its radix follows, so
    // that "T" &Hour(Now) is the & operator and a name.
    bool startsRadixNumber() const
    {
        const QChar kind = next(1).toUpper();
        auto isOctal = [](QChar d) { return d >= u'0' && d <= u'7'; };
        if (kind == u'H') {
            // The hex digits must not run on into a name: "x" &Hex(255) is & Hex(255).
            auto isHex = [](QChar d) {
                d = d.toUpper();
                return (d >= u'0' && d <= u'9') || (d >= u'A' && d <= u'F');
            };
            // k counts from two past the '&'. In "&Hex(255)" it stops at 3 on "x", a letter, so
            // the result is false. "&H1F" stops at 4 on a non-name character, so it is a number.
            int k = 2;
            while (isHex(next(k)))
                ++k;
            return k > 2 && !next(k).isLetterOrNumber() && next(k) != u'_';
        }
        // For "&O" an octal digit must follow. Otherwise the character right after '&' must itself
        // be octal, so "&17" is octal while "&8" is the operator followed by 8.
        if (kind == u'O')
            return isOctal(next(2));
        return isOctal(kind);
    }
    bool afterOperand() const
    {
        // With nothing before it, a leading dot reads as the start of a number.
        if (out_.empty())
            return false;
        const Token& p = out_.back();
        return p.is(Tok::Ident) || p.isOp(u")");
    }

    // Blanks and " _" line continuations; true when anything was skipped.
    bool skipBlanks()
    {
        bool any = false;
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            // Spaces, tabs and two further blank characters are all skipped.
            if (c == u' ' || c == u'\t' || c == QChar(0xFEFF) || c == QChar(0x3000)) {
                ++i_;
                any = true;
                continue;
            }
            // An underscore is a continuation only after a blank or at a line start, and only when
            // nothing but spaces or tabs follows it up to the line end. Any other underscore is
            // left for the readers.
            if (c == u'_' && (any || i_ == lineStart_)) {
                qsizetype j = i_ + 1;
                while (j < s_.size() && (s_[j] == u' ' || s_[j] == u'\t'))
                    ++j;
                if (j >= s_.size() || s_[j] == u'\r' || s_[j] == u'\n') {
                    if (j < s_.size() && s_[j] == u'\r' && j + 1 < s_.size() && s_[j + 1] == u'\n')
                        ++j;
                    // At the end of the input the cursor stops at the size rather than passing it.
                    i_ = j < s_.size() ? j + 1 : j;
                    // Counting the joined line keeps later tokens on their real line numbers.
                    newLine();
                    any = true;
                    continue;
                }
            }
            break;
        }
        return any;
    }

    void skipToLineEnd()
    {
        while (i_ < s_.size() && s_[i_] != u'\n' && s_[i_] != u'\r')
            ++i_;
    }

    void readString(Token& t)
    {
        QString text;
        ++i_;
        while (true) {
            // A string cannot span lines: reaching a line break or the end raises
            // UnterminatedString at the opening quote.
            if (i_ >= s_.size() || s_[i_] == u'\n' || s_[i_] == u'\r')
                lexError(err::UnterminatedString, t.line, t.column);
            if (s_[i_] == u'"') {
                // A doubled quote stands for one quote, so "a""b" gives a"b.
                if (next(1) == u'"') {
                    text += u'"';
                    i_ += 2;
                    continue;
                }
                ++i_;
                break;
            }
            text += s_[i_++];
        }
        t.kind = Tok::String;
        t.value = Value::string(text);
    }

    void readDate(Token& t)
    {
        const qsizetype start = ++i_;
        while (i_ < s_.size() && s_[i_] != u'#' && s_[i_] != u'\n' && s_[i_] != u'\r')
            ++i_;
        // The closing '#' must be on the same line as the opening one.
        if (i_ >= s_.size() || s_[i_] != u'#')
            lexError(err::Syntax, t.line, t.column);
        double serial = 0;
        // parseDateText turns the text between the '#' marks into a serial; a failure is a syntax
        // error at the opening '#'.
        if (!parseDateText(QStringView(s_).mid(start, i_ - start), serial))
            lexError(err::Syntax, t.line, t.column);
        ++i_;
        t.kind = Tok::Date;
        t.value = Value::date(serial);
    }

    void readNumber(Token& t)
    {
        const qsizetype start = i_;
        bool real = false;
        while (i_ < s_.size() && s_[i_].isDigit())
            ++i_;
        if (i_ < s_.size() && s_[i_] == u'.' && next(1).isDigit()) {
            real = true;
            ++i_;
            while (i_ < s_.size() && s_[i_].isDigit())
                ++i_;
        } else if (i_ < s_.size() && s_[i_] == u'.' && !next(1).isLetter()) {
            real = true;
            ++i_;
        }
        if (i_ < s_.size() && (s_[i_] == u'e' || s_[i_] == u'E')) {
            qsizetype j = i_ + 1;
            if (j < s_.size() && (s_[j] == u'+' || s_[j] == u'-'))
                ++j;
            // The exponent is taken only when a digit follows the optional sign; in "1e" the "e"
            // stays unread and the check below rejects it.
            if (j < s_.size() && s_[j].isDigit()) {
                real = true;
                i_ = j;
                while (i_ < s_.size() && s_[i_].isDigit())
                    ++i_;
            }
        }
        // A number running straight into a letter or underscore, such as "12ab", is an error at
        // that character.
        if (i_ < s_.size() && (s_[i_].isLetter() || s_[i_] == u'_'))
            lexError(err::ExpectedEndOfStatement, line_, column());
        double v = 0;
        if (!parseNumericText(QStringView(s_).mid(start, i_ - start), v))
            lexError(err::Syntax, t.line, t.column);
        t.kind = Tok::Number;
        // Only a literal with neither a dot nor an exponent goes through integerLiteral: "10" is
        // an Integer, "10.0" a Double.
        t.value = real ? Value::dbl(v) : integerLiteral(v);
    }

    void readRadix(Token& t)
    {
        const qsizetype start = i_;
        ++i_;
        // Octal is the default, so both "&17" and "&O17" read in base 8.
        int radix = 8;
        if (s_[i_].toUpper() == u'H') {
            radix = 16;
            ++i_;
        } else if (s_[i_].toUpper() == u'O') {
            ++i_;
        }
        const qsizetype digitsStart = i_;
        while (i_ < s_.size() &&
               (s_[i_].isDigit() || (radix == 16 && s_[i_].isLetter() && s_[i_].toUpper() <= u'F')))
            ++i_;
        QString digits = s_.mid(digitsStart, i_ - digitsStart);
        // A trailing '&' forces the result to Long.
        const bool longSuffix = i_ < s_.size() && s_[i_] == u'&';
        if (longSuffix)
            ++i_;
        bool ok = false;
        const qulonglong u = digits.toULongLong(&ok, radix);
        // Empty digits make toULongLong fail, and values wider than 32 bits are rejected; the
        // error column is that of the '&'.
        if (!ok || u > 0xFFFFFFFFull)
            lexError(err::Syntax, t.line, static_cast<int>(start - lineStart_) + 1);
        t.kind = Tok::Number;
        // The bits are reinterpreted, not range-checked: &HFFFF gives Integer -1 and &H8000 gives
        // -32768. With the suffix or above 16 bits, &HFFFFFFFF gives Long -1.
        if (!longSuffix && u <= 0xFFFF)
            t.value = Value::integer(static_cast<std::int16_t>(static_cast<std::uint16_t>(u)));
        else
            t.value = Value::lng(static_cast<std::int32_t>(static_cast<std::uint32_t>(u)));
    }

    bool readIdent(Token& t)
    {
        QString name;
        // A bracketed name takes everything up to ']' on the same line, so it may hold spaces or
        // reserved words; the brackets are not part of the name.
        if (s_[i_] == u'[') {
            const qsizetype start = ++i_;
            while (i_ < s_.size() && s_[i_] != u']' && s_[i_] != u'\n')
                ++i_;
            if (i_ >= s_.size() || s_[i_] != u']')
                lexError(err::ExpectedIdentifier, t.line, t.column);
            name = s_.mid(start, i_ - start);
            ++i_;
        } else {
            const qsizetype start = i_;
            while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == u'_'))
                ++i_;
            name = s_.mid(start, i_ - start);
        }
        t.kind = Tok::Ident;
        t.text = name;
        t.lower = name.toLower();
        // "Rem" starts a comment unless it follows a dot, where it names a member, as in "x.Rem".
        if (t.lower == u"rem" && !(!out_.empty() && out_.back().isOp(u"."))) {
            skipToLineEnd();
            return false;
        }
        return true;
    }

    void readOperator(Token& t)
    {
        // Two-character operators are tried first, so "<=" is not split into '<' and '='. The
        // reversed spellings =<, => and >< become <=, >= and <>.
        static const QString twoChar[] = {QStringLiteral("<>"), QStringLiteral("<="),
                                          QStringLiteral(">="), QStringLiteral("=<"),
                                          QStringLiteral("=>"), QStringLiteral("><")};
        const QString pair = s_.mid(i_, 2);
        for (const QString& op : twoChar) {
            if (pair == op) {
                i_ += 2;
                t.kind = Tok::Op;
                t.text = op == u"=<"   ? QStringLiteral("<=")
                         : op == u"=>" ? QStringLiteral(">=")
                         : op == u"><" ? QStringLiteral("<>")
                                       : op;
                return;
            }
        }
        static const QString single = QStringLiteral("+-*/\\^&=<>(),.");
        // Any other character outside this set is an InvalidCharacter error.
        if (!single.contains(s_[i_]))
            lexError(err::InvalidCharacter, t.line, t.column);
        t.kind = Tok::Op;
        t.text = s_[i_++];
    }

    const QString& s_;
    qsizetype i_ = 0;
    qsizetype lineStart_ = 0;
    int line_ = 1;
    std::vector<Token> out_;
};

} // namespace

std::vector<Token> tokenize(const QString& code)
{
    return Lexer(code).run();
}

// The lookup is on the lower-case form: "dim" is found, "Dim" is not.
bool isReservedWord(const QString& lower)
{
    static const QSet<QString> words = {
        "and",    "byref",    "byval",   "call",  "case", "class",  "const", "dim",      "do",
        "each",   "else",     "elseif",  "empty", "end",  "eqv",    "erase", "exit",     "false",
        "for",    "function", "if",      "imp",   "in",   "is",     "loop",  "mod",      "new",
        "next",   "not",      "nothing", "null",  "on",   "option", "or",    "preserve", "private",
        "public", "redim",    "select",  "set",   "sub",  "then",   "to",    "true",     "until",
        "wend",   "while",    "with",    "xor",   "me",   "goto",   "let",   "resume"};
    return words.contains(lower);
}

} // namespace vbs
