/*
 * Turns an accepted tip into two signals of the shared MiscModel, emitted one after the other so
 * that preparation comes before the restart.
 */
#include "KivLanguageTipViewModel.h"

#include "MiscModel.h"
#include "ModelProvider.h"

KivLanguageTipViewModel::KivLanguageTipViewModel(Delegate *delegate)
    : m_delegate(delegate)
{}

void KivLanguageTipViewModel::restart()
{
    restartClient();
}

void restartClient()
{
    const std::shared_ptr<MiscModel> misc = ModelProvider::getModel<MiscModel>();
    emit misc->sigBeforeRestart();
    emit misc->sigRestart(QString(), 773);
}
