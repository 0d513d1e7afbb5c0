/*
 * Parses expressions by recursive descent. parseExpr enters at Imp, and each level gets its
 * operands from the next tighter level, looping to build left-associative BinaryExpr chains. From
 * loosest to tightest the levels are Imp, Eqv, Xor, Or, And, Not, comparisons with Is, &, + and -,
 * Mod, \, * and /, ^, a sign, and then member access and calls on a primary. depth_ counts nesting
 * through parseExpr, Not and sign recursion, and parsing fails with OutOfStack past the limit.
 * Every identifier node is recorded in the current scope's idents list as it is made.
 */
#include "relay/vbscript/parser.h"

namespace vbs {

namespace {

// Limit on depth_. Parentheses, call arguments, chains of Not and chains of signs each add one
// level per nesting.
constexpr int kMaxExpressionDepth = 200;

ExprPtr binary(int line, BinOp op, ExprPtr a, ExprPtr b)
{
    return std::make_unique<BinaryExpr>(line, op, std::move(a), std::move(b));
}

} // namespace

std::unique_ptr<IdentExpr> Parser::makeIdent(const Token& t)
{
    // The node is owned by the returned pointer and later by the tree, while scope_->idents keeps
    // only a non-owning pointer to it.
    auto id = std::make_unique<IdentExpr>(t.line, t.text);
    scope_->idents.push_back(id.get());
    return id;
}

ExprPtr Parser::parseExpr()
{
    // Every parenthesized group and every call argument comes through here, so "((((x))))" uses
    // four levels beyond the outer call.
    if (++depth_ > kMaxExpressionDepth)
        fail(err::OutOfStack);
    ExprPtr e = parseImp();
    --depth_;
    return e;
}

ExprPtr Parser::parseImp()
{
    ExprPtr e = parseEqv();
    // Looping instead of recursing makes the operator group from the left: "a imp b imp c" becomes
    // (a imp b) imp c.
    while (atWord(u"imp")) {
        // The line is read before advance so that the node carries the line of the operator, not
        // of the right operand.
        const int line = cur().line;
        advance();
        e = binary(line, BinOp::Imp, std::move(e), parseEqv());
    }
    return e;
}

ExprPtr Parser::parseEqv()
{
    ExprPtr e = parseXor();
    while (atWord(u"eqv")) {
        const int line = cur().line;
        advance();
        e = binary(line, BinOp::Eqv, std::move(e), parseXor());
    }
    return e;
}

ExprPtr Parser::parseXor()
{
    ExprPtr e = parseOr();
    while (atWord(u"xor")) {
        const int line = cur().line;
        advance();
        e = binary(line, BinOp::Xor, std::move(e), parseOr());
    }
    return e;
}

ExprPtr Parser::parseOr()
{
    ExprPtr e = parseAnd();
    while (atWord(u"or")) {
        const int line = cur().line;
        advance();
        e = binary(line, BinOp::Or, std::move(e), parseAnd());
    }
    return e;
}

ExprPtr Parser::parseAnd()
{
    ExprPtr e = parseNot();
    while (atWord(u"and")) {
        const int line = cur().line;
        advance();
        e = binary(line, BinOp::And, std::move(e), parseNot());
    }
    return e;
}

ExprPtr Parser::parseNot()
{
    // Not is a prefix that recurses into itself, so "not not x" nests two UnaryExpr nodes. It
    // binds looser than comparisons, so "not a = b" is not (a = b).
    if (atWord(u"not")) {
        const int line = cur().line;
        advance();
        if (++depth_ > kMaxExpressionDepth)
            fail(err::OutOfStack);
        ExprPtr operand = parseNot();
        --depth_;
        return std::make_unique<UnaryExpr>(line, UnaryExpr::Not, std::move(operand));
    }
    return parseCompare();
}

ExprPtr Parser::parseCompare()
{
    ExprPtr e = parseConcat();
    while (true) {
        BinOp op;
        const Token& t = cur();
        // All six comparisons and Is share one level and group from the left: "a = b = c" is (a =
        // b) = c. Each branch either sets op or returns.
        if (t.isOp(u"="))
            op = BinOp::Eq;
        else if (t.isOp(u"<>"))
            op = BinOp::Ne;
        else if (t.isOp(u"<"))
            op = BinOp::Lt;
        else if (t.isOp(u">"))
            op = BinOp::Gt;
        else if (t.isOp(u"<="))
            op = BinOp::Le;
        else if (t.isOp(u">="))
            op = BinOp::Ge;
        else if (t.isWord(u"is"))
            op = BinOp::Is;
        else
            return e;
        const int line = t.line;
        advance();
        e = binary(line, op, std::move(e), parseConcat());
    }
}

ExprPtr Parser::parseConcat()
{
    ExprPtr e = parseAdditive();
    // & sits below + and -, so "1 + 2 & 3" is (1 + 2) & 3.
    while (cur().isOp(u"&")) {
        const int line = cur().line;
        advance();
        e = binary(line, BinOp::Concat, std::move(e), parseAdditive());
    }
    return e;
}

ExprPtr Parser::parseAdditive()
{
    ExprPtr e = parseMod();
    while (cur().isOp(u"+") || cur().isOp(u"-")) {
        const BinOp op = cur().isOp(u"+") ? BinOp::Add : BinOp::Sub;
        const int line = cur().line;
        advance();
        e = binary(line, op, std::move(e), parseMod());
    }
    return e;
}

ExprPtr Parser::parseMod()
{
    ExprPtr e = parseIntDiv();
    while (atWord(u"mod")) {
        const int line = cur().line;
        advance();
        e = binary(line, BinOp::Mod, std::move(e), parseIntDiv());
    }
    return e;
}

ExprPtr Parser::parseIntDiv()
{
    ExprPtr e = parseMultiplicative();
    while (cur().isOp(u"\\")) {
        const int line = cur().line;
        advance();
        e = binary(line, BinOp::IntDiv, std::move(e), parseMultiplicative());
    }
    return e;
}

ExprPtr Parser::parseMultiplicative()
{
    ExprPtr e = parsePower();
    while (cur().isOp(u"*") || cur().isOp(u"/")) {
        const BinOp op = cur().isOp(u"*") ? BinOp::Mul : BinOp::Div;
        const int line = cur().line;
        advance();
        e = binary(line, op, std::move(e), parsePower());
    }
    return e;
}

// A sign binds more tightly than "^", as the engine evaluates it: -3 ^ 2 is 9 and
// 2 ^ -1 is 0.5 (the language reference's table says otherwise).
ExprPtr Parser::parseUnary()
{
    if (cur().isOp(u"-") || cur().isOp(u"+")) {
        const bool neg = cur().isOp(u"-");
        const int line = cur().line;
        advance();
        if (++depth_ > kMaxExpressionDepth)
            fail(err::OutOfStack);
        // Signs nest: in "- -3" the inner sign is folded to the literal -3 first, and the outer
        // one folds that back to 3.
        ExprPtr operand = parseUnary();
        --depth_;
        // Fold the sign into a numeric literal so that -32768 stays an Integer.
        if (neg && operand->kind == ExprKind::Literal) {
            auto* lit = static_cast<LiteralExpr*>(operand.get());
            // Only numeric literals fold, and only for "-". "+5" and -"a" stay UnaryExpr nodes.
            if (lit->value.isNumber())
                return std::make_unique<LiteralExpr>(line, negate(lit->value));
        }
        return std::make_unique<UnaryExpr>(line, neg ? UnaryExpr::Neg : UnaryExpr::Plus,
                                           std::move(operand));
    }
    return parsePostfix();
}

// "^" groups from the left: 2 ^ 3 ^ 2 is 64.
ExprPtr Parser::parsePower()
{
    // The operands come from parseUnary, so a signed right operand such as "2 ^ -1" parses without
    // parentheses.
    ExprPtr e = parseUnary();
    while (cur().isOp(u"^")) {
        const int line = cur().line;
        advance();
        e = binary(line, BinOp::Pow, std::move(e), parseUnary());
    }
    return e;
}

// An omitted argument is stored as nullptr. "f()" gives no arguments, "f(, 2)" gives [null, 2],
// and "f(1,)" gives [1, null]. A bare "(" with anything but ")" or "," after it starts an ordinary
// expression.
std::vector<ExprPtr> Parser::parseParenArgs()
{
    expectOp(u"(", err::ExpectedLParen);
    std::vector<ExprPtr> args;
    if (acceptOp(u")"))
        return args;
    while (true) {
        if (cur().isOp(u",") || cur().isOp(u")"))
            args.push_back(nullptr);
        else
            args.push_back(parseExpr());
        if (acceptOp(u","))
            continue;
        expectOp(u")", err::ExpectedRParen);
        return args;
    }
}

ExprPtr Parser::parsePostfix()
{
    ExprPtr e = parsePrimary();
    while (true) {
        // A "." counts as member access only when no space comes before it. Otherwise the loop
        // ends and the "." is left for the caller.
        if (cur().isOp(u".") && !cur().spaceBefore) {
            advance();
            if (!cur().is(Tok::Ident))
                fail(err::ExpectedIdentifier);
            const Token& name = cur();
            advance();
            e = std::make_unique<MemberExpr>(name.line, std::move(e), name.text);
        } else if (cur().isOp(u"(") && e->kind != ExprKind::Literal && e->kind != ExprKind::Paren &&
                   e->kind != ExprKind::New) {
            // The call node takes the line of its "(".
            auto call = std::make_unique<CallExpr>(cur().line, std::move(e));
            call->args = parseParenArgs();
            e = std::move(call);
        } else {
            return e;
        }
    }
}

ExprPtr Parser::parsePrimary()
{
    const Token& t = cur();
    switch (t.kind) {
    case Tok::Number:
    case Tok::String:
    case Tok::Date: {
        // Number, string and date tokens already carry their Value, which becomes the literal's
        // value.
        auto lit = std::make_unique<LiteralExpr>(t.line, t.value);
        advance();
        return lit;
    }
    case Tok::Op:
        if (t.isOp(u"(")) {
            const int line = t.line;
            advance();
            ExprPtr inner = parseExpr();
            expectOp(u")", err::ExpectedRParen);
            // The parentheses stay as a ParenExpr node, which lets parsePostfix refuse a call on
            // "(x)(1)".
            return std::make_unique<ParenExpr>(line, std::move(inner));
        }
        if (t.isOp(u".")) {
            // A leading "." is allowed only while withDepth_ is nonzero. It gives a MemberExpr
            // with no object expression.
            if (withDepth_ == 0)
                fail(err::Syntax);
            advance();
            if (!cur().is(Tok::Ident))
                fail(err::ExpectedIdentifier);
            const Token& name = cur();
            advance();
            return std::make_unique<MemberExpr>(name.line, nullptr, name.text);
        }
        fail(err::ExpectedExpression);
    case Tok::Ident: {
        // Keywords are matched on the lower-cased text, so "TRUE" and "True" both give the Boolean
        // literal.
        const QString& w = t.lower;
        const int line = t.line;
        if (w == u"true" || w == u"false") {
            advance();
            return std::make_unique<LiteralExpr>(line, Value::boolean(w == u"true"));
        }
        if (w == u"empty") {
            advance();
            return std::make_unique<LiteralExpr>(line, Value());
        }
        if (w == u"null") {
            advance();
            return std::make_unique<LiteralExpr>(line, Value::null());
        }
        if (w == u"nothing") {
            advance();
            return std::make_unique<LiteralExpr>(line, Value::nothing());
        }
        if (w == u"me") {
            // Me is only accepted when the current scope belongs to a class.
            if (!scope_->cls)
                fail(err::Syntax);
            advance();
            return std::make_unique<Expr>(ExprKind::Me, line);
        }
        if (w == u"new") {
            advance();
            // New reads only a name. Any "(" after it is not parsed as arguments, because
            // parsePostfix refuses a call on a New expression.
            const QString name = expectName();
            return std::make_unique<NewExpr>(line, name);
        }
        // Any other reserved word cannot start an expression.
        if (isReservedWord(w))
            fail(err::ExpectedExpression);
        auto id = makeIdent(t);
        advance();
        return id;
    }
    default:
        fail(err::ExpectedExpression);
    }
}

} // namespace vbs
