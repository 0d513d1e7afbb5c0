/*
 * Maps the engine's error numbers to the text scripts read in Err.Description, and builds the
 * exception the interpreter throws. raise() constructs a ScriptException, and its constructor
 * calls errorDescription when no text is given, so a bare raise(err::TypeMismatch) carries both
 * the number and its standard message. The constructor sets only number, description and source.
 * Line, column, syntax and fatal keep their defaults for other code to set.
 */
#include "relay/vbscript/script_error.h"

namespace vbs {

// This is a plain switch over the err constants. Numbers not listed here, including 0, fall to the
// default and give an empty string.
QString errorDescription(int number)
{
    switch (number) {
    case err::InvalidCall:
        return QStringLiteral("Invalid procedure call or argument");
    case err::Overflow:
        return QStringLiteral("Overflow");
    // 7 is the value of err::OutOfMemory, which checkTextLength and checkArrayItems raise when a
    // size limit is passed.
    case 7:
        return QStringLiteral("Out of memory");
    case err::SubscriptOutOfRange:
        return QStringLiteral("Subscript out of range");
    case err::ArrayLocked:
        return QStringLiteral("This array is fixed or temporarily locked");
    case err::DivisionByZero:
        return QStringLiteral("Division by zero");
    case err::TypeMismatch:
        return QStringLiteral("Type mismatch");
    case err::OutOfStack:
        return QStringLiteral("Out of stack space");
    case err::ProcNotDefined:
        return QStringLiteral("Sub or Function not defined");
    case err::PermissionDenied:
        return QStringLiteral("Permission denied");
    case err::ObjectNotSet:
        return QStringLiteral("Object variable not set");
    case err::InvalidNull:
        return QStringLiteral("Invalid use of Null");
    case err::ObjectRequired:
        return QStringLiteral("Object required");
    case err::CannotCreateObject:
        return QStringLiteral("ActiveX component can't create object");
    case err::NoSuchMember:
        return QStringLiteral("Object doesn't support this property or method");
    case err::WrongArgCount:
        return QStringLiteral("Wrong number of arguments or invalid property assignment");
    case err::NotACollection:
        return QStringLiteral("Object not a collection");
    case err::DuplicateKey:
        return QStringLiteral("This key is already associated with an element of this collection");
    case err::UndefinedVariable:
        return QStringLiteral("Variable is undefined");
    case err::IllegalAssignment:
        return QStringLiteral("Illegal assignment");
    case err::ElementNotFound:
        return QStringLiteral("Element not found");
    case err::StepBudgetExhausted:
        return QStringLiteral("Script stopped: it ran longer than its step budget");
    case err::Syntax:
        return QStringLiteral("Syntax error");
    case err::ExpectedLParen:
        return QStringLiteral("Expected '('");
    case err::ExpectedRParen:
        return QStringLiteral("Expected ')'");
    case err::ExpectedIdentifier:
        return QStringLiteral("Expected identifier");
    case err::ExpectedEquals:
        return QStringLiteral("Expected '='");
    case err::ExpectedIf:
        return QStringLiteral("Expected 'If'");
    case err::ExpectedTo:
        return QStringLiteral("Expected 'To'");
    case err::ExpectedEnd:
        return QStringLiteral("Expected 'End'");
    case err::ExpectedFunction:
        return QStringLiteral("Expected 'Function'");
    case err::ExpectedSub:
        return QStringLiteral("Expected 'Sub'");
    case err::ExpectedThen:
        return QStringLiteral("Expected 'Then'");
    case err::ExpectedWend:
        return QStringLiteral("Expected 'Wend'");
    case err::ExpectedLoop:
        return QStringLiteral("Expected 'Loop'");
    case err::ExpectedNext:
        return QStringLiteral("Expected 'Next'");
    case err::ExpectedCase:
        return QStringLiteral("Expected 'Case'");
    case err::ExpectedSelect:
        return QStringLiteral("Expected 'Select'");
    case err::ExpectedExpression:
        return QStringLiteral("Expected expression");
    case err::ExpectedStatement:
        return QStringLiteral("Expected statement");
    case err::ExpectedEndOfStatement:
        return QStringLiteral("Expected end of statement");
    case err::ExpectedInteger:
        return QStringLiteral("Expected integer constant");
    case err::ExpectedWhileUntil:
        return QStringLiteral("Expected 'While' or 'Until'");
    case err::ExpectedWith:
        return QStringLiteral("Expected 'With'");
    case err::InvalidCharacter:
        return QStringLiteral("Invalid character");
    case err::UnterminatedString:
        return QStringLiteral("Unterminated string constant");
    case err::InvalidExit:
        return QStringLiteral("Invalid 'exit' statement");
    case err::NameRedefined:
        return QStringLiteral("Name redefined");
    case err::MustBeFirstStatement:
        return QStringLiteral("Must be first statement on the line");
    case err::ParensOnSubCall:
        return QStringLiteral("Cannot use parentheses when calling a Sub");
    case err::ExpectedIn:
        return QStringLiteral("Expected 'In'");
    case err::ExpectedClass:
        return QStringLiteral("Expected 'Class'");
    case err::ExpectedProperty:
        return QStringLiteral("Expected 'Property'");
    case err::MultipleDefaults:
        return QStringLiteral("Cannot have multiple default property/method in a Class");
    // Unknown numbers yield an empty QString rather than a generic message, so a caller can test
    // isEmpty() to see whether the engine knows the number.
    default:
        return {};
    }
}

// Description and source are taken by value, so the std::move calls below reuse the caller's
// string when one is given.
ScriptException::ScriptException(int number, QString description, QString source)
{
    error.number = number;
    // An empty description is replaced by the standard text: ScriptException(11) gets "Division by
    // zero". A number with no known text and no description keeps an empty description.
    error.description = description.isEmpty() ? errorDescription(number) : std::move(description);
    // Every exception built with an empty source reports the runtime-error source, syntax errors
    // included. A thrower that wants another source must pass it.
    error.source = source.isEmpty() ? QStringLiteral("VBScript runtime error") : std::move(source);
}

// Both overloads are [[noreturn]], so a raise() call can end a non-void function without a return,
// as Object::get does.
void raise(int number)
{
    throw ScriptException(number);
}

// The given description overrides the standard text. An empty one behaves like raise(number).
void raise(int number, const QString& description)
{
    throw ScriptException(number, description);
}

} // namespace vbs
