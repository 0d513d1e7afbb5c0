/*
 * Keeps the layout editor's labels in a vector indexed by label number; index 0 is the template
 * and never counts as a label. load() fills the vector from a station table and resets the state.
 * chooseMode() then decides what the other calls do: in AddStation it creates a pending label that
 * pointerOverMap() moves and click() gives a new record; in MoveStations dragTo() moves labels; in
 * the other two modes click() only reports what the window must do. tableToSave() and save()
 * collect every present label whose record parses, and the StationDialogCaller overrides let the
 * station dialog read and write those records.
 */
#include "setup/layout_editor_model.h"

#include "setup/setup_texts.h"

void LayoutEditorModel::load(const StationTable& table)
{
    // Slot k of the table lands at index k. Slots that hold no record stay absent, so they leave
    // gaps in the numbering.
    labels_.assign(std::size_t(table.count()) + 1, Label{});
    for (int slot = 1; slot <= table.count(); ++slot) {
        const std::optional<StationRecord> record = table.record(slot);
        if (!record)
            continue;
        Label& l = labels_[std::size_t(slot)];
        l.present = true;
        l.record = record->format();
        l.left = record->left();
        l.top = record->top();
    }
    // The mode becomes AddStation, but with pending_ at 0 pointerOverMap and click do nothing
    // until chooseMode runs. chooseMode increments before use, so with 5 slots nextNumber_ is 6
    // and the first added label is 7.
    nextNumber_ = table.count() + 1;
    mode_ = AddStation;
    pending_ = 0;
    selected_ = 0;
}

bool LayoutEditorModel::isLabel(int index) const
{
    // Index 0 and any index outside the vector are never labels, so every method that checks
    // isLabel ignores them.
    return index > 0 && index < labelCount() && labels_[std::size_t(index)].present;
}

std::vector<int> LayoutEditorModel::presentLabels() const
{
    std::vector<int> indices;
    for (int i = 1; i < labelCount(); ++i) {
        if (labels_[std::size_t(i)].present)
            indices.push_back(i);
    }
    return indices;
}

void LayoutEditorModel::setAllHints(const QString& hint, bool draggable)
{
    // The template at index 0 is updated too.
    for (Label& l : labels_) {
        l.hint = hint;
        l.draggable = draggable;
    }
}

int LayoutEditorModel::chooseMode(Mode mode)
{
    mode_ = mode;
    switch (mode) {
    case AddStation: {
        // Each call makes a fresh label, even when the last pending label was never clicked. That
        // earlier label stays present with an empty record, and tableToSave later skips it.
        ++nextNumber_;
        // The vector grows only when the new number lies past its end; resize fills every new
        // entry with an absent Label.
        if (labelCount() <= nextNumber_)
            labels_.resize(std::size_t(nextNumber_) + 1);
        Label& l = labels_[std::size_t(nextNumber_)];
        l = Label{};
        l.present = true;
        pending_ = nextNumber_;
        // While a new label is being placed, no label shows a hint and none can be dragged.
        setAllHints(QString(), false);
        return nextNumber_;
    }
    case MoveStations:
        setAllHints(setup_texts::dragHint(), true);
        break;
    case StationParameters:
        setAllHints(setup_texts::parametersHint(), false);
        break;
    case DeleteStation:
        setAllHints(setup_texts::deleteHint(), false);
        break;
    }
    return 0;
}

bool LayoutEditorModel::pointerOverMap(double left, double top)
{
    // Only the pending label follows the pointer. After a click clears pending_, further moves
    // return false.
    if (mode_ != AddStation || !isLabel(pending_))
        return false;
    Label& l = labels_[std::size_t(pending_)];
    l.left = left;
    l.top = top;
    return true;
}

void LayoutEditorModel::hoverLabel(int index)
{
    if (!isLabel(index))
        return;
    Label& l = labels_[std::size_t(index)];
    // A label whose record does not parse keeps whatever hint it had.
    const std::optional<StationRecord> record = StationRecord::parse(l.record);
    if (record)
        l.hint = setup_texts::stationHint(record->field(StationRecord::Number),
                                          record->field(StationRecord::HardwareId));
}

bool LayoutEditorModel::dragTo(int index, double left, double top)
{
    if (mode_ != MoveStations || !isLabel(index))
        return false;
    Label& l = labels_[std::size_t(index)];
    l.left = left;
    l.top = top;
    return true;
}

LayoutEditorModel::ClickAction LayoutEditorModel::click(int index)
{
    if (!isLabel(index))
        return ClickAction::None;
    switch (mode_) {
    case AddStation: {
        // Whichever label is clicked gets the new record at its own position and becomes
        // theOcx_Index() for the dialog. Clearing pending_ makes a second click do nothing.
        if (!pending_)
            return ClickAction::None;
        pending_ = 0;
        selected_ = index;
        Label& l = labels_[std::size_t(index)];
        l.record = StationRecord::newStation(l.left, l.top).format();
        return ClickAction::NewStationParameters;
    }
    case MoveStations:
        return ClickAction::None;
    case StationParameters:
        selected_ = index;
        return ClickAction::StationParameters;
    case DeleteStation:
        // Nothing is removed here; the window asks first and calls remove() only on Yes.
        return ClickAction::AskDelete;
    }
    return ClickAction::None;
}

void LayoutEditorModel::remove(int index)
{
    if (!isLabel(index))
        return;
    // An empty Label is absent, so presentLabels and tableToSave skip it. The vector never
    // shrinks, so the other labels keep their indices.
    labels_[std::size_t(index)] = Label{};
    if (pending_ == index)
        pending_ = 0;
}

bool LayoutEditorModel::complete(int index) const
{
    return isLabel(index) && StationRecord::parse(labels_[std::size_t(index)].record).has_value();
}

QString LayoutEditorModel::caption(int index) const
{
    if (!isLabel(index))
        return QString();
    const std::optional<StationRecord> record = StationRecord::parse(label(index).record);
    if (!record)
        return QStringLiteral("?");
    // A record numbered 12 gives "12#".
    return QString::number(record->number()) + QLatin1Char('#');
}

bool LayoutEditorModel::enabled(int index) const
{
    if (!isLabel(index))
        return false;
    const std::optional<StationRecord> record = StationRecord::parse(label(index).record);
    return record && record->enabled();
}

StationTable LayoutEditorModel::tableToSave() const
{
    StationTable table;
    for (int index : presentLabels()) {
        const Label& l = label(index);
        std::optional<StationRecord> record = StationRecord::parse(l.record);
        if (!record)
            continue; // an added label that was never clicked is not a station
        // The label's position replaces the one in the record text, so drags made in MoveStations
        // reach the saved table.
        record->setPosition(l.left, l.top);
        table.append(*record);
    }
    return table;
}

bool LayoutEditorModel::save(const AppContext& ctx, QString* error) const
{
    const StationTable table = tableToSave();
    const bool saved = table.save(ctx);
    // The error is written only on failure, and only when the caller passed a pointer.
    if (!saved && error)
        *error = table.lastError();
    return saved;
}

std::optional<StationRecord> LayoutEditorModel::slotRecord(int slot) const
{
    if (!isLabel(slot))
        return std::nullopt;
    return StationRecord::parse(label(slot).record);
}

void LayoutEditorModel::setSlotRecord(int slot, const StationRecord& record)
{
    if (!isLabel(slot))
        return;
    Label& l = labels_[std::size_t(slot)];
    l.record = record.format();
}

std::vector<int> LayoutEditorModel::otherStationNumbers(int slot) const
{
    std::vector<int> numbers;
    for (int index : presentLabels()) {
        if (index == slot)
            continue;
        // A label whose record does not parse adds no number, so a label still waiting for its
        // first dialog never takes a number that others could use.
        if (const std::optional<StationRecord> record = slotRecord(index))
            numbers.push_back(record->number());
    }
    return numbers;
}
