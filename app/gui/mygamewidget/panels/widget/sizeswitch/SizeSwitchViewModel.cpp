/*
 * Chooses the package to display by comparing the stored index with the game's current package
 * list. Packages are fetched anew for each display and each menu, so no list is cached here. A
 * menu pick writes the index to the repository and then runs the same lookup as setup and
 * uninstall do.
 */
#include "SizeSwitchViewModel.h"

#include "GameIdParams.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include "SizeText.h"

#include <spdlog/spdlog.h>

SizeSwitchViewModel::SizeSwitchViewModel(Delegate *delegate)
    : m_delegate(delegate)
    , m_menu(this, 220)
{}

void SizeSwitchViewModel::setup(ViewParams params)
{
    setGameIdFromParams(std::move(params), m_gameId);
    updateContent();
    // An uninstall of this game repeats the lookup; the signal's second argument is ignored.
    connect(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigUninstalled, this,
            [this](int gameId, int) {
                if (gameId == m_gameId)
                    updateContent();
            });
}

void SizeSwitchViewModel::updateContent()
{
    const QString current = ModelProvider::getModel<RepositoryModel>()->pkgIndex(m_gameId);
    const std::vector<MultiPkgInfo> packages
        = ModelProvider::getModel<MyGamesModel>()->getMultiPkgInfo(m_gameId);
    const auto show = [this](const MultiPkgInfo &package) {
        m_delegate->updateDisplayContent(QString::fromStdString(package.pkg_desc),
                                         Util::formatSize(package.pkg_size, 0));
    };
    // The first match wins. With packages A and B, B recommended, and a stored index matching
    // neither, this loop falls through and the next one shows B, while the stored index stays as
    // it was.
    for (const MultiPkgInfo &package : packages) {
        if (QString::fromStdString(package.pkg_index) == current) {
            SPDLOG_INFO("[sw] select {}, game id {}", package.pkg_desc, m_gameId);
            show(package);
            return;
        }
    }
    // If nothing is recommended either, the delegate is not called: the button keeps its previous
    // text and no report goes out.
    for (const MultiPkgInfo &package : packages) {
        if (package.is_rec) {
            SPDLOG_INFO("[sw] no one matched, select rec {}, game id {}", package.pkg_desc,
                        m_gameId);
            show(package);
            return;
        }
    }
}

void SizeSwitchViewModel::showMenu(const QPoint &anchor)
{
    SPDLOG_INFO("[sw] show menu, game id {}", m_gameId);
    m_menu.openAbove(setupMenuItems(), anchor, switchbutton::SwitchMenu::hooksOf(m_delegate));
}

std::vector<switchbutton::SwitchMenu::Row> SizeSwitchViewModel::setupMenuItems()
{
    std::vector<switchbutton::SwitchMenu::Row> rows;
    for (const MultiPkgInfo &package :
         ModelProvider::getModel<MyGamesModel>()->getMultiPkgInfo(m_gameId)) {
        rows.push_back({switchbutton::SwitchMenu::textRow(QString::fromStdString(package.pkg_desc),
                                                          Util::formatSize(package.pkg_size, 0)),
                        [this, package] {
                            SPDLOG_INFO("[sw] current select menu item {}, game id {}",
                                        package.pkg_desc, m_gameId);
                            // Store first: updateContent() reads the index back from the
                            // repository and would otherwise show the old package again.
                            ModelProvider::getModel<RepositoryModel>()->setPkgIndex(
                                m_gameId, QString::fromStdString(package.pkg_index));
                            updateContent();
                        }});
    }
    return rows;
}
