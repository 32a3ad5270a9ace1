// The K204 pipeline's step and error reports.
#pragma once

#include <QString>

// Files one report of an edition's pipeline. Until the reporting endpoint is wired, the report
// is logged with its fields.
void postLauncherReport(int edition, const QString &type, const QString &message,
                        const QString &state = {}, int index = 0, const QString &error = {});
