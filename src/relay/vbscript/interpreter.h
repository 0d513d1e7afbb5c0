#pragma once

#include "relay/vbscript/ast.h"
#include "relay/vbscript/script_error.h"

#include <QHash>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

class Clock;

namespace vbs {

class ClassInstance;
struct Builtin;
struct RunToken;

// Message and input boxes go through the host.
class ScriptUi {
public:
    virtual ~ScriptUi() = default;
    // Returns the button pressed (1 = OK, 2 = Cancel, 6 = Yes, 7 = No, ...).
    virtual int messageBox(const QString& prompt, int buttons, const QString& title) = 0;
    // The text entered, or nullopt when cancelled.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
};

// The state behind the Err object.
struct ErrState {
    int number = 0;
    QString description;
    QString source;
    void clear()
    {
        number = 0;
        description.clear();
        source.clear();
    }
};

// Runs added code. Names are bound to slots when the code is added; globals are
// looked up once per node and cached. Errors are thrown as ScriptException.
class Interpreter {
public:
    explicit Interpreter(Clock& clock);
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // Drops all code, variables and named objects.
    void reset();
    // A named object: reachable by its name only.
    void addObject(const QString& name, std::shared_ptr<Object> object);
    // Parses the code (a syntax error adds nothing), registers its procedures and
    // classes and runs its top-level statements.
    void addCode(const QString& code);
    bool hasProcedure(const QString& name) const;
    // Calls a global procedure with the given arguments (passed by value).
    Value call(const QString& name, std::vector<Value> args = {});

    void setUi(ScriptUi* ui) { ui_ = ui; }
    ScriptUi* ui() const { return ui_; }
    void setStepBudget(std::int64_t steps) { stepBudget_ = steps; }
    void setMaxDepth(int depth) { maxDepth_ = depth; }
    // Runs Class_Terminate of an instance whose last reference went. Its errors
    // are dropped (the step budget still ends the run at the next statement).
    void terminate(ClassInstance& inst);
    // Line of the statement running (or last run); 0 before any.
    int currentLine() const { return currentLine_; }

    // Services for built-ins and host objects.
    Clock& clock() { return clock_; }
    // Counts `steps` of work a host object did against the step budget.
    void chargeSteps(std::int64_t steps);
    ErrState& errState() { return err_; }
    std::uint32_t& randomSeed() { return rndSeed_; }
    float& lastRandom() { return lastRnd_; }
    std::shared_ptr<Object> errObject();
    // The value of an object's default member (Let coercion); other values unchanged.
    Value defaultValue(const Value& v);
    // Property Get / method call on a class instance with ready argument values.
    Value classGet(ClassInstance& inst, const QString& member, Args args, bool inside = false);
    void classPut(ClassInstance& inst, const QString& member, Args args, const Value& value,
                  bool isSet, bool inside = false);

private:
    enum class Flow { Normal, ExitFor, ExitDo, ExitProc };
    enum GlobalKind { GVariable, GConstant, GProcedure, GClass, GObject, GBuiltin };
    struct GlobalEntry {
        GlobalKind kind;
        int index;
    };
    struct Frame {
        const ProcDef* proc = nullptr;
        std::vector<Value> locals;
        std::vector<Value*> refs; // ByRef parameters: the caller's variable
        ClassInstance* me = nullptr;
        std::shared_ptr<Object> keepMe;
        std::vector<Value> withStack;
        bool resumeNext = false;
        Value& slot(int i) { return refs[i] ? *refs[i] : locals[i]; }
    };

    // statements (interp_stmt.cpp)
    Flow execBlock(const Block& block, Frame& f);
    Flow exec(const Stmt& s, Frame& f);
    Flow execIf(const IfStmt& s, Frame& f);
    Flow execSelect(const SelectStmt& s, Frame& f);
    Flow execFor(const ForStmt& s, Frame& f);
    Flow execForEach(const ForEachStmt& s, Frame& f);
    Flow execDo(const DoStmt& s, Frame& f);
    void execAssign(const AssignStmt& s, Frame& f);
    bool appendInPlace(const AssignStmt& s, Frame& f);
    void execCall(const CallStmt& s, Frame& f);
    void execDim(const DimStmt& s, Frame& f);
    void execReDim(const ReDimStmt& s, Frame& f);
    void execConst(const ConstStmt& s, Frame& f);
    void execErase(const EraseStmt& s, Frame& f);
    void recordError(const ScriptException& e);
    // Runs a statement head (a condition, bounds, a collection). Under On Error
    // Resume Next an error there is recorded and `onError` is returned instead,
    // with `*failed` set; otherwise the error propagates.
    template <typename F> bool resumable(Frame& f, bool onError, F&& head, bool* failed = nullptr)
    {
        if (!f.resumeNext)
            return head();
        try {
            return head();
        } catch (const ScriptException& e) {
            if (e.fatal)
                throw;
            recordError(e);
            if (failed)
                *failed = true;
            return onError;
        }
    }
    bool truthy(const Value& v);

    // expressions (interp_expr.cpp)
    Value eval(const Expr& e, Frame& f);
    Value evalIdent(const IdentExpr& id, Frame& f);
    Value evalBinary(const BinaryExpr& b, Frame& f);
    Value evalCall(const Expr& callee, const std::vector<ExprPtr>& args, Frame& f, bool statement);
    Value evalMemberCall(const Value& target, const QString& member,
                         const std::vector<ExprPtr>& args, Frame& f, bool statement);
    Value indexValue(const Value& v, const std::vector<ExprPtr>& args, Frame& f);
    Value withObject(Frame& f);
    Value objectOf(const Expr* objectExpr, Frame& f);
    bool isLiteral(const Expr& e);
    void useDefaultMembers(const Builtin& b, std::vector<Value>& values);
    std::vector<Value> evalArgs(const std::vector<ExprPtr>& args, Frame& f);
    std::vector<std::int32_t> evalIndices(const std::vector<ExprPtr>& args, Frame& f);
    const GlobalEntry* lookup(const IdentExpr& id);
    // The variable an identifier names, created when undeclared names are allowed;
    // null when the name is not a variable (procedure, constant, object, built-in).
    Value* variableOf(const IdentExpr& id, Frame& f, bool forWrite);
    void store(const Expr& target, const Value& value, bool isSet, Frame& f);
    Value newInstance(const NewExpr& n);

    // calls (interpreter.cpp)
    struct ElementRef {
        const IdentExpr* base = nullptr;
        std::vector<std::vector<std::int32_t>> indices; // a(i, j)(k): {{i, j}, {k}}
        int paramSlot = 0;
        Value* read(Interpreter& in, Frame& caller) const;
    };
    std::optional<ElementRef> elementRef(const Expr& arg, Frame& caller);
    void writeBack(const std::vector<ElementRef>& refs, Frame& callee, Frame& caller);
    Value callProc(const ProcDef& p, ClassInstance* me, const std::vector<ExprPtr>* argExprs,
                   Frame* caller, Args values);
    Value classInvoke(ClassInstance& inst, const QString& member, const std::vector<ExprPtr>& args,
                      Frame& f, bool statement);
    void defineGlobal(const QString& lower, GlobalKind kind, const Value& value);
    [[noreturn]] void undefined(const IdentExpr& id);
    void step();
    // Counts the work of building a long text or array against the step budget, so that a
    // loop of a few steps that each build a large value cannot run for hours.
    Value charged(Value v);

    Clock& clock_;
    std::shared_ptr<RunToken> runToken_;
    ScriptUi* ui_ = nullptr;
    QHash<QString, GlobalEntry> globalNames_;
    std::deque<Value> globals_;
    std::vector<const ProcDef*> procs_;
    std::vector<const ClassDef*> classes_;
    std::vector<std::unique_ptr<CodeUnit>> units_;
    std::uint32_t generation_ = 1;
    ErrState err_;
    std::shared_ptr<Object> errObject_;
    std::uint32_t rndSeed_ = 0x50000;
    float lastRnd_ = 0;
    std::int64_t steps_ = 0;
    std::int64_t stepBudget_ = 20'000'000;
    int depth_ = 0;
    int maxDepth_ = 400;
    int currentLine_ = 0;
};

// Lets instances reach the run that created them while it lasts: a new token for
// every run, disabled while the run's values are dropped.
struct RunToken {
    Interpreter* interpreter = nullptr;
    bool enabled = true;
};

// An instance of a script class.
class ClassInstance : public Object {
public:
    ClassInstance(const ClassDef& def) : def(def), fields(def.fields.size()) {}
    ~ClassInstance() override
    {
        runTerminate();
        releaseNested(fields);
    }
    QString typeName() const override { return def.name; }
    Value get(Interpreter& in, const QString& member, Args args) override
    {
        return in.classGet(*this, member, args);
    }
    void put(Interpreter& in, const QString& member, Args args, const Value& value,
             bool isSet) override
    {
        in.classPut(*this, member, args, value, isSet);
    }
    const ClassDef& def;
    std::vector<Value> fields;
    std::weak_ptr<Object> self;
    std::weak_ptr<RunToken> run; // the run that created the instance

private:
    // Class_Terminate, when the class has one and its run is still going.
    void runTerminate();
};

} // namespace vbs
