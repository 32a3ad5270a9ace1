#include "KivPathSelectionDialog.h"

#include "ControlStyle.h"
#include "FileNames.h"
#include "FolderPicker.h"
#include "InstallPathRules.h"
#include "KivDialogPathSelectionError.h"
#include "KivMainViewManager.h"
#include "KivSvgWidget.h"
#include "LauncherMgr.h"
#include "MainWindow.h"
#include "MessageTipDialogs.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "RootPathLauncher.h"
#include "SizeText.h"
#include "Directories.h"
#include "T8GeneralDialog.h"
#include "UINotificationModel.h"
#include "svgbutton/KivBasePushButton.h"
#include "svgbutton/StyledPushButton.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include <spdlog/spdlog.h>

namespace {

constexpr int kNuboAppId = 101;
constexpr int kGame49 = 49;
constexpr int kGame28 = 28;
constexpr qint64 kGame49ExtraBytes = 53687091200; // 50 GiB
constexpr const char *kWarningIcon = ":/svg/svg/download/ic_space_warning.svg";
constexpr const char *kSpaceStyle = "font-size: 12px;color: %1";

std::shared_ptr<MyGamesModel> games()
{
    return ModelProvider::getModel<MyGamesModel>();
}

QString folderNameOf(int gameId)
{
    const auto library = games();
    return library ? QString::fromStdString(library->getInstallDirForGame(gameId)) : QString();
}

KivSvgWidget *newWarningIcon(QWidget *parent)
{
    auto *icon = new KivSvgWidget(parent);
    icon->load(QString::fromLatin1(kWarningIcon));
    icon->setFixedSize(16, 16);
    return icon;
}

} // namespace

bool isNuboSetupPending(int gameId)
{
    const auto library = games();
    if (!library || !library->isNuboApp(gameId))
        return false;
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!repository || !repository->isNuboInstalled())
        return true;
    const QString uninstaller = repository->installPath(kNuboAppId) + QLatin1Char('/')
                                + platform::programFileName(QStringLiteral("uninstall"));
    return !QFileInfo::exists(uninstaller);
}

KivPathSelectionDialog::KivPathSelectionDialog(int gameId, int contentId, QWidget *parent)
    : DialogBase(parent, 16, 48, QMargins(20, 12, 16, 12), Qt::AlignLeft, getMainWindow(), true)
    , m_viewModel(std::make_shared<KivPathSelectionDialogViewModel>(this))
    , m_gameId(gameId)
    , m_emulatorGame(games() && games()->isNuboApp(gameId))
{
    buildWidgets();
    m_viewModel->init({{"game_id", std::to_string(gameId)},
                       {"game_content_id", std::to_string(contentId)}});
}

KivPathSelectionDialog::~KivPathSelectionDialog()
{
    SPDLOG_DEBUG("~KivPathSelectionDialog");
}

void KivPathSelectionDialog::buildWidgets()
{
    setFocusPolicy(Qt::ClickFocus);
    setTitle(kivTr(m_emulatorGame ? QT_TRANSLATE_NOOP("KIV", "select_nubo_download")
                                  : QT_TRANSLATE_NOOP("KIV", "select-installation-path")));
    m_layout = new QVBoxLayout;
    m_layout->setContentsMargins(20, 0, 20, 20);
    m_layout->setSpacing(8);
    contentLayout()->addLayout(m_layout);

    auto *pathRow = new QWidget(this);
    pathRow->setObjectName(QStringLiteral("settingsPathWidget"));
    pathRow->setStyleSheet(QStringLiteral("#settingsPathWidget {background: transparent}"));
    pathRow->setFixedHeight(32);
    auto *pathLayout = newHBoxLayout();
    pathRow->setLayout(pathLayout);
    m_lineEdit = new QLineEdit(pathRow);
    m_lineEdit->setFixedHeight(32);
    m_lineEdit->setTextMargins(0, 0, 12, 0);
    m_lineEdit->setFocusPolicy(Qt::ClickFocus);
    // The client's style sheet gives line edits no dark look of their own.
    m_lineEdit->setStyleSheet(QStringLiteral(
        "font-size: 14px; color: rgba(255, 255, 255, 90%); border-color: #DC1833; "
        "background: #14ffffff; border-width: 1px; border-style: solid; border-radius: 4px; "
        "padding-left: 8px"));
    pathLayout->addWidget(m_lineEdit);
    pathLayout->addSpacerItem(new QSpacerItem(12, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_browseButton = createStyledPushButton(0, 14, 1);
    m_browseButton->setParent(pathRow);
    m_browseButton->setText(kivTr("browse"));
    pathLayout->addWidget(m_browseButton);
    m_layout->addWidget(pathRow);
    m_layout->addSpacerItem(new QSpacerItem(0, 2, QSizePolicy::Minimum, QSizePolicy::Fixed));

    auto *spaceLayout = newHBoxLayout();
    spaceLayout->setAlignment(Qt::AlignLeft);
    spaceLayout->setSpacing(5);
    m_spaceIcon = newWarningIcon(this);
    m_spaceIcon->hide();
    spaceLayout->addWidget(m_spaceIcon);
    m_spaceLabel = new QLabel(this);
    m_spaceLabel->setFixedWidth(420);
    m_spaceLabel->setWordWrap(true);
    m_spaceLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    spaceLayout->addWidget(m_spaceLabel);
    m_layout->addLayout(spaceLayout, 1);

    m_tipsRow = new QWidget(this);
    auto *tipsLayout = newHBoxLayout();
    m_tipsRow->setLayout(tipsLayout);
    if (!m_emulatorGame) {
        tipsLayout->addWidget(newWarningIcon(m_tipsRow));
        tipsLayout->addSpacerItem(new QSpacerItem(4, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    }
    m_tipsLabel = new QLabel(m_tipsRow);
    m_tipsLabel->setFixedSize(440, 18);
    m_tipsLabel->setWordWrap(true);
    m_tipsLabel->setStyleSheet(QStringLiteral(
        "font-size: 12px; font-weight: 400; line-height:18px; color: #E5454D"));
    tipsLayout->addWidget(m_tipsLabel);
    m_tipsRow->hide();
    m_layout->addWidget(m_tipsRow);

    auto *buttonRow = new QWidget(this);
    buttonRow->setFixedHeight(52);
    auto *buttonLayout = newHBoxLayout();
    buttonRow->setLayout(buttonLayout);
    m_installButton = createStyledPushButton(1, 16, 0);
    m_installButton->setParent(buttonRow);
    m_installButton->setFixedWidth(160);
    m_installButton->setEnabled(false);
    m_installButton->setText(kivTr("install"));
    buttonLayout->addWidget(m_installButton, 0, Qt::AlignHCenter | Qt::AlignBottom);
    m_layout->addWidget(buttonRow);

    if (m_emulatorGame) {
        m_tipsRow->show();
        m_tipsLabel->setStyleSheet(QStringLiteral(
            "font-size: 12px; font-weight: 400; line-height:18px; color: rgba(255,255,255,0.7)"));
        m_tipsLabel->setText(kivTr("nubo_same_folder_tip"));
        // The emulator's note takes two lines in English: the row grows to hold them.
        m_tipsLabel->ensurePolished();
        m_tipsLabel->setFixedHeight(std::max(18, m_tipsLabel->heightForWidth(440)));
        if (!isNuboSetupPending(m_gameId)) {
            m_lineEdit->setEnabled(false);
            m_browseButton->setEnabled(false);
        }
    }

    connect(m_lineEdit, &QLineEdit::editingFinished, this,
            [this] { updateInstallDir(m_lineEdit->text()); });
    connect(m_browseButton, &QPushButton::clicked, this, [this] { browseInstallDir(nullptr); });
    connect(m_installButton, &QPushButton::clicked, this, &KivPathSelectionDialog::onInstall);
}

QString KivPathSelectionDialog::path() const
{
    return m_lineEdit->text();
}

void KivPathSelectionDialog::updateInstallDir(QString dir)
{
    if (InstallPathRules::isOffDrivePath(dir)) {
        // Shown as it is, so that the install check reports this folder and no earlier one.
        m_lineEdit->setText(QDir::toNativeSeparators(dir));
        m_installButton->setEnabled(true);
    } else if (games() && games()->getMustEnPath(m_gameId) && !Util::isPathCharsValid(dir)) {
        m_lineEdit->setText(QDir::toNativeSeparators(dir));
        m_installButton->setEnabled(false);
        m_spaceLabel->setStyleSheet(QString::fromLatin1(kSpaceStyle).arg("#EB2F39"));
        m_spaceLabel->setText(kivTr("install_path_en_only"));
        m_spaceIcon->show();
    } else if (const QString folderName = folderNameOf(m_gameId);
               m_viewModel->isInvalidInstallDir(dir, folderName)) {
        SPDLOG_WARN("install path invalid: gameId={}, dir={}, gameName empty={}", m_gameId,
                    dir.toStdString(), folderName.isEmpty());
        m_installButton->setEnabled(false);
        QTimer::singleShot(100, this, &KivPathSelectionDialog::showDirError);
    } else {
        const QString full = InstallPathRules::withFolderName(dir, folderName);
        m_lineEdit->setText(QDir::toNativeSeparators(full));
        m_installButton->setEnabled(true);
        m_viewModel->setInstallPath(full);
    }
    m_handledText = m_lineEdit->text();
}

void KivPathSelectionDialog::updateSpaceInfo(qint64 needed, qint64 available)
{
    if (m_gameId == kGame49)
        needed += kGame49ExtraBytes;
    if (m_emulatorGame && games()) {
        needed += isNuboSetupPending(m_gameId) ? games()->getNuboFirstReservedDiskSpace(m_gameId)
                                               : games()->getNuboNonFirstReservedDiskSpace(m_gameId);
    }
    const bool enough = needed < available;
    QString text = kivTr("need-space") + QLatin1Char(' ') + Util::formatBytes(needed, true)
                   + QStringLiteral("  ") + kivTr("has-space") + QLatin1Char(' ')
                   + Util::formatBytes(available, false);
    if (m_emulatorGame && !enough)
        text += QLatin1Char(' ') + kivTr("nubo_clean_space_tip");
    m_spaceLabel->setText(text);
    m_spaceLabel->setStyleSheet(
        QString::fromLatin1(kSpaceStyle).arg(enough ? QStringLiteral("#b2ffffff")
                                                    : QStringLiteral("#EB2F39")));
    m_spaceIcon->setVisible(!enough);
    m_installButton->setEnabled(enough);
}

void KivPathSelectionDialog::showPathTips(QString tips)
{
    if (m_emulatorGame)
        return;
    m_tipsLabel->setText(tips);
    m_tipsRow->setVisible(!tips.isEmpty());
}

void KivPathSelectionDialog::browseInstallDir(QWidget *pickerParent)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const QString start = InstallPathRules::browseStart(
        QDir::fromNativeSeparators(m_lineEdit->text()),
        repository ? repository->defaultGamePath() : QString());
    const QString choice = pickFolder(pickerParent, start);
    if (!choice.isEmpty())
        updateInstallDir(choice);
}

void KivPathSelectionDialog::resetToDefaultPath()
{
    m_viewModel->requestDefaultPath();
}

void KivPathSelectionDialog::showDirError()
{
    auto *dialog = new GeneralDialog(kivTr("dialog_title_tips"), kivTr("game_dir_error"),
                                     kivTr("cancel"), kivTr("retry-connect"), getMainWindow());
    connect(dialog, &QDialog::accepted, this, [this] { browseInstallDir(this); });
    connect(dialog, &QDialog::rejected, this, &QDialog::reject);
    dialog->open();
}

void KivPathSelectionDialog::showCreateFolderError()
{
    KivDialogPathSelectionError error(this, QString());
    error.exec();
}

void KivPathSelectionDialog::onInstall()
{
    // The stock button takes no focus, so a typed folder has not been through updateInstallDir.
    if (m_lineEdit->text() != m_handledText) {
        updateInstallDir(m_lineEdit->text());
        if (!m_installButton->isEnabled())
            return;
    }
    const QString dir = QDir::fromNativeSeparators(m_lineEdit->text());
    const QString folderName = folderNameOf(m_gameId);
    if (m_viewModel->isInvalidInstallDir(dir, folderName)) {
        SPDLOG_WARN("onInstall blocked invalid path: gameId={}, path={}, gameName empty={}",
                    m_gameId, dir.toStdString(), folderName.isEmpty());
        showDirError();
        return;
    }
    if (InstallPathRules::isOffDrivePath(dir)) {
        (new GeneralDialog(kivTr("confirm-before-creating-passport-title"),
                           kivTr("illegal-path-on-game-installation"), QString(), kivTr("ok"),
                           getMainWindow()))
            ->open();
        return;
    }
    if (InstallPathRules::hasForbiddenCharacter(dir)) {
        auto *warning = new T8GeneralDialog(0, QStringLiteral("警告"),
                                            kivTr("install-path-warning-tips"), QString(),
                                            kivTr("confirm"), getMainWindow());
        warning->setProperty("type", -1);
        warning->open();
        return;
    }
    const int maxLength = games() ? games()->getInstallPathMaxLength(m_gameId) : 0;
    if (dir.size() > maxLength) {
        (new GeneralDialog(kivTr("confirm-before-creating-passport-title"),
                           kivTr("install_path_long_tip").arg(maxLength), QString(),
                           kivTr("confirm"), getMainWindow()))
            ->open();
        return;
    }
    if (!m_viewModel->isDirWritable(dir)) {
        createThroughLauncher(dir);
        return;
    }
    if (QFileInfo(dir).isDir() && Util::hasEntries(dir)) {
        warnSameName(dir);
        return;
    }
    accept();
}

void KivPathSelectionDialog::warnSameName(const QString &dir)
{
    const QString text = m_gameId == kGame28
                             ? kivTr("vorm-folder-tips")
                             : kivTr("same_path_warning_tip").arg(QFileInfo(dir).fileName());
    const auto notifications = ModelProvider::getModel<UINotificationModel>();
    QDialog *warning = notifications ? notifications->showTextDialog(
                                           text, kivTr("exit-confirm-title"), kivTr("cancel"),
                                           kivTr("dialog_confirm"), getMainWindow())
                                     : nullptr;
    if (!warning) {
        SPDLOG_WARN("same-name warning not shown: no text dialog");
        return;
    }
    // Only the "Confirm" button's own click confirms: its usual answer, a rejection, is also
    // what Escape and a passive logout give, and those count as "Cancel".
    const QString confirmText = kivTr("dialog_confirm");
    auto confirmed = std::make_shared<bool>(false);
    for (QPushButton *button : warning->findChildren<QPushButton *>()) {
        if (button->text() != confirmText)
            continue;
        disconnect(button, &QPushButton::clicked, warning, nullptr);
        connect(button, &QPushButton::clicked, warning, [warning, confirmed] {
            *confirmed = true;
            warning->reject();
        });
    }
    connect(warning, &QDialog::finished, this, [this, dir, confirmed](int) {
        if (*confirmed)
            onSameNameConfirmed(dir);
        else
            resetToDefaultPath();
    });
}

void KivPathSelectionDialog::onSameNameConfirmed(const QString &dir)
{
    if (m_gameId == kGame28) {
        // The title's running client is stopped on its manager's thread before its folder goes.
        LauncherMgr::instanceOf(0)->killGameAndWait();
        if (!Util::removeTree(dir))
            SPDLOG_WARN("could not remove all of {}", dir.toStdString());
    }
    accept();
}

void KivPathSelectionDialog::createThroughLauncher(const QString &dir)
{
    if (RootPathLauncher::launcherPath().isEmpty()) {
        showCreateFolderError();
        return;
    }
    QStringList folders;
    if (m_emulatorGame && isNuboSetupPending(m_gameId))
        folders << QFileInfo(dir).absolutePath() + QStringLiteral("/NuboZorva");
    folders << dir;
    m_installButton->setEnabled(false);
    m_launcher = RootPathLauncher::start(
        folders,
        [this](RootPathLauncher::Outcome outcome) {
            m_launcher = nullptr;
            m_installButton->setEnabled(true);
            if (outcome == RootPathLauncher::Outcome::Created)
                accept();
            else if (outcome == RootPathLauncher::Outcome::Failed)
                showCreateFolderError();
        },
        this);
}

void KivPathSelectionDialog::done(int result)
{
    // A launcher still running after the dialog closed is left alone; its result is dropped.
    delete m_launcher;
    DialogBase::done(result);
}
