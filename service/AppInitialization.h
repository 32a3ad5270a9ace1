// The service's log: the common logger over <service data folder>/logs/service.log.
#pragma once

#include <QString>

namespace service {

QString logFilePath();
void initServiceLog();

} // namespace service
