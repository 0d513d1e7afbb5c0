#pragma once

#include <QString>

struct MeasurementRow;

// What the acquisition needs from the main window: rights, message boxes,
// sounds and the hooks into other subsystems. The main window implements it;
// tests answer it with a fake. Nothing here is called from inside a device
// exchange's wait in a way that could open a second exchange: the hooks are
// called between exchanges only.
class AcquisitionHost {
public:
    virtual ~AcquisitionHost() = default;

    // The per-function password check of right n (1..4); true = granted. A
    // refused right ends the calling command silently.
    virtual bool CheckRight(int right) = 0;

    // A modal message box with an information icon. An empty title means the
    // program's own title.
    virtual void showMessage(const QString& text, const QString& title) = 0;

    // Plays a wave file asynchronously; a missing file or no audio is silent.
    virtual void PlayWav(const QString& filePath) = 0;

    // The relay script run after an automatic patrol (relay control).
    virtual void AutoRunRelays() = 0;

    // The soft restart of the program (shell services).
    virtual void ResetSoft() = 0;

    // Hands one reading record ("|"-joined, 14 fields) to web publishing, which
    // sets the web label's final caption itself.
    virtual void PublishReading(const QString& record) = 0;

    // The internet-connection check of web publishing; a text containing
    // "127.0.0.1" means the PC has no connection.
    virtual QString ChkConnect() = 0;

    // A reading has just been stored (thermal control watches it).
    virtual void readingStored(const MeasurementRow& row) { (void)row; }

    // View upkeep of every one-second tick: the map picture is made at least
    // as large as its frame.
    virtual void keepMapCoveringFrame() {}
};
