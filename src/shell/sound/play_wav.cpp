#include "shell/sound/play_wav.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

void PlayWav(const QString& filePath)
{
    const QFileInfo file(filePath);
    if (!file.isFile() || !file.isReadable() || !QCoreApplication::instance())
        return;
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    // One player for the program: a new sound replaces the one still playing,
    // as asynchronous wave playback does on the original platform.
    static QSoundEffect* player = new QSoundEffect(QCoreApplication::instance());
    player->stop();
    player->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    player->play();
}
