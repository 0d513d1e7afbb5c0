#pragma once

#include "config/station_record.h"

#include <QString>
#include <optional>
#include <vector>

class AppContext;

// The ordered station records, addressed by StationSlot 1..N (slot 0 is never a
// station). Loaded from and saved to the table 分站设置 of "setting2K.mdb"; the
// order in which the table holds its rows is the slot order. A slot removed
// after loading stays empty until the next load; walks skip empty slots.
class StationTable {
public:
    enum class LoadOutcome {
        Loaded, // at least one row was read (malformed rows may have been dropped)
        Empty,  // the table has no rows: the caller shows "尚无设置"
        Failed, // the file could not be opened or read: see lastError()
    };

    // Reads every row; a row that does not split into seven fields (null and
    // empty rows included) is deleted from the table. Replaces what was held.
    LoadOutcome load(const AppContext& context);
    // Rewrites the whole table: the present slots in slot order, in one
    // transaction (on failure the table keeps its previous rows).
    bool save(const AppContext& context) const;
    QString lastError() const { return lastError_; }

    // N: the highest slot (removed slots included).
    int count() const { return static_cast<int>(slots_.size()); }
    // Number of slots that hold a station.
    int presentCount() const;
    bool isPresent(int slot) const;
    // The slots that hold a station, in order.
    std::vector<int> presentSlots() const;
    // The record of a present slot; nothing for an empty or unknown slot.
    std::optional<StationRecord> record(int slot) const;
    // Replaces the record of an existing slot by `text`; false (and nothing
    // changed) when the slot does not exist or the text is not seven fields.
    bool setRecord(int slot, const QString& text);
    bool setRecord(int slot, const StationRecord& record);
    // Appends a station in a new slot N + 1 and returns that slot.
    int append(const StationRecord& record);
    // Empties a slot; the slots after it keep their numbers until the next load.
    void removeSlot(int slot);
    // The first present slot whose station number is `number`; 0 when none.
    int slotOfStation(int number) const;
    void clear() { slots_.clear(); }

    // The slot last pressed on the map (0 = none yet).
    int selectedSlot() const { return selected_; }
    void setSelectedSlot(int slot) { selected_ = slot; }

private:
    std::vector<std::optional<StationRecord>> slots_;
    int selected_ = 0;
    mutable QString lastError_;
};
