/*
 * Gives SQLite connections three scalar functions of one argument: val(), which turns a value into
 * a number, and myid_date() and myid_time(), which split a MyId into date and time text. Each
 * callback reads its argument through textArg() or momentArg() and sets the result directly on the
 * sqlite3_context. registerSqlFunctions() has to be called on each connection that wants them.
 */
#include "storage/sql_functions.h"

#include "common/text_number.h"
#include "storage/measurement_row.h"

#include <sqlite3.h>

namespace {

// DETERMINISTIC lets the engine treat equal arguments as giving equal results; INNOCUOUS marks the
// functions as having no side effects.
constexpr int kFunctionFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;

struct TextArg {
    const char* data = nullptr;
    int length = 0;
    bool isNull = true;
};

TextArg textArg(sqlite3_value* value)
{
    TextArg arg;
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return arg;
    // sqlite3_value_text is called before sqlite3_value_bytes, so that the length is the byte
    // count of that UTF-8 text.
    arg.data = reinterpret_cast<const char*>(sqlite3_value_text(value));
    arg.length = sqlite3_value_bytes(value);
    // A null pointer for a value that is not NULL, as when the engine runs out of memory, is also
    // treated as NULL.
    arg.isNull = arg.data == nullptr;
    return arg;
}

void valFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    // Numbers are returned as they are, as a double; text and blobs go through leadingNumber of
    // their bytes.
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_double(context, sqlite3_value_double(argv[0]));
        return;
    default: {
        const TextArg arg = textArg(argv[0]);
        sqlite3_result_double(context, leadingNumber(arg.data, arg.length));
    }
    }
}

std::optional<MyIdMoment> momentArg(sqlite3_value* value)
{
    const TextArg arg = textArg(value);
    if (arg.isNull)
        return std::nullopt;
    // An unusable MyId gives no moment, and the caller turns that into SQL NULL.
    return momentOfMyId(arg.data, arg.length);
}

void resultText(sqlite3_context* context, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the bytes, which are freed when `bytes` goes out of
    // scope.
    sqlite3_result_text(context, bytes.constData(), static_cast<int>(bytes.size()),
                        SQLITE_TRANSIENT);
}

void myIdDateFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (const auto moment = momentArg(argv[0]))
        resultText(context, moment->date);
    else
        sqlite3_result_null(context);
}

void myIdTimeFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (const auto moment = momentArg(argv[0]))
        resultText(context, moment->time);
    else
        sqlite3_result_null(context);
}

} // namespace

int registerSqlFunctions(sqlite3* db)
{
    struct Function {
        const char* name;
        int arguments;
        void (*call)(sqlite3_context*, int, sqlite3_value**);
    };
    static const Function functions[] = {
        {"val", 1, valFunction},
        {"myid_date", 1, myIdDateFunction},
        {"myid_time", 1, myIdTimeFunction},
    };
    // Registration stops at the first failing function and returns its code; the functions
    // registered before it stay registered.
    for (const Function& f : functions) {
        const int rc = sqlite3_create_function_v2(db, f.name, f.arguments, kFunctionFlags, nullptr,
                                                  f.call, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}
