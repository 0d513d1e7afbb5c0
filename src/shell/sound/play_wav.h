#pragma once

#include <QString>

// Plays a wave file asynchronously. A missing or unreadable file, or a machine
// without an audio output, plays nothing; nothing is ever reported.
void PlayWav(const QString& filePath);
