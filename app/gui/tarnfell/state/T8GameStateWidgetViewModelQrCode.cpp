// The QR-code sign-in of the start: the shared flow, owned by this view model for its game.
#include "T8GameStateWidgetViewModel.h"

#include "QrCodeSignIn.h"

void T8GameStateWidgetViewModel::setupQrCodeSignIn()
{
    // It follows the library's polling, the account SDK's request and the expired-account
    // notice itself; the log lines keep the name they always had.
    m_qrCode = new QrCodeSignIn(m_gameId, QStringLiteral("KivGameStateWidgetViewModel"), this);
}

void T8GameStateWidgetViewModel::onThirdPartyAccountIsMainAccount(int gameId)
{
    m_qrCode->onThirdPartyAccountIsMainAccount(gameId);
}

void T8GameStateWidgetViewModel::onThirdPartyAccountIsEmailOrPhone(int gameId)
{
    m_qrCode->onThirdPartyAccountIsEmailOrPhone(gameId);
}
