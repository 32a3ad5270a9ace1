/*
 * Resolves the edition through the repository's stored choice and passes title, game id and table
 * index to the delegate. A picked row is stored, then shown by the same lookup.
 */
#include "VolumeSwitchViewModel.h"

#include "GameIdParams.h"

#include "ModelProvider.h"
#include "RepositoryModel.h"

#include <spdlog/spdlog.h>

VolumeSwitchViewModel::VolumeSwitchViewModel(Delegate *delegate)
    : m_delegate(delegate)
    , m_menu(this, 220)
{}

void VolumeSwitchViewModel::setup(ViewParams params)
{
    // The game id appears in the menu's log line; it does not influence which edition is chosen.
    setGameIdFromParams(std::move(params), m_gameId);
    updateContent(0);
}

void VolumeSwitchViewModel::updateContent(int defaultIndex)
{
    // The index passed on belongs to the edition actually chosen, so it can differ from
    // defaultIndex.
    const EditionTable::Choice choice = m_editions.chooseStored(defaultIndex, "[sw]");
    m_delegate->updateDisplayContent(choice.title, choice.gameId, choice.index);
}

void VolumeSwitchViewModel::showMenu(const QPoint &anchor)
{
    SPDLOG_INFO("[sw] show menu, game id {}", m_gameId);
    m_menu.openAbove(setupMenuItems(), anchor, switchbutton::SwitchMenu::hooksOf(m_delegate));
}

std::vector<switchbutton::SwitchMenu::Row> VolumeSwitchViewModel::setupMenuItems()
{
    std::vector<switchbutton::SwitchMenu::Row> rows;
    for (int i = 0; i < m_editions.titles().size(); ++i) {
        const QString title = m_editions.titles().at(i);
        rows.push_back({switchbutton::SwitchMenu::textRow(title),
                        [this, title, gameId = m_editions.gameIdOf(i)] {
                            SPDLOG_INFO("[sw] current select menu item {}", title.toStdString());
                            // Must come before updateContent(0), where 0 is just the fallback:
                            // picking row 1 shows row 1 because its id is now stored.
                            ModelProvider::getModel<RepositoryModel>()->setV63CurrentVolume(gameId);
                            updateContent(0);
                        }});
    }
    return rows;
}
