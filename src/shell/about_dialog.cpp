/*
 * Builds the about dialog's picture, title, version and platform labels and two buttons in a grid,
 * and wires the system-information button. The constructor sets the three std::function members to
 * default behaviour: the tool lookup goes through QStandardPaths, the tool is started detached,
 * and messages appear in a QMessageBox. Because they are public, a caller may replace them after
 * construction. openSystemInfo works only through these three members.
 */
#include "shell/about_dialog.h"

#include "shell/product_texts.h"
#include "shell/services_texts.h"
#include "shell/startup_tasks.h"
#include "shell/support_links.h"
#include "shell/tray_pictures.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QSysInfo>

FrmAbout::FrmAbout(QWidget* parent) : QDialog(parent)
{
    namespace T = services_texts;
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(T::aboutCaption() + QLatin1Char(' ') + product::programName());
    setModal(true);

    // The lookup runs on each click, not at construction. systemInfoTool receives a name lookup
    // over the executable search path, which yields an empty path for a name that is not found.
    findSystemInfo = [] {
        return systemInfoTool([](const QString& name) {
            return QStandardPaths::findExecutable(name);
        });
    };
    startProgram = [](const QString& program) { return QProcess::startDetached(program, {}); };
    // Captures this; the box takes the dialog's title as its caption at the moment it is shown.
    message = [this](const QString& text) {
        QMessageBox::information(this, windowTitle(), text);
    };

    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap::fromImage(programIconPicture()));
    auto* title = new QLabel(product::productTitle(), this);
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    title->setFont(titleFont);

    const ProgramVersion v = programVersion();
    version_ = new QLabel(T::aboutVersionPrefix() +
                              QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision),
                          this);
    version_->setObjectName(QStringLiteral("Label1"));
    platform_ = new QLabel(T::platformPrefix() + platformText(), this);
    auto* maker1 = new QLabel(T::makerLine1(), this);
    auto* maker2 = new QLabel(T::makerLine2(), this);

    ok_ = new QPushButton(T::ok(), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    ok_->setDefault(true);
    sysInfo_ = new QPushButton(T::systemInfoButton(), this);
    sysInfo_->setObjectName(QStringLiteral("cmdSysInfo"));
    // With auto-default off, Enter still triggers "确定" even while this button has focus.
    sysInfo_->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    // The picture spans rows 0..2 of column 0, and the text rows span columns 1..2. Row 3 is an
    // empty gap of at least 16 pixels before the maker lines, which sit beside the two buttons in
    // column 2.
    grid->addWidget(picture, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(title, 0, 1, 1, 2);
    grid->addWidget(version_, 1, 1, 1, 2);
    grid->addWidget(platform_, 2, 1, 1, 2);
    grid->setRowMinimumHeight(3, 16);
    grid->addWidget(maker1, 4, 0, 1, 2);
    grid->addWidget(ok_, 4, 2);
    grid->addWidget(maker2, 5, 0, 1, 2);
    grid->addWidget(sysInfo_, 5, 2);
    grid->setColumnStretch(1, 1);

    // "确定" is also the cancel button: Escape closes as it does.
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(sysInfo_, &QPushButton::clicked, this, &FrmAbout::openSystemInfo);
}

QString FrmAbout::platformText()
{
    return QSysInfo::prettyProductName() + QStringLiteral(" · Qt ") + QString::fromLatin1(qVersion());
}

void FrmAbout::openSystemInfo()
{
    const std::optional<QString> tool = findSystemInfo();
    // startProgram is not called when no tool was found; both that case and a failed start show
    // the same message.
    if (!tool || !startProgram(*tool))
        message(services_texts::systemInfoMissing());
}
