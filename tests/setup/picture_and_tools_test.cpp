/*
 * Tests picture loading for the setup screens and the lookup of desktop configuration tools.
 * Pictures are written into a temporary folder, and each load gives either an image or a problem
 * text equal to the matching setup text. Tools are looked up only in the search folders passed in,
 * so the test controls which executables exist.
 */
#include "setup/desktop_tools.h"
#include "setup/picture_file.h"
#include "setup/setup_texts.h"
#include "support/temp_home.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// A PNG of 20000 x 20000 pixels: a valid header and a tiny first data chunk,
// enough for a reader to learn its size.
QByteArray hugePng()
{
    static const char bytes[] = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52"
                                "\x00\x00\x4e\x20\x00\x00\x4e\x20\x08\x02\x00\x00\x00\x6c\x12\xd1"
                                "\x6e\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\x60\xa0\x3d\x00"
                                "\x00\x00\x64\x00\x01\x86\x64\x3c\x35\x00\x00\x00\x00\x49\x45\x4e"
                                "\x44\xae\x42\x60\x82";
    // sizeof also counts the literal's terminating null, which is not part of the file.
    return QByteArray(bytes, sizeof(bytes) - 1);
}

// Writes a shell script that exits with 0 and makes it owner-executable, so the tool lookup can
// find it.
void writeExecutable(const TempHome& home, const QString& name)
{
    home.writeFile(name, "#!/bin/sh\nexit 0\n");
    QFile(home.path(name)).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

TEST(PictureFile, GoodMissingUnreadableAndHugePictures)
{
    TempHome home;
    QImage good(64, 48, QImage::Format_RGB32);
    good.fill(Qt::darkGreen);
    ASSERT_TRUE(good.save(home.path(QStringLiteral("site.png"))));
    home.writeFile(QStringLiteral("notes.jpg"), "this is no picture at all");
    home.writeFile(QStringLiteral("huge.png"), hugePng());

    const PictureLoad ok = loadPictureFile(home.path(QStringLiteral("site.png")));
    EXPECT_TRUE(ok.ok());
    EXPECT_EQ(ok.image.size(), QSize(64, 48));

    // A missing file's problem names its full path. Unreadable and oversized files are named by
    // file name only, the latter with its width and height.
    const struct {
        const char* file;
        QString problem;
    } refused[] = {
        {"absent.png", setup_texts::pictureMissing(home.path(QStringLiteral("absent.png")))},
        {"notes.jpg", setup_texts::pictureUnreadable(QStringLiteral("notes.jpg"))},
        {"huge.png", setup_texts::pictureTooLarge(QStringLiteral("huge.png"), 20000, 20000)},
    };
    for (const auto& r : refused) {
        const PictureLoad load = loadPictureFile(home.path(QString::fromUtf8(r.file)));
        EXPECT_FALSE(load.ok()) << r.file;
        // A refused load leaves no image behind.
        EXPECT_TRUE(load.image.isNull()) << r.file;
        EXPECT_EQ(load.problem, r.problem) << r.file;
    }
}

TEST(PictureFile, FilterNamesTheFormatsInBothCases)
{
    const QString filter = pictureFileFilter();
    EXPECT_TRUE(filter.startsWith(QStringLiteral("图片 (")));
    // Both spellings of the JPG extension must be listed.
    for (const char* pattern : {"*.bmp", "*.jpg", "*.JPG", "*.png", "*.gif", "*.jpeg"})
        EXPECT_TRUE(filter.contains(QLatin1String(pattern)))
            << pattern << " in " << filter.toStdString();
}

TEST(DesktopTools, FirstKnownProgramOnTheSearchPath)
{
    TempHome empty;
    TempHome a;
    TempHome b;
    writeExecutable(a, QStringLiteral("kcmshell5"));
    writeExecutable(b, QStringLiteral("gnome-control-center"));
    // A file with a tool's name but no execute permission, used below to show it is not counted.
    a.writeFile(QStringLiteral("hardinfo"), "not executable");

    // A search folder without tools finds nothing.
    EXPECT_FALSE(findDesktopTool(DesktopTool::DateTime, {empty.path(QString())}).has_value());
    const auto gnome =
        findDesktopTool(DesktopTool::DateTime, {a.path(QString()), b.path(QString())});
    ASSERT_TRUE(gnome.has_value());
    // GNOME's panel comes first among the known tools, wherever it lies on the path.
    EXPECT_EQ(gnome->program, b.path(QStringLiteral("gnome-control-center")));
    EXPECT_EQ(gnome->arguments, QStringList{QStringLiteral("datetime")});
    // With only folder a searched, the other date-time tool is found, with its own argument.
    const auto kde = findDesktopTool(DesktopTool::DateTime, {a.path(QString())});
    ASSERT_TRUE(kde.has_value());
    EXPECT_EQ(kde->arguments, QStringList{QStringLiteral("clock")});
    // A file that cannot be run is no tool.
    EXPECT_FALSE(findDesktopTool(DesktopTool::Devices, {a.path(QString())}).has_value());
}

// openDesktopTool returns a problem text when no tool is found and an empty text once it has
// started one.
TEST(DesktopTools, NoToolIsSaidNotSilentlyIgnored)
{
    TempHome empty;
    EXPECT_EQ(openDesktopTool(DesktopTool::DateTime, {empty.path(QString())}),
              setup_texts::dateTimeToolMissing());
    EXPECT_EQ(openDesktopTool(DesktopTool::Devices, {empty.path(QString())}),
              setup_texts::deviceToolMissing());
    // A tool that is found is started.
    TempHome tools;
    // When run, the script writes a marker file next to itself; the test checks only the empty
    // result.
    tools.writeFile(QStringLiteral("hardinfo"), "#!/bin/sh\necho started > \"$0.ran\"\n");
    QFile(tools.path(QStringLiteral("hardinfo")))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(openDesktopTool(DesktopTool::Devices, {tools.path(QString())}), QString());
}
