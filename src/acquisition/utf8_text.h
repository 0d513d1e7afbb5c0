#pragma once

#include <QString>

// The status texts and log lines of the acquisition are written in the sources
// as UTF-8 literals; u8() makes a QString of one.
inline QString u8(const char* text)
{
    return QString::fromUtf8(text);
}
