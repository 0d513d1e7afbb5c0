#pragma once

#include "common/app_context.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QCheckBox;
class QLabel;

// frm_picture_set, "指定底图背景图片：": chooses the map's background picture
// (map_file, map_use) and leads on to the layout editor.
class FrmPictureSet : public QDialog {
    Q_OBJECT
public:
    explicit FrmPictureSet(const AppContext& ctx, QWidget* parent = nullptr);

    // Message boxes (text, title); modal boxes unless replaced (tests).
    std::function<void(const QString&, const QString&)> messageBox;
    // The open-file dialog (title, filter) -> chosen file or empty; Qt's file
    // dialog unless replaced (tests).
    std::function<QString(const QString&, const QString&)> chooseFile;

    // "指定底图背景图片 >>"
    void chooseClicked();
    // "继续 ->": saves the choice; the dialog ends Accepted (open the editor).
    void continueClicked();

    // The file shown in the preview (empty when none).
    const QString& pictureFile() const { return file_; }
    bool previewShown() const { return !preview_.isNull(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPreview(const QImage& picture);

    const AppContext& ctx_;
    QString file_;
    bool readable_ = false; // file_ was read as a picture
    QImage preview_;
    QLabel* previewBox_ = nullptr;
    QCheckBox* use_ = nullptr; // Check1
};
