#pragma once

#include "relay/vbscript/ast.h"
#include "relay/vbscript/lexer.h"

#include <QSet>

#include <memory>

namespace vbs {

// Parses added code into a CodeUnit whose names are bound to slots. A syntax error
// throws ScriptException (syntax = true) with the line and column of the token.
std::unique_ptr<CodeUnit> parseCode(const QString& code);

class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}
    std::unique_ptr<CodeUnit> parseUnit();

private:
    // The names of one procedure (or of the top level) while it is parsed.
    struct Scope {
        ProcDef* proc = nullptr;
        ClassDef* cls = nullptr;
        QHash<QString, int> locals;
        QSet<QString> constants;
        QSet<QString> redimmed; // names a ReDim declares (also under Option Explicit)
        std::vector<IdentExpr*> idents;
        bool isGlobal = false;
        int loops = 0; // For and Do nesting, for Exit checks
        int fors = 0;
        int dos = 0;
    };

    // tokens
    const Token& cur() const { return t_[p_]; }
    const Token& peek(int k = 1) const { return t_[std::min(p_ + k, t_.size() - 1)]; }
    void advance()
    {
        if (p_ + 1 < t_.size())
            ++p_;
    }
    bool atWord(QStringView w) const { return cur().isWord(w); }
    bool acceptWord(QStringView w);
    bool acceptOp(QStringView op);
    void expectWord(QStringView w, int errorNumber);
    void expectOp(QStringView op, int errorNumber);
    bool atStatementEnd() const;
    [[noreturn]] void fail(int number) const;
    [[noreturn]] void failAt(int number, const Token& t) const;
    QString expectName();

    // statements (parser.cpp)
    Block parseBlock(bool singleLine = false);
    bool atBlockEnd(bool singleLine) const;
    StmtPtr parseStatement(bool singleLine);
    StmtPtr parseDim(int line, bool global);
    StmtPtr parseReDim(int line);
    StmtPtr parseConst(int line);
    StmtPtr parseIf(int line);
    StmtPtr parseSelect(int line);
    StmtPtr parseFor(int line);
    StmtPtr parseDo(int line);
    StmtPtr parseWhile(int line);
    StmtPtr parseExit(int line);
    StmtPtr parseOnError(int line);
    StmtPtr parseWith(int line);
    StmtPtr parseCallOrAssign(int line, bool explicitCall);
    void expectEnd(QStringView word, int errorNumber);

    // procedures and classes (parser_decl.cpp)
    void parseProc(ClassDef* cls, bool isPublic, bool isDefault);
    void parseClass();
    void parseClassMember(ClassDef& cls);
    void declareLocal(Scope& s, const QString& name, const Token& at);
    void resolveScope(Scope& s);
    // Sub, Function or Property (with Public / Private) at the top level.
    bool startsProcedure() const;
    void parseTopLevelProc();

    // expressions (parser_expr.cpp)
    ExprPtr parseExpr();
    ExprPtr parseImp();
    ExprPtr parseEqv();
    ExprPtr parseXor();
    ExprPtr parseOr();
    ExprPtr parseAnd();
    ExprPtr parseNot();
    ExprPtr parseCompare();
    ExprPtr parseConcat();
    ExprPtr parseAdditive();
    ExprPtr parseMod();
    ExprPtr parseIntDiv();
    ExprPtr parseMultiplicative();
    ExprPtr parseUnary();
    ExprPtr parsePower();
    ExprPtr parsePostfix();
    ExprPtr parsePrimary();
    std::vector<ExprPtr> parseParenArgs();
    std::vector<ExprPtr> parseBareArgs();
    std::unique_ptr<IdentExpr> makeIdent(const Token& t);

    std::vector<Token> t_;
    std::size_t p_ = 0;
    std::unique_ptr<CodeUnit> unit_;
    Scope* scope_ = nullptr;
    std::vector<std::unique_ptr<Scope>> scopes_;
    int depth_ = 0; // expression nesting, bounded to protect the stack
    int withDepth_ = 0;
    int blockDepth_ = 0;
    QHash<QString, Token> globalDims_; // where each top-level variable was declared
};

} // namespace vbs
