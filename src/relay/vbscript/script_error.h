#pragma once

#include <QString>

#include <exception>

namespace vbs {

// Run-time error numbers a script can see in Err.Number.
namespace err {
constexpr int InvalidCall = 5;
constexpr int OutOfMemory = 7;
constexpr int Overflow = 6;
constexpr int SubscriptOutOfRange = 9;
constexpr int ArrayLocked = 10;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int OutOfStack = 28;
constexpr int ProcNotDefined = 35;
constexpr int PermissionDenied = 70;
constexpr int ObjectNotSet = 91;
constexpr int InvalidNull = 94;
constexpr int ObjectRequired = 424;
constexpr int CannotCreateObject = 429;
constexpr int NoSuchMember = 438;
constexpr int WrongArgCount = 450;
constexpr int NotACollection = 451;
constexpr int DuplicateKey = 457;
constexpr int UndefinedVariable = 500;
constexpr int IllegalAssignment = 501;
constexpr int ElementNotFound = 32811;
// Stops the run; not trappable by On Error Resume Next.
constexpr int StepBudgetExhausted = 7000;

// Syntax errors reported when code is added.
constexpr int Syntax = 1002;
constexpr int ExpectedLParen = 1005;
constexpr int ExpectedRParen = 1006;
constexpr int ExpectedIdentifier = 1010;
constexpr int ExpectedEquals = 1011;
constexpr int ExpectedIf = 1012;
constexpr int ExpectedTo = 1013;
constexpr int ExpectedEnd = 1014;
constexpr int ExpectedFunction = 1015;
constexpr int ExpectedSub = 1016;
constexpr int ExpectedThen = 1017;
constexpr int ExpectedWend = 1018;
constexpr int ExpectedLoop = 1019;
constexpr int ExpectedNext = 1020;
constexpr int ExpectedCase = 1021;
constexpr int ExpectedSelect = 1022;
constexpr int ExpectedExpression = 1023;
constexpr int ExpectedStatement = 1024;
constexpr int ExpectedEndOfStatement = 1025;
constexpr int ExpectedInteger = 1026;
constexpr int ExpectedWhileUntil = 1027;
constexpr int ExpectedWith = 1029;
constexpr int UnterminatedString = 1033;
constexpr int InvalidCharacter = 1032;
constexpr int InvalidExit = 1039;
constexpr int NameRedefined = 1041;
constexpr int MustBeFirstStatement = 1042;
constexpr int ParensOnSubCall = 1044;
constexpr int ExpectedIn = 1046;
constexpr int ExpectedClass = 1047;
constexpr int ExpectedProperty = 1050;
constexpr int MultipleDefaults = 1052;
} // namespace err

// The text Err.Description holds for a number raised by the engine ("" when unknown).
QString errorDescription(int number);

// An error as the host sees it.
struct ScriptError {
    int number = 0;
    QString description;
    QString source;
    int line = 0;   // 1-based line of the added code; 0 when unknown
    int column = 0; // 1-based; syntax errors only
    bool syntax = false;

    bool isError() const { return number != 0; }
};

// Thrown inside the interpreter; the line is filled in where the statement is known.
class ScriptException : public std::exception {
public:
    explicit ScriptException(int number, QString description = {}, QString source = {});
    const char* what() const noexcept override { return "script error"; }
    ScriptError error;
    bool fatal = false; // step budget: ends the run whatever On Error says
};

[[noreturn]] void raise(int number);
[[noreturn]] void raise(int number, const QString& description);

} // namespace vbs
