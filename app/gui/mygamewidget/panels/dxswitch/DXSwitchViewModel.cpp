/*
 * Reads one game's graphics interface for the switch's text and writes the user's choice. init()
 * stores the game id before the first updateDxText(), which looks the type up by that id. A click
 * on a menu row runs choose(), which stores the type and then reads it back, so the text follows
 * the repository and not the click.
 */
#include "DXSwitchViewModel.h"

#include "GameIdParams.h"

#include "ControlStyle.h"
#include "KivSvgWidget.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include <spdlog/spdlog.h>

namespace {

const QString kTextStyle = QStringLiteral("font-size: 14px; font-weight: 400; line-height: 22px; "
                                          "color: rgba(245, 245, 245, 1); border: none; "
                                          "background: transparent;");

} // namespace

DXSwitchViewModel::DXSwitchViewModel(Delegate *delegate)
    : m_delegate(delegate)
    , m_menu(this, 280)
{}

void DXSwitchViewModel::init(ViewParams params)
{
    setGameIdFromParams(std::move(params), m_gameId);
    updateDxText();
    connect(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigUninstalled, this,
            [this](int gameId, int) {
                // The signal's second argument is ignored, so the text is read again after any
                // uninstall reported under this game's id.
                if (gameId == m_gameId)
                    updateDxText();
            });
}

void DXSwitchViewModel::updateDxText()
{
    const int type = ModelProvider::getModel<RepositoryModel>()->dxType(m_gameId);
    m_delegate->setDxText(type == 1 ? QStringLiteral("DirectX 11") : QStringLiteral("DirectX 12"));
}

void DXSwitchViewModel::showMenu(const QPoint &anchor)
{
    m_menu.open(
        {{setupDX12MenuItem(),
          [this] {
              choose(0, "dx12 click");
          }},
         {setupDX11MenuItem(),
          [this] {
              choose(1, "dx11 click");
          }}},
        [anchor](const QSize &size) {
            // The place depends on the menu's size, so it is worked out in a callback that
            // receives the size.
            return switchbutton::pointAbove(anchor, size) + QPoint(32, 0);
        },
        {[this](bool blocked) { m_delegate->setSignalsBlocked(blocked); }, {}}, true);
}

QWidget *DXSwitchViewModel::setupDX12MenuItem()
{
    auto *item = new KivMenuItem(QStringLiteral("DirectX 12"), 1, 36);
    item->setTextStyle(kTextStyle);
    return item;
}

QWidget *DXSwitchViewModel::setupDX11MenuItem()
{
    // This row is 62 high instead of 36 because it carries a subtitle under the name.
    auto *item = new KivMenuItem(QStringLiteral("DirectX 11"), kivTr("device-low"), 1, 62, 32);
    item->setTextStyle(kTextStyle);
    item->setSubtitleStyle(QStringLiteral("font-size: 12px; font-weight: 400; line-height: 18px; "
                                          "color: rgba(255, 255, 255, 0.5); border: none; "
                                          "background: transparent;"));
    return item;
}

void DXSwitchViewModel::choose(int dxType, const char *logLine)
{
    SPDLOG_INFO("{}", logLine);
    // Storing comes before updateDxText(), which reads the repository; the other way round, the
    // switch would show the previous choice.
    ModelProvider::getModel<RepositoryModel>()->setDxType(m_gameId, dxType);
    updateDxText();
}
