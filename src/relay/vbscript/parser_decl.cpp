/*
 * Builds the CodeUnit: parseUnit creates the global procedure and scope, then reads top-level
 * procedures, classes and statements until the end of the tokens, returning scope_ to the global
 * scope after each. Each procedure gets its own Scope in which the result, the parameters and the
 * locals receive numbered slots, and class members are entered into the class's method, property,
 * and field tables. Binding waits until all code is read: resolveScope then walks every scope's
 * recorded identifiers and binds each to a local slot, a class field, a class procedure or a
 * dynamic lookup, so a use may come before the declaration it refers to.
 */
#include "relay/vbscript/parser.h"

namespace vbs {

namespace {

bool isProcStart(const Token& t)
{
    return t.isWord(u"sub") || t.isWord(u"function") || t.isWord(u"property");
}

} // namespace

std::unique_ptr<CodeUnit> Parser::parseUnit()
{
    unit_ = std::make_unique<CodeUnit>();
    unit_->global = std::make_unique<ProcDef>();
    unit_->global->kind = ProcKind::Global;
    auto global = std::make_unique<Scope>();
    global->proc = unit_->global.get();
    global->isGlobal = true;
    scope_ = global.get();
    scopes_.push_back(std::move(global));
    // scope_ is reset to this after each top-level item, since parseProc and statement parsing
    // change it.
    Scope* globalScope = scope_;

    while (true) {
        while (cur().is(Tok::Newline) || cur().is(Tok::Colon))
            advance();
        if (cur().is(Tok::End))
            break;
        const Token& t = cur();
        if (startsProcedure()) {
            parseTopLevelProc();
        } else if (t.isWord(u"class")) {
            parseClass();
        } else {
            // A stray block-closing word at the top level, such as "Next" or "End If", has no
            // block to end and fails.
            if (atBlockEnd(false))
                fail(err::ExpectedStatement);
            unit_->global->body.push_back(parseStatement(false));
            if (!(cur().is(Tok::Newline) || cur().is(Tok::Colon) || cur().is(Tok::End)))
                fail(err::ExpectedEndOfStatement);
        }
        scope_ = globalScope;
    }
    // A top-level variable cannot share its name with a procedure or class.
    for (auto it = globalDims_.cbegin(); it != globalDims_.cend(); ++it) {
        for (const auto& p : unit_->procs) {
            if (p->lower == it.key())
                failAt(err::NameRedefined, it.value());
        }
        for (const auto& c : unit_->classes) {
            if (c->lower == it.key())
                failAt(err::NameRedefined, it.value());
        }
    }
    // Resolution comes last, once every scope has been pushed (parseProc adds each one after its
    // body) and Option Explicit is known.
    for (auto& s : scopes_)
        resolveScope(*s);
    return std::move(unit_);
}

bool Parser::startsProcedure() const
{
    const Token& t = cur();
    // "Public Default" counts as a procedure start only so that parseTopLevelProc can reject it;
    // "Public x" is not one and goes to parseDim.
    return isProcStart(t) || ((t.isWord(u"public") || t.isWord(u"private")) &&
                              (isProcStart(peek()) || peek().isWord(u"default")));
}

void Parser::parseTopLevelProc()
{
    Scope* const outer = scope_;
    bool isPublic = true;
    if (cur().isWord(u"public") || cur().isWord(u"private")) {
        isPublic = cur().isWord(u"public");
        advance();
        if (acceptWord(u"default"))
            fail(err::Syntax); // only class members can be the default
    }
    parseProc(nullptr, isPublic, false);
    // parseProc may change scope_, so the caller's scope is put back.
    scope_ = outer;
}

void Parser::declareLocal(Scope& s, const QString& name, const Token& at)
{
    const QString lower = name.toLower();
    if (s.locals.contains(lower))
        failAt(err::NameRedefined, at);
    // Slots count up per procedure through localCount; in "Function F(a, b)" F takes 0, a 1 and b
    // 2. Names compare lower-cased, so "Dim A" after parameter "a" fails.
    const int slot = s.proc->localCount++;
    s.locals.insert(lower, slot);
}

void Parser::parseProc(ClassDef* cls, bool isPublic, bool isDefault)
{
    auto proc = std::make_unique<ProcDef>();
    proc->line = cur().line;
    proc->isPublic = isPublic;
    proc->isDefault = isDefault;
    proc->owner = cls;
    QString endWord;
    if (acceptWord(u"sub")) {
        proc->kind = ProcKind::Sub;
        endWord = QStringLiteral("sub");
    } else if (acceptWord(u"function")) {
        proc->kind = ProcKind::Function;
        endWord = QStringLiteral("function");
    } else {
        expectWord(u"property", err::ExpectedProperty);
        // Properties are allowed only inside a class.
        if (!cls)
            fail(err::Syntax);
        if (acceptWord(u"get"))
            proc->kind = ProcKind::PropertyGet;
        else if (acceptWord(u"let"))
            proc->kind = ProcKind::PropertyLet;
        else if (acceptWord(u"set"))
            proc->kind = ProcKind::PropertySet;
        else
            fail(err::ExpectedProperty);
        endWord = QStringLiteral("property");
    }
    // Default is allowed only on a Sub, a Function or a Property Get.
    if (isDefault && proc->kind != ProcKind::Function && proc->kind != ProcKind::PropertyGet &&
        proc->kind != ProcKind::Sub)
        fail(err::Syntax);
    const Token nameTok = cur();
    proc->name = expectName();
    proc->lower = proc->name.toLower();

    auto scope = std::make_unique<Scope>();
    scope->proc = proc.get();
    scope->cls = cls;
    // The result of a value-returning procedure lives in slot 0 under the procedure's own name, so
    // parameters start at 1; for a Sub they start at 0.
    if (proc->returnsValue()) {
        scope->locals.insert(proc->lower, 0);
        proc->localCount = 1;
    }
    proc->firstParamSlot = proc->localCount;
    if (acceptOp(u"(")) {
        if (!acceptOp(u")")) {
            do {
                Param param;
                // ByVal clears byRef; ByRef or no keyword leaves the Param's default.
                if (acceptWord(u"byval"))
                    param.byRef = false;
                else
                    acceptWord(u"byref");
                const Token paramTok = cur();
                param.name = expectName();
                // Empty parentheses after a parameter name are accepted and not recorded.
                if (acceptOp(u"("))
                    expectOp(u")", err::ExpectedRParen);
                declareLocal(*scope, param.name, paramTok);
                proc->params.push_back(param);
            } while (acceptOp(u","));
            expectOp(u")", err::ExpectedRParen);
        }
    }
    // Property Let and Set need at least one parameter to receive the assigned value.
    if ((proc->kind == ProcKind::PropertyLet || proc->kind == ProcKind::PropertySet) &&
        proc->params.empty())
        failAt(err::Syntax, nameTok);
    // The body may start on the same line: "Sub s() MsgBox 1 End Sub".

    Scope* outer = scope_;
    scope_ = scope.get();
    const int savedWith = withDepth_;
    // A procedure written inside a top-level With block does not inherit its depth.
    withDepth_ = 0;
    proc->body = parseBlock(false);
    withDepth_ = savedWith;
    scope_ = outer;
    expectEnd(endWord, endWord == u"sub"        ? err::ExpectedSub
                       : endWord == u"function" ? err::ExpectedFunction
                                                : err::ExpectedProperty);
    // The scope is kept so resolveScope can bind its identifiers after all code is read.
    scopes_.push_back(std::move(scope));

    if (cls) {
        QHash<QString, ProcDef*>* table = &cls->methods;
        if (proc->kind == ProcKind::PropertyGet)
            table = &cls->getters;
        else if (proc->kind == ProcKind::PropertyLet)
            table = &cls->letters;
        else if (proc->kind == ProcKind::PropertySet)
            table = &cls->setters;
        // A getter and a letter or setter may share a name, but a name used by a method or a field
        // cannot be reused by another table, and no table takes the same name twice.
        if (table->contains(proc->lower) || cls->fieldIndex.contains(proc->lower) ||
            (table != &cls->methods && cls->methods.contains(proc->lower)))
            failAt(err::NameRedefined, nameTok);
        if (isDefault) {
            // Declaring a second, differently named member as default fails with MultipleDefaults.
            if (!cls->defaultMember.isEmpty() && cls->defaultMember != proc->lower)
                failAt(err::MultipleDefaults, nameTok);
            cls->defaultMember = proc->lower;
        }
        table->insert(proc->lower, proc.get());
        // Class_Initialize and Class_Terminate are recorded as hooks in addition to their entry in
        // the method table.
        if (proc->lower == u"class_initialize")
            cls->initialize = proc.get();
        if (proc->lower == u"class_terminate")
            cls->terminate = proc.get();
        cls->procs.push_back(std::move(proc));
    } else {
        // A procedure defined again replaces the earlier one (the last one wins).
        unit_->procs.push_back(std::move(proc));
    }
}

void Parser::parseClass()
{
    expectWord(u"class", err::ExpectedClass);
    auto cls = std::make_unique<ClassDef>();
    const Token nameTok = cur();
    cls->name = expectName();
    cls->lower = cls->name.toLower();
    // The class joins the unit only after End Class, so the duplicate check compares it with
    // earlier classes only.
    for (const auto& other : unit_->classes) {
        if (other->lower == cls->lower)
            failAt(err::NameRedefined, nameTok);
    }
    while (true) {
        while (cur().is(Tok::Newline) || cur().is(Tok::Colon))
            advance();
        if (atWord(u"end"))
            break;
        // The end of the tokens before End Class reports ExpectedEnd.
        if (cur().is(Tok::End))
            fail(err::ExpectedEnd);
        parseClassMember(*cls);
        if (!(cur().is(Tok::Newline) || cur().is(Tok::Colon) || cur().is(Tok::End)))
            fail(err::ExpectedEndOfStatement);
    }
    expectEnd(u"class", err::ExpectedClass);
    unit_->classes.push_back(std::move(cls));
}

void Parser::parseClassMember(ClassDef& cls)
{
    bool isPublic = true;
    bool hasAccess = false;
    if (atWord(u"public") || atWord(u"private")) {
        isPublic = atWord(u"public");
        hasAccess = true;
        advance();
    }
    bool isDefault = false;
    if (acceptWord(u"default")) {
        // Private Default fails; Default must precede a procedure, so "Public Default x" as a
        // field fails below.
        if (!isPublic)
            fail(err::Syntax);
        isDefault = true;
    }
    if (isProcStart(cur())) {
        parseProc(&cls, isPublic, isDefault);
        return;
    }
    if (isDefault)
        fail(err::Syntax);
    // A field without Public or Private must be written with Dim.
    if (!hasAccess)
        expectWord(u"dim", err::ExpectedStatement);
    do {
        const Token nameTok = cur();
        FieldDef f;
        f.name = expectName();
        f.isPublic = isPublic;
        if (acceptOp(u"(")) {
            f.isArray = true;
            if (!acceptOp(u")")) {
                do {
                    // Field bounds must be integer literals, unlike the expressions Dim takes in
                    // code.
                    if (!cur().is(Tok::Number) || !cur().value.isIntegral())
                        fail(err::ExpectedInteger);
                    f.bounds.push_back(cur().value.rawInt());
                    advance();
                } while (acceptOp(u","));
                expectOp(u")", err::ExpectedRParen);
            }
        }
        const QString lower = f.name.toLower();
        if (cls.fieldIndex.contains(lower))
            failAt(err::NameRedefined, nameTok);
        // fieldIndex maps the lower-cased name to the field's position in fields, which
        // resolveScope uses as the slot.
        cls.fieldIndex.insert(lower, static_cast<int>(cls.fields.size()));
        cls.fields.push_back(std::move(f));
    } while (acceptOp(u","));
}

void Parser::resolveScope(Scope& s)
{
    QHash<QString, int> implicit;
    for (IdentExpr* id : s.idents) {
        // Option Explicit is known only after the whole unit is read, so it is copied onto each
        // identifier here.
        id->optionExplicit = unit_->optionExplicit;
        if (!s.isGlobal) {
            if (auto it = s.locals.find(id->lower); it != s.locals.end()) {
                id->slot = it.value();
                // Inside a value-returning procedure, slot 0 is the result, so uses of the
                // procedure's own name bind to it.
                if (s.proc->returnsValue() && id->slot == 0) {
                    id->bind = Bind::SelfResult;
                    id->self = s.proc;
                } else {
                    id->bind = s.constants.contains(id->lower) ? Bind::LocalConst : Bind::Local;
                }
                continue;
            }
        }
        // Names not local fall back to the class's fields, then its procedures, before becoming
        // dynamic.
        if (s.cls) {
            if (auto it = s.cls->fieldIndex.find(id->lower); it != s.cls->fieldIndex.end()) {
                id->bind = Bind::Field;
                id->slot = it.value();
                continue;
            }
            if (s.cls->methods.contains(id->lower) || s.cls->getters.contains(id->lower) ||
                s.cls->letters.contains(id->lower) || s.cls->setters.contains(id->lower)) {
                id->bind = Bind::MemberProc;
                continue;
            }
        }
        id->bind = Bind::Dynamic;
        // In a procedure an undeclared name gets one implicit slot after the declared ones, shared
        // by all its uses: with locals a and b in slots 0 and 1, two uses of x both get slot 2.
        // Under Option Explicit only names a ReDim declared get one; at the top level none do.
        if (!s.isGlobal && (!unit_->optionExplicit || s.redimmed.contains(id->lower))) {
            auto it = implicit.find(id->lower);
            if (it == implicit.end())
                it = implicit.insert(id->lower, s.proc->localCount++);
            id->implicitSlot = it.value();
        }
    }
}

} // namespace vbs
