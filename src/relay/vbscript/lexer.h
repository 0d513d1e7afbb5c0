#pragma once

#include "relay/vbscript/script_error.h"
#include "relay/vbscript/value.h"

#include <QString>

#include <vector>

namespace vbs {

enum class Tok {
    Ident,   // names and keywords; `lower` holds the lower-case form
    Number,  // `value` holds the typed literal
    String,  // `value`
    Date,    // `value`
    Op,      // `text` holds the operator: + - * / \ ^ & = <> < > <= >= ( ) , .
    Newline, // end of a line
    Colon,   // statement separator ':'
    End,     // end of the code
};

struct Token {
    Tok kind = Tok::End;
    QString text;
    QString lower;
    Value value;
    int line = 1;
    int column = 1;
    bool spaceBefore = false;

    bool is(Tok k) const { return kind == k; }
    bool isOp(QStringView op) const { return kind == Tok::Op && text == op; }
    bool isWord(QStringView lowerWord) const { return kind == Tok::Ident && lower == lowerWord; }
};

// Splits code into tokens: comments (' and Rem) are dropped, " _" joins lines,
// literals are typed (Integer, Long or Double; &H and &O; "" inside strings; #dates#).
// Throws ScriptException with line and column on a lexical error.
std::vector<Token> tokenize(const QString& code);

// Reserved words that cannot name a variable or procedure.
bool isReservedWord(const QString& lower);

} // namespace vbs
