// The toolkit's messages in the client's log.
#pragma once

#include <QtGlobal>

namespace Util {

// Installed with qInstallMessageHandler. Logs "qtMessageHandler <message>", or
// "qtMessageHandler [<category>] <message>" for a category other than "default" (with or without a
// source file in the context: Release builds give none): warnings at warning level, critical and
// fatal messages at critical level, the rest at info level. Debug messages and empty ones are
// dropped.
void qtMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

} // namespace Util
