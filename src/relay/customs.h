#pragma once

#include "relay/custom.h"

#include <QHash>
#include <QString>

#include <deque>
#include <memory>

// The relay command queue: commands in the order they were added, some under a key
// (keys compare without regard to letter case). Positions are 1-based.
class Customs {
public:
    // Appends a command, under `sKey` when it is not empty. Returns the new command,
    // or null (and adds nothing) when the key is already used.
    std::shared_ptr<Custom> Add(const QString& HardID, const QString& CtrlWord,
                                const QString& sKey = {});
    // The command at a 1-based position, or under a key; null when there is none.
    std::shared_ptr<Custom> Item(int position) const;
    std::shared_ptr<Custom> Item(const QString& key) const;
    int Count() const { return static_cast<int>(commands_.size()); }
    // False when there is no such position or key.
    bool Remove(int position);
    bool Remove(const QString& key);
    // 1-based position of the command under `key`, 0 when there is none.
    int PositionOf(const QString& key) const;
    void clear();

    // For-each over the queue, in order.
    auto begin() const { return commands_.begin(); }
    auto end() const { return commands_.end(); }

private:
    std::deque<std::shared_ptr<Custom>> commands_;
    std::deque<QString> keys_; // lower case; empty for a command added without a key
    QHash<QString, std::shared_ptr<Custom>> byKey_; // lower-case key -> command
};
