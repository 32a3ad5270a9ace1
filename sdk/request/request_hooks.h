// What the request layer needs of the core above it, installed by the core at start: the
// deployment settings of the current environment, the values the game set at initialisation
// and through its options, the analytics recorder and the road to the UI thread. A hook that is
// not installed reads as unset: empty texts, option 0, nothing recorded, nothing posted.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qbase {
class Http;
}

struct RequestHooks
{
    // Settings of the current environment (HostConfig): URLs end with "/".
    std::function<std::string()> baseUrl;
    std::function<std::string()> realnameGuideHost;
    std::function<std::string()> translationBaseUrl;
    std::function<std::string()> clientVersion;
    std::function<std::string()> updaterVersion;
    // The environment's billing credential: a header of the token check, never logged.
    std::function<std::string()> billingAuth;
    // Hosts besides the API host whose https pages may run a web verification.
    std::function<std::vector<std::string>()> extraVerifyHosts;

    // The jfGameId of the initialisation.
    std::function<std::string()> jfGameId;
    // A stored option: its number (0 when unset) and its text (empty when unset).
    std::function<int(const std::string &key)> intOption;
    std::function<std::string(const std::string &key)> textOption;

    // Analytics: the application key, the transaction ids and the record of one exchange.
    std::function<std::string()> appKey;
    std::function<std::string()> nextTransactionId;
    std::function<std::string()> vskTransactionId;
    std::function<std::string()> transId;
    std::function<void(const qbase::Http &http, bool is_retry)> recordServerApi;

    // Whether the calling thread is the game's UI thread (the thread that initialised the core).
    std::function<bool()> isUiThread;
    // Runs the task later on the game's UI thread; false when refused.
    std::function<bool(std::function<void()>)> postToUiThread;
    // On the UI thread: the notice with the service's text, then the sign-out (code 1314).
    std::function<void(const std::string &reason)> showMessageAndLogout;
};

// Replaces the installed hooks (any thread; a request running meanwhile keeps the ones it read).
void InstallRequestHooks(RequestHooks hooks);
RequestHooks CurrentRequestHooks();

// What a text hook gives; empty when it is not installed.
std::string HookText(const std::function<std::string()> &hook);
