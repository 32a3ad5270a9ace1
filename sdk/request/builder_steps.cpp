#include "builder_steps.h"

#include "aes_ecb.h"
#include "encoding.h"
#include "init_parameters.h"
#include "request_hooks.h"
#include "symmetric_encrypt.h"
#include "text_convert.h"

#include <json/value.h>

namespace {
constexpr int kMd5Algorithm = 11;
} // namespace

const char kSixFields[] =
    "nickname,avatar,realname_status,mobile_bind_status,mask_related_mobile,related_login_status";
const char kFourFields[] = "nickname,avatar,realname_status,mobile_bind_status";

std::vector<std::string> UserPath(std::initializer_list<std::string> tail)
{
    std::vector<std::string> path{"games", ":game_id", "devices", ":device_id", "users", ":user_id"};
    path.insert(path.end(), tail);
    return path;
}

std::vector<std::string> OrderPath(std::initializer_list<std::string> tail)
{
    std::vector<std::string> path{"games", ":game_id", "orders", ":order_id"};
    path.insert(path.end(), tail);
    return path;
}

RequestArgs OrderArgs(const std::string &device_id, const std::string &token,
                      const std::string &order_id)
{
    return {{"id", device_id}, {"token", token}, {"order_id", order_id}};
}

std::string Decimal(int value)
{
    return std::to_string(value);
}

std::string Flag(bool value)
{
    return value ? "1" : std::string();
}

std::string Base64(const std::string &bytes)
{
    std::string text;
    qbase::Base64Encode(bytes, text);
    return text;
}

std::string Md5Hex(const std::string &bytes)
{
    std::string digest;
    qbase::CreateSymmetricEncrypt(kMd5Algorithm)
        ->Encrypt(bytes.data(), std::int32_t(bytes.size()), digest);
    return qbase::BinaryToHexString(digest);
}

std::string GameId()
{
    return GetInitParameters().game_id;
}

std::string DeviceUniqueId()
{
    return GetInitParameters().device_unique_id;
}

std::string ClientVersion()
{
    return HookText(CurrentRequestHooks().clientVersion);
}

void Send(const PreparedRequest &request, BaseResponse &reply)
{
    SendPrepared(request, &reply);
}

void Send(const RequestRow &row, const RequestArgs &args, BaseResponse &reply)
{
    SendPrepared(BuildRowRequest(row, args), &reply);
}

void AddBlock(PreparedRequest &request, const std::string &device_key, const Json::Value &block)
{
    request.params["params"] = EncryptParamsBlock(device_key, JsonToString(block));
}

void AddNameTail(PreparedRequest &request, const std::string &name)
{
    request.path.back() += Base64(name);
}

std::string PageUrl(const RequestRow &row, const RequestArgs &args)
{
    const PreparedRequest request = BuildRowRequest(row, args);
    std::string url = HookText(CurrentRequestHooks().baseUrl);
    for (std::size_t i = 0; i < request.path.size(); ++i)
        url += (i ? "/" : "") + request.path[i];
    url += '?';
    for (const auto &[name, value] : request.params)
        url += name + '=' + qbase::UrlEncode(value) + '&';
    if (url.back() == '&')
        url.pop_back();
    return url;
}

std::u16string WidePageUrl(const RequestRow &row, const RequestArgs &args)
{
    return Utf8ToWString(PageUrl(row, args));
}
