// The anti-addiction context values: the texts the game hands to the manager and the three
// settings of the requests, read by the manager's worker while the game's thread writes them.
// One lock guards them all; readers take a copy.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace Tolv {
namespace AAS {

struct AASContextValues
{
    std::string firstInitText;
    std::string signKey;
    std::string loginChannel = "orlimar";
    std::string udid;
    std::string mainHost; // ends with "/" unless empty
    std::string rulesUrl; // rulesHost + "get_aas_rule/0", or empty
    std::string uid = "0";
    std::string clientLoginSn;
    std::string username;
    std::int32_t aid = 0;
    std::string roleId = "0";
    std::int32_t hostId = 0;
    std::string roleEnterSn;
    std::string platform = "ad";
    std::string ruleText;
    std::string invalidRealnameText;
    // The service's last "msg" and "msg_tip" of an enter or timing reply.
    std::u16string alertMessage;
    std::u16string tipTemplate;
    // The countdown tip's horizontal and vertical alignment and offsets.
    int tipPlacement[4] = {1, 1, 0, 0};
};

class AASContext
{
public:
    static AASContext &GetInstance();

    AASContextValues Get() const;
    // Runs `change` on the values under the lock.
    void Update(const std::function<void(AASContextValues &)> &change);

private:
    mutable std::mutex m_lock;
    AASContextValues m_values; // guarded by m_lock
};

// "host" with "/" appended when it does not end with one; empty stays empty.
std::string WithTrailingSlash(const std::string &host);

} // namespace AAS
} // namespace Tolv
