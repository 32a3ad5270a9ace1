/*
 * Keeps a copy of the game's DLC options and decides which one the delegate shows. Setup loads the
 * list, shows the stored option or the first, then listens for installs and option changes. Those
 * events and menu picks end in selectOption(), which searches the current copy, so the list has to
 * be refreshed before selecting.
 */
#include "DlcSwitchViewModel.h"

#include "GameIdParams.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include <spdlog/spdlog.h>

DlcSwitchViewModel::DlcSwitchViewModel(Delegate *delegate)
    : m_delegate(delegate)
    , m_menu(this, 220)
{}

void DlcSwitchViewModel::setup(ViewParams params)
{
    // The id comes first: the initial load and both signal handlers look the game up by it.
    setGameIdFromParams(std::move(params), m_gameId);
    initData();
    setupConnections();
}

void DlcSwitchViewModel::initData()
{
    SPDLOG_INFO("initData");
    m_options = ModelProvider::getModel<MyGamesModel>()->getDlcOptionList(m_gameId);
    const QString stored = ModelProvider::getModel<RepositoryModel>()->dlcOptionId(m_gameId);
    // A stored id that is no longer in the list still ends at the first option, inside
    // selectOption(). With an empty list the delegate is not called.
    if (!stored.isEmpty())
        selectOption(stored);
    else if (!m_options.empty())
        selectOption(QString::fromStdString(m_options.front().option_id));
}

void DlcSwitchViewModel::setupConnections()
{
    SPDLOG_INFO("setupConnections");
    const auto games = ModelProvider::getModel<MyGamesModel>();
    connect(games.get(), &MyGamesModel::sigInstalledGame, this,
            [this](const CommonDataType::InstalledGame &game) {
                // The signal carries whichever game was installed, so other games are filtered
                // out.
                if (game.app_id != m_gameId)
                    return;
                m_options = game.dlc_options;
                const auto repository = ModelProvider::getModel<RepositoryModel>();
                // With DLCs already recorded for the game, just the list is renewed: the shown
                // option stays, and the next menu has the new rows.
                if (!repository->dlcs(m_gameId).empty())
                    return;
                const QString stored = repository->dlcOptionId(m_gameId);
                if (!stored.isEmpty())
                    selectOption(stored);
                else
                    selectOptionAt(0);
            });
    connect(games.get(), &MyGamesModel::sigDlcOptionChange, this, [this](int gameId) {
        if (gameId == m_gameId)
            selectOption(ModelProvider::getModel<RepositoryModel>()->dlcOptionId(m_gameId));
    });
}

void DlcSwitchViewModel::selectOption(const QString &optionId)
{
    const auto show = [this](const DlcOption &option) {
        m_delegate->updateDisplayContent(
            QString::fromStdString(option.name),
            QList<int>(option.app_content_ids.begin(), option.app_content_ids.end()),
            QString::fromStdString(option.option_id));
    };
    // There is no early exit: if two options share the id, the delegate is called twice and the
    // later one stays on the button.
    bool matched = false;
    for (const DlcOption &option : m_options) {
        if (QString::fromStdString(option.option_id) == optionId) {
            matched = true;
            show(option);
        }
    }
    if (!matched && !m_options.empty())
        show(m_options.front());
}

void DlcSwitchViewModel::selectOptionAt(int index)
{
    // Makes index 0 harmless on an empty list, which the install handler can pass after taking
    // over the game's options.
    if (index >= 0 && index < static_cast<int>(m_options.size()))
        selectOption(QString::fromStdString(m_options[index].option_id));
}

QPoint DlcSwitchViewModel::menuPoint(const QPoint &anchor, const QSize &sizeHint, int rows)
{
    // Rows count 36 px each, and half the remaining height goes above the anchor. For anchor (500,
    // 300), a 220 by 160 hint and 4 rows: x = 500 - 220 = 280, y = 300 - (160 - 144) / 2 = 292.
    return {anchor.x() - sizeHint.width(), anchor.y() - (sizeHint.height() - 36 * rows) / 2};
}

void DlcSwitchViewModel::showMenu(const QPoint &anchor)
{
    SPDLOG_INFO("[sw] show menu, game id {}", m_gameId);
    const int rows = static_cast<int>(m_options.size());
    m_menu.open(
        setupMenuItems(),
        [anchor, rows](const QSize &size) { return menuPoint(anchor, size, rows); },
        switchbutton::SwitchMenu::hooksOf(m_delegate));
}

std::vector<switchbutton::SwitchMenu::Row> DlcSwitchViewModel::setupMenuItems()
{
    std::vector<switchbutton::SwitchMenu::Row> rows;
    for (const DlcOption &option : m_options) {
        rows.push_back({switchbutton::SwitchMenu::textRow(QString::fromStdString(option.name)),
                        [this, option] {
                            SPDLOG_INFO("[sw] current select menu item {}", option.name);
                            selectOption(QString::fromStdString(option.option_id));
                        }});
    }
    return rows;
}
