/*
 * A modal dialog for choosing the map picture. It shows a scaled preview and a switch for whether
 * the map uses a picture. The constructor reads the switch and the current file from the settings.
 * chooseClicked loads a candidate into file_, readable_ and preview_, restoring all three when the
 * choice fails. continueClicked writes the file and the switch only for a readable file that still
 * exists. The switch is also saved on every toggle, and messageBox and chooseFile can be replaced
 * for tests.
 */
#include "ui/dialogs/picture_set_dialog.h"

#include "common/text_number.h"
#include "config/setting_keys.h"
#include "setup/picture_file.h"
#include "setup/setup_texts.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace T = setup_texts;

namespace {

// The preview is a small picture: it never keeps the full site plan.
constexpr int kPreviewSide = 480;

QString resolved(const AppContext& ctx, const QString& file)
{
    // A bare name is taken from the ProgramFolder, the program's current folder.
    return QFileInfo(file).isRelative() ? ctx.filePath(file) : file;
}

} // namespace

FrmPictureSet::FrmPictureSet(const AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("frm_picture_set"));
    setWindowTitle(T::pictureCaption());
    setModal(true);
    messageBox = [this](const QString& text, const QString& title) {
        QMessageBox::information(this, title, text);
    };
    chooseFile = [this](const QString& title, const QString& filter) {
        // The file dialog opens in the program folder.
        return QFileDialog::getOpenFileName(this, title, ctx_.programFolder(), filter);
    };

    auto* layout = new QVBoxLayout(this);
    auto* choose = new QPushButton(T::choosePicture(), this);
    choose->setObjectName(QStringLiteral("cmdChoose"));
    choose->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, &FrmPictureSet::chooseClicked);
    layout->addWidget(choose, 0, Qt::AlignLeft);

    auto* frame = new QGroupBox(T::previewFrame(), this);
    auto* frameLayout = new QVBoxLayout(frame);
    previewBox_ = new QLabel(frame);
    previewBox_->setObjectName(QStringLiteral("Image1"));
    previewBox_->setMinimumSize(360, 240);
    previewBox_->setAlignment(Qt::AlignCenter);
    frameLayout->addWidget(previewBox_);
    layout->addWidget(frame, 1);

    use_ = new QCheckBox(T::usePicture(), this);
    use_->setObjectName(QStringLiteral("Check1"));
    layout->addWidget(use_);
    auto* note = new QLabel(T::pictureNote(), this);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: red"));
    layout->addWidget(note);

    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(T::pictureCancel(), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* next = new QPushButton(T::pictureContinue(), this);
    next->setObjectName(QStringLiteral("cmdContinue"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(next, &QPushButton::clicked, this, &FrmPictureSet::continueClicked);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(next);
    layout->addLayout(buttons);

    // Opening: the switch and the picture in use.
    use_->setChecked(leadingNumber(readSetting(ctx_, keys::MapUse)) == 1);
    const QString file = resolved(ctx_, readSetting(ctx_, keys::MapFilePictureDialog));
    if (QFileInfo(file).isFile()) {
        file_ = file;
        const PictureLoad load = loadPictureFile(file);
        // The file is kept even when it cannot be read. readable_ stays false, so continueClicked
        // reports it instead of saving it.
        readable_ = load.ok();
        showPreview(load.image); // a picture that cannot be shown leaves the preview empty
    }
    // Changing the switch saves it at once.
    connect(use_, &QCheckBox::toggled, this, [this](bool on) {
        writeSetting(ctx_, keys::MapUse, on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    resize(520, 460);
}

void FrmPictureSet::showPreview(const QImage& picture)
{
    // First fitted within 480x480 keeping the aspect ratio, so 2000x1000 becomes 480x240. It is
    // then stretched to the label's size without keeping the aspect ratio.
    preview_ = picture.isNull() ? QImage()
                                : picture.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio,
                                                 Qt::SmoothTransformation);
    if (preview_.isNull()) {
        previewBox_->clear();
        return;
    }
    previewBox_->setPixmap(QPixmap::fromImage(preview_).scaled(
        previewBox_->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void FrmPictureSet::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The pixmap has a fixed size, so it is scaled again from preview_ whenever the dialog, and
    // with it the label, changes size.
    if (!preview_.isNull())
        previewBox_->setPixmap(QPixmap::fromImage(preview_).scaled(
            previewBox_->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void FrmPictureSet::chooseClicked()
{
    // The current choice is saved and the preview cleared while the file dialog is open.
    const QString previousFile = file_;
    const QImage previousPreview = preview_;
    const bool previousReadable = readable_;
    showPreview(QImage());
    const QString chosen = chooseFile(T::fileDialogTitle(), pictureFileFilter());
    // An empty path means the file dialog was cancelled; nothing is loaded then.
    const PictureLoad load = chosen.isEmpty() ? PictureLoad() : loadPictureFile(chosen);
    if (chosen.isEmpty() || !load.ok()) {
        // The picture in use stays: the map never loses its picture to a bad file.
        file_ = previousFile;
        readable_ = previousReadable;
        showPreview(previousPreview);
        // A cancel shows its note with an empty title. A failed load shows the loader's problem
        // text.
        messageBox(chosen.isEmpty() ? T::noPictureChosen() : load.problem,
                   chosen.isEmpty() ? QString() : T::promptTitle());
        return;
    }
    file_ = chosen;
    readable_ = true;
    showPreview(load.image);
}

void FrmPictureSet::continueClicked()
{
    // An empty or vanished file writes nothing. The dialog is accepted in every case, including
    // after the unreadable-file message.
    if (!file_.isEmpty() && QFileInfo(file_).isFile()) {
        if (readable_) {
            writeSetting(ctx_, keys::MapFile, file_);
            writeSetting(ctx_, keys::MapUse,
                         use_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        } else {
            messageBox(T::pictureUnreadable(QFileInfo(file_).fileName()), T::promptTitle());
        }
    }
    accept();
}
