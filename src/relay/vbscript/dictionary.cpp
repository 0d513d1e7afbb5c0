/*
 * Implements the Scripting.Dictionary members over an insertion-ordered vector of entries and a
 * hash from each key's normalized text to its position in that vector. Every lookup goes through
 * keyText, so two keys are the same exactly when their texts match. removeAt leaves a dead entry
 * in place, and compact rebuilds the vector and the hash once dead entries dominate. get and put
 * dispatch on the lower-case member name, with the empty name standing for Item.
 */
#include "relay/vbscript/dictionary.h"

#include "relay/vbscript/convert.h"
#include "relay/vbscript/script_error.h"

namespace vbs {

Dictionary::~Dictionary()
{
    dropContents();
}

void Dictionary::dropContents()
{
    // Keys and items are moved out and both containers emptied before releaseNested runs, so it
    // sees the values with the dictionary already empty.
    std::vector<Value> held;
    held.reserve(entries_.size() * 2);
    for (Entry& e : entries_) {
        held.push_back(std::move(e.key));
        held.push_back(std::move(e.item));
    }
    entries_.clear();
    index_.clear();
    live_ = 0;
    releaseNested(held);
}

QString Dictionary::keyText(const Value& key) const
{
    // Objects key by pointer identity: the same object is the same key, and two distinct objects
    // never are.
    if (key.isObject())
        return QStringLiteral("o:%1").arg(reinterpret_cast<quintptr>(key.obj().get()));
    if (key.isArray())
        raise(err::TypeMismatch);
    // In text mode strings are lowercased, so "A" and "a" collide. The type prefixes keep the
    // string "1" apart from the number 1.
    if (key.isString())
        return QStringLiteral("s:") + (compareMode_ == 1 ? key.str().toLower() : key.str());
    if (key.isEmpty())
        return QStringLiteral("e:");
    if (key.isNull())
        return QStringLiteral("z:");
    // Every other value keys by its double with 17 significant digits, so Integer 1 and Double 1.0
    // are the same key.
    return QStringLiteral("n:") + formatDouble(toDouble(key), 17);
}

int Dictionary::find(const Value& key) const
{
    return index_.value(keyText(key), -1);
}

void Dictionary::add(const Value& key, const Value& value)
{
    const QString k = keyText(key);
    if (index_.contains(k))
        raise(err::DuplicateKey);
    // Checked before anything is inserted, so a raise here leaves both the vector and the index
    // unchanged.
    checkArrayItems(static_cast<std::size_t>(live_) + 1);
    index_.insert(k, static_cast<int>(entries_.size()));
    entries_.push_back({key, value, true});
    ++live_;
}

void Dictionary::removeAt(int index)
{
    Entry& e = entries_[index];
    index_.remove(keyText(e.key));
    // The slot stays in place so that positions stored in index_ for later entries remain valid
    // until compact.
    e = Entry{Value(), Value(), false};
    --live_;
    // Compacts only when more than 64 dead slots exist and they outnumber the live ones: with 200
    // entries and 70 live, 130 dead exceeds both 64 and 70.
    if (entries_.size() - live_ > 64 && entries_.size() - live_ > static_cast<std::size_t>(live_))
        compact();
}

void Dictionary::compact()
{
    std::vector<Entry> kept;
    kept.reserve(live_);
    for (Entry& e : entries_) {
        if (e.live)
            kept.push_back(std::move(e));
    }
    entries_ = std::move(kept);
    index_.clear();
    // Positions shift during compaction, so the whole index is rebuilt from the kept entries.
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i)
        index_.insert(keyText(entries_[i].key), i);
}

Value Dictionary::get(Interpreter&, const QString& m, Args args)
{
    auto need = [&](std::size_t n) {
        if (args.size() != n)
            raise(err::WrongArgCount);
    };
    if (m.isEmpty() || m == u"item") {
        need(1);
        int i = find(args[0]);
        // Reading a missing key inserts it with Empty; add appends, so the new entry is the last
        // one.
        if (i < 0) {
            add(args[0], Value());
            i = static_cast<int>(entries_.size()) - 1;
        }
        return entries_[i].item;
    }
    if (m == u"add") {
        need(2);
        add(args[0], args[1]);
        return {};
    }
    if (m == u"exists") {
        need(1);
        return Value::boolean(find(args[0]) >= 0);
    }
    if (m == u"count") {
        need(0);
        return Value::lng(count());
    }
    if (m == u"keys" || m == u"items") {
        need(0);
        std::vector<Value> list;
        list.reserve(live_);
        for (const Entry& e : entries_) {
            if (e.live)
                list.push_back(m == u"keys" ? e.key : e.item);
        }
        return Value::array(ArrayData::fromList(std::move(list)));
    }
    if (m == u"remove") {
        need(1);
        const int i = find(args[0]);
        if (i < 0)
            raise(err::ElementNotFound);
        removeAt(i);
        return {};
    }
    if (m == u"removeall") {
        need(0);
        entries_.clear();
        index_.clear();
        live_ = 0;
        return {};
    }
    if (m == u"comparemode") {
        need(0);
        return Value::lng(compareMode_);
    }
    raise(err::NoSuchMember);
}

void Dictionary::put(Interpreter&, const QString& m, Args args, const Value& value, bool)
{
    if (m.isEmpty() || m == u"item") {
        if (args.size() != 1)
            raise(err::WrongArgCount);
        const int i = find(args[0]);
        if (i < 0)
            add(args[0], value);
        else
            entries_[i].item = value;
        return;
    }
    if (m == u"key") {
        if (args.size() != 1)
            raise(err::WrongArgCount);
        const int i = find(args[0]);
        if (i < 0)
            raise(err::ElementNotFound);
        // The new key must not already be present.
        if (find(value) >= 0)
            raise(err::DuplicateKey);
        entries_[i].key = value;
        index_.remove(keyText(args[0]));
        index_.insert(keyText(value), i);
        return;
    }
    if (m == u"comparemode") {
        // CompareMode can change only while the dictionary is empty, because the key texts already
        // stored were built under the old mode.
        if (live_ > 0)
            raise(err::InvalidCall);
        compareMode_ = toLong(value);
        return;
    }
    raise(err::NoSuchMember);
}

bool Dictionary::enumerate(Interpreter&, std::vector<Value>& out)
{
    for (const Entry& e : entries_) {
        if (e.live)
            out.push_back(e.key);
    }
    return true;
}

} // namespace vbs
