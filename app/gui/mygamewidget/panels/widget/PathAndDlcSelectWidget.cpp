/*
 * Builds the DLC drop-down and an optional path row once the game's size data has arrived.
 * Construction asks for that data; onUpdateGameInfo acts on the first answer for its own game and
 * calls setShowPathWidget, which clears and refills the widget. A choice in the drop-down goes to
 * onDlcChosen, which writes it to the repository.
 */
#include "PathAndDlcSelectWidget.h"

#include "PathRow.h"
#include "SizeFetch.h"
#include "dlcswitch/DlcSwitchView.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include "ControlStyle.h"
#include "JsonCodec.h"

#include <QLabel>
#include <QPushButton>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace {

// One object per chosen DLC, in the order reported; empty when the text cannot be made.
std::string dlcListText(const QList<int> &contentIds)
{
    nlohmann::json list = nlohmann::json::array();
    // Ids 2402 and 2403 give two objects, each with its app_content_id and an empty version_code.
    for (int id : contentIds)
        list.push_back({{"app_content_id", id}, {"version_code", ""}});
    try {
        return settings::storedJsonText(list);
    } catch (const nlohmann::json::exception &) {
        return {};
    }
}

} // namespace

PathAndDlcSelectWidget::PathAndDlcSelectWidget(int gameId, QWidget *parent)
    : QWidget(parent)
    , m_gameId(gameId)
{
    SPDLOG_INFO("[my] init PathAndDlcSelectWidget");
    setupUi();
}

void PathAndDlcSelectWidget::setupUi()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (games->isMainButtonLimited(m_gameId)) {
        SPDLOG_INFO("[my] hide self for setupUI");
        hide();
    }
    sizefetch::askWhenAllowed(this, {m_gameId});
    connect(games.get(), &MyGamesModel::sigFetchGameSizeAck, this,
            &PathAndDlcSelectWidget::onUpdateGameInfo);
}

void PathAndDlcSelectWidget::onUpdateGameInfo(int gameId)
{
    // The signal carries a game id, so other games' answers are skipped; m_built keeps later
    // answers for this game from rebuilding the form.
    if (gameId != m_gameId || m_built)
        return;
    m_built = true;
    const bool show = ModelProvider::getModel<MyGamesModel>()->isChannelGameNotInstalled(m_gameId);
    SPDLOG_INFO("setShowPathWidget {0}", show);
    setShowPathWidget(show);
}

void PathAndDlcSelectWidget::setShowPathWidget(bool show)
{
    SPDLOG_INFO("[my] will show path widget {}", show);
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // Returns before anything is cleared, so an earlier form stays in place, hidden, and
    // showPathWidget is not emitted.
    if (!repository->installPath(m_gameId).isEmpty()) {
        hide();
        return;
    }
    pathrow::clear(this);
    m_pathLabel = nullptr;
    setVisible(true);
    auto *title = pathrow::newTitleLabel(
        "sizeLabel", kivTr("game_volume") + kivTr("game_volume_dot"), {200, 22});
    // Without a button there is nothing to browse with, so neither the default path nor the click
    // handler is set up.
    if (QPushButton *button
        = pathrow::buildChoiceForm(this, title, createDlcSwitchView(), show, false, m_pathLabel)) {
        pathrow::showDefaultPath(m_gameId, {}, m_pathLabel);
        connect(button, &QPushButton::clicked, this,
                [this] { emit clicked(pathrow::browse(m_gameId, m_pathLabel)); });
    }
    // Comes after the build because setVisible(true) above would undo an earlier hide; the signal
    // below is emitted even when the selector is hidden.
    if (repository->hasShowDlcOption(m_gameId))
        hide();
    emit showPathWidget(show);
}

QWidget *PathAndDlcSelectWidget::createDlcSwitchView()
{
    SPDLOG_INFO("[my] init createDlcSwitchView");
    auto *view
        = new DlcSwitchView(nullptr, {{QStringLiteral("gameId"), QString::number(m_gameId)}});
    connect(view, &DlcSwitchView::dlcIndexChanged, this, &PathAndDlcSelectWidget::onDlcChosen);
    return view;
}

void PathAndDlcSelectWidget::onDlcChosen(const QList<int> &contentIds, const QString &optionId)
{
    m_selectedDlcIds = contentIds;
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    repository->setDlcOptionId(m_gameId, optionId);
    // An empty choice, such as the base game only, removes the stored list instead of storing an
    // empty one; DlcSwitchView shows a new record's option only while no DLCs are stored.
    if (contentIds.isEmpty())
        repository->removeDlcs(m_gameId);
    else
        repository->setDlcs(m_gameId, dlcListText(contentIds));
}
