#include "GameSettings.h"

#include "ControlStyle.h"

#include <QVBoxLayout>

namespace {

constexpr int kSettingsPanelWidth = 480;

} // namespace

GameSettings::GameSettings(QWidget *parent)
    : KivDialog(parent, 16, 48, QMargins(20, 12, 16, 12), Qt::AlignLeft)
{
    setObjectName(QStringLiteral("GameSettings"));
    setTitleText(kivTr("game_settings"));
    panel()->setFixedWidth(kSettingsPanelWidth);
}

GameSettings::~GameSettings() = default;

void GameSettings::showDialog()
{
    if (isVisible()) {
        raise();
        return;
    }
    centerOnMainWindow();
    show();
}
