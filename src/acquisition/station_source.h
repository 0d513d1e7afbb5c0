#pragma once

#include <QString>

#include <optional>

class StationTable;

// The station records a patrol walks, by StationSlot 1..slotCount(). The text is
// the record as the main screen holds it (normally seven ';'-separated fields).
class StationSource {
public:
    virtual ~StationSource() = default;
    virtual int slotCount() const = 0;
    // The record text of a slot; nothing for an empty (deleted) or unknown slot.
    virtual std::optional<QString> recordText(int slot) const = 0;
};

// The main screen's StationTable as a StationSource.
class StationTableSource final : public StationSource {
public:
    explicit StationTableSource(const StationTable& table) : table_(table) {}
    int slotCount() const override;
    std::optional<QString> recordText(int slot) const override;

private:
    const StationTable& table_;
};
