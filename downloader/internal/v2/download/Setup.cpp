/*
 * Sets up the environment, storage layout and log once per process, and hands out the single
 * ShellServices object that the setup itself uses.
 */
#include "Setup.h"

#include "ShellServices.h"
#include "base/log/Log.h"
#include "base/log/Setup.h"
#include "env/Env.h"

#include <mutex>
#include <stdexcept>

namespace fetchrelay::download {
namespace {

std::mutex setupMutex;
bool isSetupEnv = false;

} // namespace

ShellServices &services()
{
    static ShellServices installed;
    return installed;
}

void SetupEnv(const std::string &env, bool oversea, std::int64_t appContentId,
              const std::string &gamePath, bool enableStdout)
{
    std::lock_guard<std::mutex> lock(setupMutex);
    if (isSetupEnv)
        return;
    env::InitEnv(env, oversea);
    // The layout has to come before the log, which is written to its downloading folder.
    const StorageLayout layout = services().NewFileManager(appContentId, gamePath, 2);
    if (const Error err = log::Setup(layout.DownloadingPath, "download", true, enableStdout))
        throw std::runtime_error(err.text());
    FR_LOG.info("input game path:", gamePath);
    FR_LOG.info("game path:", layout.GamePath);
    FR_LOG.info("safe check root path:", layout.SafeCheckRootPath);
    // Set last: if the log setup throws, the flag stays false and the next call runs every step
    // again.
    isSetupEnv = true;
}

std::string GetDiskFullMsg(std::int64_t needDiskSize)
{
    return nlohmann::json{{"NeedSpaceSize", needDiskSize}}.dump();
}

} // namespace fetchrelay::download
