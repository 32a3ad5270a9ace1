#include "MetaTypes.h"

#include "AbstractDownloader.h"
#include "DownloadStatus.h"
#include "NotificationsModel.h"
#include "QCefQuery.h"
#include "WsPushDataType.h"

#include <QAbstractSocket>
#include <QList>
#include <QProcess>
#include <QSslError>
#include <QWebSocketProtocol>

void registerMetaTypes()
{
    registerSharedMetaTypes();
    qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
    qRegisterMetaType<ui::SceneType>("ui::SceneType");
    qRegisterMetaType<QAbstractSocket::SocketState>("QAbstractSocket::SocketState");
    qRegisterMetaType<QSslError>("QSslError");
    qRegisterMetaType<QList<QSslError>>("QList<QSslError>");
    qRegisterMetaType<QWebSocketProtocol::CloseCode>("QWebSocketProtocol::CloseCode");
    qRegisterMetaType<QWebSocketProtocol::Version>("QWebSocketProtocol::Version");
    qRegisterMetaType<quint64>("UInt64");
    qRegisterMetaType<QProcess::ProcessState>("QProcess::ProcessState");
    // The game library's answers that the worker thread's managers raise.
    qRegisterMetaType<std::vector<CommonDataType::InstalledGameBrief>>(
        "std::vector<CommonDataType::InstalledGameBrief>");
    qRegisterMetaType<CommonDataType::AppDownloadCheckItem>("CommonDataType::AppDownloadCheckItem");
    qRegisterMetaType<std::vector<int>>("std::vector<int>");
    // The download engines' error level, which their worker threads raise.
    qRegisterMetaType<ErrorCode::code>("ErrorCode::code");
    // The download states that the install models report to the game pages.
    qRegisterMetaType<CGDownloadCode::DownloadStatus>("CGDownloadCode::DownloadStatus");
    // The push envelope and the push rules that the notifications carry.
    qRegisterMetaType<WsPushDataType::WsBasicMsg>("WsPushDataType::WsBasicMsg");
    qRegisterMetaType<CommonDataType::PushRule>("CommonDataType::PushRule");
    // The web views' queries, which their view models answer from posted steps.
    qRegisterMetaType<QCefQuery>("QCefQuery");
}
