/*
 * Manages the interpreter's program state and entry points. reset drops the old run, clears the
 * name, global, procedure and class tables and installs the standard constants. addCode parses
 * code, registers its procedures, classes and variables, and then runs its top-level statements.
 * call runs a named procedure for the host. Both entry points restart the step and depth counters.
 * Global values live in globals_, indexed through globalNames_, and generation_ is bumped whenever
 * those tables change. A per-run RunToken decides whether a class instance may still run
 * Class_Terminate. callProc binds arguments by value, by variable reference or by array element,
 * and the element kind is written back when the call returns.
 */
#include "relay/vbscript/interpreter.h"

#include "relay/vbscript/builtins.h"
#include "relay/vbscript/constants.h"
#include "relay/vbscript/convert.h"
#include "relay/vbscript/parser.h"

namespace vbs {

namespace {

// Err: the last trapped error; Raise throws a new one.
class ErrObject : public Object {
public:
    // Holds a reference to the interpreter's err_, so it shares state with recordError and with
    // reset's clear.
    explicit ErrObject(ErrState& s) : s_(s) {}
    QString typeName() const override { return QStringLiteral("ErrObject"); }
    Value get(Interpreter&, const QString& m, Args args) override
    {
        // An empty member name is the default member, so Err alone reads as Err.Number.
        if (m.isEmpty() || m == u"number")
            return Value::lng(s_.number);
        if (m == u"description")
            return Value::string(s_.description);
        if (m == u"source")
            return Value::string(s_.source);
        if (m == u"helpfile")
            return Value::string(QString());
        if (m == u"helpcontext")
            return Value::lng(0);
        if (m == u"clear") {
            s_.clear();
            return {};
        }
        if (m == u"raise") {
            if (args.empty())
                raise(err::WrongArgCount);
            // Raise with number 0 is an invalid call.
            const std::int32_t number = toLong(args[0]);
            if (number == 0)
                raise(err::InvalidCall);
            // Omitted arguments take what Err still holds (not cleared since).
            QString source = hasArg(args, 1) ? toStr(args[1]) : s_.source;
            QString description = hasArg(args, 2) ? toStr(args[2]) : s_.description;
            // Fallback order: the given or still-held description, then errorDescription(number),
            // then a generic text.
            if (description.isEmpty())
                description = errorDescription(number);
            if (description.isEmpty())
                description = QStringLiteral("Unknown runtime error");
            ScriptException e(number, description, source);
            // Thrown as a non-fatal exception, so resume-next traps it and copies it back into
            // Err.
            throw e;
        }
        raise(err::NoSuchMember);
    }
    void put(Interpreter&, const QString& m, Args, const Value& v, bool) override
    {
        // Only Number, Description and Source are writable; any other name, HelpFile included,
        // raises NoSuchMember.
        if (m.isEmpty() || m == u"number")
            s_.number = toLong(v);
        else if (m == u"description")
            s_.description = toStr(v);
        else if (m == u"source")
            s_.source = toStr(v);
        else
            raise(err::NoSuchMember);
    }

private:
    ErrState& s_;
};

} // namespace

Interpreter::Interpreter(Clock& clock) : clock_(clock)
{
    // Created once and bound to err_ for the interpreter's lifetime; reset clears the state but
    // keeps this object.
    errObject_ = std::make_shared<ErrObject>(err_);
    reset();
}

Interpreter::~Interpreter()
{
    // The values dropped with the interpreter run no Class_Terminate.
    runToken_->enabled = false;
    // Each tracked object that is still alive is asked to drop its contents.
    releaseScriptObjects();
}

void ClassInstance::runTerminate()
{
    // The run is checked first: an instance a host object kept beyond its run must
    // not touch the class definition, which went with the run's code.
    const std::shared_ptr<RunToken> token = run.lock();
    // Terminate runs only with a live, enabled token and a Class_Terminate defined.
    if (token && token->enabled && def.terminate)
        token->interpreter->terminate(*this);
}

void Interpreter::terminate(ClassInstance& inst)
{
    // The line and Err are saved, so a terminate that fires in the middle of a statement leaves
    // both as they were.
    const int line = currentLine_;
    const ErrState saved = err_;
    try {
        // The instance is passed as Me, with no caller frame and no arguments.
        callProc(*inst.def.terminate, &inst, nullptr, nullptr, {});
    } catch (...) {
        // An error inside Class_Terminate ends it and nothing else.
    }
    currentLine_ = line;
    err_ = saved;
}

void Interpreter::trackScriptObject(const std::shared_ptr<Object>& object)
{
    // Forget the freed ones now and then, so the list stays as long as the
    // number of live objects (amortised constant time).
    if (scriptObjects_.size() >= 1024 && scriptObjects_.size() == scriptObjects_.capacity())
        std::erase_if(scriptObjects_, [](const std::weak_ptr<Object>& w) { return w.expired(); });
    scriptObjects_.push_back(object);
}

void Interpreter::releaseScriptObjects()
{
    std::vector<std::weak_ptr<Object>> objects;
    // The list is swapped out first, so objects tracked during dropContents go into the fresh list
    // and the loop walks a fixed copy.
    objects.swap(scriptObjects_);
    for (const std::weak_ptr<Object>& weak : objects) {
        if (const std::shared_ptr<Object> object = weak.lock())
            object->dropContents();
    }
}

std::shared_ptr<Object> Interpreter::errObject()
{
    return errObject_;
}

void Interpreter::reset()
{
    // Instances dropped with the old run (and any a host still holds) run no
    // Class_Terminate: the program is leaving that run, and its code goes now.
    if (runToken_)
        runToken_->enabled = false;
    releaseScriptObjects();
    globalNames_.clear();
    globals_.clear();
    procs_.clear();
    classes_.clear();
    units_.clear();
    // Bumped so that anything keyed on generation_ sees that the tables changed.
    ++generation_;
    err_.clear();
    rndSeed_ = 0x50000;
    lastRnd_ = 0;
    depth_ = 0;
    currentLine_ = 0;
    // A new token per run; instances from the old run hold the old, disabled one only weakly.
    runToken_ = std::make_shared<RunToken>();
    runToken_->interpreter = this;
    // The standard constants are added after the clear as ordinary global constants, so scripts
    // can redefine them through defineGlobal.
    for (const auto& [name, value] : standardConstants())
        defineGlobal(name, GConstant, value);
}

void Interpreter::defineGlobal(const QString& lower, GlobalKind kind, const Value& value)
{
    // Redefining a variable, constant or host object keeps its index and replaces its value. A
    // name held by a procedure or class gets a new slot, and insert replaces that name's entry.
    auto it = globalNames_.find(lower);
    if (it != globalNames_.end() &&
        (it->kind == GVariable || it->kind == GConstant || it->kind == GObject)) {
        it->kind = kind;
        globals_[it->index] = value;
    } else {
        globals_.push_back(value);
        globalNames_.insert(lower, {kind, static_cast<int>(globals_.size() - 1)});
    }
    ++generation_;
}

void Interpreter::addObject(const QString& name, std::shared_ptr<Object> object)
{
    // Names are stored lowercased, which makes lookup case-insensitive.
    defineGlobal(name.toLower(), GObject, Value::object(std::move(object)));
}

void Interpreter::addCode(const QString& code)
{
    std::unique_ptr<CodeUnit> unit = parseCode(code); // throws before anything is added
    for (const auto& p : unit->procs) {
        procs_.push_back(p.get());
        // A procedure or class replaces any earlier entry of the same name.
        globalNames_.insert(p->lower, {GProcedure, static_cast<int>(procs_.size() - 1)});
    }
    for (const auto& c : unit->classes) {
        classes_.push_back(c.get());
        globalNames_.insert(c->lower, {GClass, static_cast<int>(classes_.size() - 1)});
    }
    for (const QString& name : unit->globalNames) {
        // Top-level variables get a slot only when the name is unknown, so a second addCode keeps
        // the values already held.
        if (!globalNames_.contains(name)) {
            globals_.emplace_back();
            globalNames_.insert(name, {GVariable, static_cast<int>(globals_.size() - 1)});
        }
    }
    ++generation_;
    const ProcDef* global = unit->global.get();
    units_.push_back(std::move(unit));
    // The step budget and the depth both restart for each host entry.
    steps_ = 0;
    depth_ = 0;
    Frame f;
    f.proc = global;
    execBlock(global->body, f);
}

bool Interpreter::hasProcedure(const QString& name) const
{
    // The lookup is case-insensitive, and only procedures count.
    auto it = globalNames_.find(name.toLower());
    return it != globalNames_.end() && it->kind == GProcedure;
}

Value Interpreter::call(const QString& name, std::vector<Value> args)
{
    auto it = globalNames_.find(name.toLower());
    if (it == globalNames_.end() || it->kind != GProcedure)
        raise(err::ProcNotDefined, QStringLiteral("Sub or Function not defined: '%1'").arg(name));
    // The counters restart for each host call, as in addCode.
    steps_ = 0;
    depth_ = 0;
    return callProc(*procs_[it->index], nullptr, nullptr, nullptr, args);
}

void Interpreter::step()
{
    // Fatal, so On Error Resume Next cannot trap an exhausted budget.
    if (++steps_ > stepBudget_) {
        ScriptException e(err::StepBudgetExhausted);
        e.fatal = true;
        throw e;
    }
}

void Interpreter::chargeSteps(std::int64_t steps)
{
    // Adds n steps with a single budget check; for 5, steps_ gains 4 and step() adds the fifth.
    if (steps > 0) {
        steps_ += steps - 1;
        step();
    }
}

Value Interpreter::charged(Value v)
{
    // Strings cost one step per 32 characters and arrays one step per element. A 100-character
    // string costs 3 steps; a string under 32 characters costs none.
    std::int64_t work = 0;
    if (v.isString())
        work = v.str().size() / 32;
    else if (v.isArray())
        work = static_cast<std::int64_t>(v.arr()->items.size());
    if (work > 0) {
        steps_ += work - 1;
        step();
    }
    return v;
}

Value Interpreter::callProc(const ProcDef& p, ClassInstance* me,
                            const std::vector<ExprPtr>* argExprs, Frame* caller, Args values)
{
    const std::size_t argc = argExprs ? argExprs->size() : values.size();
    // The argument count must match exactly, and the depth limit is checked before any argument is
    // evaluated.
    if (argc != p.params.size())
        raise(err::WrongArgCount,
              QStringLiteral("Wrong number of arguments or invalid property assignment: '%1'")
                  .arg(p.name));
    if (depth_ >= maxDepth_)
        raise(err::OutOfStack);
    Frame f;
    f.proc = &p;
    f.locals.resize(p.localCount);
    f.refs.assign(p.localCount, nullptr);
    f.me = me;
    // keepMe holds a strong reference so the instance stays alive for the whole call.
    if (me)
        f.keepMe = me->self.lock();
    std::vector<ElementRef> elementRefs;
    for (std::size_t i = 0; i < argc; ++i) {
        const int slot = p.firstParamSlot + static_cast<int>(i);
        // For a host call, the given values fill the parameter slots directly.
        if (!argExprs) {
            f.locals[slot] = values[i];
            continue;
        }
        const Expr* a = (*argExprs)[i].get();
        // A null argument expression leaves its slot Empty.
        if (!a)
            continue;
        // A ByRef plain variable is bound through refs to the caller's own Value whenever
        // variableOf yields one.
        if (p.params[i].byRef && a->kind == ExprKind::Ident) {
            if (Value* var = variableOf(static_cast<const IdentExpr&>(*a), *caller, false)) {
                f.refs[slot] = var;
                continue;
            }
        }
        // A ByRef array element is copied in now and written back after the call.
        if (p.params[i].byRef && a->kind == ExprKind::Call) {
            if (std::optional<ElementRef> ref = elementRef(*a, *caller)) {
                f.locals[slot] = *ref->read(*this, *caller);
                ref->paramSlot = slot;
                elementRefs.push_back(std::move(*ref));
                continue;
            }
        }
        // All other arguments are passed by value, evaluated in the caller's frame.
        f.locals[slot] = eval(*a, *caller);
    }
    struct DepthGuard {
        int& depth;
        ~DepthGuard() { --depth; }
    } guard{++depth_ > 0 ? depth_ : depth_};
    const int callerLine = currentLine_;
    try {
        execBlock(p.body, f);
    } catch (...) {
        // What the callee changed before its error is the caller's, as with a
        // variable passed by reference. A call from the host has no caller frame
        // and so no elements passed by reference.
        if (caller)
            writeBack(elementRefs, f, *caller);
        throw;
    }
    // The line is restored only on a normal return; after an exception it stays at the failing
    // statement.
    currentLine_ = callerLine;
    if (caller)
        writeBack(elementRefs, f, *caller);
    // A function's result is local slot 0; a Sub returns Empty.
    return p.returnsValue() ? f.locals[0] : Value();
}

// An array element passed by reference: the callee works on a copy that is stored
// back into the element when it returns. The element is looked up again then, so a
// callee that ReDims or Erases the array never leaves a dangling reference: an
// element that no longer exists is simply not written.
std::optional<Interpreter::ElementRef> Interpreter::elementRef(const Expr& arg, Frame& caller)
{
    std::vector<const CallExpr*> chain;
    const Expr* e = &arg;
    // For a(1)(2), the chain collects the outermost call first. A call with no arguments is not an
    // element.
    while (e->kind == ExprKind::Call) {
        const auto* c = static_cast<const CallExpr*>(e);
        if (c->args.empty())
            return std::nullopt;
        chain.push_back(c);
        e = c->callee.get();
    }
    if (e->kind != ExprKind::Ident)
        return std::nullopt;
    const auto& base = static_cast<const IdentExpr&>(*e);
    // The base is not taken as an element when it is bound as SelfResult or MemberProc.
    if (base.bind == Bind::SelfResult || base.bind == Bind::MemberProc)
        return std::nullopt;
    Value* var = variableOf(base, caller, false);
    if (!var || !var->isArray())
        return std::nullopt;
    ElementRef ref;
    ref.base = &base;
    // Reversed so the indices run from the base outward: a(i)(j) gives [[i], [j]].
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        ref.indices.push_back(evalIndices((*it)->args, caller));
    return ref;
}

Value* Interpreter::ElementRef::read(Interpreter& in, Frame& caller) const
{
    Value* v = in.variableOf(*base, caller, false);
    for (const std::vector<std::int32_t>& idx : indices) {
        // Every level of the chain must still be an array.
        if (!v || !v->isArray())
            raise(err::TypeMismatch);
        v = &v->arr()->at(idx);
    }
    return v;
}

void Interpreter::writeBack(const std::vector<ElementRef>& refs, Frame& callee, Frame& caller)
{
    for (const ElementRef& ref : refs) {
        Value* v = variableOf(*ref.base, caller, false);
        for (const std::vector<std::int32_t>& idx : ref.indices) {
            // An element that is gone or out of range is skipped without error.
            if (!v || !v->isArray() || !v->arr()->contains(idx)) {
                v = nullptr;
                break;
            }
            v = &v->mutableArray().at(idx);
        }
        if (v)
            *v = callee.locals[ref.paramSlot];
    }
}

Value Interpreter::classInvoke(ClassInstance& inst, const QString& member,
                               const std::vector<ExprPtr>& args, Frame& f, bool statement)
{
    const ClassDef& def = inst.def;
    // Code inside the same class definition, as seen through the frame's Me, may reach private
    // members.
    const bool inside = f.me && &f.me->def == &def;
    const QString& name = member.isEmpty() ? def.defaultMember : member;
    if (name.isEmpty()) {
        if (args.empty() && !statement)
            raise(err::NoSuchMember);
        raise(err::NoSuchMember);
    }
    // Property getters are tried first, then methods; fields are handled by classGet with the
    // evaluated arguments.
    if (const ProcDef* p = def.getters.value(name); p && (p->isPublic || inside))
        return callProc(*p, &inst, &args, &f, {});
    if (const ProcDef* p = def.methods.value(name); p && (p->isPublic || inside))
        return callProc(*p, &inst, &args, &f, {});
    std::vector<Value> values = evalArgs(args, f);
    return classGet(inst, name, values, inside);
}

Value Interpreter::classGet(ClassInstance& inst, const QString& member, Args args, bool inside)
{
    const ClassDef& def = inst.def;
    const QString& name = member.isEmpty() ? def.defaultMember : member;
    if (name.isEmpty())
        raise(err::NoSuchMember);
    // Same lookup order as classInvoke, but with values that are already evaluated and no caller
    // frame.
    if (const ProcDef* p = def.getters.value(name); p && (p->isPublic || inside))
        return callProc(*p, &inst, nullptr, nullptr, args);
    if (const ProcDef* p = def.methods.value(name); p && (p->isPublic || inside))
        return callProc(*p, &inst, nullptr, nullptr, args);
    if (auto it = def.fieldIndex.find(name); it != def.fieldIndex.end()) {
        if (!def.fields[it.value()].isPublic && !inside)
            raise(err::NoSuchMember);
        Value& field = inst.fields[it.value()];
        // A field with no arguments returns its value; with arguments it must be an array, indexed
        // with the values converted by toLong.
        if (args.empty())
            return field;
        if (!field.isArray())
            raise(err::TypeMismatch);
        std::vector<std::int32_t> idx;
        for (const Value& a : args)
            idx.push_back(toLong(a));
        return field.mutableArray().at(idx);
    }
    raise(err::NoSuchMember,
          QStringLiteral("Object doesn't support this property or method: '%1'").arg(member));
}

void Interpreter::classPut(ClassInstance& inst, const QString& member, Args args,
                           const Value& value, bool isSet, bool inside)
{
    const ClassDef& def = inst.def;
    const QString& name = member.isEmpty() ? def.defaultMember : member;
    if (name.isEmpty())
        raise(err::NoSuchMember);
    // Set uses the Property Set procedure and a plain assignment uses Property Let. The value is
    // passed as the last argument.
    const ProcDef* p = isSet ? def.setters.value(name) : def.letters.value(name);
    if (p && (p->isPublic || inside)) {
        std::vector<Value> all(args.begin(), args.end());
        all.push_back(value);
        callProc(*p, &inst, nullptr, nullptr, all);
        return;
    }
    if (auto it = def.fieldIndex.find(name); it != def.fieldIndex.end()) {
        if (!def.fields[it.value()].isPublic && !inside)
            raise(err::NoSuchMember);
        Value& field = inst.fields[it.value()];
        if (args.empty()) {
            field = value;
            return;
        }
        if (!field.isArray())
            raise(err::TypeMismatch);
        std::vector<std::int32_t> idx;
        for (const Value& a : args)
            idx.push_back(toLong(a));
        field.mutableArray().at(idx) = value;
        return;
    }
    raise(err::NoSuchMember,
          QStringLiteral("Object doesn't support this property or method: '%1'").arg(member));
}

Value Interpreter::defaultValue(const Value& v)
{
    if (!v.isObject())
        return v;
    if (!v.obj())
        raise(err::ObjectNotSet);
    // The default member is read with an empty name, and an object result is rejected as a type
    // mismatch.
    Value r = v.obj()->get(*this, QString(), {});
    if (r.isObject())
        raise(err::TypeMismatch);
    return r;
}

} // namespace vbs
