// The stand-in's files in its data folder ("CUSTOM_TOLV_DATA_PATH"): the device ids and the
// account remembered at its last sign-in. The remembered service token is sealed with the
// platform's secret box in a file of mode 0600; nothing else holds it.
#pragma once

#include <optional>
#include <string>

namespace varskstub {

struct RememberedAccount
{
    std::string accountId;
    std::string sdkuid;
    std::string accountName;
    bool rememberAccount = false;
    bool rememberPassword = false;
    std::string token; // empty unless the password is remembered
};

class AccountStore
{
public:
    explicit AccountStore(std::string folder);

    // Random ids made on first use and kept ("DEVICE_ID", "UDID").
    std::string deviceId() const;
    std::string udid() const;

    std::optional<RememberedAccount> remembered() const;
    // Keeps the account; the token only when the password is remembered. False when a file
    // cannot be written.
    bool remember(const RememberedAccount &account) const;
    // The token goes, the account name stays (a refused or ended sign-in).
    void forgetToken() const;
    // Forgets the remembered account when its sdkuid is `sdkuid`.
    void forgetAccount(const std::string &sdkuid) const;

    std::string tokenFilePath() const;

private:
    std::string deviceValue(const char *key) const;
    std::string path(const char *name) const;

    std::string m_folder;
};

} // namespace varskstub
