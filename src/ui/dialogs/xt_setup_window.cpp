/*
 * Layout editor window: a frame holds a LayoutCanvas drawn from a LayoutEditorModel, with scroll
 * bars and a white command panel of four mode buttons plus save and exit. load() must be called
 * after construction to fill the model from the station table and set the background picture. A
 * label click is passed to the model, and its answer opens the station dialog (with the model as
 * its caller) or asks whether to delete. messageBox, askYesNo and runStationDialog are replaceable
 * hooks. A successful save accepts the dialog and records whether the main screen should be
 * entered.
 */
#include "ui/dialogs/xt_setup_window.h"

#include "ui/dialogs/layout_canvas_window.h"
#include "ui/dialogs/map_scroll_window.h"
#include "ui/dialogs/station_parameters_dialog.h"

#include "config/station_table.h"
#include "setup/picture_file.h"
#include "setup/setup_texts.h"
#include "shell/ui_units.h"
#include "ui/main/model/main_screen_settings.h"
#include "ui/main/model/map_geometry.h"
#include "ui/main/model/site_picture.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace T = setup_texts;

namespace {

constexpr int kScrollBarTwips = 250;

QImage editorPicture(const AppContext& ctx)
{
    // The background exactly as the main screen shows it.
    const MapPictureChoice choice = mapPictureChoice(ctx);
    // Kind None gives a null image; the last return is reached only for a value outside the enum.
    switch (choice.kind) {
    case MapPictureChoice::Kind::None:
        return QImage();
    case MapPictureChoice::Kind::BuiltIn:
        return builtInSitePicture();
    case MapPictureChoice::Kind::File:
        return loadPictureFile(choice.path).image;
    }
    return QImage();
}

} // namespace

FrmXtSetup::FrmXtSetup(const AppContext& ctx, Clock& clock, int mainScreenStations, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      ctx_(ctx), clock_(clock), model_(mainScreenStations)
{
    setObjectName(QStringLiteral("frm_xt_setup"));
    setWindowTitle(T::editorCaption());
    setModal(true);
    messageBox = [this](const QString& text, const QString& title) {
        QMessageBox::information(this, title, text);
    };
    askYesNo = [this](const QString& text, const QString& title) {
        return QMessageBox::question(this, title, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    // By default the station dialog runs modally. Replacing this hook lets a caller drive the
    // dialog without a modal loop.
    runStationDialog = [](FrmSetP& dialog) { dialog.exec(); };

    frame_ = new QWidget(this);
    frame_->setObjectName(QStringLiteral("Frame1"));
    canvas_ = new LayoutCanvas(model_, frame_);
    vScroll_ = new QScrollBar(Qt::Vertical, frame_);
    vScroll_->setObjectName(QStringLiteral("VScroll1"));
    hScroll_ = new QScrollBar(Qt::Horizontal, this);
    hScroll_->setObjectName(QStringLiteral("HScroll1"));
    // Both bars start with an empty range until the areas are laid out.
    vScroll_->setRange(0, 0);
    hScroll_->setRange(0, 0);
    connect(vScroll_, &QScrollBar::valueChanged, this, [this] { scrolled(Qt::Vertical); });
    connect(hScroll_, &QScrollBar::valueChanged, this, [this] { scrolled(Qt::Horizontal); });
    connect(canvas_, &LayoutCanvas::labelClicked, this, &FrmXtSetup::labelClicked);
    connect(canvas_, &LayoutCanvas::firstPainted, this, &FrmXtSetup::firstPainted);
    connect(canvas_, &LayoutCanvas::pendingLabelMoved, this, [this] {
        // The button is released; the mode stays "增设监控点".
        modes_[0]->setChecked(false);
    });

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("PanelCommands"));
    panel_->setAutoFillBackground(true);
    QPalette white = panel_->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel_->setPalette(white);
    auto* column = new QVBoxLayout(panel_);
    column->addWidget(new QLabel(T::commandState(), panel_));
    // The buttons are checkable, and chooseMode keeps exactly one of them checked.
    for (int mode = 0; mode < 4; ++mode) {
        auto* b = new QPushButton(T::modeButton(mode), panel_);
        b->setObjectName(QStringLiteral("Option1_%1").arg(mode));
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setMinimumHeight(36);
        connect(b, &QPushButton::clicked, this, [this, mode] { chooseMode(mode); });
        modes_[std::size_t(mode)] = b;
        column->addWidget(b);
    }
    column->addStretch();
    auto* save = new QPushButton(T::saveAndEnter(), panel_);
    save->setObjectName(QStringLiteral("cmdSaveEnter"));
    auto* exit = new QPushButton(T::editorExit(), panel_);
    exit->setObjectName(QStringLiteral("cmdExit"));
    for (QPushButton* b : {save, exit}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(36);
        column->addWidget(b);
    }
    connect(save, &QPushButton::clicked, this, [this] { saveClicked(true); });
    connect(exit, &QPushButton::clicked, this, [this] { saveClicked(false); });
    // Setting the size fires resizeEvent, which lays out the areas.
    resize(1024, 740);
}

void FrmXtSetup::load()
{
    StationTable table;
    const StationTable::LoadOutcome outcome = table.load(ctx_);
    // A failed load shows the error but still loads whatever the table holds into the model.
    if (outcome == StationTable::LoadOutcome::Failed)
        messageBox(table.lastError(), T::promptTitle());
    model_.load(table);
    // The picture is set before refreshAll so that the labels are drawn over the right background;
    // the Empty message comes only after the areas are laid out.
    canvas_->setPicture(editorPicture(ctx_));
    canvas_->refreshAll();
    layoutAreas();
    if (outcome == StationTable::LoadOutcome::Empty)
        messageBox(T::noStations(), T::promptTitle());
}

void FrmXtSetup::chooseMode(int mode)
{
    for (int i = 0; i < 4; ++i)
        modes_[std::size_t(i)]->setChecked(i == mode);
    // The button index is cast straight to LayoutEditorModel::Mode, so the button order must match
    // the enum. A non-zero result is the index of the newly added label.
    const int added = model_.chooseMode(static_cast<LayoutEditorModel::Mode>(mode));
    if (added != 0) {
        // The new label appears at the top-left of the visible part of the map.
        const QPoint visible = -canvas_->pos();
        model_.pointerOverMap(pxToTwips(visible.x() + 20), pxToTwips(visible.y() + 20));
        canvas_->refreshLabel(added);
    }
}

void FrmXtSetup::labelClicked(int index)
{
    switch (model_.click(index)) {
    case LayoutEditorModel::ClickAction::None:
        return;
    case LayoutEditorModel::ClickAction::NewStationParameters:
        openStationDialog(true);
        return;
    case LayoutEditorModel::ClickAction::StationParameters:
        openStationDialog(false);
        return;
    case LayoutEditorModel::ClickAction::AskDelete:
        if (askYesNo(T::deleteQuestion(), T::deleteTitle())) {
            // The label's rectangle is taken before removal, so the area it covered can still be
            // repainted afterwards.
            const QRect old = canvas_->labelRect(index);
            model_.remove(index);
            canvas_->refreshLabel(index);
            canvas_->update(old);
        }
        return;
    }
}

void FrmXtSetup::openStationDialog(bool newStation)
{
    FrmSetP dialog(ctx_, clock_, model_, this);
    // The editor's messageBox is handed on, so a replaced hook also receives the station dialog's
    // messages.
    dialog.messageBox = messageBox;
    if (newStation)
        dialog.presetNewStation(model_.presetNumber());
    runStationDialog(dialog);
    // Caption and colours again from the records.
    canvas_->refreshAll();
}

void FrmXtSetup::saveClicked(bool enterMain)
{
    QString error;
    if (!model_.save(ctx_, &error)) {
        // Nothing is lost: the editor stays open with its stations.
        messageBox(T::saveFailed() + error, T::promptTitle());
        return;
    }
    // enterMain_ is set only after a successful save.
    enterMain_ = enterMain;
    accept();
}

void FrmXtSetup::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layoutAreas();
}

void FrmXtSetup::layoutAreas()
{
    const int bar = twipsToPx(kScrollBarTwips);
    const int panelWidth = rightPanelWidth();
    // For example, a width of 1024 with a 200-pixel panel leaves a frame 824 wide. The vertical
    // bar sits inside the frame's right edge and is raised above the canvas, while the horizontal
    // bar runs under the frame.
    const int frameWidth = std::max(0, width() - panelWidth);
    const int frameHeight = std::max(0, height() - bar);
    frame_->setGeometry(0, 0, frameWidth, frameHeight);
    panel_->setGeometry(frameWidth, 0, panelWidth, frameHeight);
    vScroll_->setGeometry(frameWidth - bar, 0, bar, frameHeight);
    hScroll_->setGeometry(0, frameHeight, frameWidth, bar);
    canvas_->move(0, 0);
    // The canvas goes back to the origin and grows to cover the frame; both bars are then synced
    // through scrolled().
    canvas_->coverAtLeast(frame_->size());
    vScroll_->raise();
    scrolled(Qt::Vertical);
    scrolled(Qt::Horizontal);
}

void FrmXtSetup::scrolled(Qt::Orientation orientation)
{
    // Each bar moves the canvas inside the frame along its own orientation only.
    scrollMapPicture(orientation == Qt::Vertical ? vScroll_ : hScroll_, canvas_, frame_,
                     orientation);
}
