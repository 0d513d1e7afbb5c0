/*
 * Lays out a fixed-size console dialog in twips and hands its logic to a WebConsole, for which the
 * dialog is the ConsoleView: list lines, input, questions, messages and opening addresses. The
 * constructor fills the fields from the console's opening values; after that a one-second Clock
 * timer and each edit of the host call refreshNetwork, which copies the console's network state
 * into the status line, switch, password and links. Menu operations go through runOperation, which
 * shows a covering panel while they run.
 */
#include "web/data2web_window.h"

#include "shell/ui_units.h"
#include "web/web_texts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

namespace {

constexpr int kConsoleTimeoutMs = 60000;
constexpr int kStatusTwips = 330;

// Word-wrapped, so a text wider than the given width breaks into lines inside the box.
QLabel* textAt(QWidget* parent, const QString& text, int left, int top, int width, int height = 300)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(twipsRect(left, top, width, height));
    label->setWordWrap(true);
    return label;
}

} // namespace

// console_ is built from *client_, which works because client_ is declared, and so initialized,
// before it; the static_cast picks the dialog's private ConsoleView base.
FrmData2Web::FrmData2Web(Clock& clock, const AppContext& ctx, NetworkProbe& network, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      clock_(clock), ctx_(ctx), network_(network),
      client_(std::make_unique<WebClient>(clock, kConsoleTimeoutMs)),
      console_(std::make_unique<WebConsole>(ctx, *client_, network, static_cast<ConsoleView&>(*this)))
{
    setObjectName(QStringLiteral("frmData2Web"));
    setWindowTitle(web_texts::consoleCaption());
    setFont(songFont(9));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colorFromBgr(0xC0E0FF));
    setPalette(pal);

    // Link picture.
    picture1_ = new QWidget(this);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setGeometry(twipsRect(0, 0, 5400, 2800));
    // Mouse tracking makes picture1_ receive MouseMove with no button held, which eventFilter uses
    // to turn both links back to their plain colour.
    picture1_->setMouseTracking(true);
    picture1_->installEventFilter(this);
    textAt(picture1_, web_texts::browseIntro(), 240, 240, 4900, 500);
    labHttp_ = textAt(picture1_, web_texts::emptyLink(), 240, 780, 4900, 560);
    labHttp_->setObjectName(QStringLiteral("LabHttp"));
    textAt(picture1_, web_texts::adminIntro(), 240, 1500, 4900, 500);
    labAdmin_ = textAt(picture1_, web_texts::emptyLink(), 240, 2040, 4900, 560);
    labAdmin_->setObjectName(QStringLiteral("LabAdmin"));
    // Both links share the filter: a hovered link turns red and a mouse release opens its text as
    // an address.
    for (QLabel* link : {labHttp_, labAdmin_}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
        setLinkColour(link, false);
    }

    // Settings frame.
    auto* frame = new QGroupBox(web_texts::settingsFrame(), this);
    frame_ = frame;
    frame->setGeometry(twipsRect(5520, 120, 3900, 2560));
    textAt(frame, web_texts::serverLabel(), 120, 300, 3600);
    webSite_ = new QComboBox(frame);
    webSite_->setObjectName(QStringLiteral("WebSite"));
    webSite_->setEditable(true);
    webSite_->setGeometry(twipsRect(120, 600, 3600, 330));
    webSite_->setStyleSheet(QStringLiteral("color: #FF0000;"));
    textAt(frame, web_texts::accountLabel(), 120, 1000, 1500);
    userName_ = new QLineEdit(frame);
    userName_->setObjectName(QStringLiteral("UserName"));
    userName_->setReadOnly(true);
    userName_->setGeometry(twipsRect(1620, 980, 2100, 330));
    passWordLabel_ = textAt(frame, web_texts::passwordLabel(), 120, 1380, 1500);
    // Only the row is hidden; passWord_ still holds the password that fields() passes to
    // operations and refreshNetwork may replace.
    passWordLabel_->hide();
    passWord_ = new QLineEdit(frame);
    passWord_->setObjectName(QStringLiteral("PassWord"));
    passWord_->setReadOnly(true);
    passWord_->setEchoMode(QLineEdit::Password);
    passWord_->setGeometry(twipsRect(1620, 1360, 2100, 330));
    passWord_->hide();
    check1_ = new QCheckBox(web_texts::publishSwitch(), frame);
    check1_->setObjectName(QStringLiteral("Check1"));
    check1_->setGeometry(twipsRect(120, 1440, 3600, 330));
    cmdTest_ = new QPushButton(web_texts::testAndSetup(), frame);
    cmdTest_->setObjectName(QStringLiteral("CmdTest_Setting"));
    cmdTest_->setGeometry(twipsRect(240, 1920, 1500, 420));
    cmdSetOk_ = new QPushButton(web_texts::okButton(), frame);
    cmdSetOk_->setObjectName(QStringLiteral("CmdSetOk"));
    cmdSetOk_->setGeometry(twipsRect(2100, 1920, 1500, 420));

    statusBar_ = new QLabel(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar_->setFrameShape(QFrame::Panel);
    statusBar_->setFrameShadow(QFrame::Sunken);

    // Operations panel, out of sight until an operation runs.
    picture2_ = new QWidget(this);
    picture2_->setObjectName(QStringLiteral("Picture2"));
    picture2_->setAutoFillBackground(true);
    progress_ = new QProgressBar(picture2_);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setTextVisible(false);
    list1_ = new QListWidget(picture2_);
    list1_->setObjectName(QStringLiteral("List1"));
    labBfB_ = new QLabel(picture2_);
    labBfB_->setObjectName(QStringLiteral("LabBfB"));
    labBfB_->hide();
    cmdTOk_ = new QPushButton(web_texts::okButton(), picture2_);
    cmdTOk_->setObjectName(QStringLiteral("CmdTOk"));

    buildMenu();
    // The test button opens the management menu just below its bottom-left corner.
    connect(cmdTest_, &QPushButton::clicked, this,
            [this] { menu_->popup(cmdTest_->mapToGlobal(QPoint(0, cmdTest_->height()))); });
    connect(cmdSetOk_, &QPushButton::clicked, this, &FrmData2Web::saveAndClose);
    connect(cmdTOk_, &QPushButton::clicked, this, &FrmData2Web::hidePanel);
    connect(webSite_, &QComboBox::editTextChanged, this, [this] { refreshNetwork(); });

    // Opening.
    const ConsoleFields f = console_->opening();
    // The host is set before the first refreshNetwork, which reads currentText; editTextChanged is
    // already connected, so this line may refresh once as well.
    webSite_->setEditText(f.host);
    userName_->setText(f.user);
    passWord_->setText(f.password);
    check1_->setChecked(f.publish);
    refreshNetwork();
    // sizeWindow reads the frame's geometry and hides the panel, so it runs after all controls
    // exist.
    sizeWindow();
    timer_ = clock_.repeating(1000, [this] { refreshNetwork(); });
}

FrmData2Web::~FrmData2Web()
{
    if (timer_)
        clock_.cancel(timer_);
}

void FrmData2Web::buildMenu()
{
    menu_ = new QMenu(web_texts::managementMenu(), this);
    menu_->setObjectName(QStringLiteral("menuWebCtrl"));
    // op wraps a WebConsole member into a menu slot: op(&WebConsole::TestServer) calls
    // console_->TestServer(fields()) inside runOperation, under the busy panel.
    auto op = [this](void (WebConsole::*member)(const ConsoleFields&)) {
        return [this, member] { runOperation([this, member](const ConsoleFields& f) { (console_.get()->*member)(f); }); };
    };
    menu_->addAction(web_texts::menuTestServer(), this, op(&WebConsole::TestServer));
    menu_->addSeparator();
    menu_->addAction(web_texts::menuAdminPassword(), this, op(&WebConsole::SetAdminPassword));
    menu_->addAction(web_texts::menuSiteAdmin(), this, [this] { openAddress(labAdmin_->text()); });
    menu_->addAction(web_texts::menuStatistics(), this, op(&WebConsole::ShowStatistics));
    menu_->addSeparator();
    menu_->addAction(web_texts::menuDeleteData(), this, op(&WebConsole::DeleteServerData));
    QAction* resend = menu_->addAction(web_texts::menuDeleteAndResend());
    resend->setEnabled(false);
    menu_->addAction(web_texts::menuBrowseData(), this, [this] { openAddress(labHttp_->text()); });
}

void FrmData2Web::sizeWindow()
{
    // The window reaches a 200-twip margin past the settings frame and is as tall as the link
    // picture plus the status bar, which spans the full width at the bottom.
    const QRect frame = frame_->geometry();
    const int statusHeight = twipsToPx(kStatusTwips);
    const int width = frame.right() + 1 + twipsToPx(200);
    const int height = statusHeight + picture1_->height();
    setFixedSize(width, height);
    statusBar_->setGeometry(0, height - statusHeight, width, statusHeight);
    picture1_->move(0, 0);
    // hidePanel parks the panel right of width(), so it must follow setFixedSize.
    hidePanel();
    // Centred on the main screen when it has one, else on the screen.
    if (QWidget* owner = parentWidget(); owner && owner->isVisible())
        move(owner->frameGeometry().center() - rect().center());
    else if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void FrmData2Web::showPanel()
{
    // The bar and list take the middle four fifths: in a 100-px wide window the bar is 80 px wide
    // at x 10, and the list fills the height between the bar and the OK button.
    picture2_->setGeometry(0, 0, width(), height());
    const int barWidth = width() * 4 / 5;
    progress_->setGeometry((width() - barWidth) / 2, twipsToPx(150), barWidth, twipsToPx(240));
    const int listTop = progress_->geometry().bottom() + 1 + twipsToPx(100);
    const int buttonHeight = twipsToPx(420);
    list1_->setGeometry(progress_->x(), listTop, barWidth,
                        height() - listTop - buttonHeight - twipsToPx(240));
    cmdTOk_->setGeometry(width() - twipsToPx(1500) - progress_->x(), height() - buttonHeight - twipsToPx(100),
                         twipsToPx(1500), buttonHeight);
    picture2_->raise();
    // Emptied on each opening, so the list shows only the present operation's lines.
    list1_->clear();
}

void FrmData2Web::hidePanel()
{
    // While an operation runs the panel stays, so its OK button cannot hide it mid-run.
    if (operationRunning_)
        return;
    // The panel is moved off to the right rather than hidden; panelShown reads that position back.
    picture2_->setGeometry(width() + twipsToPx(200), 0, width(), height());
}

bool FrmData2Web::panelShown() const
{
    // True when the panel's left edge lies inside the window, as after showPanel put it at x 0.
    return picture2_->x() < width();
}

void FrmData2Web::runOperation(const std::function<void(const ConsoleFields&)>& operation)
{
    // Guards re-entry: an operation may open dialogs whose event loops can deliver another menu
    // click.
    if (operationRunning_)
        return;
    operationRunning_ = true;
    showPanel();
    progress_->setRange(0, 0); // busy while the server is asked
    operation(fields());
    // After the operation returns the bar shows full, and the panel stays until its OK button is
    // pressed.
    progress_->setRange(0, 100);
    progress_->setValue(100);
    operationRunning_ = false;
}

ConsoleFields FrmData2Web::fields() const
{
    ConsoleFields f;
    // currentText of the editable combo box is the host as typed, not only a listed entry.
    f.host = webSite_->currentText();
    f.user = userName_->text();
    f.password = passWord_->text();
    f.publish = check1_->isChecked();
    f.adminLink = labAdmin_->text();
    return f;
}

void FrmData2Web::refreshNetwork()
{
    const ConsoleNetwork net = console_->networkState(webSite_->currentText());
    statusBar_->setText(net.statusLine);
    // Keep leaves the enabled state as it is; Enable enables the switch and any other value
    // disables it.
    if (net.publishSwitch != ConsoleNetwork::Switch::Keep)
        check1_->setEnabled(net.publishSwitch == ConsoleNetwork::Switch::Enable);
    // Password and links change only when the console gives a value for them; an empty optional
    // leaves what is shown.
    if (net.password)
        passWord_->setText(*net.password);
    if (net.browseLink)
        labHttp_->setText(*net.browseLink);
    if (net.adminLink)
        labAdmin_->setText(*net.adminLink);
}

void FrmData2Web::saveAndClose()
{
    if (operationRunning_)
        return;
    console_->save(fields());
    // Set before accept so that closeEvent lets this close through.
    closing_ = true;
    accept();
}

// Leaving out the base call keeps QDialog from hiding the dialog with a Rejected result.
void FrmData2Web::reject()
{
    // Closed only through "确 定".
}

void FrmData2Web::closeEvent(QCloseEvent* event)
{
    if (closing_)
        event->accept();
    else
        event->ignore();
}

void FrmData2Web::setLinkColour(QLabel* link, bool hovered)
{
    link->setStyleSheet(hovered ? QStringLiteral("color: #FF0000; text-decoration: underline;")
                                : QStringLiteral("color: #0000FF; text-decoration: underline;"));
}

bool FrmData2Web::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picture1_ && event->type() == QEvent::MouseMove) {
        setLinkColour(labHttp_, false);
        setLinkColour(labAdmin_, false);
    } else if ((watched == labHttp_ || watched == labAdmin_)) {
        auto* link = static_cast<QLabel*>(watched);
        if (event->type() == QEvent::Enter)
            setLinkColour(link, true);
        else if (event->type() == QEvent::MouseButtonRelease)
            openAddress(link->text());
    }
    // The base filter returns false, so the labels still receive these events.
    return QDialog::eventFilter(watched, event);
}

void FrmData2Web::clearList()
{
    list1_->clear();
}

void FrmData2Web::addLine(const QString& line)
{
    list1_->addItem(line);
    list1_->scrollToBottom();
}

std::optional<QString> FrmData2Web::inputBox(const QString& prompt, const QString& caption,
                                             const QString& defaultText)
{
    // A set hook replaces the dialog, as in tests; the other services below follow the same rule.
    if (inputBoxHook)
        return inputBoxHook(prompt, caption, defaultText);
    bool ok = false;
    const QString answer =
        QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, defaultText, &ok);
    // Cancel gives nullopt, while an accepted empty text comes back as an empty string.
    if (!ok)
        return std::nullopt;
    return answer;
}

bool FrmData2Web::askYesNo(const QString& question, const QString& caption)
{
    if (questionHook)
        return questionHook(question, caption);
    return QMessageBox::question(this, caption, question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void FrmData2Web::showMessage(const QString& text, const QString& caption)
{
    if (messageHook)
        messageHook(text, caption);
    else
        QMessageBox::information(this, caption, text);
}

void FrmData2Web::openAddress(const QString& address)
{
    if (browserHook)
        browserHook(address);
    else
        QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}
