#pragma once

#include "common/app_context.h"
#include "config/station_table.h"
#include "setup/station_caller.h"

#include <QString>

#include <vector>

// The layout editor's own copy of the station table, as its labels: one label
// per station (index = slot after the load; 0 is the hidden template), labels
// added by "增设监控点", the four modes and the save rules. Positions are twips.
class LayoutEditorModel : public StationDialogCaller {
public:
    enum Mode { AddStation = 0, MoveStations = 1, StationParameters = 2, DeleteStation = 3 };

    struct Label {
        bool present = false;
        QString record;  // the StationRecord text; empty for a label never clicked
        double left = 0; // twips
        double top = 0;
        QString hint;
        bool draggable = false;
    };

    // What a click on a label asks the window to do.
    enum class ClickAction {
        None,
        NewStationParameters, // open the station dialog for a new station (caption, preset number)
        StationParameters,    // open the station dialog on the label
        AskDelete,            // ask "是否删除该站点？"
    };

    // `mainScreenStations`: stations on the main screen (for the dialog's lists).
    explicit LayoutEditorModel(int mainScreenStations = 0) : mainStations_(mainScreenStations) {}

    // Labels 1..N from the table (removed slots stay absent).
    void load(const StationTable& table);

    int labelCount() const { return static_cast<int>(labels_.size()); } // template included
    const Label& label(int index) const { return labels_.at(std::size_t(index)); }
    bool isLabel(int index) const;
    // The labels that are present, in index order.
    std::vector<int> presentLabels() const;

    Mode mode() const { return mode_; }
    bool pending() const { return pending_ != 0; }
    int pendingLabel() const { return pending_; }
    int nextLabelNumber() const { return nextNumber_; }

    // A mode button. "增设监控点" creates a new label and returns its index
    // (0 for the other modes).
    int chooseMode(Mode mode);
    // The pointer moved over the map (twips): in mode 0 with a pending label
    // the label follows it; true then (the window releases the mode button).
    bool pointerOverMap(double left, double top);
    // The pointer is over a label: its hint becomes "<n>#站点 硬件ID=<id>".
    void hoverLabel(int index);
    // A drag step of a label; moves it only in mode 1. True when it moved.
    bool dragTo(int index, double left, double top);
    // A click on a label; see ClickAction.
    ClickAction click(int index);
    // The number the dialog proposes for a new station: the highest label
    // number in use minus one.
    int presetNumber() const { return nextNumber_ - 1; }
    // "是否删除该站点？" answered Yes.
    void remove(int index);

    // Caption "<number>#" of a complete record; "?" for a label without one.
    QString caption(int index) const;
    // Field 6 of a complete record (the label's colour).
    bool enabled(int index) const;
    bool complete(int index) const;

    // The table to save: every present label with a seven-field record, in
    // label order, with its current position.
    StationTable tableToSave() const;
    bool save(const AppContext& ctx, QString* error = nullptr) const;

    // StationDialogCaller
    int theOcx_Index() const override { return selected_; }
    std::optional<StationRecord> slotRecord(int slot) const override;
    void setSlotRecord(int slot, const StationRecord& record) override;
    std::vector<int> otherStationNumbers(int slot) const override;
    int mainScreenStationCount() const override { return mainStations_; }

private:
    void setAllHints(const QString& hint, bool draggable);

    std::vector<Label> labels_{Label{}};
    Mode mode_ = AddStation;
    int pending_ = 0;
    int nextNumber_ = 1;
    int selected_ = 0;
    int mainStations_ = 0;
};
