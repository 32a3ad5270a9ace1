#include "MessageHandler.h"

#include <QString>

#include <spdlog/spdlog.h>

namespace Util {

void qtMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.isEmpty() || !context.file)
        return;
    const std::string text = message.toStdString();
    switch (type) {
    case QtDebugMsg:
        return;
    case QtWarningMsg:
        SPDLOG_WARN("qtMessageHandler {}", text);
        return;
    case QtCriticalMsg:
    case QtFatalMsg:
        SPDLOG_CRITICAL("qtMessageHandler {}", text);
        return;
    default:
        SPDLOG_INFO("qtMessageHandler {}", text);
        return;
    }
}

} // namespace Util
