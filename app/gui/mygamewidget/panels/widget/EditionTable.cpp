/*
 * Ties menu index, game id and title of the two editions together and picks the one to show.
 * choose looks for a given id and falls back to an index; chooseStored passes it the repository's
 * value and logs the outcome.
 */
#include "EditionTable.h"

#include "ControlStyle.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"

#include <spdlog/spdlog.h>

namespace {
// Same order as m_titles: choose uses one index for both, so they must change together.
constexpr int kEditionIds[] = {81, 1};
}

EditionTable::EditionTable()
    : m_titles{kivTr("emberstone"), kivTr("oakclassic")}
{}

// The index must be 0 or 1.
int EditionTable::gameIdOf(int index) const
{
    return kEditionIds[index];
}

EditionTable::Choice EditionTable::choose(int current, int defaultIndex) const
{
    for (int i = 0; i < m_titles.size(); ++i) {
        if (kEditionIds[i] == current)
            return {m_titles.at(i), current, i, true};
    }
    // choose(5, 1) matches no id and gives oakclassic with id 1; choose(5, 2) is out of range as
    // well and gives emberstone with id 81.
    const int index = defaultIndex < 0 || defaultIndex >= m_titles.size() ? 0 : defaultIndex;
    return {m_titles.at(index), kEditionIds[index], index, false};
}

EditionTable::Choice EditionTable::chooseStored(int defaultIndex, const char *tag) const
{
    const Choice choice
        = choose(ModelProvider::getModel<RepositoryModel>()->v63CurrentVolume(), defaultIndex);
    if (choice.matched)
        SPDLOG_INFO("{} select {}", tag, choice.title.toStdString());
    else
        SPDLOG_INFO("{} no one matched, select default {}", tag, choice.title.toStdString());
    return choice;
}
