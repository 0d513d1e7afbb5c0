#pragma once

#include "relay/vbscript/value.h"

namespace vbs {

enum class BinOp {
    Add,
    Sub,
    Mul,
    Div,
    IntDiv,
    Mod,
    Pow,
    Concat,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Is,
    And,
    Or,
    Xor,
    Eqv,
    Imp,
};

// One binary operator with the coercion rules of the language. Objects must already be
// replaced by their default values (except for Is). `leftLiteral` / `rightLiteral` tell
// whether the operand was written as a literal or constant: a number compared with a
// text converts the text when the number is literal, and the number when the text is
// literal; otherwise any number is less than any text.
Value binaryOp(BinOp op, const Value& a, const Value& b, bool leftLiteral = false,
               bool rightLiteral = false);

Value negate(const Value& v);
Value logicalNot(const Value& v);

// -1, 0 or 1; `isNull` set (and 0 returned) when either side is Null.
int compareValues(const Value& a, const Value& b, bool leftLiteral, bool rightLiteral,
                  bool& isNull);

// Equality for Select Case, Filter and dictionary-free lookups (no Null: false).
bool valuesEqual(const Value& a, const Value& b);

} // namespace vbs
