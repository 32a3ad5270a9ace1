/*
 * Fetches the stored edition, with index 0 as the fallback, and pushes its title and game id
 * straight to the delegate.
 */
#include "SwitchStyleVolumeSwitchViewModel.h"

SwitchStyleVolumeSwitchViewModel::SwitchStyleVolumeSwitchViewModel(Delegate *delegate)
    : m_delegate(delegate)
{}

void SwitchStyleVolumeSwitchViewModel::updateContent()
{
    const EditionTable::Choice choice = m_editions.chooseStored(0, "[my]");
    m_delegate->updateDisplayContent(choice.title, choice.gameId);
}
