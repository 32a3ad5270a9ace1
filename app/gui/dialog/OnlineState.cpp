#include "OnlineState.h"

#include "AppEnvironment.h"

#include <QHostAddress>
#include <QNetworkConfigurationManager>
#include <QUrl>

namespace {

bool apiHostIsLoopback()
{
    const QString host
        = QUrl(QString::fromStdString(AppEnvironment::instance().apiBaseUrl())).host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
           || QHostAddress(host).isLoopback();
}

// The network configuration manager is deprecated in Qt 5.15 but is the online-state source
// this Qt version has.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
class SystemOnlineState : public OnlineState
{
public:
    SystemOnlineState()
        : m_loopback(apiHostIsLoopback())
    {
        connect(&m_manager, &QNetworkConfigurationManager::onlineStateChanged, this,
                [this](bool online) { emit onlineStateChanged(online || m_loopback); });
    }

    bool isOnline() const override { return m_loopback || m_manager.isOnline(); }

private:
    QNetworkConfigurationManager m_manager;
    bool m_loopback;
};
QT_WARNING_POP

} // namespace

std::unique_ptr<OnlineState> OnlineState::system()
{
    return std::make_unique<SystemOnlineState>();
}
