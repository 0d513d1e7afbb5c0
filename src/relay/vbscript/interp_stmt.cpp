/*
 * Runs parsed statements. execBlock walks a block and hands each statement to exec, which charges
 * one step, records the line and dispatches on the statement kind. Each statement returns a Flow.
 * Exit statements produce ExitFor, ExitDo or ExitProc, and these travel up through enclosing
 * blocks until the loop that ends them or the procedure body stops them. While the frame's
 * resumeNext flag is set, a non-fatal ScriptException is copied into err_ and execution goes on
 * with the next statement. Conditions and loop heads go through resumable, which picks where
 * execution continues when they fail.
 */
#include "relay/vbscript/convert.h"
#include "relay/vbscript/interpreter.h"

#include "common/clock.h"

#include <algorithm>
#include <cstring>

namespace vbs {

// Called by execBlock when a statement fails under resume-next, so Err then shows the trapped
// error's number, description and source.
void Interpreter::recordError(const ScriptException& e)
{
    err_.number = e.error.number;
    err_.description = e.error.description;
    err_.source = e.error.source;
}

// Null is False without conversion. An object counts by its default member's value, so a Nothing
// object or one with no scalar default raises through defaultValue.
bool Interpreter::truthy(const Value& v)
{
    if (v.isNull())
        return false;
    if (v.isObject())
        return toBool(defaultValue(v));
    return toBool(v);
}

Interpreter::Flow Interpreter::execBlock(const Block& block, Frame& f)
{
    for (const StmtPtr& s : block) {
        Flow flow;
        // Errors are caught only under resume-next. A fatal exception, such as the exhausted step
        // budget thrown by step(), is rethrown so resume-next cannot swallow it.
        if (f.resumeNext) {
            try {
                flow = exec(*s, f);
            } catch (const ScriptException& e) {
                if (e.fatal)
                    throw;
                recordError(e);
                // The failed statement counts as Normal, so its block just goes on with the next
                // statement.
                continue;
            }
        } else {
            flow = exec(*s, f);
        }
        // A non-Normal flow leaves the block at once, so an Exit unwinds every enclosing If,
        // Select or With until a loop or procedure takes it.
        if (flow != Flow::Normal)
            return flow;
    }
    return Flow::Normal;
}

Interpreter::Flow Interpreter::exec(const Stmt& s, Frame& f)
{
    // Every statement, Nop included, costs one step before it runs.
    step();
    // callProc saves this value and restores it after a call returns normally.
    currentLine_ = s.line;
    switch (s.kind) {
    case StmtKind::Call:
        execCall(static_cast<const CallStmt&>(s), f);
        break;
    case StmtKind::Assign:
        execAssign(static_cast<const AssignStmt&>(s), f);
        break;
    case StmtKind::Dim:
        execDim(static_cast<const DimStmt&>(s), f);
        break;
    case StmtKind::ReDim:
        execReDim(static_cast<const ReDimStmt&>(s), f);
        break;
    case StmtKind::Const:
        execConst(static_cast<const ConstStmt&>(s), f);
        break;
    case StmtKind::If:
        // Compound statements pass their body's Flow up; the simple kinds above fall through to
        // Normal.
        return execIf(static_cast<const IfStmt&>(s), f);
    case StmtKind::Select:
        return execSelect(static_cast<const SelectStmt&>(s), f);
    case StmtKind::For:
        return execFor(static_cast<const ForStmt&>(s), f);
    case StmtKind::ForEach:
        return execForEach(static_cast<const ForEachStmt&>(s), f);
    case StmtKind::Do:
        return execDo(static_cast<const DoStmt&>(s), f);
    case StmtKind::Exit: {
        const auto w = static_cast<const ExitStmt&>(s).what;
        // Exit For maps to ExitFor, Exit Do to ExitDo, and every other Exit kind to ExitProc.
        return w == ExitStmt::For  ? Flow::ExitFor
               : w == ExitStmt::Do ? Flow::ExitDo
                                   : Flow::ExitProc;
    }
    case StmtKind::OnError:
        // Any On Error statement sets the mode and also clears Err, whichever mode it selects.
        f.resumeNext = static_cast<const OnErrorStmt&>(s).resumeNext;
        err_.clear();
        break;
    case StmtKind::With: {
        const auto& w = static_cast<const WithStmt&>(s);
        Value obj = eval(*w.object, f);
        // An object value holding Nothing is rejected as well as a non-object.
        if (!obj.isObject() || !obj.obj())
            raise(err::ObjectRequired);
        f.withStack.push_back(std::move(obj));
        // This guard pops the With object however the body ends, whether normally, by an Exit or
        // by an exception, so withStack stays balanced.
        struct Pop {
            std::vector<Value>& stack;
            ~Pop() { stack.pop_back(); }
        } pop{f.withStack};
        return execBlock(w.body, f);
    }
    case StmtKind::Erase:
        execErase(static_cast<const EraseStmt&>(s), f);
        break;
    case StmtKind::Randomize: {
        const auto& r = static_cast<const RandomizeStmt&>(s);
        double seed;
        // Without a seed, the time of day from the injected clock_ is used, in seconds with a
        // millisecond fraction; 12:00:00.500 gives 43200.5.
        if (r.seed) {
            seed = toDouble(eval(*r.seed, f));
        } else {
            const QTime t = clock_.now().time();
            seed = t.msecsSinceStartOfDay() / 1000.0;
        }
        std::uint64_t bits;
        // Reinterprets the double's bit pattern as an integer.
        std::memcpy(&bits, &seed, sizeof bits);
        const std::uint32_t hi = static_cast<std::uint32_t>(bits >> 32);
        // The upper 32 bits are folded by XORing their two 16-bit halves and then shifted left by
        // 8. Only bits 8 to 23 of rndSeed_ are replaced; its outer bits are kept.
        const std::uint32_t mixed = ((hi & 0xFFFF) ^ (hi >> 16)) << 8;
        rndSeed_ = (rndSeed_ & 0xFF0000FFu) | (mixed & 0x00FFFF00u);
        break;
    }
    case StmtKind::Nop:
        break;
    }
    return Flow::Normal;
}

// `s = s & x` on a text variable appends to the variable's own text instead of
// copying it into a new one, and counts only the appended characters against the
// step budget: a loop that builds a long text one piece at a time costs linear time.
bool Interpreter::appendInPlace(const AssignStmt& s, Frame& f)
{
    // Set assignments, non-identifier targets and values that are not binary expressions take the
    // general path in execAssign.
    if (s.isSet || s.target->kind != ExprKind::Ident || s.value->kind != ExprKind::Binary)
        return false;
    // s & a & b groups as (s & a) & b: the pieces are the right operands along the
    // left edge, the variable the expression starts with.
    std::vector<const Expr*> pieces;
    const Expr* e = s.value.get();
    // For s = s & a & b the walk collects b and then a, stopping at s. The reverse below restores
    // the order a, b.
    while (e->kind == ExprKind::Binary && static_cast<const BinaryExpr*>(e)->op == BinOp::Concat) {
        pieces.push_back(static_cast<const BinaryExpr*>(e)->right.get());
        e = static_cast<const BinaryExpr*>(e)->left.get();
    }
    // There must be at least one concatenation, and the left-most operand must be a plain
    // identifier.
    if (pieces.empty() || e->kind != ExprKind::Ident)
        return false;
    std::reverse(pieces.begin(), pieces.end());
    const auto& target = static_cast<const IdentExpr&>(*s.target);
    const auto& left = static_cast<const IdentExpr&>(*e);
    // The left operand must name the same variable. Targets bound as MemberProc or SelfResult are
    // left to the general path.
    if (target.lower != left.lower || target.bind == Bind::MemberProc ||
        target.bind == Bind::SelfResult)
        return false;
    Value* var = variableOf(target, f, true);
    // Only a variable that already holds text qualifies; Empty or a number goes the general way.
    if (!var || !var->isString())
        return false;
    QString before = var->str(); // shared: tells whether the right side changed it
    QString piece;
    for (const Expr* p : pieces) {
        // Pieces are evaluated left to right, and objects are reduced to their default value. The
        // length is checked after each piece, so an over-long result fails before the rest is
        // built.
        Value r = eval(*p, f);
        if (r.isObject())
            r = defaultValue(r);
        piece += concatText(r);
        checkTextLength(static_cast<std::int64_t>(before.size()) + piece.size());
    }
    // Evaluating the pieces may have run script code, so the variable is looked up again. Its text
    // is then compared by data pointer and size with the copy kept in before.
    var = variableOf(target, f, true);
    if (!var || !var->isString() || var->str().constData() != before.constData() ||
        var->str().size() != before.size()) {
        // The right side changed the variable: the text read first is the left operand.
        chargeSteps(1 + (before.size() + piece.size()) / 32);
        store(*s.target, Value::string(before + piece), false, f);
        return true;
    }
    checkTextLength(static_cast<std::int64_t>(before.size()) + piece.size());
    // Only the appended part is charged; appending 64 characters costs 1 + 2 = 3 steps.
    chargeSteps(1 + piece.size() / 32);
    QString& text = var->mutableStr();
    before = QString(); // drop the extra reference before appending
    text.append(piece);
    return true;
}

void Interpreter::execAssign(const AssignStmt& s, Frame& f)
{
    // When the fast path applies, it has already stored the result.
    if (appendInPlace(s, f))
        return;
    Value v = eval(*s.value, f);
    if (s.isSet) {
        // Set needs an object. A plain assignment of an object stores its default member's value
        // instead.
        if (!v.isObject())
            raise(err::ObjectRequired);
    } else if (v.isObject()) {
        v = defaultValue(v);
    }
    store(*s.target, v, s.isSet, f);
}

void Interpreter::execCall(const CallStmt& s, Frame& f)
{
    const Expr& callee = *s.callee;
    // A member callee: the object expression is resolved and the member is called as a statement,
    // so no value is required back.
    if (callee.kind == ExprKind::Member) {
        const auto& m = static_cast<const MemberExpr&>(callee);
        evalMemberCall(objectOf(m.object.get(), f), m.lower, s.args, f, true);
        return;
    }
    if (callee.kind == ExprKind::Ident) {
        const auto& id = static_cast<const IdentExpr&>(callee);
        // A plain variable named as a statement: only an object can be called.
        if (id.bind == Bind::Local || id.bind == Bind::Field || id.bind == Bind::LocalConst) {
            Value v = eval(id, f);
            if (v.isObject() && v.obj()) {
                evalMemberCall(v, QString(), s.args, f, true);
                return;
            }
            raise(err::TypeMismatch, QStringLiteral("Type mismatch: '%1'").arg(id.name));
        }
        // Dynamic names are resolved through the global table at run time.
        if (id.bind == Bind::Dynamic) {
            const GlobalEntry* g = lookup(id);
            if (!g || g->kind == GVariable || g->kind == GConstant || g->kind == GClass) {
                // An unknown name under Option Explicit, with no implicit slot, goes to undefined.
                // Otherwise the missing name reads as Empty and ends in a type mismatch.
                if (!g && id.optionExplicit && id.implicitSlot < 0)
                    undefined(id);
                // Class names read as Empty, so naming a class as a statement is a type mismatch.
                Value v = g && g->kind != GClass ? globals_[g->index] : Value();
                if (v.isObject() && v.obj()) {
                    evalMemberCall(v, QString(), s.args, f, true);
                    return;
                }
                raise(err::TypeMismatch, QStringLiteral("Type mismatch: '%1'").arg(id.name));
            }
            // Host objects registered through addObject are called with their default member.
            if (g->kind == GObject) {
                evalMemberCall(globals_[g->index], QString(), s.args, f, true);
                return;
            }
        }
    }
    // Procedures, builtins and every other callee form are left to evalCall.
    evalCall(callee, s.args, f, true);
}

void Interpreter::execDim(const DimStmt& s, Frame& f)
{
    for (const DimItem& item : s.items) {
        // Scalar Dim items need no work here.
        if (!item.isArray)
            continue;
        Value* var = variableOf(*item.target, f, true);
        if (var->isArray())
            continue; // a Dim runs once per variable
        std::vector<std::int32_t> uppers;
        for (const ExprPtr& b : item.bounds)
            uppers.push_back(toLong(eval(*b, f)));
        auto a = ArrayData::make(uppers);
        // Dim a(3) gives a fixed array that ReDim rejects. Dim a() has no bounds, so it stays
        // dynamic and ReDim can size it.
        a->fixed = !uppers.empty();
        *var = Value::array(std::move(a));
    }
}

void Interpreter::execReDim(const ReDimStmt& s, Frame& f)
{
    for (const DimItem& item : s.items) {
        std::vector<std::int32_t> uppers;
        for (const ExprPtr& b : item.bounds)
            uppers.push_back(toLong(eval(*b, f)));
        Value* var = variableOf(*item.target, f, true);
        // Only arrays declared with bounds by Dim are fixed.
        if (var->isArray() && var->arr()->fixed)
            raise(err::ArrayLocked);
        // Preserve applies only to an existing array that has dimensions. On a non-array or an
        // empty array, ReDim Preserve acts as a plain ReDim.
        if (s.preserve && var->isArray() && !var->arr()->dims.empty()) {
            var->mutableArray().resizePreserving(uppers);
        } else {
            *var = Value::array(ArrayData::make(uppers));
        }
    }
}

void Interpreter::execConst(const ConstStmt& s, Frame& f)
{
    for (const auto& [target, expr] : s.items) {
        Value v = eval(*expr, f);
        // Global constants go into the global table through defineGlobal, which bumps generation_.
        // Local constants go straight into the frame slot.
        if (s.global)
            defineGlobal(target->lower, GConstant, v);
        else
            f.slot(target->slot) = v;
    }
}

void Interpreter::execErase(const EraseStmt& s, Frame& f)
{
    for (const ExprPtr& t : s.targets) {
        Value* var = variableOf(static_cast<const IdentExpr&>(*t), f, true);
        if (!var->isArray())
            raise(err::TypeMismatch);
        // A fixed array keeps its shape with every element reset to Empty. A dynamic array is
        // replaced by an empty ArrayData.
        if (var->arr()->fixed) {
            for (Value& v : var->mutableArray().items)
                v = Value();
        } else {
            *var = Value::array(std::make_shared<ArrayData>());
        }
    }
}

Interpreter::Flow Interpreter::execIf(const IfStmt& s, Frame& f)
{
    // Branches are tried in order and the first truthy one runs. If none is true, the else block
    // runs, which may be empty.
    for (const auto& branch : s.branches) {
        const Expr& cond = *branch.first;
        // A failing condition under On Error Resume Next goes on with the next
        // statement, which is the first one of its block.
        const bool taken = resumable(f, true, [&] { return truthy(eval(cond, f)); });
        if (taken)
            return execBlock(branch.second, f);
    }
    return execBlock(s.elseBlock, f);
}

Interpreter::Flow Interpreter::execSelect(const SelectStmt& s, Frame& f)
{
    Value subject;
    // The subject is evaluated once, and an object is reduced to its default value.
    const bool subjectFailed = !resumable(f, false, [&] {
        subject = eval(*s.subject, f);
        if (subject.isObject())
            subject = defaultValue(subject);
        return true;
    });
    // Under On Error Resume Next the statement after a failing "Select Case" is the
    // first one of the first case.
    if (subjectFailed)
        return s.cases.empty() ? execBlock(s.elseBlock, f) : execBlock(s.cases.front().second, f);
    // This flag and each case expression's own flag are passed on to binaryOp.
    const bool subjectLiteral = isLiteral(*s.subject);
    // Each case expression is evaluated anew at each test. Only a Boolean True result matches, so
    // Null or non-Boolean results never match.
    auto test = [&](BinOp op, const Expr& e) {
        Value v = eval(e, f);
        if (v.isObject())
            v = defaultValue(v);
        const Value r = binaryOp(op, subject, v, subjectLiteral, isLiteral(e));
        return r.isBoolean() && r.rawBool();
    };
    for (const auto& [items, body] : s.cases) {
        for (const CaseItem& item : items) {
            // A failing case expression goes on inside its block, as an If does.
            const bool match = resumable(f, true, [&] {
                switch (item.kind) {
                case CaseItem::Equal:
                    return test(BinOp::Eq, *item.a);
                case CaseItem::Compare:
                    return test(item.op, *item.a);
                case CaseItem::Range:
                    // For a To b, the subject must be at least a and at most b. && skips
                    // evaluating b when the first test fails.
                    return test(BinOp::Ge, *item.a) && test(BinOp::Le, *item.b);
                }
                return false;
            });
            if (match)
                return execBlock(body, f);
        }
    }
    return execBlock(s.elseBlock, f);
}

Interpreter::Flow Interpreter::execFor(const ForStmt& s, Frame& f)
{
    const auto& var = static_cast<const IdentExpr&>(*s.var);
    Value from, to, stepValue;
    const bool headOk = resumable(f, false, [&] {
        // From, To and Step are evaluated once, in that order, and each is reduced to a numeric
        // operand. Step defaults to Integer 1, and any Null bound raises InvalidNull.
        from = numericOperand(defaultValue(eval(*s.from, f)));
        to = numericOperand(defaultValue(eval(*s.to, f)));
        stepValue = s.step ? numericOperand(defaultValue(eval(*s.step, f))) : Value::integer(1);
        if (from.isNull() || to.isNull() || stepValue.isNull())
            raise(err::InvalidNull);
        return true;
    });
    if (!headOk) {
        // Resumed at the next statement, the first of the body: it runs once and the
        // loop, which never started, ends at its Next.
        const Flow flow = execBlock(s.body, f);
        // An Exit For in that single pass is taken here; other flows go on up.
        return flow == Flow::ExitFor ? Flow::Normal : flow;
    }
    // A zero step counts as upward, so For i = 1 To 0 Step 0 never runs its body.
    const bool up = toDouble(stepValue) >= 0;
    *variableOf(var, f, true) = from;
    while (true) {
        // The variable is read again each pass, so assignments to it inside the body change the
        // test. For i = 1 To 3 runs with 1, 2 and 3 and leaves i at 4.
        const Value& current = *variableOf(var, f, true);
        bool done;
        // Integer comparison is used when both sides are integral; otherwise both sides are
        // compared as doubles.
        if (current.isIntegral() && to.isIntegral())
            done = up ? current.rawInt() > to.rawInt() : current.rawInt() < to.rawInt();
        else
            done = up ? toDouble(current) > toDouble(to) : toDouble(current) < toDouble(to);
        if (done)
            return Flow::Normal;
        const Flow flow = execBlock(s.body, f);
        if (flow == Flow::ExitFor)
            return Flow::Normal;
        if (flow != Flow::Normal)
            return flow;
        // Each iteration costs an extra step, so a loop with an empty body still uses up the
        // budget.
        step();
        Value* v = variableOf(var, f, true);
        *v = binaryOp(BinOp::Add, *v, stepValue);
    }
}

Interpreter::Flow Interpreter::execForEach(const ForEachStmt& s, Frame& f)
{
    // The items are gathered once before the loop: an array's elements are copied and an object
    // enumerates into the vector. Changes to the collection during the loop do not affect the
    // iteration.
    std::vector<Value> items;
    const bool headOk = resumable(f, false, [&] {
        Value coll = eval(*s.collection, f);
        if (coll.isArray()) {
            items = coll.arr()->items;
        } else if (coll.isObject() && coll.obj()) {
            if (!coll.obj()->enumerate(*this, items))
                raise(err::NotACollection);
        } else {
            // Nothing raises ObjectRequired; any other non-array value raises NotACollection.
            raise(coll.isObject() ? err::ObjectRequired : err::NotACollection);
        }
        return true;
    });
    if (!headOk) {
        // As a For whose bounds failed: the body runs once.
        const Flow flow = execBlock(s.body, f);
        return flow == Flow::ExitFor ? Flow::Normal : flow;
    }
    for (const Value& item : items) {
        step();
        // Object items are stored with Set semantics.
        store(*s.var, item, item.isObject(), f);
        const Flow flow = execBlock(s.body, f);
        // Exit For returns before the reset below, so the variable keeps the current item.
        if (flow == Flow::ExitFor)
            return Flow::Normal;
        if (flow != Flow::Normal)
            return flow;
    }
    // A loop that ran to its end leaves its variable Empty.
    if (!items.empty())
        store(*s.var, Value(), false, f);
    return Flow::Normal;
}

Interpreter::Flow Interpreter::execDo(const DoStmt& s, Frame& f)
{
    // Whether the loop goes on. A failing condition under On Error Resume Next goes
    // on with the next statement: at the top of the loop the first one of the body,
    // at its bottom the one after the loop.
    auto goesOn = [&](bool untilTest, bool atTop) {
        bool failed = false;
        const bool value = resumable(
            f, atTop, [&] { return truthy(eval(*s.cond, f)); }, &failed);
        // A failure at the top enters the body (true); a failure at the bottom leaves the loop
        // (false).
        if (failed)
            return atTop;
        return untilTest ? !value : value;
    };
    while (true) {
        if (s.test == DoStmt::WhileBefore && !goesOn(false, true))
            return Flow::Normal;
        if (s.test == DoStmt::UntilBefore && !goesOn(true, true))
            return Flow::Normal;
        const Flow flow = execBlock(s.body, f);
        if (flow == Flow::ExitDo)
            return Flow::Normal;
        if (flow != Flow::Normal)
            return flow;
        if (s.test == DoStmt::WhileAfter && !goesOn(false, false))
            return Flow::Normal;
        if (s.test == DoStmt::UntilAfter && !goesOn(true, false))
            return Flow::Normal;
        // Each pass costs one step on top of its statements.
        step();
    }
}

} // namespace vbs
