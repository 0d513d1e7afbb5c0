#pragma once

#include "relay/vbscript/operators.h"
#include "relay/vbscript/value.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace vbs {

struct Builtin;
struct ClassDef;
struct ProcDef;

// ---- expressions ----------------------------------------------------------

enum class ExprKind { Literal, Ident, Member, Call, Unary, Binary, Paren, New, Me };

struct Expr {
    Expr(ExprKind k, int l) : kind(k), line(l) {}
    virtual ~Expr() = default;
    ExprKind kind;
    int line;
};
using ExprPtr = std::unique_ptr<Expr>;

struct LiteralExpr : Expr {
    LiteralExpr(int l, Value v) : Expr(ExprKind::Literal, l), value(std::move(v)) {}
    Value value;
};

// How a name is reached, fixed when the code is added.
enum class Bind : std::uint8_t {
    Dynamic,    // global variable, constant, procedure, named object or built-in
    Local,      // slot of the running procedure
    LocalConst, // constant declared in the procedure
    SelfResult, // the function's own name: its result slot (slot 0)
    Field,      // variable of the class instance (Me)
    MemberProc, // method or property of the class instance (Me)
};

struct IdentExpr : Expr {
    IdentExpr(int l, QString n)
        : Expr(ExprKind::Ident, l), name(std::move(n)), lower(name.toLower())
    {
    }
    QString name;
    QString lower;
    Bind bind = Bind::Dynamic;
    int slot = -1;         // Local / LocalConst / SelfResult / Field
    int implicitSlot = -1; // Dynamic inside a procedure: the slot of an undeclared local
    bool optionExplicit = false;
    const ProcDef* self = nullptr; // SelfResult: the function, for recursive calls
    // Run-time cache of the global lookup; valid while the global table generation matches.
    mutable std::uint32_t cacheGeneration = 0;
    mutable int cacheKind = -1;
    mutable int cacheIndex = -1;
    mutable const Builtin* cacheBuiltin = nullptr;
};

struct MemberExpr : Expr {
    MemberExpr(int l, ExprPtr obj, QString n)
        : Expr(ExprKind::Member, l), object(std::move(obj)), name(std::move(n)),
          lower(name.toLower())
    {
    }
    ExprPtr object; // null: the object of the innermost With
    QString name;
    QString lower;
};

struct CallExpr : Expr {
    CallExpr(int l, ExprPtr c) : Expr(ExprKind::Call, l), callee(std::move(c)) {}
    ExprPtr callee;
    std::vector<ExprPtr> args; // null entries: omitted arguments
};

struct UnaryExpr : Expr {
    enum Op { Neg, Plus, Not };
    UnaryExpr(int l, Op o, ExprPtr e) : Expr(ExprKind::Unary, l), op(o), operand(std::move(e)) {}
    Op op;
    ExprPtr operand;
};

struct BinaryExpr : Expr {
    BinaryExpr(int l, BinOp o, ExprPtr a, ExprPtr b)
        : Expr(ExprKind::Binary, l), op(o), left(std::move(a)), right(std::move(b))
    {
    }
    BinOp op;
    ExprPtr left, right;
};

// (expr): the value of the expression, never a reference to a variable.
struct ParenExpr : Expr {
    ParenExpr(int l, ExprPtr e) : Expr(ExprKind::Paren, l), inner(std::move(e)) {}
    ExprPtr inner;
};

struct NewExpr : Expr {
    NewExpr(int l, QString n) : Expr(ExprKind::New, l), name(std::move(n)), lower(name.toLower()) {}
    QString name;
    QString lower;
};

// ---- statements -----------------------------------------------------------

enum class StmtKind {
    Call,
    Assign,
    Dim,
    ReDim,
    Const,
    If,
    Select,
    For,
    ForEach,
    Do,
    Exit,
    OnError,
    With,
    Erase,
    Randomize,
    Nop,
};

struct Stmt {
    Stmt(StmtKind k, int l) : kind(k), line(l) {}
    virtual ~Stmt() = default;
    StmtKind kind;
    int line;
};
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

// A procedure call as a statement: `callee args` or `Call callee(args)`.
struct CallStmt : Stmt {
    CallStmt(int l) : Stmt(StmtKind::Call, l) {}
    ExprPtr callee; // Ident, Member or another expression
    std::vector<ExprPtr> args;
};

struct AssignStmt : Stmt {
    AssignStmt(int l) : Stmt(StmtKind::Assign, l) {}
    ExprPtr target; // Ident, Member or Call (element or indexed property)
    ExprPtr value;
    bool isSet = false;
};

struct DimItem {
    std::unique_ptr<IdentExpr> target;
    std::vector<ExprPtr> bounds; // upper bounds
    bool isArray = false;        // "a()" or "a(3)"
};

struct DimStmt : Stmt {
    DimStmt(int l) : Stmt(StmtKind::Dim, l) {}
    std::vector<DimItem> items;
};

struct ReDimStmt : Stmt {
    ReDimStmt(int l) : Stmt(StmtKind::ReDim, l) {}
    bool preserve = false;
    std::vector<DimItem> items;
};

struct ConstStmt : Stmt {
    ConstStmt(int l) : Stmt(StmtKind::Const, l) {}
    std::vector<std::pair<std::unique_ptr<IdentExpr>, ExprPtr>> items;
    bool global = false;
};

struct IfStmt : Stmt {
    IfStmt(int l) : Stmt(StmtKind::If, l) {}
    std::vector<std::pair<ExprPtr, Block>> branches;
    Block elseBlock;
};

struct CaseItem {
    enum Kind { Equal, Range, Compare };
    Kind kind = Equal;
    BinOp op = BinOp::Eq; // Compare: `Is <op> a`
    ExprPtr a, b;
};

struct SelectStmt : Stmt {
    SelectStmt(int l) : Stmt(StmtKind::Select, l) {}
    ExprPtr subject;
    std::vector<std::pair<std::vector<CaseItem>, Block>> cases;
    Block elseBlock;
};

struct ForStmt : Stmt {
    ForStmt(int l) : Stmt(StmtKind::For, l) {}
    ExprPtr var, from, to, step;
    Block body;
};

struct ForEachStmt : Stmt {
    ForEachStmt(int l) : Stmt(StmtKind::ForEach, l) {}
    ExprPtr var, collection;
    Block body;
};

struct DoStmt : Stmt {
    enum Test { None, WhileBefore, UntilBefore, WhileAfter, UntilAfter };
    DoStmt(int l) : Stmt(StmtKind::Do, l) {}
    Test test = None;
    ExprPtr cond;
    Block body;
};

struct ExitStmt : Stmt {
    enum What { Sub, Function, Property, For, Do };
    ExitStmt(int l, What w) : Stmt(StmtKind::Exit, l), what(w) {}
    What what;
};

struct OnErrorStmt : Stmt {
    OnErrorStmt(int l, bool r) : Stmt(StmtKind::OnError, l), resumeNext(r) {}
    bool resumeNext;
};

struct WithStmt : Stmt {
    WithStmt(int l) : Stmt(StmtKind::With, l) {}
    ExprPtr object;
    Block body;
};

struct EraseStmt : Stmt {
    EraseStmt(int l) : Stmt(StmtKind::Erase, l) {}
    std::vector<ExprPtr> targets;
};

struct RandomizeStmt : Stmt {
    RandomizeStmt(int l) : Stmt(StmtKind::Randomize, l) {}
    ExprPtr seed; // null: from the clock
};

// ---- procedures, classes, code units -------------------------------------

enum class ProcKind { Sub, Function, PropertyGet, PropertyLet, PropertySet, Global };

struct Param {
    QString name;
    bool byRef = true;
};

struct ProcDef {
    ProcKind kind = ProcKind::Sub;
    QString name;
    QString lower;
    std::vector<Param> params; // slots 1..n for functions and Property Get, 0..n-1 otherwise
    int firstParamSlot = 0;
    int localCount = 0;
    Block body;
    bool isPublic = true;
    bool isDefault = false;
    ClassDef* owner = nullptr;
    int line = 0;
    bool returnsValue() const
    {
        return kind == ProcKind::Function || kind == ProcKind::PropertyGet;
    }
};

struct FieldDef {
    QString name;
    bool isPublic = true;
    bool isArray = false;
    std::vector<std::int32_t> bounds; // fixed array bounds
};

struct ClassDef {
    QString name;
    QString lower;
    std::vector<FieldDef> fields;
    QHash<QString, int> fieldIndex;
    QHash<QString, ProcDef*> methods; // Sub and Function
    QHash<QString, ProcDef*> getters, letters, setters;
    ProcDef* initialize = nullptr;
    ProcDef* terminate = nullptr;
    QString defaultMember; // lower case; empty when none
    std::vector<std::unique_ptr<ProcDef>> procs;
};

// One piece of added code: its procedures, classes and global statements.
struct CodeUnit {
    std::vector<std::unique_ptr<ProcDef>> procs;
    std::vector<std::unique_ptr<ClassDef>> classes;
    std::unique_ptr<ProcDef> global;  // the statements outside procedures
    std::vector<QString> globalNames; // variables declared at the top level
    bool optionExplicit = false;
};

} // namespace vbs
