// The toolkit's messages in the client's log.
#pragma once

#include <QtGlobal>

namespace Util {

// Installed with qInstallMessageHandler. Logs "qtMessageHandler <message>": warnings at warning
// level, critical and fatal messages at critical level, the rest at info level. Debug messages,
// empty ones and those without a source file in their context are dropped.
void qtMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

} // namespace Util
