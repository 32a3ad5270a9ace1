#include "WindowMessageModel.h"

#include "K204Model.h"
#include "LauncherMgr.h"
#include "ReplyParsing.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <spdlog/spdlog.h>

namespace {

const QString kLauncherPrefix = QStringLiteral("send_message_to_launcher");

} // namespace

bool WindowMessageModel::commonMsgReceived(const QString &text)
{
    const QJsonDocument document = replyparsing::parseDocument(text.toUtf8());
    const QJsonObject message = document.object();
    if (!document.isObject()
        || message.value(QStringLiteral("header")).toString() != QLatin1String("message_to_b27")) {
        SPDLOG_ERROR("unknown message: {}", text.toStdString());
        return true;
    }
    const QJsonValue content = message.value(QStringLiteral("content"));
    const QByteArray compact
        = QJsonDocument(content.isObject() ? content.toObject() : QJsonObject())
              .toJson(QJsonDocument::Compact);
    emit sigDownloadAck(message.value(QStringLiteral("game")).toInt(),
                        message.value(QStringLiteral("type")).toInt(), QString::fromUtf8(compact));
    return true;
}

bool WindowMessageModel::msgReceived(const QString &text)
{
    if (!text.startsWith(kLauncherPrefix))
        return false;
    const QStringList fields = text.split(QLatin1Char(';'));
    const auto model = K204Model::modelForEdition(0);
    LauncherMgr *manager = LauncherMgr::instanceOf(0);

    // Field 0 names the title's window until edition 0 knows it.
    manager->learnGameWindow(text, fields[0]);

    if (fields.size() > 1) {
        const QString &payload = fields[1];
        SPDLOG_INFO("patch:{}", payload.toStdString());
        const int code = payload.split(QLatin1Char('|')).first().toInt();
        if (model) {
            if (code == 11) {
                if (model->patchOnly)
                    emit model->sigGamePatchOnlyFinish();
                else
                    emit model->sigExtendDownloadFromGame(payload);
            } else if (code == 13) {
                SPDLOG_INFO("t8: receive 13 cmd from t8 game: {}", text.toStdString());
                model->setPatchFromGame(true);
                emit model->sigT8SwitchVersion(true);
            } else {
                emit model->sigPatchFromGame(payload);
            }
        }
    }
    return true;
}

bool WindowMessageModel::sendMessage(HWND window, int kind, const QString &text)
{
    // The local 8-bit code page is UTF-8 here.
    const QByteArray bytes = text.toUtf8();
    const DWORD before = platform::WindowBus::lastError();
    LRESULT result = 0;
    const bool sent = platform::WindowBus::sendMessageTimeout(window, WM_SETTEXT, WPARAM(kind),
                                                              LPARAM(bytes.constData()),
                                                              LauncherMgr::kSendTimeoutMs, &result);
    const DWORD after = platform::WindowBus::lastError();
    SPDLOG_INFO("WindowMessageModel: sendMessage -- {} with last error -- {}, and the last error "
                "before -- {}",
                text.toStdString(), after, before);
    return sent && result != 0;
}
