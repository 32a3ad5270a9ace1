/*
 * Shows the running update and answers the close button with a confirmation. The constructor
 * builds fixed-height rows from top to bottom and, once the widgets exist, starts the view model,
 * which calls back through the delegate methods. Download percentages fill half of the bar;
 * showInstalling then starts a timer whose ticks move the bar on, and showInstallFinished sets it
 * to 100. The bar's own value is the state that the install ticks count from. Both closeDialog and
 * showInstallFinished accept the dialog and then end the process.
 */
#include "KivUpgradeDialog.h"

#include "KivExitUpgradeTip.h"
#include "ProcessEnd.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace update {
namespace {

constexpr int kInstallTickMs = 1000;
// The ticks stop here, so 100 is left to showInstallFinished. From 50, at 2 a tick, it takes 24
// ticks to arrive.
constexpr int kInstallCeiling = 98;

void addGap(QVBoxLayout *rows, int height)
{
    rows->addSpacerItem(new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed));
}

QString percentText(int value)
{
    // arg() replaces %1 and leaves the last percent sign as it is: 16 gives "16%".
    return QStringLiteral("%1%").arg(value);
}

} // namespace

KivUpgradeDialog::KivUpgradeDialog(QWidget *parent, const QString &version, const QString &notice,
                                   const QString &md5, const QString &url,
                                   const QString &encodedFileName, AriaLaunch launch)
    : KivDialog(parent, 16, 0, QMargins(20, 0, 16, 0), false)
    , m_viewModel(std::make_shared<KivUpgradeDialogViewModel>(this, std::move(launch)))
{
    setFixedSize(580, 425);
    setObjectName(QStringLiteral("KivUpgradeDialog"));
    setStyleSheet(
        QStringLiteral("#KivUpgradeDialog{background:#0F1012; border: 1px solid #464649}"));

    auto *rows = new QVBoxLayout();
    rows->setSpacing(0);
    contentLayout()->addLayout(rows);
    contentLayout()->setAlignment(rows, Qt::AlignTop);

    addGap(rows, 10);
    QWidget *titleRow = addRow(rows, QStringLiteral("closeBtnWidget"), 24);
    // The cast holds because addRow gives its row a QHBoxLayout; another layout type there would
    // make these casts undefined.
    auto *titleLayout = static_cast<QHBoxLayout *>(titleRow->layout());
    titleLayout->setAlignment(Qt::AlignRight);
    titleLayout->setContentsMargins(16, 2, 10, 0);
    auto *title = new QLabel(QCoreApplication::translate("KIV", "zorvan-update"), titleRow);
    title->setObjectName(QStringLiteral("versionLabel"));
    title->setStyleSheet(QStringLiteral(
        "font-size: 12px; font-family: \"Microsoft YaHei UI, Microsoft YaHei\"; font-weight: 400; "
        "color: #99FFFFFF; background: transparent; border: none;"));
    titleLayout->addWidget(title);
    titleLayout->addSpacerItem(
        new QSpacerItem(25, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_closeButton = new QPushButton(titleRow);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    // A QPushButton in a QDialog is auto-default; with both flags off, Enter doesn't press the
    // close button.
    m_closeButton->setDefault(false);
    m_closeButton->setAutoDefault(false);
    titleLayout->addWidget(m_closeButton);

    addGap(rows, 20);
    QWidget *versionRow = addRow(rows, QStringLiteral("versionWidget"), 28);
    auto *versionLayout = static_cast<QHBoxLayout *>(versionRow->layout());
    versionLayout->setAlignment(Qt::AlignLeft);
    versionLayout->setContentsMargins(24, 0, 24, 0);
    m_versionLabel = new QLabel(QCoreApplication::translate("KIV", "upgrade-newversion")
                                    + QStringLiteral(" v") + version,
                                versionRow);
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    m_versionLabel->setFixedWidth(300);
    m_versionLabel->setStyleSheet(QStringLiteral(
        "font-size: 20px; font-family: \"Microsoft YaHei\"; font-weight: 400; color: #FFFFFF; "
        "background: transparent; border: none;"));
    versionLayout->addWidget(m_versionLabel);

    addGap(rows, 10);
    QWidget *noticeRow = addRow(rows, QStringLiteral("rebootContentWidget"), 212);
    auto *noticeLayout = static_cast<QHBoxLayout *>(noticeRow->layout());
    noticeLayout->setContentsMargins(0, 0, 0, 0);
    auto *noticeText = new QTextEdit(noticeRow);
    noticeText->setReadOnly(true);
    noticeText->setPlainText(notice);
    noticeText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    noticeText->setStyleSheet(QStringLiteral(
        "background: transparent; border: none; font-family: \"Microsoft YaHei\"; font-size: "
        "13px; line-height: 20px; margin-top: 8px; margin-left: 24px; margin-right: 16px; "
        "margin-bottom: 8px; color: #ACACAC;"));
    noticeLayout->addWidget(noticeText);
    auto *picture = new QLabel(noticeRow);
    picture->setObjectName(QStringLiteral("upgradeContentImageWidget"));
    picture->setFixedSize(160, 200);
    // Scaling keeps the aspect ratio, so a picture of other proportions leaves part of the 160 by
    // 200 label empty.
    picture->setPixmap(QPixmap(QStringLiteral(":/png/icon/upgrade/upgrading.png"))
                           .scaled(160, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    noticeLayout->addWidget(picture);
    noticeLayout->addSpacerItem(new QSpacerItem(24, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));

    addGap(rows, 10);
    QWidget *progressRow = addRow(rows, QStringLiteral("addProgressWidget"), 16);
    progressRow->layout()->setContentsMargins(24, 0, 24, 0);
    m_progressBar = new QProgressBar(progressRow);
    m_progressBar->setFixedSize(498, 6);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setStyleSheet(QStringLiteral(
        "QProgressBar{border: none; color: transparent; background: rgba(0, 0, 0, 50%);} "
        "QProgressBar::chunk{border: 0px solid; color: transparent; background: "
        "qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #ff5340,stop:1 #db082c);}"));
    progressRow->layout()->addWidget(m_progressBar);

    QWidget *tipsRow = addRow(rows, QStringLiteral("ProgressTipsWidget"), 22);
    auto *tipsLayout = static_cast<QHBoxLayout *>(tipsRow->layout());
    tipsLayout->setAlignment(Qt::AlignLeft);
    tipsLayout->setContentsMargins(24, 0, 24, 0);
    auto *tips = new QLabel(QCoreApplication::translate("KIV", "upgrade-upgrading"), tipsRow);
    tips->setObjectName(QStringLiteral("progressTipsLabel"));
    tips->setStyleSheet(QStringLiteral(
        "font-size: 13px; font-family: \"Microsoft YaHei\"; font-style: \"EN-Regular\"; "
        "font-weight: 400; color: #FFFFFF; padding-right: 4px; background: transparent; border: "
        "none;"));
    tipsLayout->addWidget(tips);
    m_percentLabel = new QLabel(percentText(0), tipsRow);
    m_percentLabel->setObjectName(QStringLiteral("precentLabel"));
    m_percentLabel->setFixedWidth(40);
    m_percentLabel->setStyleSheet(QStringLiteral(
        "font-size: 13px; font-family: \"Segoe UI\", Roboto, \"Helvetica Neue\", Helvetica, Arial, "
        "\"Hiragino Sans GB\", \"Microsoft YaHei UI\", \"Microsoft YaHei\", \"Source Han Sans "
        "CN\", sans-serif; font-weight: 400; color: #DC1833;"));
    tipsLayout->addWidget(m_percentLabel);

    // This replaces the sheet that addRow set, so the transparent background and the width are
    // repeated here.
    for (QWidget *above : {titleRow, versionRow})
        above->setStyleSheet(QStringLiteral("#%1{background: transparent; width:100vw; "
                                            "margin-top:-80px;}")
                                 .arg(above->objectName()));

    connect(m_closeButton, &QPushButton::clicked, this, &KivUpgradeDialog::confirmExit,
            Qt::DirectConnection);
    // Comes last: the view model's callbacks write to the bar, the percentage label and the close
    // button without a null check.
    m_viewModel->beginUpgrade(url, md5, encodedFileName);
}

// The name doubles as the style sheet's selector, so the rule applies to the row and not to the
// labels inside it. The margins stay at the style's default until the caller sets them.
QWidget *KivUpgradeDialog::addRow(QVBoxLayout *rows, const QString &objectName, int height)
{
    auto *row = new QWidget(this);
    row->setObjectName(objectName);
    row->setFixedHeight(height);
    row->setStyleSheet(
        QStringLiteral("#%1{background: transparent; width:100vw;}").arg(objectName));
    auto *layout = new QHBoxLayout(row);
    layout->setSpacing(0);
    rows->addWidget(row);
    return row;
}

// Halves with integer division: 33 shows as 16, 75 as 37 and 100 as 50, which is where the install
// ticks take over.
void KivUpgradeDialog::showDownloadProgress(int percent)
{
    const int value = percent / 2;
    m_progressBar->setValue(value);
    m_percentLabel->setText(percentText(value));
}

// With the button disabled, no new confirmation can be opened from it while the installer runs.
void KivUpgradeDialog::showInstalling()
{
    m_installTimerId = startTimer(kInstallTickMs);
    m_closeButton->setEnabled(false);
}

// Reads the bar instead of keeping a counter: 50 becomes 52, 96 becomes 98, and at 98 later ticks
// return early. The label is taken from the bar too, so the two agree.
void KivUpgradeDialog::installTick()
{
    if (m_progressBar->value() >= kInstallCeiling)
        return;
    m_progressBar->setValue(m_progressBar->value() + 2);
    m_percentLabel->setText(percentText(m_progressBar->value()));
}

// Qt timer ids are above 0, so before showInstalling the initial 0 matches no event. Timers of the
// base class must still reach it.
void KivUpgradeDialog::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_installTimerId)
        installTick();
    else
        KivDialog::timerEvent(event);
}

// Touches widgets, so it has to run on the main thread; the view model posts it there from its
// pool thread.
void KivUpgradeDialog::showInstallFinished()
{
    accept();
    m_progressBar->setValue(100);
    m_percentLabel->setText(percentText(100));
    terminateProcess(0);
}

// Reached through the tip's signal, so it runs while confirmExit is still inside the tip's exec();
// the tip has accepted by then.
void KivUpgradeDialog::closeDialog()
{
    accept();
    terminateProcess(0);
}

void KivUpgradeDialog::confirmExit()
{
    // Created at the first click and kept, with this dialog as parent. The connection sits inside
    // the branch so that a second click doesn't connect again and run closeDialog twice.
    if (!m_exitTip) {
        m_exitTip = new KivExitUpgradeTip(this);
        connect(m_exitTip, &KivExitUpgradeTip::sigCloseUpgradeDialog, this,
                &KivUpgradeDialog::closeDialog);
    }
    // exec() runs a nested event loop, so download progress goes on being delivered behind the
    // question.
    m_exitTip->exec();
}

// A QCloseEvent starts out accepted, so an empty body lets the window hide. QDialog's own handler,
// which would reject, isn't called.
void KivUpgradeDialog::closeEvent(QCloseEvent *)
{
    // A close request of the system does not ask: the dialog hides and the update goes on.
}

} // namespace update
