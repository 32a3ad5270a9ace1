/*
 * Builds the text line and its buttons, then keeps them in step with the edition's model. Texts
 * arrive through showPercent, showSpeed and the delegate setters, while button visibility follows
 * the model's state signals. A click on pause is sent out as a model signal, and a click on cancel
 * goes to the view model for confirmation; the line is reset only when the model acknowledges the
 * cancel. A pause by the player is not stored here but read from the launcher manager, and it
 * decides whether the buttons survive the end of a download state.
 */
#include "T8ProgressInfo.h"

#include "K204Model.h"
#include "LauncherConfig.h"
#include "LauncherMgr.h"
#include "StateClock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

constexpr int kDownloadState = 5;
constexpr int kPatchState = 8;
constexpr int kExtendDownloadState = 11;
// Compared with the manager's downloadAction, unlike the three values above, which are states
// carried by the enter and leave signals.
constexpr int kPausedByPlayer = 6;

const QString kFont = QStringLiteral("font-family: FZBeiWeiKaiShu-S19;");

QLabel *newLabel(int pixelSize, const char *colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setStyleSheet(QStringLiteral("QLabel{%1 font-size:%2px; color:%3;}")
                             .arg(kFont)
                             .arg(pixelSize)
                             .arg(QLatin1String(colour)));
    return label;
}

// A 50 x 50 picture button: "<base>_normal", "_hover" and "_press".
QString pictureButtonStyle(const QString &selector, const char *base)
{
    const QString art = QStringLiteral(":/tarnfell/icon/tarnfell/%1_%2.png");
    // The selector is repeated before each pseudo-state, so one that already ends in ":checked"
    // gives "...:checked:hover" and so on.
    return QStringLiteral("%1{border:none; image:url(%2);} %1:hover{image:url(%3);} "
                          "%1:pressed{image:url(%4);}")
        .arg(selector, art.arg(QLatin1String(base), QStringLiteral("normal")),
             art.arg(QLatin1String(base), QStringLiteral("hover")),
             art.arg(QLatin1String(base), QStringLiteral("press")));
}

QPushButton *newRoundButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFixedSize(50, 50);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

T8ProgressInfo::T8ProgressInfo(int edition, QWidget *parent)
    : QWidget(parent)
    , m_edition(edition)
    , m_viewModel(std::make_shared<T8ProgressInfoViewModel>(this))
{
    auto *layout = new QHBoxLayout(this);
    setMaximumWidth(1200);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    // The layout must be installed by now, since both build methods add their group to it. The
    // stretch between the two calls pushes the groups to opposite ends.
    buildLeftGroup();
    layout->addStretch(1);
    buildRightGroup();

    const auto title = K204Model::modelForEdition(edition);
    connect(title.get(), &K204Model::sigCancelDownloadAck, this, &T8ProgressInfo::onCancelDownload);
    connect(m_pause, &QPushButton::toggled, this, &T8ProgressInfo::onDownloadToogle);
    connect(m_cancel, &QPushButton::clicked, this, &T8ProgressInfo::onCancelButtonClicked);
    connect(title.get(), &K204Model::sigStateEnter, this, &T8ProgressInfo::onEnterState);
    connect(title.get(), &K204Model::sigStateLeave, this, &T8ProgressInfo::onLeaveState);
    connect(title.get(), &K204Model::sigDownloadAction, this, &T8ProgressInfo::onDownloadAction);
    connect(title.get(), &K204Model::sigInitAction, this, &T8ProgressInfo::onInitAction);
    connect(title.get(), &K204Model::sigAboutToPatch, this, &T8ProgressInfo::onAboutToPatch);
    // Attached last, so that any delegate call made from there finds the labels and buttons
    // created.
    m_viewModel->onAttached(edition);
}

T8ProgressInfo::~T8ProgressInfo() = default;

void T8ProgressInfo::buildLeftGroup()
{
    auto *group = new QWidget(this);
    group->setFixedHeight(36);
    auto *row = new QHBoxLayout(group);
    row->setSpacing(0);
    row->setContentsMargins(40, 0, 0, 0);

    // The figure has a box of its own so that hiding the box also removes the 32 px gap after the
    // figure.
    m_percentBox = new QWidget(group);
    m_percentBox->setFixedHeight(36);
    auto *box = new QHBoxLayout(m_percentBox);
    box->setSpacing(0);
    box->setContentsMargins(0, 0, 0, 0);
    m_percent = newLabel(32, "#BD8B28", m_percentBox);
    m_percent->setFixedHeight(36);
    m_percent->setText(QStringLiteral("0%"));
    box->addWidget(m_percent, 0, Qt::AlignLeft);
    box->addSpacing(32);
    row->addWidget(m_percentBox, 0, Qt::AlignLeft | Qt::AlignBottom);

    m_status = newLabel(18, "#4D3925", group);
    row->addWidget(m_status);
    row->addSpacing(16);
    m_speed = newLabel(18, "#4D3925", group);
    row->addWidget(m_speed);
    // The cast holds because the constructor installs a QHBoxLayout before calling this.
    static_cast<QHBoxLayout *>(layout())->addWidget(group, 0, Qt::AlignBottom);
}

void T8ProgressInfo::buildRightGroup()
{
    auto *group = new QWidget(this);
    group->setFixedHeight(50);
    auto *row = new QHBoxLayout(group);
    row->setSpacing(8);
    row->setContentsMargins(0, 0, 40, 0);

    m_pause = newRoundButton(group);
    m_pause->setObjectName(QStringLiteral("t8PauseButton"));
    m_pause->setCheckable(true);
    // The second set of rules is more specific, so a checked button shows the continue pictures
    // and an unchecked one the pause pictures.
    m_pause->setStyleSheet(
        pictureButtonStyle(QStringLiteral("#t8PauseButton"), "progress_pause")
        + pictureButtonStyle(QStringLiteral("#t8PauseButton:checked"), "progress_continue"));
    row->addWidget(m_pause);

    m_cancel = newRoundButton(group);
    m_cancel->setObjectName(QStringLiteral("t8CancelButton"));
    m_cancel->setStyleSheet(pictureButtonStyle(QStringLiteral("#t8CancelButton"), "progress_cancel"));
    row->addWidget(m_cancel);

    m_autoStart = new QRadioButton(QStringLiteral("安装完成启动游戏"), group);
    m_autoStart->setFixedHeight(32);
    m_autoStart->setCursor(Qt::PointingHandCursor);
    m_autoStart->setStyleSheet(
        QStringLiteral("QRadioButton{%1 font-size:16px; color:#4D3925; spacing:4px;}"
                       "QRadioButton::indicator{width:32px; height:32px;}"
                       "QRadioButton::indicator:unchecked{image:url(:/tarnfell/icon/tarnfell/radio_empty.png);}"
                       "QRadioButton::indicator:checked{image:url(:/tarnfell/icon/tarnfell/radio_select.png);}")
            .arg(kFont));
    // A lone radio button could not be unchecked by a click otherwise.
    m_autoStart->setAutoExclusive(false);
    LauncherConfig *config = LauncherConfig::instanceOf(m_edition);
    // The saved choice is loaded before the connection is made, so loading it does not write it
    // back to the configuration.
    m_autoStart->setChecked(config->getAutoStart());
    connect(m_autoStart, &QRadioButton::toggled, this,
            [config](bool on) { config->setAutoStart(on); });
    row->addWidget(m_autoStart, 0, Qt::AlignLeft | Qt::AlignVCenter);
    static_cast<QHBoxLayout *>(layout())->addWidget(group);
}

// Takes percent, not a fraction: 45.34 gives "45.3%".
void T8ProgressInfo::setPercentText(float value)
{
    m_percent->setText(QStringLiteral("%1%").arg(double(value), 0, 'f', 1));
}

void T8ProgressInfo::showPercent(float value, const QString &desc)
{
    // Hiding is not final: the next value below 100 fills the figure and shows the box again. The
    // status is set in both cases.
    if (value >= 100) {
        m_percent->clear();
        m_percentBox->hide();
    } else {
        setPercentText(value);
        m_percentBox->show();
    }
    m_status->setText(desc);
}

void T8ProgressInfo::showSpeed(const QString &text)
{
    if (text.isEmpty())
        return;
    // Must be tested before the split; otherwise the marker itself would be shown as the speed,
    // since it has no "|".
    if (text == QLatin1String("LOW_SPEED")) {
        m_speed->setText(QStringLiteral("（预计--:--:--进入游戏）"));
        return;
    }
    const QStringList parts = text.split(QLatin1Char('|'));
    const QString speed = parts.value(0);
    // For "3 MB/s|00:10:05" the parts are the speed and the time left, and a further part would be
    // ignored. With "3 MB/s" alone the time reads --:--:--.
    const QString timeLeft = parts.size() > 1 ? parts.at(1) : QStringLiteral("--:--:--");
    // The installed state is asked on each call: an installed game is told when the download
    // finishes, one not yet installed when it can be entered.
    const QString form
        = LauncherConfig::instanceOf(m_edition)->isInstalled()
              ? QStringLiteral("<html><head/><body><p><span style='color:#BD8B28;'>%1</span>（预计%2下载完成）</p></body></html>")
              : QStringLiteral("<html><head/><body><p><span style='color:#BD8B28;'>%1</span>（预计%2可进入游戏）</p></body></html>");
    // Passing both texts in one arg() call fills the places in a single pass, so a percent sign
    // inside the speed is not taken for a place.
    m_speed->setText(form.arg(speed, timeLeft));
}

void T8ProgressInfo::setAutoStartHidden(bool hidden)
{
    m_autoStart->setHidden(hidden);
}

void T8ProgressInfo::setStatusText(QString text)
{
    m_status->setText(text);
}

// Shows the text as given, without the splitting of showSpeed, so an empty text does clear the
// label.
void T8ProgressInfo::setSpeedText(QString text)
{
    m_speed->setText(text);
}

void T8ProgressInfo::setCancelHidden(bool hidden)
{
    m_cancel->setHidden(hidden);
}

void T8ProgressInfo::setPauseHidden(bool hidden)
{
    m_pause->setHidden(hidden);
    // A button that is shown again starts unchecked, that is with the pause picture, and no
    // continue request goes out. Hiding leaves its checked state alone.
    if (!hidden)
        setPausedQuietly(false);
}

void T8ProgressInfo::clearTexts()
{
    m_status->clear();
    m_speed->clear();
    // Only the box is hidden; the figure keeps its text until the next percent is set.
    m_percentBox->hide();
}

void T8ProgressInfo::setPausedQuietly(bool paused)
{
    // Blocks the button's signals until the method returns. Without it setChecked would run
    // onDownloadToogle, which could send a pause or continue request and start a new waiting time.
    const QSignalBlocker blocker(m_pause);
    m_pause->setChecked(paused);
}

bool T8ProgressInfo::isPausedDownload() const
{
    return LauncherMgr::instanceOf(m_edition)->downloadAction == kPausedByPlayer;
}

void T8ProgressInfo::onCancelButtonClicked()
{
    // Nothing changes on the line yet; onCancelDownload clears it once sigCancelDownloadAck
    // arrives.
    m_viewModel->confirmCancel();
}

// Puts back the texts and the pause picture but leaves button visibility to the state handlers.
void T8ProgressInfo::onCancelDownload()
{
    setPausedQuietly(false);
    m_percent->setText(QStringLiteral("0%"));
    m_percentBox->show();
    m_status->clear();
    m_speed->clear();
}

// A download offers both buttons and a patch neither. The extended download takes away cancel only
// and leaves pause as it was.
void T8ProgressInfo::onEnterState(int state)
{
    switch (state) {
    case kDownloadState:
        m_pause->show();
        m_cancel->show();
        break;
    case kPatchState:
        m_pause->hide();
        m_cancel->hide();
        break;
    case kExtendDownloadState:
        m_cancel->hide();
        break;
    default:
        break;
    }
}

void T8ProgressInfo::onLeaveState(int state)
{
    if (state == kDownloadState) {
        // A pause by the player also leaves the download state; both buttons must stay then, or
        // there would be nothing to click to continue.
        if (isPausedDownload())
            return;
        m_pause->hide();
        m_cancel->hide();
    } else if (state == kPatchState || state == kExtendDownloadState) {
        // After a patch or an extended download pause returns without cancel, which comes back on
        // entering the download state.
        m_pause->show();
        m_cancel->hide();
    }
}

void T8ProgressInfo::onDownloadAction(int flag)
{
    // Only a flag of 0 without a pause by the player moves the line on to the file check, where
    // the buttons are hidden and the speed is emptied.
    if (flag != 0 || isPausedDownload())
        return;
    m_pause->hide();
    m_cancel->hide();
    m_status->setText(QStringLiteral("正在校验文件..."));
    m_speed->clear();
}

void T8ProgressInfo::onInitAction()
{
    // The configuration holds a fraction: 0.3 shows as "30.0%". This sets the figure directly,
    // leaving the status text alone.
    setPercentText(LauncherConfig::instanceOf(m_edition)->getFirstPackageProgress() * 100);
    m_percentBox->show();
}

// Runs after the button has already changed, with `toogle` true for pause. The interval counts
// from the last accepted change: after one at 10000 ms, a click at 12000 is refused and one at
// 13000 is accepted. A time of 0 means none has been accepted yet, so the first click passes.
void T8ProgressInfo::onDownloadToogle(bool toogle)
{
    const qint64 now = fsm::StateClock::nowMilliseconds();
    if (m_lastToggleMs != 0 && now - m_lastToggleMs < kToggleIntervalMs) {
        // The refused click has already flipped the button, so it is flipped back quietly;
        // m_lastToggleMs is not touched, and repeated clicks do not prolong the wait.
        setPausedQuietly(!toogle);
        return;
    }
    m_lastToggleMs = now;
    emit K204Model::modelForEdition(m_edition)->sigPauseOrContinueDownload(toogle);
    // The speed is hidden while paused and shown again on continue; its text is kept.
    m_speed->setHidden(toogle);
}

void T8ProgressInfo::onAboutToPatch()
{
    // Until the extended download is done the line stays as it is; after that the percent gives
    // way to the notice that the updater is being opened.
    if (!LauncherConfig::instanceOf(m_edition)->isExtendDownloadDone())
        return;
    m_percentBox->hide();
    m_status->setText(QStringLiteral("正在初始化并打开更新程序，请稍等。"));
}
