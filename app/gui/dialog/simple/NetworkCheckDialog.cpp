#include "NetworkCheckDialog.h"

#include "ControlStyle.h"

KivNetWorkCheckDialog::KivNetWorkCheckDialog(QWidget *parent, const ViewParams &params)
    : KivDialog(parent, 16, 48, QMargins(20, 12, 16, 12), Qt::AlignLeft)
    , m_gameId(params.value(QStringLiteral("gameId")).toInt())
{
    setObjectName(QStringLiteral("KivNetWorkCheckDialog"));
    setTitleText(kivTr("my_game_network_tools_title"));
    panel()->setFixedWidth(480);
}

KivNetWorkCheckDialog::~KivNetWorkCheckDialog() = default;

void KivNetWorkCheckDialog::done(int result)
{
    KivDialog::done(result);
    emit closed();
}
