#include "MessageHandler.h"

#include <QString>

#include <spdlog/spdlog.h>

namespace Util {

void qtMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.isEmpty())
        return;
    // Release builds of Qt give no source file; the category still tells where a message is from.
    const QLatin1String category(context.category ? context.category : "default");
    const std::string text = category == QLatin1String("default")
                                 ? message.toStdString()
                                 : QStringLiteral("[%1] %2").arg(category, message).toStdString();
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
