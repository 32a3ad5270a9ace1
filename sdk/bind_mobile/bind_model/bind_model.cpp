#include "bind_model.h"

#include "base_model.h"
#include "text_convert.h"

#include <json/writer.h>

namespace Tolv {
namespace Model {

void CountryCodes::parse(const std::string &text)
{
    Json::Value root;
    if (!ParseJson(text, root) || !root.isObject())
        return;
    hash = safeParseString(root, "hash");
    const Json::Value &items = MemberOrNull(root, "list");
    if (!items.isArray())
        return;
    for (const Json::Value &item : items) {
        if (item.isArray() && item.size() == 2 && item[0].isConvertibleTo(Json::stringValue)
            && item[1].isConvertibleTo(Json::stringValue))
            list.emplace_back(item[0].asString(), item[1].asString());
    }
}

bool BindResponse::readEnvelope(const std::string &text, Json::Value &root)
{
    if (!ParseJson(text, root) || !root.isObject()) {
        code = -2;
        msg = kReasonParseError;
        return false;
    }
    code = safeParseInt(root, "code", 0);
    msg = safeParseString(root, "msg");
    return true;
}

void ClientConfigResponse::parse(const std::string &text)
{
    Json::Value root;
    if (!readEnvelope(text, root))
        return;
    use_yd_sdk = safeParseInt(root, "use_yd_sdk", 0);
    allow_oversea = safeParseInt(root, "allow_oversea", 0);
    verify_type = safeParseInt(root, "verify_type", 0);
    if (const Json::Value *codes = ObjectMember(root, "country_codes"))
        country_codes.parse(Json::writeString(Json::StreamWriterBuilder(), *codes));
    else
        LogLostMember("safeParseObject", "country_codes");
    role_upgrade = safeParseInt(root, "role_upgrade", 0);
}

void QueryBindStatusResponse::parse(const std::string &text)
{
    Json::Value root;
    if (!readEnvelope(text, root))
        return;
    mask_bound_mobile_num = safeParseString(root, "mask_bound_mobile_num");
    mask_history_mobile_num = safeParseString(root, "mask_history_mobile_num");
    token = safeParseString(root, "token");
    login_type = safeParseInt(root, "login_type", 0);
    need_reverify_bound_mobile = safeParseInt(root, "need_reverify_bound_mobile", 0);
    user_bind_status = safeParseInt(root, "user_bind_status", 0);
}

void CheckBoundMobileResponse::parse(const std::string &text)
{
    Json::Value root;
    readEnvelope(text, root);
}

void SendSmsResponse::parse(const std::string &text)
{
    Json::Value root;
    readEnvelope(text, root);
}

void UpdateBoundMobileResponse::parse(const std::string &text)
{
    Json::Value root;
    if (!readEnvelope(text, root))
        return;
    mask_bound_mobile_num = safeParseString(root, "mask_bound_mobile_num");
    need_guide_update = safeParseInt(root, "need_guide_update", 0);
    unique_history_mask_mobile_num = safeParseString(root, "unique_history_mask_mobile_num");
    verify_type = safeParseInt(root, "verify_type", 0);
    update_ticket = safeParseString(root, "update_ticket");
}

void UpdateBoundGamesResponse::parse(const std::string &text)
{
    Json::Value root;
    readEnvelope(text, root);
}

} // namespace Model
} // namespace Tolv

BindCountryCodeCache &BindCountryCodeCache::Instance()
{
    static BindCountryCodeCache cache;
    return cache;
}

std::string BindCountryCodeCache::Hash() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_codes.hash;
}

Tolv::Model::CountryCodeList BindCountryCodeCache::List() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_codes.list;
}

bool BindCountryCodeCache::Offer(const Tolv::Model::CountryCodes &codes)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (codes.hash.empty() || codes.hash == m_codes.hash)
        return false;
    m_codes = codes;
    return true;
}
