#pragma once

#include "relay/vbscript/value.h"

#include <QHash>

namespace vbs {

// The Scripting.Dictionary object: keys in insertion order; Item is the default
// member; reading a missing key adds it with an empty value; For Each walks the keys.
class Dictionary : public Object {
public:
    QString typeName() const override { return QStringLiteral("Dictionary"); }
    Value get(Interpreter& in, const QString& member, Args args) override;
    void put(Interpreter& in, const QString& member, Args args, const Value& value,
             bool isSet) override;
    bool enumerate(Interpreter& in, std::vector<Value>& out) override;

    ~Dictionary() override;
    void dropContents() override;
    int count() const { return live_; }

private:
    QString keyText(const Value& key) const;
    int find(const Value& key) const;
    void add(const Value& key, const Value& value);
    void removeAt(int index);
    void compact();

    // Removed entries stay as gaps until they outnumber the others, so that emptying a
    // large dictionary one key at a time costs linear, not quadratic, time.
    struct Entry {
        Value key;
        Value item;
        bool live = true;
    };
    std::vector<Entry> entries_;
    QHash<QString, int> index_; // key text -> position in entries_
    int live_ = 0;
    int compareMode_ = 0; // 0 binary, 1 text
};

} // namespace vbs
