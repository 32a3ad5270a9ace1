/*
 * Shows a single path row for a game that is not installed, in one of two looks chosen by isT8.
 * The constructor only hides the widget if needed, requests data and connects signals; the row is
 * built later, when onUpdateGameInfo first receives this game's id. Both setup methods end in
 * connectBrowse, which fills in the default folder and ties the button to the path dialog.
 */
#include "PathSelectWidget.h"

#include "PathRow.h"

#include "GameStateModel.h"
#include "K204Model.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

#include "ControlStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool isT8(int gameId)
{
    return gameId == 28 || gameId == 46 || gameId == 62 || gameId == 64;
}

} // namespace

PathSelectWidget::PathSelectWidget(int gameId, QWidget *parent)
    : QWidget(parent)
    , m_gameId(gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games->isChannelGameNotInstalled(m_gameId))
        hide();
    if (!isT8(m_gameId))
        emit games->sigFetchGameSize(m_gameId);
    connect(games.get(), &MyGamesModel::sigFetchGameSizeAck, this,
            &PathSelectWidget::onUpdateGameInfo);
    // The signals of all four edition models, 0 to 3, end in the same slot, which drops ids other
    // than m_gameId.
    for (int edition = 0; edition < 4; ++edition) {
        connect(K204Model::modelForEdition(edition).get(), &K204Model::sigInitDataFinish, this,
                &PathSelectWidget::onUpdateGameInfo);
    }
    connect(ModelProvider::getModel<GameStateModel>().get(), &GameStateModel::sigHidePathSelectUI,
            this, &PathSelectWidget::onHidePathSelectUI);
}

void PathSelectWidget::setPathText(const QString &path)
{
    pathrow::setText(m_pathLabel, path);
}

// Builds at most once. The setup methods install a layout without clearing an old one, so a second
// run would not work. While the game counts as installed m_built stays false, and a later signal
// can still build.
void PathSelectWidget::onUpdateGameInfo(int gameId)
{
    if (gameId != m_gameId || m_built
        || !ModelProvider::getModel<MyGamesModel>()->isChannelGameNotInstalled(m_gameId))
        return;
    m_built = true;
    if (isT8(m_gameId))
        setupPathT8();
    else
        setupPath();
}

void PathSelectWidget::onHidePathSelectUI(int gameId)
{
    if (gameId == m_gameId)
        hide();
}

void PathSelectWidget::setupPath()
{
    setFixedSize(250, 70);
    QVBoxLayout *layout = pathrow::newFrame(this, {10, 6, 10, 10}, true);
    layout->setAlignment(Qt::AlignTop);
    layout->addSpacing(2);
    layout->addWidget(pathrow::newTitleLabel("labelPath", kivTr("install_game_path"), {200, 22}), 0,
                      Qt::AlignTop);
    layout->addSpacing(6);
    QPushButton *button = pathrow::newPathButton(m_pathLabel);
    layout->addWidget(button, 0, Qt::AlignTop);
    connectBrowse(button);
}

void PathSelectWidget::setupPathT8()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop);
    auto *title = new QLabel(this);
    // The path label in the T8 button has the same object name, but its style sheet is set on that
    // label itself and so does not reach this title.
    title->setObjectName(QStringLiteral("labelPath_tf"));
    title->setFixedSize(70, 22);
    title->setPixmap(QPixmap(QStringLiteral(":/tarnfell/icon/tarnfell/path_title.png"))
                         .scaled(title->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    layout->addWidget(title, 0, Qt::AlignTop);
    layout->addSpacing(6);
    QPushButton *button = pathrow::newT8PathButton(m_pathLabel);
    layout->addWidget(button);
    connectBrowse(button);
}

// Call this after the button builder has set m_pathLabel: showDefaultPath copies the pointer at
// once, while the click handler reads the member on each click.
void PathSelectWidget::connectBrowse(QPushButton *button)
{
    pathrow::showDefaultPath(m_gameId, {}, m_pathLabel);
    connect(button, &QPushButton::clicked, this,
            [this] { emit clicked(pathrow::browse(m_gameId, m_pathLabel)); });
}
