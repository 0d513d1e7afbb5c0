#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

// Everything the acquisition shows on the main screen, held as plain data.
//
// Acquisition (reading, recording, patrol, scheduler, adapter commands) writes
// only here; the main window renders it and repaints on the signals. Setters
// emit only when a value really changes, so the half-second flashing does not
// repaint what stays the same.
//
// Per-station data is indexed by StationSlot (1..slotCount()); slot 0 is the
// hidden template of the pop-up and is never shown.
class MainScreenModel : public QObject {
    Q_OBJECT
public:
    // Colours the acquisition uses.
    static QColor red() { return QColor(255, 0, 0); }
    static QColor blue() { return QColor(0, 0, 255); }
    static QColor black() { return QColor(0, 0, 0); }

    // Value pop-up `LblShowTemp` and alarm mark `ImgJing` of one station.
    struct StationView {
        QColor labelTextColour = black(); // station label `Lbl_监测点` text (red while read)
        QString popupCaption;             // eight value lines joined by CR LF
        bool popupVisible = false;
        QColor popupColour = blue();
        QString popupTag;              // alarm text; "" = no alarm
        bool alarmMarkVisible = false; // `ImgJing`
        int alarmMarkPicture = 0;      // picture 0 or 1 of the two-picture set `ImgMove`
        QString alarmMarkToolTip;      // "有报警内容" while visible
        QString thermalTag;            // active thermal-control breaches; "" = none
        bool operator==(const StationView&) const = default;
    };

    explicit MainScreenModel(QObject* parent = nullptr);

    // --- status box `Text1`
    const QString& statusText() const { return statusText_; }
    void setStatusText(const QString& text);
    const QColor& statusColour() const { return statusColour_; }
    void setStatusColour(const QColor& colour);

    // --- diagnostic box `txtDebug` (hidden multi-line text)
    const QString& debugText() const { return debugText_; }
    void setDebugText(const QString& text);

    // --- `Label1`: the station being read ("12#")
    const QString& label1Text() const { return label1Text_; }
    void setLabel1Text(const QString& text);
    bool label1Visible() const { return label1Visible_; }
    void setLabel1Visible(bool visible);
    const QColor& label1Colour() const { return label1Colour_; }
    void setLabel1Colour(const QColor& colour);

    // --- status lamp `Shape1` fill
    const QColor& lampColour() const { return lampColour_; }
    void setLampColour(const QColor& colour);

    // --- busy flag (single-station query running; the lamp flashes)
    bool busy() const { return busy_; }
    void setBusy(bool busy);

    // --- `Label5` (last automatic patrol) and `Label6` (countdown)
    const QString& label5Text() const { return label5Text_; }
    void setLabel5Text(const QString& text);
    const QString& label6Text() const { return label6Text_; }
    void setLabel6Text(const QString& text);

    // --- USB port label `lbl端口`
    const QString& portText() const { return portText_; }
    const QColor& portColour() const { return portColour_; }
    void setPort(const QString& text, const QColor& colour);
    void setPortText(const QString& text);

    // --- web publishing label `LblDat2Web` (text and tool tip)
    const QString& webLabelText() const { return webLabelText_; }
    void setWebLabelText(const QString& text);
    const QString& webLabelToolTip() const { return webLabelToolTip_; }
    void setWebLabelToolTip(const QString& text);

    // --- backup label `LblMdbBak`
    const QString& backupLabelText() const { return backupLabelText_; }
    bool backupLabelVisible() const { return backupLabelVisible_; }
    void setBackupLabel(const QString& text, bool visible);

    // --- interval label `Lbl_TimeDist`: written by the main window from the
    //     interval setting, read by the scheduler at every tick.
    const QString& intervalCaption() const { return intervalCaption_; }
    void setIntervalCaption(const QString& caption);

    // --- check mark of the menu entry "数据上网" (written by the main window,
    //     read by the flashing timer for the internet indicator)
    bool webMenuChecked() const { return webMenuChecked_; }
    void setWebMenuChecked(bool checked);

    // --- the red warning while readings are not saved ("" = none): the short
    // text of the status bar and the full text of its message box.
    const QString& storageWarning() const { return storageWarning_; }
    const QString& storageWarningMessage() const { return storageWarningMessage_; }
    void setStorageWarning(const QString& text, const QString& message = QString());

    // --- status bar panels (1-based numbers as on screen: 2, 4, 6, 7)
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    // Picture of panel 7: -1 none, 0 the first status-bar picture ("互联网 ×"),
    // 1 the second ("互联网 √").
    int panel7Picture() const { return panel7Picture_; }
    void setPanel7Picture(int picture);

    // --- stations
    // Sets the number of station slots (1..count) and resets every station view.
    void resetStations(int count);
    int slotCount() const { return static_cast<int>(stations_.size()) - 1; }
    bool hasSlot(int slot) const { return slot >= 1 && slot <= slotCount(); }
    // The view of a slot; slot 0 and unknown slots give a default view.
    const StationView& station(int slot) const;
    // Replaces the view of a slot (ignored for unknown slots).
    void setStation(int slot, const StationView& view);
    // Shorthands that change one field of a slot.
    void setLabelTextColour(int slot, const QColor& colour);
    void setPopup(int slot, const QString& caption, bool visible, const QColor& colour);
    void setPopupVisible(int slot, bool visible);
    void setPopupColour(int slot, const QColor& colour);
    void setPopupTag(int slot, const QString& tag);
    void setAlarmMark(int slot, bool visible, int picture, const QString& toolTip);
    void setThermalTag(int slot, const QString& tag);
    // The alarm texts of a slot shown by its alarm mark: the temperature-
    // difference alarm, then the thermal-control breaches.
    QString alarmTexts(int slot) const;

signals:
    // Any of the non-station texts, colours or flags changed.
    void statusChanged();
    // The view of one station changed.
    void stationChanged(int slot);
    // The number of slots changed (every station view was reset).
    void stationsReset();

private:
    template <typename T> void assign(T& field, const T& value);
    void changeStation(int slot, const std::function<void(StationView&)>& change);

    QString statusText_;
    QString storageWarning_;
    QString storageWarningMessage_;
    QColor statusColour_;
    QString debugText_;
    QString label1Text_;
    bool label1Visible_ = false;
    QColor label1Colour_;
    QColor lampColour_;
    bool busy_ = false;
    QString label5Text_;
    QString label6Text_;
    QString portText_;
    QColor portColour_;
    QString webLabelText_;
    QString webLabelToolTip_;
    QString backupLabelText_;
    bool backupLabelVisible_ = false;
    QString intervalCaption_;
    bool webMenuChecked_ = false;
    QString panel2_, panel4_, panel6_, panel7_;
    int panel7Picture_ = -1;
    std::vector<StationView> stations_; // index = slot; [0] is the template
};
