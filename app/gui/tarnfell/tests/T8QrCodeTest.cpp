// The T8 state widget's QR-code sign-in: the shared flow answers the account SDK's request for its
// own edition only. (The flow itself, its pages, the ticket and the expired account, is the shared
// object's and tested with it.)
#include "T8StateTest.h"

#include "T8GameStateWidget.h"

#include "KivQrCodeDialog.h"
#include "ModelProvider.h"
#include "QrCodeSignIn.h"
#include "VarskModel.h"

class T8QrCodeTest : public T8StateTest
{
};

TEST_F(T8QrCodeTest, TheAccountSdksRequestOpensTheDialogOfItsEditionOnly)
{
    auto main0 = makeStateWidget(0);
    auto two = makeStateWidget(3);
    emit ModelProvider::getModel<VarskModel>()->sigLoginUseQrCode(64);
    EXPECT_NE(two->viewModel()->qrCodeSignIn()->dialog(), nullptr);
    EXPECT_EQ(main0->viewModel()->qrCodeSignIn()->dialog(), nullptr)
        << "another edition's page opens nothing";
    two->viewModel()->qrCodeSignIn()->dialog()->reject();
}
