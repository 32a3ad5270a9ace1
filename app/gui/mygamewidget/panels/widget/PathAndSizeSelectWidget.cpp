/*
 * Builds the package drop-down and an optional path row, and keeps the folder shown in step with
 * the chosen package. The first fitting size answer leads to rebuild through onUpdateGameInfo, and
 * setShowPathWidget can run it again at any time; both emit showPathWidget afterwards. The folder
 * is worked out from currentPackage, which reads the choice that the drop-down has stored.
 */
#include "PathAndSizeSelectWidget.h"

#include "PathRow.h"
#include "SizeFetch.h"
#include "sizeswitch/SizeSwitchView.h"

#include "GameStateModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include "ControlStyle.h"

#include <QLabel>
#include <QPushButton>

PathAndSizeSelectWidget::PathAndSizeSelectWidget(int gameId, QWidget *parent)
    : QWidget(parent)
    , m_gameId(gameId)
{
    setupUi();
}

void PathAndSizeSelectWidget::setupUi()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games->isPkgGameNotInstalled(m_gameId) || games->isMainButtonLimited(m_gameId))
        hide();
    sizefetch::askWhenAllowed(this, {m_gameId});
    connect(games.get(), &MyGamesModel::sigFetchGameSizeAck, this,
            &PathAndSizeSelectWidget::onUpdateGameInfo);
    connect(ModelProvider::getModel<GameStateModel>().get(), &GameStateModel::sigHidePathSelectUI,
            this, &PathAndSizeSelectWidget::onHidePathSelectUI);
}

void PathAndSizeSelectWidget::onUpdateGameInfo(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // m_built is set only after all three tests, so an answer that arrives while the package game
    // does not count as not installed leaves the one automatic build still to come.
    if (gameId != m_gameId || m_built || !games->isPkgGameNotInstalled(m_gameId))
        return;
    m_built = true;
    const bool show = games->isChannelVolumeNotInstalled(m_gameId);
    rebuild(show);
    emit showPathWidget(show);
}

void PathAndSizeSelectWidget::onHidePathSelectUI(int gameId)
{
    if (gameId == m_gameId)
        hide();
}

void PathAndSizeSelectWidget::setShowPathWidget(bool show)
{
    rebuild(show);
    emit showPathWidget(show);
}

void PathAndSizeSelectWidget::setPathText(const QString &path)
{
    pathrow::setText(m_pathLabel, path);
}

// An empty stored index means that nothing was chosen yet, and the recommended package stands in;
// other text is returned as it is.
std::string PathAndSizeSelectWidget::currentPackage() const
{
    const QString stored = ModelProvider::getModel<RepositoryModel>()->pkgIndex(m_gameId);
    return stored.isEmpty()
               ? ModelProvider::getModel<MyGamesModel>()->getRecommendedPkgIndex(m_gameId)
               : stored.toStdString();
}

void PathAndSizeSelectWidget::rebuild(bool show)
{
    pathrow::clear(this);
    m_pathLabel = nullptr;
    // Brings the widget back after a hide in setupUi or onHidePathSelectUI.
    setVisible(true);
    auto *title = pathrow::newTitleLabel("sizeLabel", kivTr("game_package_size"), {200, 22});
    auto *view
        = new SizeSwitchView(nullptr, {{QStringLiteral("gameId"), QString::number(m_gameId)}});
    QPushButton *button = pathrow::buildChoiceForm(this, title, view, show, false, m_pathLabel);
    // Without a path row there is no folder to update, so the package signal stays unconnected
    // too; the drop-down still stores a pick by itself.
    if (!button)
        return;
    pathrow::showDefaultPath(m_gameId, currentPackage(), m_pathLabel);
    connect(button, &QPushButton::clicked, this,
            [this] { emit clicked(pathrow::browse(m_gameId, m_pathLabel)); });
    // The switch view has stored the new package; its folder follows.
    connect(view, &SizeSwitchView::pkgIndexChanged, this,
            [this] { pathrow::showDefaultPath(m_gameId, currentPackage(), m_pathLabel); });
}
