/*
 * Loads a picture chosen by the user with Qt's image reader. It refuses a missing file, a picture
 * over the pixel limit, and data that cannot be decoded. It also builds the open-dialog filter
 * from the formats this Qt reports as readable.
 */
#include "setup/picture_file.h"

#include "setup/setup_texts.h"

#include <QFileInfo>
#include <QImageReader>

PictureLoad loadPictureFile(const QString& path, qint64 maxPixels)
{
    PictureLoad load;
    const QString name = QFileInfo(path).fileName();
    if (!QFileInfo(path).isFile()) {
        load.problem = setup_texts::pictureMissing(path);
        return load;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // size() comes from the file header without decoding. When it is unknown (invalid) the limit
    // is skipped and decoding goes ahead.
    const QSize size = reader.size();
    // The product is taken in 64 bits because 50000 x 50000 is 2.5e9, past the range of int.
    if (size.isValid() && qint64(size.width()) * size.height() > maxPixels) {
        load.problem = setup_texts::pictureTooLarge(name, size.width(), size.height());
        return load;
    }
    load.image = reader.read();
    if (load.image.isNull())
        load.problem = setup_texts::pictureUnreadable(name);
    return load;
}

QString pictureFileFilter()
{
    // The original list, less what this Qt cannot read, plus png and jpeg.
    QStringList patterns;
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    for (const char* format : {"bmp", "jpg", "jpeg", "png", "gif", "pcx", "ico"}) {
        if (!readable.contains(QByteArray(format)))
            continue;
        // File names on this system are case-sensitive: "MainPicture.JPG" too.
        patterns << QStringLiteral("*.") + QLatin1String(format)
                 << QStringLiteral("*.") + QString::fromLatin1(format).toUpper();
    }
    return QStringLiteral("图片 (%1)").arg(patterns.join(QLatin1Char(' ')));
}
