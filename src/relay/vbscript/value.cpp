/*
 * Implements the heap side of script values: copy-on-write arrays stored column-major, size limits
 * that raise error 7 before allocating, and base object behaviour that rejects members with error
 * 438. Destroying an ArrayData hands its items to releaseNested. It keeps a thread-local queue, so
 * freeing deeply nested containers becomes a loop: inner destructors append to the queue instead
 * of recursing.
 */
#include "relay/vbscript/value.h"

#include "relay/vbscript/script_error.h"

namespace vbs {

ArrayData& Value::mutableArray()
{
    // Copy on write duplicates the shared ArrayData before a write, so other Values holding it
    // keep the old contents. a_ is read unchecked, so the value must be an array.
    if (a_.use_count() > 1)
        a_ = std::make_shared<ArrayData>(*a_);
    return *a_;
}

void checkTextLength(std::int64_t length)
{
    if (length > kMaxTextLength)
        raise(err::OutOfMemory);
}

void checkArrayItems(std::size_t count)
{
    if (count > kMaxArrayItems)
        raise(err::OutOfMemory);
}

namespace {

// The values still to be freed while an outer releaseNested runs.
thread_local std::vector<Value>* pendingRelease = nullptr;

// A moved-from Value is left Empty, so clear() afterwards frees only strings and scalars, which
// cannot nest.
void takeContainers(std::vector<Value>& items, std::vector<Value>& into)
{
    for (Value& v : items) {
        if (v.isArray() || v.isObject())
            into.push_back(std::move(v));
    }
    items.clear();
}

} // namespace

void releaseNested(std::vector<Value>& items)
{
    // This branch runs inside a destructor while an outer call is draining. The containers are
    // handed over rather than freed here, which keeps the stack depth constant.
    if (pendingRelease) {
        takeContainers(items, *pendingRelease);
        return;
    }
    std::vector<Value> queue;
    takeContainers(items, queue);
    pendingRelease = &queue;
    // Each pop may push more. For Array(Array(x)), freeing the outer array queues the inner one,
    // and the next iteration frees it.
    while (!queue.empty()) {
        // Freed at the end of this block; what it holds joins the queue.
        Value last = std::move(queue.back());
        queue.pop_back();
    }
    pendingRelease = nullptr;
}

ArrayData::~ArrayData()
{
    releaseNested(items);
}

std::shared_ptr<ArrayData> ArrayData::make(std::span<const std::int32_t> uppers)
{
    auto a = std::make_shared<ArrayData>();
    std::size_t total = 1;
    for (std::int32_t u : uppers) {
        if (u < -1)
            raise(err::SubscriptOutOfRange);
        // Each dimension's count is checked on its own before it is multiplied in, and then the
        // running product is checked. An upper bound of -1 gives count 0 and so 0 items.
        checkArrayItems(static_cast<std::size_t>(static_cast<std::int64_t>(u) + 1));
        a->dims.push_back({0, u + 1});
        total *= static_cast<std::size_t>(u + 1);
        checkArrayItems(total);
    }
    // With no bounds at all, the loop leaves total at 1, so this case is forced to no items.
    a->items.resize(uppers.empty() ? 0 : total);
    return a;
}

std::shared_ptr<ArrayData> ArrayData::fromList(std::vector<Value> items)
{
    auto a = std::make_shared<ArrayData>();
    a->dims.push_back({0, static_cast<std::int32_t>(items.size())});
    a->items = std::move(items);
    return a;
}

Value& ArrayData::at(std::span<const std::int32_t> indices)
{
    if (indices.size() != dims.size())
        raise(err::SubscriptOutOfRange);
    // Column-major means the first index varies fastest. With counts 3 and 4, indices (2, 1) give
    // offset 2 + 1 * 3 = 5.
    std::size_t offset = 0;
    std::size_t stride = 1;
    for (std::size_t k = 0; k < dims.size(); ++k) {
        const std::int64_t rel = static_cast<std::int64_t>(indices[k]) - dims[k].lower;
        if (rel < 0 || rel >= dims[k].count)
            raise(err::SubscriptOutOfRange);
        offset += static_cast<std::size_t>(rel) * stride;
        stride *= static_cast<std::size_t>(dims[k].count);
    }
    return items[offset];
}

bool ArrayData::contains(std::span<const std::int32_t> indices) const
{
    if (indices.size() != dims.size())
        return false;
    for (std::size_t k = 0; k < dims.size(); ++k) {
        const std::int64_t rel = static_cast<std::int64_t>(indices[k]) - dims[k].lower;
        if (rel < 0 || rel >= dims[k].count)
            return false;
    }
    return true;
}

void ArrayData::resizePreserving(std::span<const std::int32_t> uppers)
{
    if (uppers.size() != dims.size())
        raise(err::SubscriptOutOfRange);
    // Resizing the last, slowest dimension appends or trims at the end of items and leaves kept
    // elements at their offsets. For example, counts 3x4 to 3x6 grows items from 12 to 18.
    for (std::size_t k = 0; k + 1 < dims.size(); ++k) {
        if (uppers[k] + 1 != dims[k].count)
            raise(err::SubscriptOutOfRange);
    }
    if (uppers.back() < -1)
        raise(err::SubscriptOutOfRange);
    dims.back().count = uppers.back() + 1;
    std::size_t total = 1;
    for (const Dim& d : dims)
        total *= static_cast<std::size_t>(d.count);
    checkArrayItems(total);
    items.resize(total);
}

Value Object::get(Interpreter&, const QString&, Args)
{
    raise(err::NoSuchMember);
}

void Object::put(Interpreter&, const QString&, Args, const Value&, bool)
{
    raise(err::NoSuchMember);
}

// Subclasses inherit error 438 here unless they override get or call.
void Object::call(Interpreter& in, const QString& member, Args args)
{
    get(in, member, args);
}

bool Object::enumerate(Interpreter&, std::vector<Value>&)
{
    return false;
}

} // namespace vbs
