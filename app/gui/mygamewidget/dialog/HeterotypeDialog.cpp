/*
 * Shows a single picture as a panel on a window and takes it away when the user moves elsewhere.
 * The constructor connects the panel to signals of the game, session, friend and IPC models, and
 * these connections only ever hide it; showing it is left to the owner.
 */
#include "HeterotypeDialog.h"

#include "FriendListModel.h"
#include "IpcModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "UserSessionModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace {

// The title whose page the logo belongs to.
constexpr int kLogoGameId = 37;

} // namespace

const char *const HeterotypeDialog::kLogoImage = ":/png/icon/logo/logo_game_krvale.png";

HeterotypeDialog *HeterotypeDialog::newLogoPanel(QWidget *window)
{
    auto *logo = new HeterotypeDialog(QString::fromLatin1(kLogoImage), window);
    // An explicitly hidden child stays hidden when its window is shown; without this the panel
    // could appear together with the window.
    logo->hide();
    return logo;
}

HeterotypeDialog::HeterotypeDialog(const QString &imagePath, QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_imagePath(imagePath)
{
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    auto *image = new QLabel(this);
    image->setPixmap(QPixmap(m_imagePath));
    // The picture is stretched to the label's size without keeping its proportions, so the owner
    // should size the panel to match the image.
    image->setScaledContents(true);
    m_layout->addWidget(image);

    // A model that is not available is skipped, and the panel then merely lacks that model's
    // reasons to hide.
    if (const auto games = ModelProvider::getModel<MyGamesModel>()) {
        // hide() takes no arguments, so whatever these signals carry is dropped and the panel
        // hides for any game.
        connect(games.get(), &MyGamesModel::sigRequestHideGame, this, &QWidget::hide);
        connect(games.get(), &MyGamesModel::sigJumpToGameDetailPage, this, &QWidget::hide);
        connect(games.get(), &MyGamesModel::sigJumpToDlcDetailPage, this, &QWidget::hide);
    }
    if (const auto session = ModelProvider::getModel<UserSessionModel>())
        connect(session.get(), &UserSessionModel::sigUserDidLogout, this, &QWidget::hide);
    if (const auto friends = ModelProvider::getModel<FriendListModel>()) {
        connect(friends.get(), &FriendListModel::sigOpenPlayerMainPage, this, &QWidget::hide);
        connect(friends.get(), &FriendListModel::sigOpenGameDetailPage, this, &QWidget::hide);
    }
    if (const auto ipc = ModelProvider::getModel<IpcModel>())
        connect(ipc.get(), &IpcModel::sigSimulateUIFromCommand, this, [this](int gameId) {
            // A command for game 37 leaves the panel as it is, shown or hidden; a command for 38
            // hides it.
            if (gameId != kLogoGameId)
                hide();
        });
}

HeterotypeDialog::~HeterotypeDialog()
{
    qDebug("~HeterotypeDialog");
}
