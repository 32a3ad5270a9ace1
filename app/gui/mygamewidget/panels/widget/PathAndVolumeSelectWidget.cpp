/*
 * Builds the selector for a pair of editions once size data arrives, and keeps the shown folder in
 * step with the edition it belongs to. The constructor requests the sizes, and the first reply for
 * the widget's own id builds the form through pathrow. After that, a pick in the drop-down or a
 * call of switchVolume goes through followEdition, which fetches the folder and only then changes
 * m_currentGameId, the id under which browsing stores a folder.
 */
#include "PathAndVolumeSelectWidget.h"

#include "PathRow.h"
#include "SizeFetch.h"
#include "volumeswitch/VolumeSwitchView.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"

#include "ControlStyle.h"

#include <QLabel>
#include <QPushButton>

#include <spdlog/spdlog.h>

PathAndVolumeSelectWidget::PathAndVolumeSelectWidget(int gameId, QWidget *parent)
    : QWidget(parent)
    , m_gameId(gameId)
    , m_currentGameId(gameId)
{
    SPDLOG_INFO("[my] init PathAndVolumeSelectWidget");
    setupUi();
}

QList<int> PathAndVolumeSelectWidget::sizeRequests() const
{
    // The page of edition 1 offers both editions.
    return m_gameId == 1 ? QList<int>{1, 81} : QList<int>{m_gameId};
}

void PathAndVolumeSelectWidget::setupUi()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (games->isV63VolumeInstalled(m_gameId) || games->isMainButtonLimited(m_gameId)) {
        SPDLOG_INFO("[my] hide self for setupUI");
        hide();
    }
    sizefetch::askWhenAllowed(this, sizeRequests());
    connect(games.get(), &MyGamesModel::sigFetchGameSizeAck, this,
            &PathAndVolumeSelectWidget::onUpdateGameInfo);
}

// With m_gameId 1 sizes are requested for 1 and 81, but the reply for 81 is ignored here. m_built
// stops later replies from tearing the form down again; a direct call of setShowPathWidget still
// rebuilds it.
void PathAndVolumeSelectWidget::onUpdateGameInfo(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (gameId != m_gameId || m_built || games->isV63VolumeInstalled(m_gameId))
        return;
    m_built = true;
    setShowPathWidget(games->isChannelVolumeNotInstalled(m_gameId));
}

void PathAndVolumeSelectWidget::setShowPathWidget(bool show)
{
    SPDLOG_INFO("[my] will show path widget {}", show);
    pathrow::clear(this);
    m_pathLabel = nullptr;
    // Undoes the hide() of setupUi. Without a path row the widget is then visible, but 0 by 0 in
    // size.
    setVisible(true);
    auto *title = pathrow::newTitleLabel(
        "sizeLabel", kivTr("game_volume") + kivTr("game_volume_dot"), {200, 22});
    SPDLOG_INFO("[my] init createVolumeSwitchView");
    m_switchView
        = new VolumeSwitchView(nullptr, {{QStringLiteral("gameId"), QString::number(m_gameId)}});
    connect(m_switchView, &VolumeSwitchView::pkgIndexChanged, this,
            &PathAndVolumeSelectWidget::followEdition);
    if (QPushButton *button
        = pathrow::buildChoiceForm(this, title, m_switchView, show, true, m_pathLabel)) {
        pathrow::showDefaultPath(
            ModelProvider::getModel<MyGamesModel>()->resolveV63VolumeGameId(m_gameId), {},
            m_pathLabel);
        connect(button, &QPushButton::clicked, this,
                [this] { emit clicked(pathrow::browse(m_currentGameId, m_pathLabel)); });
        m_switchView->updateContent(0);
    }
    emit showPathWidget(show);
}

void PathAndVolumeSelectWidget::setCurrentIndex(int index)
{
    SPDLOG_INFO("[my] set current index {}", index);
    // There is no switch view before the first build, so an index set earlier is dropped.
    if (m_switchView)
        m_switchView->updateContent(index);
}

void PathAndVolumeSelectWidget::switchVolume(int gameId)
{
    SPDLOG_INFO("[my] switchVolume gameId {}", gameId);
    // -1 changes the folder without emitting selectIndex, as this is not a pick in the drop-down.
    followEdition(gameId, -1);
}

void PathAndVolumeSelectWidget::followEdition(int gameId, int pickedIndex)
{
    ModelProvider::getModel<MyGamesModel>()->getDefaultInstallPath(
        gameId, {},
        [self = QPointer<PathAndVolumeSelectWidget>(this), gameId,
         pickedIndex](const QString &path) {
            if (!self)
                return;
            // The signal comes last so that its listeners find the new folder in the label and
            // currentGameId() already changed.
            self->updatePath(path);
            self->m_currentGameId = gameId;
            if (pickedIndex >= 0)
                emit self->selectIndex(pickedIndex);
        });
}

void PathAndVolumeSelectWidget::updatePath(const QString &path)
{
    SPDLOG_INFO("[my] updatePath {}", path.toStdString());
    pathrow::setText(m_pathLabel, path);
}
