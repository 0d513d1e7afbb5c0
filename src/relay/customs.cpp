#include "relay/customs.h"

std::shared_ptr<Custom> Customs::Add(const QString& HardID, const QString& CtrlWord,
                                     const QString& sKey)
{
    if (!sKey.isEmpty() && indexOfKey(sKey) >= 0)
        return nullptr;
    auto c = std::make_shared<Custom>();
    c->setHardID(HardID);
    c->setCtrlWord(CtrlWord);
    commands_.push_back(c);
    keys_.push_back(sKey.toLower());
    return c;
}

int Customs::indexOfKey(const QString& key) const
{
    const QString lower = key.toLower();
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (!keys_[i].isEmpty() && keys_[i] == lower)
            return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<Custom> Customs::Item(int position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    return commands_[position - 1];
}

std::shared_ptr<Custom> Customs::Item(const QString& key) const
{
    const int i = key.isEmpty() ? -1 : indexOfKey(key);
    return i < 0 ? nullptr : commands_[i];
}

bool Customs::Remove(int position)
{
    if (position < 1 || position > Count())
        return false;
    commands_.erase(commands_.begin() + (position - 1));
    keys_.erase(keys_.begin() + (position - 1));
    return true;
}

bool Customs::Remove(const QString& key)
{
    const int i = key.isEmpty() ? -1 : indexOfKey(key);
    if (i < 0)
        return false;
    return Remove(i + 1);
}

void Customs::clear()
{
    commands_.clear();
    keys_.clear();
}
