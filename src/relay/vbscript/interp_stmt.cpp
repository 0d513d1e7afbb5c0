#include "relay/vbscript/convert.h"
#include "relay/vbscript/interpreter.h"

#include "common/clock.h"

#include <cstring>

namespace vbs {

void Interpreter::recordError(const ScriptException& e)
{
    err_.number = e.error.number;
    err_.description = e.error.description;
    err_.source = e.error.source;
}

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
        if (f.resumeNext) {
            try {
                flow = exec(*s, f);
            } catch (const ScriptException& e) {
                if (e.fatal)
                    throw;
                recordError(e);
                continue;
            }
        } else {
            flow = exec(*s, f);
        }
        if (flow != Flow::Normal)
            return flow;
    }
    return Flow::Normal;
}

Interpreter::Flow Interpreter::exec(const Stmt& s, Frame& f)
{
    step();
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
        return w == ExitStmt::For  ? Flow::ExitFor
               : w == ExitStmt::Do ? Flow::ExitDo
                                   : Flow::ExitProc;
    }
    case StmtKind::OnError:
        f.resumeNext = static_cast<const OnErrorStmt&>(s).resumeNext;
        err_.clear();
        break;
    case StmtKind::With: {
        const auto& w = static_cast<const WithStmt&>(s);
        Value obj = eval(*w.object, f);
        if (!obj.isObject() || !obj.obj())
            raise(err::ObjectRequired);
        f.withStack.push_back(std::move(obj));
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
        if (r.seed) {
            seed = toDouble(eval(*r.seed, f));
        } else {
            const QTime t = clock_.now().time();
            seed = t.msecsSinceStartOfDay() / 1000.0;
        }
        std::uint64_t bits;
        std::memcpy(&bits, &seed, sizeof bits);
        const std::uint32_t hi = static_cast<std::uint32_t>(bits >> 32);
        const std::uint32_t mixed = ((hi & 0xFFFF) ^ (hi >> 16)) << 8;
        rndSeed_ = (rndSeed_ & 0xFF0000FFu) | (mixed & 0x00FFFF00u);
        break;
    }
    case StmtKind::Nop:
        break;
    }
    return Flow::Normal;
}

void Interpreter::execAssign(const AssignStmt& s, Frame& f)
{
    Value v = eval(*s.value, f);
    if (s.isSet) {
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
        if (id.bind == Bind::Dynamic) {
            const GlobalEntry* g = lookup(id);
            if (!g || g->kind == GVariable || g->kind == GConstant || g->kind == GClass) {
                if (!g && id.optionExplicit && id.implicitSlot < 0)
                    undefined(id);
                Value v = g && g->kind != GClass ? globals_[g->index] : Value();
                if (v.isObject() && v.obj()) {
                    evalMemberCall(v, QString(), s.args, f, true);
                    return;
                }
                raise(err::TypeMismatch, QStringLiteral("Type mismatch: '%1'").arg(id.name));
            }
            if (g->kind == GObject) {
                evalMemberCall(globals_[g->index], QString(), s.args, f, true);
                return;
            }
        }
    }
    evalCall(callee, s.args, f, true);
}

void Interpreter::execDim(const DimStmt& s, Frame& f)
{
    for (const DimItem& item : s.items) {
        if (!item.isArray)
            continue;
        Value* var = variableOf(*item.target, f, true);
        if (var->isArray())
            continue; // a Dim runs once per variable
        std::vector<std::int32_t> uppers;
        for (const ExprPtr& b : item.bounds)
            uppers.push_back(toLong(eval(*b, f)));
        auto a = ArrayData::make(uppers);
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
        if (var->isArray() && var->arr()->fixed)
            raise(err::ArrayLocked);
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
    for (const auto& [cond, body] : s.branches) {
        bool taken;
        if (f.resumeNext) {
            // A failing condition under On Error Resume Next goes on with the next
            // statement, which is the first one of its block.
            try {
                taken = truthy(eval(*cond, f));
            } catch (const ScriptException& e) {
                if (e.fatal)
                    throw;
                recordError(e);
                taken = true;
            }
        } else {
            taken = truthy(eval(*cond, f));
        }
        if (taken)
            return execBlock(body, f);
    }
    return execBlock(s.elseBlock, f);
}

Interpreter::Flow Interpreter::execSelect(const SelectStmt& s, Frame& f)
{
    Value subject = eval(*s.subject, f);
    if (subject.isObject())
        subject = defaultValue(subject);
    const bool subjectLiteral = isLiteral(*s.subject);
    auto test = [&](BinOp op, const Expr& e) {
        Value v = eval(e, f);
        if (v.isObject())
            v = defaultValue(v);
        const Value r = binaryOp(op, subject, v, subjectLiteral, isLiteral(e));
        return r.isBoolean() && r.rawBool();
    };
    for (const auto& [items, body] : s.cases) {
        for (const CaseItem& item : items) {
            bool match = false;
            switch (item.kind) {
            case CaseItem::Equal:
                match = test(BinOp::Eq, *item.a);
                break;
            case CaseItem::Compare:
                match = test(item.op, *item.a);
                break;
            case CaseItem::Range:
                match = test(BinOp::Ge, *item.a) && test(BinOp::Le, *item.b);
                break;
            }
            if (match)
                return execBlock(body, f);
        }
    }
    return execBlock(s.elseBlock, f);
}

Interpreter::Flow Interpreter::execFor(const ForStmt& s, Frame& f)
{
    const auto& var = static_cast<const IdentExpr&>(*s.var);
    const Value from = numericOperand(defaultValue(eval(*s.from, f)));
    const Value to = numericOperand(defaultValue(eval(*s.to, f)));
    const Value stepValue =
        s.step ? numericOperand(defaultValue(eval(*s.step, f))) : Value::integer(1);
    if (from.isNull() || to.isNull() || stepValue.isNull())
        raise(err::InvalidNull);
    const bool up = toDouble(stepValue) >= 0;
    *variableOf(var, f, true) = from;
    while (true) {
        const Value& current = *variableOf(var, f, true);
        bool done;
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
        step();
        Value* v = variableOf(var, f, true);
        *v = binaryOp(BinOp::Add, *v, stepValue);
    }
}

Interpreter::Flow Interpreter::execForEach(const ForEachStmt& s, Frame& f)
{
    Value coll = eval(*s.collection, f);
    std::vector<Value> items;
    if (coll.isArray()) {
        items = coll.arr()->items;
    } else if (coll.isObject() && coll.obj()) {
        if (!coll.obj()->enumerate(*this, items))
            raise(err::NotACollection);
    } else {
        raise(coll.isObject() ? err::ObjectRequired : err::NotACollection);
    }
    for (const Value& item : items) {
        step();
        store(*s.var, item, item.isObject(), f);
        const Flow flow = execBlock(s.body, f);
        if (flow == Flow::ExitFor)
            return Flow::Normal;
        if (flow != Flow::Normal)
            return flow;
    }
    return Flow::Normal;
}

Interpreter::Flow Interpreter::execDo(const DoStmt& s, Frame& f)
{
    while (true) {
        if (s.test == DoStmt::WhileBefore && !truthy(eval(*s.cond, f)))
            return Flow::Normal;
        if (s.test == DoStmt::UntilBefore && truthy(eval(*s.cond, f)))
            return Flow::Normal;
        const Flow flow = execBlock(s.body, f);
        if (flow == Flow::ExitDo)
            return Flow::Normal;
        if (flow != Flow::Normal)
            return flow;
        if (s.test == DoStmt::WhileAfter && !truthy(eval(*s.cond, f)))
            return Flow::Normal;
        if (s.test == DoStmt::UntilAfter && truthy(eval(*s.cond, f)))
            return Flow::Normal;
        step();
    }
}

} // namespace vbs
