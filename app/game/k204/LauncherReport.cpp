#include "LauncherReport.h"

#include <spdlog/spdlog.h>

void postLauncherReport(int edition, const QString &type, const QString &message,
                        const QString &state, int index, const QString &error)
{
    SPDLOG_INFO("[k204] report edition={} type={} message={} state={} index={} error={}", edition,
                type.toStdString(), message.toStdString(), state.toStdString(), index,
                error.toStdString());
}
