/*
 * Typed replies get their template instantiated here for each configuration record, while two
 * replies with their own layout parse by hand. Both of those run the base class parser first and
 * then fill their own members.
 */
#include "ConfigResp.h"

#include "ReplyReading.h"

template struct DataResp<ClientConfigRecord>;
template struct DataResp<ServerInfoData>;
template struct DataResp<NetworkProbConfigData>;
template struct DataResp<GetDiscussionSectionsData>;
template struct DataResp<DNSFromNSToolData>;

void BehaviorConfigResp::parseResp(const nlohmann::json &document)
{
    ResponseBase::parseResp(document);
    const auto found = document.find("data");
    // Without "data" the texts keep their previous values.
    if (found == document.end() || found->is_null())
        return;
    const std::pair<const char *, std::string *> texts[] = {
        {"project_name", &project_name},
        {"project_secret", &project_secret},
        {"telvane_auth_token", &telvane_auth_token},
        {"telvane_auth_user", &telvane_auth_user},
        {"telvane_url", &telvane_url},
    };
    replyreading::readLogged("BehaviorConfigResp::parseResp", [&] {
        // at() throws on a missing key and so ends the loop: without "telvane_auth_token" only the
        // two project texts have been converted.
        for (const auto &[key, text] : texts)
            jsonfields::convert(found->at(key), *text);
    });
}

// Keeps the whole document, not just its "data" part, as compact single-line JSON.
void PostFilePickerResp::parseResp(const nlohmann::json &document)
{
    ResponseBase::parseResp(document);
    // The body line comes from the service as it is: bytes that are not UTF-8 are replaced.
    data = document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
