#include "main.h"

#include "AppInitialization.h"
#include "Diagnosis.h"
#include "ProcFiles.h"
#include "SpdLog.h"

#include <spdlog/spdlog.h>

namespace diagnosis {

int run()
{
    initDiagnosisLog();
    SPDLOG_INFO("start diagnosis");
    const QString program = platform::procfs::readLink(QStringLiteral("/proc/self/exe"));
    const Diagnosis diagnosis(program.left(program.lastIndexOf(QLatin1Char('/')) + 1));
    std::thread vc;
    if (diagnosis.isInstallVCRedist()) {
        SPDLOG_INFO("no need to install vc redist");
    } else {
        SPDLOG_INFO("will install vc redist");
        vc = diagnosis.vcRuntimeDllInstall();
    }
    SPDLOG_INFO("will install dx");
    std::thread dx = diagnosis.dxInstall();
    if (vc.joinable())
        vc.join();
    if (dx.joinable())
        dx.join();
    unInitSpdLog();
    return 0;
}

} // namespace diagnosis
