// The reply records of the bind-mobile service and the process's country-code cache.
//
// Every record reads its members from the top level of the reply object. A body that is not a
// JSON object gives code -2 and "数据解析失败" and touches nothing else; a missing or ill-typed
// member gives 0 or the empty text with one "[%s]lost [%s]" line (level 17). A reply with a
// non-zero code is still read in full.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Tolv {
namespace Model {

class IModel
{
public:
    virtual void parse(const std::string &text) = 0;

protected:
    IModel() = default;
    IModel(const IModel &) = default;
    IModel(IModel &&) = default;
    IModel &operator=(const IModel &) = default;
    IModel &operator=(IModel &&) = default;
    ~IModel() = default;
};

using CountryCodeList = std::vector<std::pair<std::string, std::string>>; // code, name

// The object under "country_codes" of the config reply. A text that is not JSON leaves the
// model as it was; list elements that are not arrays of two elements are skipped.
class CountryCodes : public IModel
{
public:
    void parse(const std::string &text) override;

    CountryCodeList list;
    std::string hash;
};

class BindResponse : public IModel
{
public:
    std::int32_t code = 0; // 0 success, -1 transport failure, -2 not JSON, else the service's
    std::string msg;

protected:
    // Parses `text` and reads code and msg: false (code -2) when it is not a JSON object.
    bool readEnvelope(const std::string &text, Json::Value &root);
};

class ClientConfigResponse : public BindResponse
{
public:
    void parse(const std::string &text) override;

    std::int32_t use_yd_sdk = 0;
    std::int32_t allow_oversea = 0;
    std::int32_t verify_type = 0;
    CountryCodes country_codes;
    std::int32_t role_upgrade = 0;
};

class QueryBindStatusResponse : public BindResponse
{
public:
    void parse(const std::string &text) override;

    std::string mask_bound_mobile_num;
    std::string mask_history_mobile_num;
    std::string token;
    std::int32_t login_type = 0;
    std::int32_t need_reverify_bound_mobile = 0;
    std::int32_t user_bind_status = 0;
};

class CheckBoundMobileResponse : public BindResponse
{
public:
    void parse(const std::string &text) override;
};

class SendSmsResponse : public BindResponse
{
public:
    void parse(const std::string &text) override;
};

class UpdateBoundMobileResponse : public BindResponse
{
public:
    void parse(const std::string &text) override;

    std::string mask_bound_mobile_num;
    std::int32_t need_guide_update = 0;
    std::string unique_history_mask_mobile_num;
    std::string update_ticket;
    std::int32_t verify_type = 0;
};

class UpdateBoundGamesResponse : public BindResponse
{
public:
    void parse(const std::string &text) override;
};

} // namespace Model
} // namespace Tolv

// The country list shared by every bind window of the process, empty at start. Any thread.
class BindCountryCodeCache
{
public:
    static BindCountryCodeCache &Instance();

    std::string Hash() const;
    Tolv::Model::CountryCodeList List() const;
    // Takes the reply's list and hash when its hash is not empty and differs from the cached
    // one; true when it did.
    bool Offer(const Tolv::Model::CountryCodes &codes);

private:
    mutable std::mutex m_lock;
    Tolv::Model::CountryCodes m_codes; // guarded by m_lock
};
