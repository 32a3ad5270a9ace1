/*
 * Keeps the repository as the single holder of the current edition: switching by id and picking a
 * row both write there, then updateContent() reads it back and informs the delegate.
 */
#include "VolumeSwitchLightArrowViewModel.h"

#include "ModelProvider.h"
#include "RepositoryModel.h"

#include <spdlog/spdlog.h>

VolumeSwitchLightArrowViewModel::VolumeSwitchLightArrowViewModel(Delegate *delegate)
    : m_delegate(delegate)
    , m_menu(this, 212)
{}

void VolumeSwitchLightArrowViewModel::updateContent()
{
    const EditionTable::Choice choice = m_editions.chooseStored(0, "[my]");
    m_delegate->updateDisplayContent(choice.title, choice.gameId);
}

void VolumeSwitchLightArrowViewModel::showMenu(const QPoint &anchor)
{
    SPDLOG_INFO("[my] show menu");
    m_menu.openAbove(setupMenuItems(), anchor, switchbutton::SwitchMenu::hooksOf(m_delegate));
}

void VolumeSwitchLightArrowViewModel::switchContent(int gameId)
{
    SPDLOG_INFO("[my] will switch to gameId {}", gameId);
    // Ids are checked here because they come from callers; menu rows take theirs from the edition
    // table and skip this test.
    if (gameId != 1 && gameId != 81) {
        SPDLOG_ERROR("[my] gameId {} is not support multi volume", gameId);
        return;
    }
    // Written before the refresh, which shows what is stored. Switching to the edition already
    // stored is not filtered out, so it is displayed again.
    ModelProvider::getModel<RepositoryModel>()->setV63CurrentVolume(gameId);
    updateContent();
}

std::vector<switchbutton::SwitchMenu::Row> VolumeSwitchLightArrowViewModel::setupMenuItems()
{
    std::vector<switchbutton::SwitchMenu::Row> rows;
    for (int i = 0; i < m_editions.titles().size(); ++i) {
        const QString title = m_editions.titles().at(i);
        rows.push_back({switchbutton::SwitchMenu::textRow(title),
                        [this, title, gameId = m_editions.gameIdOf(i)] {
                            SPDLOG_INFO("[my] menu triggered, current select menu item {}",
                                        title.toStdString());
                            ModelProvider::getModel<RepositoryModel>()->setV63CurrentVolume(gameId);
                            updateContent();
                        }});
    }
    return rows;
}
