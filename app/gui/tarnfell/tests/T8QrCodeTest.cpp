// The T8 state widget's QR-code sign-in: the shared flow answers the account SDK's request for its
// own edition only, and the game's close accepts a dialog still open.
#include "T8StateTest.h"

#include "T8GameStateWidget.h"

#include "IpcModel.h"
#include "KivQrCodeDialog.h"
#include "ModalAnswers.h"
#include "ModelProvider.h"
#include "QrCodeSignIn.h"
#include "VarskModel.h"

#include <QPointer>

class T8QrCodeTest : public T8StateTest
{
};

TEST_F(T8QrCodeTest, TheRequestOpensTheDialogOfItsEditionAndTheClosedGameAcceptsIt)
{
    auto main0 = makeStateWidget(0);
    auto two = makeStateWidget(3);
    const auto varsk = ModelProvider::getModel<VarskModel>();
    QPointer<KivQrCodeDialog> dialog;
    QDialog::DialogCode result = QDialog::Rejected;
    ModalAnswers answers({[&](QDialog *shown) {
        dialog = qobject_cast<KivQrCodeDialog *>(shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(two->viewModel()->qrCodeSignIn()->dialog(), nullptr)
            << "another edition's page opens nothing";
        QObject::connect(dialog, &QDialog::finished, [&](int code) { result = QDialog::DialogCode(code); });
        emit ModelProvider::getModel<IpcModel>()->sigGameStatus(64, 2);
    }});
    emit varsk->sigLoginUseQrCode(64);
    ASSERT_TRUE(until([&] { return answers.left() == 0 && dialog.isNull(); }));
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(main0->viewModel()->qrCodeSignIn()->dialog(), nullptr);
}
