/*
 * Holds the main screen's state and emits a Qt signal only when a setter changes a stored value.
 * Scalar setters go through assign, which compares before it writes. Two-value setters compare
 * both values and emit one statusChanged for the pair. Station setters go through changeStation,
 * which copies the view, applies a change and emits stationChanged(slot) only when the copy
 * differs. resetStations rebuilds the whole vector and always emits stationsReset.
 */
#include "acquisition/main_screen_model.h"

// stations_(1) creates only the template entry, so slotCount() starts at 0 and every slot is
// unknown until resetStations.
MainScreenModel::MainScreenModel(QObject* parent)
    : QObject(parent), statusText_(QString::fromUtf8("尚未通讯")), statusColour_(blue()),
      label1Colour_(blue()), lampColour_(blue()),
      label5Text_(QString::fromUtf8("上次自动巡检于：")),
      label6Text_(QString::fromUtf8("离下次自动巡检还有   秒")),
      portText_(QString::fromUtf8("未连接")), portColour_(red()),
      backupLabelText_(QString::fromUtf8("数据自动备份中")), stations_(1)
{
}

// Comparing first means a repeated write emits no statusChanged, so repeated writes of the same
// value, such as the half-second flashing, cause no repaint.
template <typename T> void MainScreenModel::assign(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    emit statusChanged();
}

void MainScreenModel::setStatusText(const QString& text)
{
    assign(statusText_, text);
}
void MainScreenModel::setStatusColour(const QColor& colour)
{
    assign(statusColour_, colour);
}
void MainScreenModel::setDebugText(const QString& text)
{
    assign(debugText_, text);
}
void MainScreenModel::setLabel1Text(const QString& text)
{
    assign(label1Text_, text);
}
void MainScreenModel::setLabel1Visible(bool visible)
{
    assign(label1Visible_, visible);
}
void MainScreenModel::setLabel1Colour(const QColor& colour)
{
    assign(label1Colour_, colour);
}
void MainScreenModel::setLampColour(const QColor& colour)
{
    assign(lampColour_, colour);
}
void MainScreenModel::setBusy(bool busy)
{
    assign(busy_, busy);
}
void MainScreenModel::setLabel5Text(const QString& text)
{
    assign(label5Text_, text);
}
void MainScreenModel::setLabel6Text(const QString& text)
{
    assign(label6Text_, text);
}
void MainScreenModel::setPortText(const QString& text)
{
    assign(portText_, text);
}
void MainScreenModel::setWebLabelText(const QString& text)
{
    assign(webLabelText_, text);
}
void MainScreenModel::setWebLabelToolTip(const QString& text)
{
    assign(webLabelToolTip_, text);
}
void MainScreenModel::setIntervalCaption(const QString& caption)
{
    assign(intervalCaption_, caption);
}
void MainScreenModel::setWebMenuChecked(bool checked)
{
    assign(webMenuChecked_, checked);
}
void MainScreenModel::setPanel7Picture(int picture)
{
    assign(panel7Picture_, picture);
}

// Both values are written before one signal, so a view never repaints with a new text and an old
// colour.
void MainScreenModel::setPort(const QString& text, const QColor& colour)
{
    if (portText_ == text && portColour_ == colour)
        return;
    portText_ = text;
    portColour_ = colour;
    emit statusChanged();
}

void MainScreenModel::setBackupLabel(const QString& text, bool visible)
{
    if (backupLabelText_ == text && backupLabelVisible_ == visible)
        return;
    backupLabelText_ = text;
    backupLabelVisible_ = visible;
    emit statusChanged();
}

QString MainScreenModel::panelText(int panel) const
{
    // Only panels 2, 4, 6 and 7 are kept; any other number reads as an empty string and is ignored
    // on write.
    switch (panel) {
    case 2:
        return panel2_;
    case 4:
        return panel4_;
    case 6:
        return panel6_;
    case 7:
        return panel7_;
    default:
        return {};
    }
}

// Text and message are compared as a pair; a change in either one replaces both and emits once.
void MainScreenModel::setStorageWarning(const QString& text, const QString& message)
{
    if (text == storageWarning_ && message == storageWarningMessage_)
        return;
    storageWarning_ = text;
    storageWarningMessage_ = message;
    emit statusChanged();
}

void MainScreenModel::setPanelText(int panel, const QString& text)
{
    switch (panel) {
    case 2:
        assign(panel2_, text);
        break;
    case 4:
        assign(panel4_, text);
        break;
    case 6:
        assign(panel6_, text);
        break;
    case 7:
        assign(panel7_, text);
        break;
    default:
        break;
    }
}

void MainScreenModel::resetStations(int count)
{
    // count + 1 entries, with entry 0 as the template: count 5 gives six entries and slots 1..5,
    // and a negative count gives slots none. Every view is reset even when the count stays the
    // same.
    stations_.assign(static_cast<std::size_t>(std::max(0, count)) + 1, StationView{});
    emit stationsReset();
}

const MainScreenModel::StationView& MainScreenModel::station(int slot) const
{
    // A function-level static, so the returned reference stays valid for unknown slots and the
    // caller never gets a dangling one.
    static const StationView none;
    if (!hasSlot(slot))
        return none;
    return stations_[static_cast<std::size_t>(slot)];
}

void MainScreenModel::changeStation(int slot, const std::function<void(StationView&)>& change)
{
    if (!hasSlot(slot))
        return;
    StationView& view = stations_[static_cast<std::size_t>(slot)];
    // The copy taken before the change lets a lambda set several fields while at most one
    // stationChanged is emitted for them.
    const StationView before = view;
    change(view);
    if (!(view == before))
        emit stationChanged(slot);
}

void MainScreenModel::setStation(int slot, const StationView& newView)
{
    // Replacing a view with an equal one emits nothing, because changeStation compares the whole
    // struct.
    changeStation(slot, [&](StationView& view) { view = newView; });
}

void MainScreenModel::setLabelTextColour(int slot, const QColor& colour)
{
    changeStation(slot, [&](StationView& view) { view.labelTextColour = colour; });
}

void MainScreenModel::setPopup(int slot, const QString& caption, bool visible, const QColor& colour)
{
    changeStation(slot, [&](StationView& view) {
        view.popupCaption = caption;
        view.popupVisible = visible;
        view.popupColour = colour;
    });
}

void MainScreenModel::setPopupVisible(int slot, bool visible)
{
    changeStation(slot, [&](StationView& view) { view.popupVisible = visible; });
}

void MainScreenModel::setPopupColour(int slot, const QColor& colour)
{
    changeStation(slot, [&](StationView& view) { view.popupColour = colour; });
}

void MainScreenModel::setPopupTag(int slot, const QString& tag)
{
    changeStation(slot, [&](StationView& view) { view.popupTag = tag; });
}

void MainScreenModel::setThermalTag(int slot, const QString& tag)
{
    changeStation(slot, [&](StationView& view) { view.thermalTag = tag; });
}

QString MainScreenModel::alarmTexts(int slot) const
{
    // An unknown slot gives the default view, whose tags are empty, so the result is "".
    const StationView& view = station(slot);
    QStringList texts;
    if (!view.popupTag.isEmpty())
        texts << view.popupTag;
    if (!view.thermalTag.isEmpty())
        texts << view.thermalTag;
    // With both tags set the result is popupTag, CR LF, thermalTag; with one tag set, only that
    // tag and no separator.
    return texts.join(QStringLiteral("\r\n"));
}

void MainScreenModel::setAlarmMark(int slot, bool visible, int picture, const QString& toolTip)
{
    // The three alarm-mark fields change together, so at most one stationChanged is emitted for
    // them.
    changeStation(slot, [&](StationView& view) {
        view.alarmMarkVisible = visible;
        view.alarmMarkPicture = picture;
        view.alarmMarkToolTip = toolTip;
    });
}
