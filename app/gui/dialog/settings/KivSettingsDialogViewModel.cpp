/*
 * Relays between the settings dialog, reached through the Delegate, and the shared models. Signals
 * of the models come in through the connections made in init and leave as delegate calls, while
 * the dialog's actions become model requests, signals or tips opened over it. The delegate is a
 * raw pointer, not owned and used without a null check, so it must stay valid while this object
 * can receive signals. init belongs to one call per object, because a second would connect every
 * handler again.
 */
#include "KivSettingsDialogViewModel.h"

#include "DiskUtil.h"
#include "File.h"
#include "HiddenGamesDialog.h"
#include "KivLanguageTip.h"
#include "KivLanguageTipViewModel.h"
#include "MessageTipDialogs.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "SettingsModel.h"
#include "UpgradeManager.h"
#include "UpgradeModel.h"
#include "UserSessionModel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QWidget>

KivSettingsDialogViewModel::KivSettingsDialogViewModel(Delegate *delegate)
    : m_delegate(delegate)
{}

KivSettingsDialogViewModel::~KivSettingsDialogViewModel() = default;

void KivSettingsDialogViewModel::init(const QMap<QString, QString> &)
{
    m_delegate->refreshSocialSettings();
    refreshUserSettings();
    connect(ModelProvider::getModel<MiscModel>().get(), &MiscModel::sigUpgradeResult, this,
            &KivSettingsDialogViewModel::updateUpgradeState);
    connect(ModelProvider::getModel<SettingsModel>().get(), &SettingsModel::sigUpdateSocialSettings,
            this, &KivSettingsDialogViewModel::updateSocialSettings);
    const auto session = ModelProvider::getModel<UserSessionModel>();
    // The two-bool overload has to be named because sigUserDidLogin is overloaded. Passing this as
    // context makes Qt drop the lambda together with this object.
    connect(session.get(), QOverload<bool, bool>::of(&UserSessionModel::sigUserDidLogin), this,
            [this] { m_delegate->showDeleteAccountEntry(true); });
    connect(session.get(), &UserSessionModel::sigUserDidLogout, this,
            [this] { m_delegate->showDeleteAccountEntry(false); });
}

bool KivSettingsDialogViewModel::isUpgradeFailed() const
{
    return ModelProvider::getModel<UpgradeModel>()->lastErrorCode() != 0;
}

std::optional<CommonDataType::UpgradeItemInfo>
KivSettingsDialogViewModel::itemToUpgrade(const CheckUpgradeData &info)
{
    // The client comes first: when both are newer the launcher is not even asked about, and its
    // turn comes at a later call.
    if (UpgradeManager::clientNeedsUpgrade(info))
        return info.windows;
    if (UpgradeManager::launcherNeedsUpgrade(info))
        return info.launcher;
    return std::nullopt;
}

qint64 KivSettingsDialogViewModel::neededBytes(const CommonDataType::UpgradeItemInfo &item)
{
    // Widening before the addition keeps the sum in 64 bits: 1,500,000,000 packed and
    // 1,500,000,000 unpacked bytes exceed a 32-bit int.
    return qint64(item.size) + qint64(item.unzip_size);
}

QString KivSettingsDialogViewModel::neededText(qint64 bytes)
{
    // Both divisions drop the remainder: 2047 MB stays "2047 MB", 2048 MB gives "2 GB" and so does
    // 3071 MB.
    const qint64 mb = bytes / 1048576;
    return mb >= 2048 ? QStringLiteral("%1 GB").arg(mb / 1024) : QStringLiteral("%1 MB").arg(mb);
}

void KivSettingsDialogViewModel::startUpgrade()
{
    // The space is checked for the item the upgrade manager will fetch, not always the client's.
    const std::optional<CommonDataType::UpgradeItemInfo> item
        = itemToUpgrade(ModelProvider::getModel<UpgradeModel>()->upgradeInfo());
    if (!item)
        return;
    const qint64 needed = neededBytes(*item);
    const qint64 free = Util::getDiskStatus(QCoreApplication::applicationDirPath());
    QWidget *anchor = m_delegate->dialogWidget();
    QDialog *tip = nullptr;
    // Strictly more is required, so free space equal to the need leads to the no-space tip.
    if (free > needed) {
        emit ModelProvider::getModel<MiscModel>()->sigSilentUpgrade();
        tip = new KivUpgradeDownloadingTip(anchor);
    } else {
        tip = new KivUpgradeNoSpaceTip(neededText(needed), anchor);
    }
    // open() returns at once and no member keeps the tip, so it has to delete itself when closed.
    tip->setAttribute(Qt::WA_DeleteOnClose);
    centreOverDialog(tip);
    tip->open();
}

void KivSettingsDialogViewModel::centreOverDialog(QWidget *tip) const
{
    const QWidget *anchor = m_delegate->dialogWidget();
    // The tip is placed in screen coordinates. With the dialog's left edge at 100, a width of 800
    // and a tip 300 wide, x is 100 + 400 - 150 = 350.
    const QPoint corner = anchor->mapToGlobal(QPoint(0, 0));
    tip->move(corner.x() + anchor->width() / 2 - tip->width() / 2,
              corner.y() + anchor->height() / 2 - tip->height() / 2);
}

void KivSettingsDialogViewModel::showHiddenGames(QWidget *parent)
{
    // The QPointer turns null if the dialog is destroyed with its parent, and then a new one is
    // made. Connecting only here keeps repeated openings from stacking refresh handlers.
    if (!m_hiddenGames) {
        m_hiddenGames = new HiddenGamesDialog(parent);
        connect(m_hiddenGames, &QDialog::finished, this,
                [this] { m_delegate->refreshHiddenGames(); });
    }
    m_hiddenGames->setWindowModality(Qt::WindowModal);
    m_hiddenGames->open();
}

int KivSettingsDialogViewModel::execLanguageTip(QWidget *parent)
{
    if (!m_languageTip)
        m_languageTip = new KivLanguageTip(parent);
    // Centred at each run, since the settings dialog may have moved since the last one.
    centreOverDialog(m_languageTip);
    return m_languageTip->exec();
}

void KivSettingsDialogViewModel::deleteAccount()
{
    ModelProvider::getModel<UserSessionModel>()->getUserState();
}

void KivSettingsDialogViewModel::refreshUserSettings()
{
    ModelProvider::getModel<SettingsModel>()->requestUserSettings();
}

void KivSettingsDialogViewModel::createQtRenderFile()
{
    Util::File::createQtRenderFile();
}

void KivSettingsDialogViewModel::removeQtRenderFile()
{
    Util::File::removeQtRenderFile();
}

bool KivSettingsDialogViewModel::qtRenderFileExists() const
{
    return Util::File::qtRenderFileExists();
}

void KivSettingsDialogViewModel::restart()
{
    restartClient();
}

void KivSettingsDialogViewModel::updateUpgradeState(int code)
{
    qDebug() << "updateUpgradeState:" << code;
    m_delegate->showUpdateTip(code != 0);
}

void KivSettingsDialogViewModel::updateSocialSettings()
{
    m_delegate->refreshSocialSettings();
}
