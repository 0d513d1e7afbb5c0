#pragma once

#include "config/station_record.h"

#include <optional>
#include <vector>

// The window that opens the station parameter dialog (its `RetnFRM`): the
// dialog edits the record of the caller's slot `theOcx_Index` and writes it
// back there; saving the station table is the caller's business.
class StationDialogCaller {
public:
    virtual ~StationDialogCaller() = default;
    virtual int theOcx_Index() const = 0;
    // The record of a slot; nothing when the slot holds no seven-field record.
    virtual std::optional<StationRecord> slotRecord(int slot) const = 0;
    virtual void setSlotRecord(int slot, const StationRecord& record) = 0;
    // The station numbers of every station other than the one in `slot`.
    virtual std::vector<int> otherStationNumbers(int slot) const = 0;
    // Stations on the main screen (the lists of the air/surface choices).
    virtual int mainScreenStationCount() const = 0;
};

class StationTable;

// The main screen as caller: its station table and selected slot.
class StationTableCaller : public StationDialogCaller {
public:
    StationTableCaller(StationTable& table, int slot) : table_(table), slot_(slot) {}
    int theOcx_Index() const override { return slot_; }
    std::optional<StationRecord> slotRecord(int slot) const override;
    void setSlotRecord(int slot, const StationRecord& record) override;
    std::vector<int> otherStationNumbers(int slot) const override;
    int mainScreenStationCount() const override;

private:
    StationTable& table_;
    int slot_;
};
