/*
 * Keeps the relay command queue in two parallel deques, one of commands and one of their
 * lower-cased keys, plus a hash from key to command for lookup by key. Add, Remove and clear
 * update all three together, so index i of commands_ and of keys_ always describes the same
 * command.
 */
#include "relay/customs.h"

#include <algorithm>

std::shared_ptr<Custom> Customs::Add(const QString& HardID, const QString& CtrlWord,
                                     const QString& sKey)
{
    // The key is lower-cased once here, so "A1" and "a1" count as the same key and the second Add
    // returns null.
    const QString key = sKey.toLower();
    if (!key.isEmpty() && byKey_.contains(key))
        return nullptr;
    auto c = std::make_shared<Custom>();
    c->setHardID(HardID);
    c->setCtrlWord(CtrlWord);
    commands_.push_back(c);
    keys_.push_back(key);
    if (!key.isEmpty())
        byKey_.insert(key, c);
    return c;
}

std::shared_ptr<Custom> Customs::Item(int position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    return commands_[position - 1];
}

std::shared_ptr<Custom> Customs::Item(const QString& key) const
{
    return key.isEmpty() ? nullptr : byKey_.value(key.toLower());
}

bool Customs::Remove(int position)
{
    if (position < 1 || position > Count())
        return false;
    // The hash entry is removed first, while the stored key is still at hand.
    if (!keys_[position - 1].isEmpty())
        byKey_.remove(keys_[position - 1]);
    commands_.erase(commands_.begin() + (position - 1));
    keys_.erase(keys_.begin() + (position - 1));
    return true;
}

bool Customs::Remove(const QString& key)
{
    const int position = PositionOf(key);
    return position > 0 && Remove(position);
}

int Customs::PositionOf(const QString& key) const
{
    const std::shared_ptr<Custom> c = Item(key);
    if (!c)
        return 0;
    // The search is a linear scan for the command pointer, so finding a key's position costs up to
    // Count() comparisons.
    return static_cast<int>(std::find(commands_.begin(), commands_.end(), c) - commands_.begin()) +
           1;
}

void Customs::clear()
{
    commands_.clear();
    keys_.clear();
    byKey_.clear();
}
