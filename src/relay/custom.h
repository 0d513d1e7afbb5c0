#pragma once

#include <QString>

// One relay command: the controller's four-digit hardware ID and its eight-character
// control word (relay 1# first, "1" closes the relay, "0" opens it).
class Custom {
public:
    const QString& HardID() const { return hardId_; }
    void setHardID(const QString& id) { hardId_ = id; }
    const QString& CtrlWord() const { return ctrlWord_; }
    void setCtrlWord(const QString& word) { ctrlWord_ = word; }

private:
    QString hardId_;
    QString ctrlWord_;
};
