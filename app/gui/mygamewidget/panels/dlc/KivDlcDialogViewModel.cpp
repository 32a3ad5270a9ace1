/*
 * Turns two model signals into direct delegate calls, but only once setup() has run; a second
 * setup() would connect them again and double each call.
 */
#include "KivDlcDialogViewModel.h"

#include "DlcModel.h"
#include "ModelProvider.h"
#include "UserSessionModel.h"

KivDlcDialogViewModel::KivDlcDialogViewModel(Delegate *delegate)
    : m_delegate(delegate)
{}

void KivDlcDialogViewModel::setup()
{
    connect(ModelProvider::getModel<UserSessionModel>().get(), &UserSessionModel::sigUserDidLogout,
            this, &KivDlcDialogViewModel::clearUserInfo);
    connect(ModelProvider::getModel<DlcModel>().get(), &DlcModel::sigRaise, this,
            [this] { m_delegate->raiseDialog(); });
}

void KivDlcDialogViewModel::clearUserInfo()
{
    m_delegate->clearDigests();
}
