#include "qrcode_model.h"

#include "text_convert.h"

namespace {

// An integer "query_interval" when present, else 1; silent.
std::int32_t QueryIntervalOrOne(const Json::Value &root)
{
    const Json::Value &interval = MemberOrNull(root, "query_interval");
    return IsInt32(interval) ? interval.asInt() : 1;
}

} // namespace

void QrCodeScanner::parseFromJson(const std::string &text)
{
    Json::Value root;
    if (!ParseJson(text, root))
        return;
    name = safeParseString(root, "name");
    icon = safeParseString(root, "icon");
    url = safeParseString(root, "url");
    template_type = safeParseString(root, "template_type");
}

void QrCode::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseRecordText(text);
    uuid = safeParseString(root, "uuid");
    status = safeParseInt(root, "status", 0);
}

void QrCodeLoginInfo::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseRecordText(text);
    code = safeParseString(root, "code");
    src_client_type = safeParseInt(root, "src_client_type", 0);
    login_channel = safeParseString(root, "login_channel");
}

void QrCodeLoginExchangeTokenExtInfo::parseFromJson(const std::string &text)
{
    is_remember = safeParseBool(ParseRecordText(text), "is_remember", false);
}

void QrCodeLoginExchangeTokenDevice::parseFromJson(const std::string &text)
{
    id = safeParseString(ParseRecordText(text), "id");
}

void QrCodeLoginExchangeTokenUser::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseRecordText(text);
    const Json::Value *ext = FindMember(root, "pc_ext_info");
    if (!ext)
        throw ModelParseError();
    username = safeParseString(root, "username");
    client_username = safeParseString(root, "client_username");
    login_channel = safeParseString(root, "login_channel");
    token = safeParseString(root, "token");
    client_data = safeParseString(root, "client_data");
    need_mask = safeParseBool(root, "need_mask", false);
    login_type = safeParseInt(root, "login_type", 0);
    id = safeParseString(root, "id");
    nickname = safeParseString(root, "nickname");
    avatar = safeParseString(root, "avatar");
    realname_status = safeParseInt(root, "realname_status", 0);
    need_aas = safeParseBool(root, "need_aas", false);
    realname_verify_status = safeParseInt(root, "realname_verify_status", 0);
    mobile_bind_status = safeParseInt(root, "mobile_bind_status", 0);
    related_login_status = safeParseInt(root, "related_login_status", -1);
    mask_related_mobile = safeParseString(root, "mask_related_mobile");
    pc_ext_info = JsonToString(*ext);
}

void QrCodeCreateLoginResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        uuid = safeParseString(root, "uuid");
        qrcode_icon_url = safeParseString(root, "qrcode_icon_url");
        query_interval = safeParseInt(root, "query_interval", 0);
        const Json::Value &links = MemberOrNull(root, "qrcode_extern_links");
        if (links.isArray()) {
            for (const Json::Value &link : links)
                qrcode_extern_links.push_back(link.asString()); // raises on an array or object
        }
        safeParseArrayObject(root, "qrcode_scanners", qrcode_scanners);
        scanner_guide_text = safeParseString(root, "scanner_guide_text");
        scanner_download_guide_text = safeParseString(root, "scanner_download_guide_text");
        scanner_download_guide_link = safeParseString(root, "scanner_download_guide_link");
    });
}

void QrCodeQueryResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        ReadNested(MemberOrNull(root, "qrcode"), qrcode);
        if (qrcode.status == 2)
            ReadNested(MemberOrNull(root, "login_info"), login_info);
    });
}

void QrCodeLoginExchangeTokenResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        ReadNested(MemberOrNull(root, "device"), device);
        ReadNested(MemberOrNull(root, "user"), user);
        ReadNested(MemberOrNull(root, "ext_info"), ext_info);
    });
}

void DownloadResponse::parseFromJson(const std::string &text)
{
    body = text;
    setSuccess();
}

void QrCodePayOrder::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseRecordText(text);
    qrcode = safeParseString(root, "qrcode");
    qrcode_img_url = safeParseString(root, "qrcode_img_url");
}

void ExternalQrCodeInfo::parseFromJson(const std::string &text)
{
    status = safeParseInt(ParseRecordText(text), "status", 0);
}

void ExternalOrderInfo::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseRecordText(text);
    status = safeParseInt(root, "status", 0);
    sn = safeParseString(root, "sn");
}

void ApplyQrCodePayResponse::parseFromJson(const std::string &text)
{
    readReply(text,
              [this](const Json::Value &root) { ReadNested(MemberOrNull(root, "order"), order); });
}

void QrCodeCreatePayResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        uuid = safeParseString(root, "uuid");
        scanner_name = safeParseString(root, "scanner_name");
        qrcode_icon_url = safeParseString(root, "qrcode_icon_url");
        query_interval = QueryIntervalOrOne(root);
    });
}

void QrCodeCreateExternalPayResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        scanner_name = safeParseString(root, "scanner_name");
        qrcode_icon_url = safeParseString(root, "qrcode_icon_url");
        query_interval = QueryIntervalOrOne(root);
    });
}

void QrCodeQueryExternalResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        ReadNested(MemberOrNull(root, "qrcode"), qrcode);
        ReadNested(MemberOrNull(root, "order"), order);
    });
}

void PayConfirmQrCodeResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        event_id = safeParseString(root, "event_id");
        icon_url = safeParseString(root, "icon_url");
        qrcode_url = safeParseString(root, "qrcode_url");
        query_interval = safeParseInt(root, "query_interval", 0);
    });
}

void PayConfirmPollEventResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) { status = safeParseInt(root, "status", 0); });
}
