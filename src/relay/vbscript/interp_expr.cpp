/*
 * Evaluates expressions and assignment targets for the script interpreter. Each identifier carries
 * a binding fixed beforehand (local slot, constant, class field, member procedure or Dynamic).
 * Dynamic names go through lookup, which caches the global entry or built-in on the identifier and
 * refreshes that cache whenever generation_ changes. eval dispatches on the expression kind, and
 * evalCall chooses among array indexing, object member calls, script procedures and built-ins;
 * store follows the same paths for assignments. Objects used as operands or built-in arguments are
 * first replaced by their default member's value.
 */
#include "relay/vbscript/builtins.h"
#include "relay/vbscript/convert.h"
#include "relay/vbscript/interpreter.h"
#include "relay/vbscript/regexp.h"

#include <algorithm>
#include <cstring>

namespace vbs {

const Interpreter::GlobalEntry* Interpreter::lookup(const IdentExpr& id)
{
    // The cache on the identifier is rebuilt whenever generation_ has moved. A script name in
    // globalNames_ takes precedence over a built-in of the same name.
    if (id.cacheGeneration != generation_) {
        id.cacheGeneration = generation_;
        id.cacheBuiltin = nullptr;
        id.cacheKind = -1;
        if (auto it = globalNames_.find(id.lower); it != globalNames_.end()) {
            id.cacheKind = it->kind;
            id.cacheIndex = it->index;
        } else if (const Builtin* b = findBuiltin(id.lower)) {
            id.cacheKind = GBuiltin;
            id.cacheBuiltin = b;
        }
    }
    if (id.cacheKind < 0)
        return nullptr;
    // The returned pointer refers to one thread_local entry that the next lookup on the same
    // thread overwrites, so callers read it before looking up again.
    static thread_local GlobalEntry entry;
    entry = {static_cast<GlobalKind>(id.cacheKind), id.cacheIndex};
    return &entry;
}

void Interpreter::undefined(const IdentExpr& id)
{
    raise(err::UndefinedVariable, QStringLiteral("Variable is undefined: '%1'").arg(id.name));
}

Value* Interpreter::variableOf(const IdentExpr& id, Frame& f, bool forWrite)
{
    switch (id.bind) {
    case Bind::Local:
    case Bind::SelfResult:
        return &f.slot(id.slot);
    case Bind::LocalConst:
        if (forWrite)
            raise(err::IllegalAssignment);
        // A local constant has no storage to hand out; reads of it go through evalIdent instead.
        return nullptr;
    case Bind::Field:
        return &f.me->fields[id.slot];
    case Bind::MemberProc:
        return nullptr;
    case Bind::Dynamic:
        break;
    }
    if (const GlobalEntry* g = lookup(id)) {
        if (g->kind == GVariable)
            return &globals_[g->index];
        if (forWrite && (g->kind == GConstant || g->kind == GObject || g->kind == GProcedure ||
                         g->kind == GClass))
            raise(err::IllegalAssignment, QStringLiteral("Illegal assignment: '%1'").arg(id.name));
        // A built-in's name gives null for reads. For writes it falls through, so assigning to it
        // uses an implicit slot or creates a global variable with that name.
        if (g->kind != GBuiltin || !forWrite)
            return nullptr;
    }
    // When the frame has an implicit slot for this name, that slot is used instead of creating a
    // global.
    if (id.implicitSlot >= 0)
        return &f.slot(id.implicitSlot);
    if (id.optionExplicit)
        undefined(id);
    // The new global is looked up again to get its index in globals_.
    defineGlobal(id.lower, GVariable, Value());
    const GlobalEntry* g = lookup(id);
    return &globals_[g->index];
}

Value Interpreter::evalIdent(const IdentExpr& id, Frame& f)
{
    switch (id.bind) {
    case Bind::Local:
    case Bind::LocalConst:
    case Bind::SelfResult:
        return f.slot(id.slot);
    case Bind::Field:
        return f.me->fields[id.slot];
    case Bind::MemberProc:
        return classGet(*f.me, id.lower, {}, true);
    case Bind::Dynamic:
        break;
    }
    if (const GlobalEntry* g = lookup(id)) {
        switch (g->kind) {
        case GVariable:
        case GConstant:
        case GObject:
            return globals_[g->index];
        case GProcedure:
            // A procedure name on its own is a call with no arguments.
            return callProc(*procs_[g->index], nullptr, nullptr, nullptr, {});
        case GBuiltin: {
            const Builtin* b = id.cacheBuiltin;
            // A bare built-in name is a zero-argument call, allowed only when its minArgs is 0.
            if (b->minArgs > 0)
                raise(err::WrongArgCount,
                      QStringLiteral("Wrong number of arguments or invalid property assignment: "
                                     "'%1'")
                          .arg(id.name));
            return charged(b->fn(*this, {}));
        }
        case GClass:
            raise(err::TypeMismatch);
        }
    }
    if (id.implicitSlot >= 0)
        return f.slot(id.implicitSlot);
    if (id.optionExplicit)
        undefined(id);
    // An unknown name without Option Explicit reads as Empty and, unlike variableOf, creates
    // nothing.
    return Value();
}

// A script object with a default property stands for that property's value in the
// arguments of a built-in (CBool(o), Hex(o), IsNumeric(o) ...), except where the
// built-in looks at the object itself.
void Interpreter::useDefaultMembers(const Builtin& b, std::vector<Value>& values)
{
    // Built-ins that look at the object itself rather than at its default value.
    static const char* const objectAware[] = {"isobject", "typename", "isempty", "isnull",
                                              "isarray"};
    for (Value& v : values) {
        if (!v.isObject())
            continue;
        const auto* inst = dynamic_cast<const ClassInstance*>(v.obj().get());
        if (!inst || inst->def.defaultMember.isEmpty())
            continue;
        // This check runs only when an object with a default member is met; returning leaves that
        // argument and all later ones as they are.
        if (std::any_of(std::begin(objectAware), std::end(objectAware),
                        [&](const char* name) { return std::strcmp(name, b.name) == 0; }))
            return;
        v = defaultValue(v);
    }
}

// True for constant operands: literals, parenthesized or unary literals, local constants and
// global constants.
bool Interpreter::isLiteral(const Expr& e)
{
    switch (e.kind) {
    case ExprKind::Literal:
        return true;
    case ExprKind::Paren:
        return isLiteral(*static_cast<const ParenExpr&>(e).inner);
    case ExprKind::Unary:
        return isLiteral(*static_cast<const UnaryExpr&>(e).operand);
    case ExprKind::Ident: {
        const auto& id = static_cast<const IdentExpr&>(e);
        if (id.bind == Bind::LocalConst)
            return true;
        if (id.bind == Bind::Dynamic) {
            const GlobalEntry* g = lookup(id);
            return g && g->kind == GConstant;
        }
        return false;
    }
    default:
        return false;
    }
}

Value Interpreter::evalBinary(const BinaryExpr& b, Frame& f)
{
    // Is compares the objects themselves, so its operands are not replaced by default values.
    if (b.op == BinOp::Is)
        return binaryOp(b.op, eval(*b.left, f), eval(*b.right, f));
    Value l = eval(*b.left, f);
    if (l.isObject())
        l = defaultValue(l);
    Value r = eval(*b.right, f);
    if (r.isObject())
        r = defaultValue(r);
    // For a comparison between a string and a non-string, with neither side Empty or Null,
    // binaryOp is also told which sides are constant.
    if (b.op >= BinOp::Eq && b.op <= BinOp::Ge && (l.isString() != r.isString()) && !l.isEmpty() &&
        !r.isEmpty() && !l.isNull() && !r.isNull())
        return binaryOp(b.op, l, r, isLiteral(*b.left), isLiteral(*b.right));
    // Only the results of & and + are passed through charged here.
    if (b.op == BinOp::Concat || b.op == BinOp::Add)
        return charged(binaryOp(b.op, l, r));
    return binaryOp(b.op, l, r);
}

Value Interpreter::eval(const Expr& e, Frame& f)
{
    switch (e.kind) {
    case ExprKind::Literal:
        return static_cast<const LiteralExpr&>(e).value;
    case ExprKind::Ident:
        return evalIdent(static_cast<const IdentExpr&>(e), f);
    case ExprKind::Binary:
        return evalBinary(static_cast<const BinaryExpr&>(e), f);
    case ExprKind::Unary: {
        const auto& u = static_cast<const UnaryExpr&>(e);
        Value v = eval(*u.operand, f);
        if (v.isObject())
            v = defaultValue(v);
        if (u.op == UnaryExpr::Neg)
            return negate(v);
        if (u.op == UnaryExpr::Not)
            return logicalNot(v);
        // Unary plus returns the operand, already replaced by its default value if it was an
        // object.
        return v;
    }
    case ExprKind::Paren:
        return eval(*static_cast<const ParenExpr&>(e).inner, f);
    case ExprKind::Call: {
        const auto& c = static_cast<const CallExpr&>(e);
        return evalCall(*c.callee, c.args, f, false);
    }
    case ExprKind::Member: {
        const auto& m = static_cast<const MemberExpr&>(e);
        // A member reached without parentheses is a call with no arguments; the shared static
        // empty list avoids building one on each evaluation.
        static const std::vector<ExprPtr> none;
        return evalMemberCall(objectOf(m.object.get(), f), m.lower, none, f, false);
    }
    case ExprKind::New:
        return newInstance(static_cast<const NewExpr&>(e));
    case ExprKind::Me:
        return Value::object(f.keepMe);
    }
    return {};
}

Value Interpreter::withObject(Frame& f)
{
    // A member with no object expression (".Name") refers to the object of the innermost With
    // block.
    if (f.withStack.empty())
        raise(err::ObjectRequired);
    return f.withStack.back();
}

Value Interpreter::objectOf(const Expr* objectExpr, Frame& f)
{
    Value v = objectExpr ? eval(*objectExpr, f) : withObject(f);
    // An object value with a null pointer (Nothing) also raises ObjectRequired.
    if (!v.isObject() || !v.obj())
        raise(err::ObjectRequired);
    return v;
}

std::vector<Value> Interpreter::evalArgs(const std::vector<ExprPtr>& args, Frame& f)
{
    std::vector<Value> values;
    values.reserve(args.size());
    for (const ExprPtr& a : args) {
        if (!a) {
            values.push_back(Value::missing()); // an omitted argument
            continue;
        }
        values.push_back(eval(*a, f));
    }
    return values;
}

std::vector<std::int32_t> Interpreter::evalIndices(const std::vector<ExprPtr>& args, Frame& f)
{
    std::vector<std::int32_t> idx;
    idx.reserve(args.size());
    for (const ExprPtr& a : args) {
        if (!a)
            raise(err::SubscriptOutOfRange);
        // An omitted index raises SubscriptOutOfRange. Each index is replaced by its default value
        // and then rounded half to even by toLong, so 2.5 selects 2.
        idx.push_back(toLong(defaultValue(eval(*a, f))));
    }
    return idx;
}

Value Interpreter::indexValue(const Value& v, const std::vector<ExprPtr>& args, Frame& f)
{
    if (v.isArray()) {
        // An array named without indices yields the array itself.
        if (args.empty())
            return v;
        const std::vector<std::int32_t> idx = evalIndices(args, f);
        return v.arr()->at(idx);
    }
    if (v.isObject()) {
        if (!v.obj())
            raise(err::ObjectRequired);
        // Arguments on an object call its default member, which is passed as the empty member
        // name.
        return evalMemberCall(v, QString(), args, f, false);
    }
    // A scalar with empty parentheses, as in x(), yields its value; any arguments raise
    // TypeMismatch.
    if (args.empty())
        return v;
    raise(err::TypeMismatch);
}

Value Interpreter::evalMemberCall(const Value& target, const QString& member,
                                  const std::vector<ExprPtr>& args, Frame& f, bool statement)
{
    if (!target.isObject() || !target.obj())
        raise(err::ObjectRequired);
    // Script class instances receive the unevaluated argument expressions in classInvoke; other
    // objects get evaluated values.
    if (auto* inst = dynamic_cast<ClassInstance*>(target.obj().get()))
        return classInvoke(*inst, member, args, f, statement);
    std::vector<Value> values = evalArgs(args, f);
    // As a statement, the object's call is used and its result is discarded.
    if (statement) {
        target.obj()->call(*this, member, values);
        return {};
    }
    return charged(target.obj()->get(*this, member, values));
}

Value Interpreter::evalCall(const Expr& callee, const std::vector<ExprPtr>& args, Frame& f,
                            bool statement)
{
    if (callee.kind == ExprKind::Member) {
        const auto& m = static_cast<const MemberExpr&>(callee);
        return evalMemberCall(objectOf(m.object.get(), f), m.lower, args, f, statement);
    }
    if (callee.kind != ExprKind::Ident)
        return indexValue(eval(callee, f), args, f);
    const auto& id = static_cast<const IdentExpr&>(callee);
    switch (id.bind) {
    case Bind::Local:
    case Bind::LocalConst:
        return indexValue(f.slot(id.slot), args, f);
    case Bind::Field:
        return indexValue(f.me->fields[id.slot], args, f);
    case Bind::SelfResult:
        // Calls the procedure held in id.self, on the current instance, with the given arguments.
        return callProc(*id.self, f.me, &args, &f, {});
    case Bind::MemberProc:
        return classInvoke(*f.me, id.lower, args, f, statement);
    case Bind::Dynamic:
        break;
    }
    if (const GlobalEntry* g = lookup(id)) {
        switch (g->kind) {
        case GVariable:
        case GConstant:
        case GObject:
            return indexValue(globals_[g->index], args, f);
        case GProcedure:
            return callProc(*procs_[g->index], nullptr, &args, &f, {});
        case GBuiltin: {
            const Builtin* b = id.cacheBuiltin;
            const int argc = static_cast<int>(args.size());
            // The argument count is checked before any argument is evaluated.
            if (argc < b->minArgs || argc > b->maxArgs)
                raise(err::WrongArgCount,
                      QStringLiteral("Wrong number of arguments or invalid property assignment: "
                                     "'%1'")
                          .arg(id.name));
            std::vector<Value> values = evalArgs(args, f);
            useDefaultMembers(*b, values);
            return charged(b->fn(*this, values));
        }
        case GClass:
            raise(err::TypeMismatch);
        }
    }
    if (id.implicitSlot >= 0)
        return indexValue(f.slot(id.implicitSlot), args, f);
    if (id.optionExplicit)
        undefined(id);
    // An unknown name called with arguments, without Option Explicit, raises TypeMismatch rather
    // than becoming a variable.
    raise(err::TypeMismatch, QStringLiteral("Type mismatch: '%1'").arg(id.name));
}

void Interpreter::store(const Expr& target, const Value& value, bool isSet, Frame& f)
{
    switch (target.kind) {
    case ExprKind::Ident: {
        const auto& id = static_cast<const IdentExpr&>(target);
        if (id.bind == Bind::MemberProc) {
            // The last argument to classPut tells it whether the assignment comes from code of the
            // same class; here it always does.
            classPut(*f.me, id.lower, {}, value, isSet, true);
            return;
        }
        // With forWrite set, variableOf creates an undeclared global unless Option Explicit
        // forbids it.
        Value* var = variableOf(id, f, true);
        if (!var)
            raise(err::IllegalAssignment, QStringLiteral("Illegal assignment: '%1'").arg(id.name));
        *var = value;
        return;
    }
    case ExprKind::Member: {
        const auto& m = static_cast<const MemberExpr&>(target);
        const Value obj = objectOf(m.object.get(), f);
        if (auto* inst = dynamic_cast<ClassInstance*>(obj.obj().get()))
            classPut(*inst, m.lower, {}, value, isSet, f.me && &f.me->def == &inst->def);
        else
            obj.obj()->put(*this, m.lower, {}, value, isSet);
        return;
    }
    case ExprKind::Call: {
        const auto& c = static_cast<const CallExpr&>(target);
        if (c.callee->kind == ExprKind::Member) {
            const auto& m = static_cast<const MemberExpr&>(*c.callee);
            const Value obj = objectOf(m.object.get(), f);
            std::vector<Value> args = evalArgs(c.args, f);
            if (auto* inst = dynamic_cast<ClassInstance*>(obj.obj().get()))
                classPut(*inst, m.lower, args, value, isSet, f.me && &f.me->def == &inst->def);
            else
                obj.obj()->put(*this, m.lower, args, value, isSet);
            return;
        }
        if (c.callee->kind == ExprKind::Ident) {
            const auto& id = static_cast<const IdentExpr&>(*c.callee);
            if (id.bind == Bind::MemberProc) {
                std::vector<Value> args = evalArgs(c.args, f);
                classPut(*f.me, id.lower, args, value, isSet, true);
                return;
            }
            // For x(i) = v the variable is fetched without write semantics, so no new global is
            // created. A global object entry, which variableOf does not return, is used as the
            // target instead.
            Value* var = variableOf(id, f, false);
            if (!var) {
                const GlobalEntry* g = id.bind == Bind::Dynamic ? lookup(id) : nullptr;
                if (g && g->kind == GObject)
                    var = &globals_[g->index];
                else
                    raise(err::IllegalAssignment);
            }
            if (var->isArray()) {
                const std::vector<std::int32_t> idx = evalIndices(c.args, f);
                // Assigns into the array element in place through mutableArray.
                var->mutableArray().at(idx) = value;
                return;
            }
            if (var->isObject() && var->obj()) {
                std::vector<Value> args = evalArgs(c.args, f);
                // Arguments on an object assign to its default member, passed as the empty member
                // name.
                var->obj()->put(*this, QString(), args, value, isSet);
                return;
            }
            raise(err::TypeMismatch);
        }
        raise(err::IllegalAssignment);
    }
    default:
        raise(err::IllegalAssignment);
    }
}

Value Interpreter::newInstance(const NewExpr& n)
{
    auto it = globalNames_.find(n.lower);
    // RegExp is the one built-in class; a script's own class of that name wins.
    if ((it == globalNames_.end() || it->kind != GClass) && n.lower == u"regexp")
        return Value::object(std::make_shared<RegExpObject>());
    if (it == globalNames_.end() || it->kind != GClass)
        raise(err::CannotCreateObject, QStringLiteral("Class not defined: '%1'").arg(n.name));
    const ClassDef& def = *classes_[it->index];
    auto inst = std::make_shared<ClassInstance>(def);
    // Set before Initialize runs, so the instance already holds its own reference during
    // initialization.
    inst->self = inst;
    inst->run = runToken_;
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
        const FieldDef& fd = def.fields[i];
        if (fd.isArray) {
            auto a = ArrayData::make(fd.bounds);
            // Array fields start with their declared bounds; a field declared with bounds is
            // fixed-size, and one without bounds is dynamic.
            a->fixed = !fd.bounds.empty();
            inst->fields[i] = Value::array(std::move(a));
        }
    }
    // Initialize runs only after all array fields are in place, and it takes no arguments.
    if (def.initialize)
        callProc(*def.initialize, inst.get(), nullptr, nullptr, {});
    return Value::object(inst);
}

} // namespace vbs
