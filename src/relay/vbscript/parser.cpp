/*
 * Turns a token list into statement trees for one code unit: parseCode tokenizes the text and
 * hands the tokens to a Parser, whose parseBlock loops over statements until a token that closes
 * the block and sends each one through parseStatement to a member per statement kind. Each member
 * consumes its own keywords through the accept and expect helpers, which move the cursor p_ and
 * throw a syntax ScriptException at a token when the expected word or operator is missing.
 * Declarations record names either in the unit's global name list or in the current Scope, and the
 * Scope's fors and dos counters and withDepth_ are raised only while a loop or With body is
 * parsed, so Exit checks see the nesting. parseCallOrAssign may move p_ back to read a
 * parenthesised part again, dropping the identifiers recorded since that point.
 */
#include "relay/vbscript/parser.h"

#include <utility>

namespace vbs {

std::unique_ptr<CodeUnit> parseCode(const QString& code)
{
    // The whole text is tokenized first; from here on the parser only moves an index through the
    // token vector.
    Parser parser(tokenize(code));
    return parser.parseUnit();
}

// ---- token helpers ----------------------------------------------------------

void Parser::failAt(int number, const Token& t) const
{
    // Every syntax error ends here: the exception carries the error number, the token's line and
    // column, and the syntax flag. fail reports the current token, while callers pass a remembered
    // token (usually a name) so the column points at the offending name rather than at where
    // parsing stopped.
    ScriptException e(number, {}, QStringLiteral("VBScript compilation error"));
    e.error.line = t.line;
    e.error.column = t.column;
    e.error.syntax = true;
    throw e;
}

void Parser::fail(int number) const
{
    failAt(number, cur());
}

bool Parser::acceptWord(QStringView w)
{
    // Consumes the word only on a match; the result tells the caller whether an optional keyword
    // such as Preserve or Step was written.
    if (!atWord(w))
        return false;
    advance();
    return true;
}

bool Parser::acceptOp(QStringView op)
{
    if (!cur().isOp(op))
        return false;
    advance();
    return true;
}

void Parser::expectWord(QStringView w, int errorNumber)
{
    // Turns a missing keyword into the caller's error number; on success the keyword has been
    // consumed.
    if (!acceptWord(w))
        fail(errorNumber);
}

void Parser::expectOp(QStringView op, int errorNumber)
{
    if (!acceptOp(op))
        fail(errorNumber);
}

bool Parser::atStatementEnd() const
{
    // "End" cannot start an expression: "MsgBox 1 End Sub" ends the call before it.
    return cur().is(Tok::Newline) || cur().is(Tok::Colon) || cur().is(Tok::End) ||
           atWord(u"else") || atWord(u"end");
}

QString Parser::expectName()
{
    // Reserved words lex as identifiers but cannot be names. The original spelling is returned,
    // and callers lower-case it themselves for lookups.
    if (!cur().is(Tok::Ident) || isReservedWord(cur().lower))
        fail(err::ExpectedIdentifier);
    QString name = cur().text;
    advance();
    return name;
}

void Parser::expectEnd(QStringView word, int errorNumber)
{
    // A missing "End" gives ExpectedEnd; an "End" followed by the wrong word gives the caller's
    // error, so "End Sub" closing an If reports ExpectedIf.
    if (!atWord(u"end"))
        fail(err::ExpectedEnd);
    advance();
    if (!acceptWord(word))
        fail(errorNumber);
}

// ---- blocks -------------------------------------------------------------------

bool Parser::atBlockEnd(bool singleLine) const
{
    // Any word that closes some block stops the block; the enclosing parser then checks it is the
    // right one. For example "Next" inside an If body returns the If block, and parseIf fails
    // expecting End If. Tok::End is the end of the tokens, the point where parseUnit stops.
    const Token& t = cur();
    if (t.is(Tok::End))
        return true;
    if (singleLine && t.is(Tok::Newline))
        return true;
    if (!t.is(Tok::Ident))
        return false;
    const QString& w = t.lower;
    return w == u"end" || w == u"else" || w == u"elseif" || w == u"loop" || w == u"next" ||
           w == u"wend" || w == u"case";
}

Block Parser::parseBlock(bool singleLine)
{
    // Nested blocks are bounded like nested expressions: the parser and the
    // interpreter both recurse on them.
    if (++blockDepth_ > 100)
        fail(err::OutOfStack);
    // The guard lowers the depth on every way out of this function, including the exceptions
    // thrown by fail.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{blockDepth_};
    Block block;
    while (true) {
        // Empty statements are skipped; in single-line mode only colons, because there a newline
        // ends the block.
        while (cur().is(Tok::Colon) || (!singleLine && cur().is(Tok::Newline)))
            advance();
        if (atBlockEnd(singleLine))
            return block;
        // A procedure written inside a block of the top level (If False Then Sub ...)
        // is defined like any other: procedures are known before the code runs.
        if (scope_->isGlobal && !singleLine && startsProcedure()) {
            parseTopLevelProc();
            continue;
        }
        // After a statement comes a separator, a block-closing word on the same line ("MsgBox 1
        // End Sub"), or a newline that ends a single-line block; anything else is an error.
        block.push_back(parseStatement(singleLine));
        if (cur().is(Tok::Colon) || (!singleLine && cur().is(Tok::Newline)))
            advance();
        else if (!atBlockEnd(singleLine) && !cur().is(Tok::Newline))
            fail(err::ExpectedEndOfStatement);
    }
}

StmtPtr Parser::parseStatement(bool singleLine)
{
    const Token& t = cur();
    const int line = t.line;
    if (!t.is(Tok::Ident)) {
        // A statement starting with "." is a member call or assignment on the object of the
        // enclosing With.
        if (t.isOp(u"."))
            return parseCallOrAssign(line, false);
        fail(err::ExpectedStatement);
    }
    const QString w = t.lower;
    // Statements that start with their keyword and are parsed by one member each.
    static const std::pair<const char16_t*, StmtPtr (Parser::*)(int)> kKeywordStatements[] = {
        {u"redim", &Parser::parseReDim},   {u"if", &Parser::parseIf},
        {u"select", &Parser::parseSelect}, {u"for", &Parser::parseFor},
        {u"do", &Parser::parseDo},         {u"while", &Parser::parseWhile},
        {u"exit", &Parser::parseExit},     {u"on", &Parser::parseOnError},
        {u"with", &Parser::parseWith},
    };
    // Each table entry consumes its keyword before calling its member.
    for (const auto& [keyword, parse] : kKeywordStatements) {
        if (w == QStringView(keyword)) {
            advance();
            return (this->*parse)(line);
        }
    }
    if (w == u"dim") {
        advance();
        // At the top level Dim declares a global name; inside a procedure a local slot.
        return parseDim(line, scope_->isGlobal);
    }
    // Public and Private are refused inside procedures. "Public Const" goes to parseConst with the
    // cursor still on Const, because parseConst expects that word itself.
    if (w == u"public" || w == u"private") {
        if (!scope_->isGlobal)
            fail(err::ExpectedStatement);
        advance();
        if (atWord(u"const"))
            return parseConst(line);
        return parseDim(line, true);
    }
    if (w == u"const") {
        return parseConst(line);
    }
    if (w == u"set" || w == u"let") {
        advance();
        // Set and Let must be followed by an assignment; isSet marks the object form so it can be
        // told apart from a plain or Let assignment.
        auto s = parseCallOrAssign(line, false);
        if (s->kind != StmtKind::Assign)
            fail(err::ExpectedEquals);
        static_cast<AssignStmt*>(s.get())->isSet = w == u"set";
        return s;
    }
    if (w == u"option") {
        advance();
        expectWord(u"explicit", err::Syntax);
        // Option Explicit is allowed only at the top level, but it sets a flag on the whole unit,
        // which resolveScope reads for every identifier once parsing is done.
        if (!scope_->isGlobal)
            fail(err::Syntax);
        unit_->optionExplicit = true;
        return std::make_unique<Stmt>(StmtKind::Nop, line);
    }
    if (w == u"call") {
        advance();
        // With explicitCall the chain cannot become an assignment or take bare arguments.
        return parseCallOrAssign(line, true);
    }
    if (w == u"erase") {
        advance();
        auto s = std::make_unique<EraseStmt>(line);
        do {
            // The identifier is built from the current token before expectName checks and consumes
            // it; a token that is not a name fails there.
            s->targets.push_back(makeIdent(cur()));
            expectName();
        } while (acceptOp(u","));
        return s;
    }
    if (w == u"randomize") {
        advance();
        auto s = std::make_unique<RandomizeStmt>(line);
        // The seed is optional; without it the statement keeps no expression.
        if (!atStatementEnd())
            s->seed = parseExpr();
        return s;
    }
    if (w == u"stop") {
        advance();
        return std::make_unique<Stmt>(StmtKind::Nop, line);
    }
    // Procedure and class keywords that reach here appear where they are not allowed, such as
    // inside a procedure or a single-line If.
    if (w == u"sub" || w == u"function" || w == u"property" || w == u"class")
        fail(singleLine ? err::Syntax : err::ExpectedStatement);
    if (isReservedWord(w))
        fail(err::ExpectedStatement);
    (void)singleLine;
    // Anything else starting with a name is a call or an assignment.
    return parseCallOrAssign(line, false);
}

StmtPtr Parser::parseCallOrAssign(int line, bool explicitCall)
{
    const Token& first = cur();
    // "Call (New C).m()": after Call the object may be an expression in parentheses.
    const bool parenObject = explicitCall && first.isOp(u"(");
    if (!(first.is(Tok::Ident) || first.isOp(u".") || parenObject))
        fail(err::ExpectedStatement);
    // Only the head is read here; the postfix loop below handles "." and "(" itself so it can
    // remember the last argument list.
    ExprPtr e = parsePrimary();
    // Only a name, member access, Me or, after Call, a parenthesised object can head a statement,
    // so "1 + x" fails at its first token.
    if (e->kind != ExprKind::Ident && e->kind != ExprKind::Member && e->kind != ExprKind::Me &&
        !(parenObject && e->kind == ExprKind::Paren))
        failAt(err::ExpectedStatement, first);
    // The postfix chain; remember where the last argument list started so that
    // "Name (a) + b, c" can be read again as a call with bare arguments.
    std::size_t lastParen = 0;
    std::size_t identMark = 0;
    bool endsWithParens = false;
    while (true) {
        // A dot preceded by a space does not continue the chain: in "MsgBox .x" the loop stops at
        // the dot and ".x" becomes a bare argument on the With object.
        if (cur().isOp(u".") && !cur().spaceBefore) {
            advance();
            if (!cur().is(Tok::Ident))
                fail(err::ExpectedIdentifier);
            const Token& name = cur();
            advance();
            e = std::make_unique<MemberExpr>(name.line, std::move(e), name.text);
            endsWithParens = false;
        } else if (cur().isOp(u"(")) {
            // lastParen is the index of the "(" token and identMark the number of identifiers
            // recorded before its arguments, so both can be restored below.
            lastParen = p_;
            identMark = scope_->idents.size();
            auto call = std::make_unique<CallExpr>(cur().line, std::move(e));
            call->args = parseParenArgs();
            e = std::move(call);
            endsWithParens = true;
        } else {
            break;
        }
    }
    // Any chain can be a target, including indexed forms such as "a(1) = 2".
    if (!explicitCall && cur().isOp(u"=")) {
        advance();
        auto s = std::make_unique<AssignStmt>(line);
        s->target = std::move(e);
        s->value = parseExpr();
        return s;
    }
    auto s = std::make_unique<CallStmt>(line);
    if (atStatementEnd()) {
        // "Name (a, b)" without Call is an error; with Call the parenthesised list is the argument
        // list.
        if (endsWithParens) {
            auto* call = static_cast<CallExpr*>(e.get());
            if (call->args.size() > 1 && !explicitCall)
                fail(err::ParensOnSubCall);
            s->callee = std::move(call->callee);
            s->args = std::move(call->args);
            // "Name (x)": the parentheses belong to the argument, which is passed by value.
            if (!explicitCall && s->args.size() == 1 && s->args[0]) {
                const int l = s->args[0]->line;
                s->args[0] = std::make_unique<ParenExpr>(l, std::move(s->args[0]));
            }
        } else {
            s->callee = std::move(e);
        }
        return s;
    }
    // After Call nothing may follow the chain except the end of the statement.
    if (explicitCall)
        fail(err::ExpectedEndOfStatement);
    // For "Foo (1) + 2" the chain ends at "+", so p_ goes back to "(" and parseBareArgs reads "(1)
    // + 2" as a single argument. The identifiers recorded since the parenthesis belong to the
    // arguments destroyed by e.reset(), so their pointers are dropped before the arguments are
    // read again.
    if (endsWithParens) {
        // Read the parenthesised part again as the first bare argument.
        auto* call = static_cast<CallExpr*>(e.get());
        ExprPtr callee = std::move(call->callee);
        e.reset();
        scope_->idents.resize(identMark);
        p_ = lastParen;
        e = std::move(callee);
    }
    s->callee = std::move(e);
    s->args = parseBareArgs();
    // Bare arguments must run to the end of the statement.
    if (!atStatementEnd())
        fail(err::ExpectedEndOfStatement);
    return s;
}

std::vector<ExprPtr> Parser::parseBareArgs()
{
    std::vector<ExprPtr> args;
    while (true) {
        // An omitted argument is kept as nullptr: "F , 2" gives [nullptr, 2] and "F 1,,3" gives
        // [1, nullptr, 3].
        if (cur().isOp(u","))
            args.push_back(nullptr);
        else
            args.push_back(parseExpr());
        if (!acceptOp(u","))
            return args;
        if (atStatementEnd())
            args.push_back(nullptr);
    }
}

// ---- declarations -------------------------------------------------------------

StmtPtr Parser::parseDim(int line, bool global)
{
    auto s = std::make_unique<DimStmt>(line);
    do {
        // The name token is kept for reporting a redefinition at the name itself.
        const Token nameTok = cur();
        const QString name = expectName();
        DimItem item;
        item.target = makeIdent(nameTok);
        // "Dim a()" leaves the bounds empty; "Dim a(3, 4)" keeps one expression per dimension.
        if (cur().isOp(u"(")) {
            item.isArray = true;
            advance();
            if (!acceptOp(u")")) {
                do {
                    item.bounds.push_back(parseExpr());
                } while (acceptOp(u","));
                expectOp(u")", err::ExpectedRParen);
            }
        }
        // Global names are compared lower-cased, so "Dim X" after "Dim x" fails. globalDims_ keeps
        // the token so parseUnit can later report a clash with a procedure or class of the same
        // name.
        if (global) {
            const QString lower = name.toLower();
            for (const QString& g : unit_->globalNames) {
                if (g == lower)
                    failAt(err::NameRedefined, nameTok);
            }
            unit_->globalNames.push_back(lower);
            globalDims_.insert(lower, nameTok);
        } else {
            // Inside a procedure the name gets the next local slot; a duplicate fails in
            // declareLocal.
            declareLocal(*scope_, name, nameTok);
        }
        s->items.push_back(std::move(item));
    } while (acceptOp(u","));
    return s;
}

StmtPtr Parser::parseReDim(int line)
{
    auto s = std::make_unique<ReDimStmt>(line);
    s->preserve = acceptWord(u"preserve");
    do {
        const Token nameTok = cur();
        const QString lower = expectName().toLower();
        // ReDim of a name not declared otherwise declares it.
        if (!scope_->isGlobal)
            scope_->redimmed.insert(lower);
        else if (std::find(unit_->globalNames.begin(), unit_->globalNames.end(), lower) ==
                 unit_->globalNames.end())
            unit_->globalNames.push_back(lower);
        DimItem item;
        item.target = makeIdent(nameTok);
        item.isArray = true;
        // Unlike Dim, ReDim always needs a parenthesised bounds list with at least one expression.
        expectOp(u"(", err::ExpectedLParen);
        do {
            item.bounds.push_back(parseExpr());
        } while (acceptOp(u","));
        expectOp(u")", err::ExpectedRParen);
        s->items.push_back(std::move(item));
    } while (acceptOp(u","));
    return s;
}

StmtPtr Parser::parseConst(int line)
{
    expectWord(u"const", err::Syntax);
    auto s = std::make_unique<ConstStmt>(line);
    s->global = scope_->isGlobal;
    do {
        const Token nameTok = cur();
        const QString name = expectName();
        auto target = makeIdent(nameTok);
        expectOp(u"=", err::ExpectedEquals);
        ExprPtr value = parseExpr();
        // A local constant gets a slot and is marked so resolveScope binds its uses as LocalConst;
        // a global constant is only flagged through s->global.
        if (!scope_->isGlobal) {
            declareLocal(*scope_, name, nameTok);
            scope_->constants.insert(name.toLower());
        }
        s->items.emplace_back(std::move(target), std::move(value));
    } while (acceptOp(u","));
    return s;
}

// ---- control statements ---------------------------------------------------------

StmtPtr Parser::parseIf(int line)
{
    auto s = std::make_unique<IfStmt>(line);
    ExprPtr cond = parseExpr();
    expectWord(u"then", err::ExpectedThen);
    // Anything after Then on the same line selects the single-line form.
    if (!cur().is(Tok::Newline)) {
        // Single-line form: If c Then a : b Else c : d
        Block then = parseBlock(true);
        s->branches.emplace_back(std::move(cond), std::move(then));
        if (acceptWord(u"else"))
            s->elseBlock = parseBlock(true);
        // "If c Then a End If" on one line is accepted as well.
        if (atWord(u"end") && peek().isWord(u"if")) {
            advance();
            advance();
        }
        // The single-line form must end its line, so a leftover token such as a second Else fails
        // here.
        if (!cur().is(Tok::Newline) && !cur().is(Tok::End))
            fail(err::ExpectedEndOfStatement);
        return s;
    }
    Block then = parseBlock(false);
    s->branches.emplace_back(std::move(cond), std::move(then));
    while (true) {
        // ElseIf branches repeat until an Else or the closing End If; after Else only End If may
        // come.
        if (acceptWord(u"elseif")) {
            ExprPtr c = parseExpr();
            expectWord(u"then", err::ExpectedThen);
            Block b = parseBlock(false);
            s->branches.emplace_back(std::move(c), std::move(b));
        } else if (acceptWord(u"else")) {
            s->elseBlock = parseBlock(false);
            expectEnd(u"if", err::ExpectedIf);
            return s;
        } else {
            expectEnd(u"if", err::ExpectedIf);
            return s;
        }
    }
}

StmtPtr Parser::parseSelect(int line)
{
    // The Select keyword has been consumed already; the subject expression follows Case.
    expectWord(u"case", err::ExpectedCase);
    auto s = std::make_unique<SelectStmt>(line);
    s->subject = parseExpr();
    while (cur().is(Tok::Newline) || cur().is(Tok::Colon))
        advance();
    bool sawElse = false;
    // "Case" after "Case Else" fails with ExpectedSelect. Each case body ends at the next Case or
    // at End, which parseBlock treats as block ends.
    while (acceptWord(u"case")) {
        if (sawElse)
            fail(err::ExpectedSelect);
        if (acceptWord(u"else")) {
            sawElse = true;
            s->elseBlock = parseBlock(false);
            continue;
        }
        std::vector<CaseItem> items;
        do {
            CaseItem item;
            // "Case Is > 5" becomes a comparison with the operator's BinOp, "Case 1 To 10" a
            // range, and a plain value keeps the item's default kind; items are comma-separated,
            // as in "Case 1, 3 To 5, Is > 9".
            if (acceptWord(u"is")) {
                item.kind = CaseItem::Compare;
                const Token& op = cur();
                if (op.isOp(u"="))
                    item.op = BinOp::Eq;
                else if (op.isOp(u"<>"))
                    item.op = BinOp::Ne;
                else if (op.isOp(u"<"))
                    item.op = BinOp::Lt;
                else if (op.isOp(u">"))
                    item.op = BinOp::Gt;
                else if (op.isOp(u"<="))
                    item.op = BinOp::Le;
                else if (op.isOp(u">="))
                    item.op = BinOp::Ge;
                else
                    fail(err::Syntax);
                advance();
                item.a = parseExpr();
            } else {
                item.a = parseExpr();
                if (acceptWord(u"to")) {
                    item.kind = CaseItem::Range;
                    item.b = parseExpr();
                }
            }
            items.push_back(std::move(item));
        } while (acceptOp(u","));
        Block body = parseBlock(false);
        s->cases.emplace_back(std::move(items), std::move(body));
    }
    expectEnd(u"select", err::ExpectedSelect);
    return s;
}

StmtPtr Parser::parseFor(int line)
{
    if (acceptWord(u"each")) {
        auto s = std::make_unique<ForEachStmt>(line);
        const Token nameTok = cur();
        expectName();
        s->var = makeIdent(nameTok);
        expectWord(u"in", err::ExpectedIn);
        s->collection = parseExpr();
        // fors is raised only around the body, so Exit For is accepted inside it and nowhere after
        // it.
        ++scope_->fors;
        s->body = parseBlock(false);
        --scope_->fors;
        expectWord(u"next", err::ExpectedNext);
        // A name after Next is skipped without checking that it matches the loop variable; a
        // block-closing word there is left alone.
        if (cur().is(Tok::Ident) && !atStatementEnd())
            advance();
        return s;
    }
    auto s = std::make_unique<ForStmt>(line);
    const Token nameTok = cur();
    expectName();
    s->var = makeIdent(nameTok);
    expectOp(u"=", err::ExpectedEquals);
    s->from = parseExpr();
    expectWord(u"to", err::ExpectedTo);
    s->to = parseExpr();
    // Without Step the step expression stays empty.
    if (acceptWord(u"step"))
        s->step = parseExpr();
    ++scope_->fors;
    s->body = parseBlock(false);
    --scope_->fors;
    expectWord(u"next", err::ExpectedNext);
    if (cur().is(Tok::Ident) && !atStatementEnd())
        advance();
    return s;
}

StmtPtr Parser::parseDo(int line)
{
    auto s = std::make_unique<DoStmt>(line);
    if (acceptWord(u"while")) {
        s->test = DoStmt::WhileBefore;
        s->cond = parseExpr();
    } else if (acceptWord(u"until")) {
        s->test = DoStmt::UntilBefore;
        s->cond = parseExpr();
    }
    ++scope_->dos;
    s->body = parseBlock(false);
    --scope_->dos;
    expectWord(u"loop", err::ExpectedLoop);
    // A trailing condition is read only when none came after Do, so "Do While a ... Loop Until b"
    // leaves "Until" behind and parseBlock reports ExpectedEndOfStatement; Do without any
    // condition keeps test None.
    if (s->test == DoStmt::None) {
        if (acceptWord(u"while")) {
            s->test = DoStmt::WhileAfter;
            s->cond = parseExpr();
        } else if (acceptWord(u"until")) {
            s->test = DoStmt::UntilAfter;
            s->cond = parseExpr();
        }
    }
    return s;
}

StmtPtr Parser::parseWhile(int line)
{
    // While...Wend reuses the Do node with the test before the body; dos is not raised, so Exit Do
    // inside it is refused unless a Do encloses it.
    auto s = std::make_unique<DoStmt>(line);
    s->test = DoStmt::WhileBefore;
    s->cond = parseExpr();
    s->body = parseBlock(false);
    expectWord(u"wend", err::ExpectedWend);
    return s;
}

StmtPtr Parser::parseExit(int line)
{
    // At the top level the kind is Global, so Exit Sub, Function and Property all fail there. The
    // counters belong to the current scope, so loops around a procedure definition do not count
    // inside it.
    const ProcKind k = scope_->proc ? scope_->proc->kind : ProcKind::Global;
    if (atWord(u"do")) {
        if (scope_->dos == 0)
            fail(err::InvalidExit);
        advance();
        return std::make_unique<ExitStmt>(line, ExitStmt::Do);
    }
    if (atWord(u"for")) {
        if (scope_->fors == 0)
            fail(err::InvalidExit);
        advance();
        return std::make_unique<ExitStmt>(line, ExitStmt::For);
    }
    if (atWord(u"sub")) {
        if (k != ProcKind::Sub)
            fail(err::InvalidExit);
        advance();
        return std::make_unique<ExitStmt>(line, ExitStmt::Sub);
    }
    if (atWord(u"function")) {
        if (k != ProcKind::Function)
            fail(err::InvalidExit);
        advance();
        return std::make_unique<ExitStmt>(line, ExitStmt::Function);
    }
    if (atWord(u"property")) {
        // Exit Property is valid in any of the three property kinds.
        if (k != ProcKind::PropertyGet && k != ProcKind::PropertyLet && k != ProcKind::PropertySet)
            fail(err::InvalidExit);
        advance();
        return std::make_unique<ExitStmt>(line, ExitStmt::Property);
    }
    // Exit followed by any other word fails.
    fail(err::InvalidExit);
}

StmtPtr Parser::parseOnError(int line)
{
    expectWord(u"error", err::Syntax);
    // Only "On Error Resume Next" (true) and "On Error GoTo 0" (false) are accepted; GoTo with a
    // label or another number fails.
    if (acceptWord(u"resume")) {
        expectWord(u"next", err::ExpectedNext);
        return std::make_unique<OnErrorStmt>(line, true);
    }
    expectWord(u"goto", err::Syntax);
    if (!cur().is(Tok::Number) || !cur().value.isIntegral() || cur().value.rawInt() != 0)
        fail(err::Syntax);
    advance();
    return std::make_unique<OnErrorStmt>(line, false);
}

StmtPtr Parser::parseWith(int line)
{
    auto s = std::make_unique<WithStmt>(line);
    s->object = parseExpr();
    // withDepth_ counts the With blocks around the body; parseProc resets it, so a procedure body
    // does not see an enclosing With.
    ++withDepth_;
    s->body = parseBlock(false);
    --withDepth_;
    expectEnd(u"with", err::ExpectedWith);
    return s;
}

} // namespace vbs
