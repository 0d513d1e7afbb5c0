#pragma once

#include <QImage>
#include <QString>

// Reading a site picture chosen by the user. The size is checked before the
// picture is decoded, so that a huge file never stalls the program or takes
// all its memory.
struct PictureLoad {
    QImage image;    // null when the file was refused
    QString problem; // the message for the user; empty when the picture was read
    bool ok() const { return problem.isEmpty(); }
};

// Largest picture accepted, in pixels (a 4000 x 3000 site plan is well inside).
inline constexpr qint64 kMaxPicturePixels = 40'000'000;

PictureLoad loadPictureFile(const QString& path, qint64 maxPixels = kMaxPicturePixels);

// The file-name filter of the open-file dialog: the formats a site office uses
// that this Qt can read.
QString pictureFileFilter();
