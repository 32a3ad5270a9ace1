#include "KivPathSelectionDialogViewModel.h"

#include "Directories.h"
#include "DiskUtil.h"
#include "GameStateModel.h"
#include "InstallPathRules.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

KivPathSelectionDialogViewModel::KivPathSelectionDialogViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
}

void KivPathSelectionDialogViewModel::init(const std::map<std::string, std::string> &params)
{
    const auto field = [&params](const char *key) {
        const auto found = params.find(key);
        return found == params.end() ? QString() : QString::fromStdString(found->second);
    };
    m_gameId = field("game_id");
    m_contentId = field("game_content_id");
    requestDefaultPath();
    if (const auto state = ModelProvider::getModel<GameStateModel>())
        connect(state.get(), &GameStateModel::sigUpdateGameInfo, this,
                &KivPathSelectionDialogViewModel::onUpdateGameInfo);
    if (const auto games = ModelProvider::getModel<MyGamesModel>(); games && m_delegate)
        m_delegate->showPathTips(QString::fromStdString(games->getGamePathSelectTips(gameId())));
}

std::string KivPathSelectionDialogViewModel::packageText() const
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    std::string text = repository ? repository->pkgIndex(gameId()).toStdString() : std::string();
    if (text.empty()) {
        if (const auto games = ModelProvider::getModel<MyGamesModel>())
            text = games->getMultiPkgInstalledDesc(gameId());
    }
    return text;
}

void KivPathSelectionDialogViewModel::requestDefaultPath()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games)
        return;
    // The answer may come after a detail fetch, when the dialog may be gone.
    games->getDefaultInstallPath(gameId(), packageText(),
                                 [model = weak_from_this()](const QString &folder) {
                                     const auto self = model.lock();
                                     if (self && self->m_delegate && !folder.isEmpty())
                                         self->m_delegate->updateInstallDir(folder);
                                 });
}

void KivPathSelectionDialogViewModel::setInstallPath(const QString &dir)
{
    m_installFolder = dir;
    refreshSpace();
}

void KivPathSelectionDialogViewModel::refreshSpace()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    QString package;
    if (games && repository && games->supportMultiPkg(gameId())
        && !repository->isT559Game(gameId()))
        package = repository->pkgIndex(gameId());
    const auto state = ModelProvider::getModel<GameStateModel>();
    const qint64 needed = state ? state->getNeededSpace(gameId(), contentId(), package) : 0;
    const qint64 available = Util::getDiskStatus(m_installFolder);
    if (m_delegate)
        m_delegate->updateSpaceInfo(needed, available);
}

bool KivPathSelectionDialogViewModel::isInvalidInstallDir(const QString &dir,
                                                          const QString &folderName)
{
    return InstallPathRules::isInvalidInstallDir(dir, folderName);
}

bool KivPathSelectionDialogViewModel::isDirWritable(const QString &dir)
{
    return Util::isDirWritable(dir);
}

void KivPathSelectionDialogViewModel::onUpdateGameInfo(int gameId)
{
    if (gameId == this->gameId())
        refreshSpace();
}
