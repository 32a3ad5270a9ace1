/*
 * Subscribes to the games model on construction and turns every update signal into one delegate
 * refresh.
 */
#include "LevelandContentViewModel.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"

LevelandContentViewModel::LevelandContentViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
    // If there is no model, no connection is made and the badges keep their first content.
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        connect(games.get(), &MyGamesModel::sigUpdate, this, &LevelandContentViewModel::onUpdate);
}

void LevelandContentViewModel::onUpdate(int)
{
    if (m_delegate)
        m_delegate->refresh();
}
