#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace vbs {

class Interpreter;
class Object;
struct ArrayData;

// Variant sub-types with the numbers VarType reports.
enum class VType : std::uint16_t {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Object = 9,
    Error = 10,
    Boolean = 11,
    Byte = 17,
    Array = 8204, // array of variants
};

// A script value. Numbers live inside the value itself (no heap), strings are
// implicitly shared QStrings, objects are reference counted, arrays are shared
// until written (copy on write), which gives them the value semantics scripts expect.
class Value {
public:
    Value() noexcept : t_(VType::Empty), l_(0) {}
    Value(const Value& o) { copyFrom(o); }
    Value(Value&& o) noexcept { moveFrom(std::move(o)); }
    Value& operator=(const Value& o)
    {
        if (this != &o) {
            destroy();
            copyFrom(o);
        }
        return *this;
    }
    Value& operator=(Value&& o) noexcept
    {
        if (this != &o) {
            destroy();
            moveFrom(std::move(o));
        }
        return *this;
    }
    ~Value() { destroy(); }

    static Value null()
    {
        Value v;
        v.t_ = VType::Null;
        return v;
    }
    static Value integer(std::int16_t i) { return numeric(VType::Integer, i); }
    static Value lng(std::int32_t i) { return numeric(VType::Long, i); }
    static Value byte(std::uint8_t i) { return numeric(VType::Byte, i); }
    static Value boolean(bool b) { return numeric(VType::Boolean, b ? -1 : 0); }
    static Value dbl(double d) { return real(VType::Double, d); }
    static Value single(double d) { return real(VType::Single, static_cast<float>(d)); }
    static Value date(double d) { return real(VType::Date, d); }
    // Currency: the amount times 10000.
    static Value currency(std::int64_t scaled)
    {
        Value v;
        v.t_ = VType::Currency;
        v.c_ = scaled;
        return v;
    }
    static Value string(QString s)
    {
        Value v;
        v.t_ = VType::String;
        new (&v.s_) QString(std::move(s));
        return v;
    }
    // A null pointer is Nothing.
    static Value object(std::shared_ptr<Object> o)
    {
        Value v;
        v.t_ = VType::Object;
        new (&v.o_) std::shared_ptr<Object>(std::move(o));
        return v;
    }
    static Value nothing() { return object(nullptr); }
    // An omitted optional argument (the Error sub-type).
    static Value missing()
    {
        Value v;
        v.t_ = VType::Error;
        v.l_ = static_cast<std::int32_t>(0x80020004u);
        return v;
    }
    static Value array(std::shared_ptr<ArrayData> a)
    {
        Value v;
        v.t_ = VType::Array;
        new (&v.a_) std::shared_ptr<ArrayData>(std::move(a));
        return v;
    }

    VType type() const { return t_; }
    bool isEmpty() const { return t_ == VType::Empty; }
    bool isNull() const { return t_ == VType::Null; }
    bool isString() const { return t_ == VType::String; }
    bool isObject() const { return t_ == VType::Object; }
    bool isNothing() const { return t_ == VType::Object && !o_; }
    bool isArray() const { return t_ == VType::Array; }
    bool isBoolean() const { return t_ == VType::Boolean; }
    // Integer, Long, Byte or Boolean: held as a 32-bit integer.
    bool isIntegral() const
    {
        return t_ == VType::Integer || t_ == VType::Long || t_ == VType::Byte ||
               t_ == VType::Boolean;
    }
    // Any number, Boolean or Date.
    bool isNumber() const
    {
        return isIntegral() || t_ == VType::Double || t_ == VType::Single ||
               t_ == VType::Currency || t_ == VType::Date;
    }

    // Raw accessors: the caller knows the type.
    std::int32_t rawInt() const { return l_; }
    double rawReal() const { return d_; }
    std::int64_t rawCurrency() const { return c_; }
    bool rawBool() const { return l_ != 0; }
    const QString& str() const { return s_; }
    // The text of a String value, to change in place (the caller knows the type).
    QString& mutableStr() { return s_; }
    const std::shared_ptr<Object>& obj() const { return o_; }
    const std::shared_ptr<ArrayData>& arr() const { return a_; }
    // The array for writing: copied first when another value shares it.
    ArrayData& mutableArray();

private:
    static Value numeric(VType t, std::int32_t i)
    {
        Value v;
        v.t_ = t;
        v.l_ = i;
        return v;
    }
    static Value real(VType t, double d)
    {
        Value v;
        v.t_ = t;
        v.d_ = d;
        return v;
    }
    void destroy() noexcept
    {
        switch (t_) {
        case VType::String:
            s_.~QString();
            break;
        case VType::Object:
            o_.~shared_ptr();
            break;
        case VType::Array:
            a_.~shared_ptr();
            break;
        default:
            break;
        }
        t_ = VType::Empty;
    }
    void copyFrom(const Value& o)
    {
        t_ = o.t_;
        switch (t_) {
        case VType::String:
            new (&s_) QString(o.s_);
            break;
        case VType::Object:
            new (&o_) std::shared_ptr<Object>(o.o_);
            break;
        case VType::Array:
            new (&a_) std::shared_ptr<ArrayData>(o.a_);
            break;
        default:
            c_ = o.c_;
            break;
        }
    }
    void moveFrom(Value&& o) noexcept
    {
        t_ = o.t_;
        switch (t_) {
        case VType::String:
            new (&s_) QString(std::move(o.s_));
            break;
        case VType::Object:
            new (&o_) std::shared_ptr<Object>(std::move(o.o_));
            break;
        case VType::Array:
            new (&a_) std::shared_ptr<ArrayData>(std::move(o.a_));
            break;
        default:
            c_ = o.c_;
            break;
        }
        o.destroy();
    }

    VType t_;
    union {
        std::int32_t l_;
        double d_;
        std::int64_t c_;
        QString s_;
        std::shared_ptr<Object> o_;
        std::shared_ptr<ArrayData> a_;
    };
};

// A (possibly multi-dimensional) array; column-major so that ReDim Preserve of the
// last dimension keeps every element in place.
struct ArrayData {
    struct Dim {
        std::int32_t lower = 0;
        std::int32_t count = 0; // upper = lower + count - 1
    };
    std::vector<Dim> dims;
    std::vector<Value> items;
    bool fixed = false; // declared with bounds by Dim: cannot be ReDim'ed

    ArrayData() = default;
    ArrayData(const ArrayData&) = default;
    ArrayData& operator=(const ArrayData&) = default;
    ~ArrayData();

    // An array of `uppers` (upper bounds; -1 gives an empty dimension).
    static std::shared_ptr<ArrayData> make(std::span<const std::int32_t> uppers);
    static std::shared_ptr<ArrayData> fromList(std::vector<Value> items);
    // The element at the indices; error 9 when outside the bounds.
    Value& at(std::span<const std::int32_t> indices);
    // True when the indices name an element.
    bool contains(std::span<const std::int32_t> indices) const;
    // ReDim Preserve: only the last dimension may change its size.
    void resizePreserving(std::span<const std::int32_t> uppers);
};

// The largest text and the largest array a script may build: far beyond any relay
// script, far below what would exhaust the program's memory. Building more raises
// "Out of memory" before anything is allocated.
constexpr qsizetype kMaxTextLength = 16 * 1024 * 1024;
constexpr std::size_t kMaxArrayItems = 4 * 1024 * 1024;
void checkTextLength(std::int64_t length);
void checkArrayItems(std::size_t count);

// Frees the values a container holds. Arrays and objects nested a million levels deep
// (a = Array(a) in a loop, a linked list of class instances) are freed one after the
// other instead of by one destructor call per level, which would overflow the stack.
void releaseNested(std::vector<Value>& items);

using Args = std::span<Value>;

// A host object or a script class instance. Member names arrive in lower case;
// an empty name is the default member.
class Object {
public:
    virtual ~Object() = default;
    virtual QString typeName() const = 0;
    // Property read or method call with a result.
    virtual Value get(Interpreter& in, const QString& member, Args args);
    // Property write; `isSet` for Set assignment.
    virtual void put(Interpreter& in, const QString& member, Args args, const Value& value,
                     bool isSet);
    // A method called as a statement (result discarded); defaults to get().
    virtual void call(Interpreter& in, const QString& member, Args args);
    // Fills `out` with the elements For Each walks; false when not a collection.
    virtual bool enumerate(Interpreter& in, std::vector<Value>& out);
};

} // namespace vbs
