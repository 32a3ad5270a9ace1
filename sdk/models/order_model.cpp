#include "order_model.h"

#include "vocabulary.h"

namespace {

// The member when present; an array member is required then.
const Json::Value *ArrayMemberIfPresent(const Json::Value &root, const char *key)
{
    const Json::Value *member = FindMember(root, key);
    if (member && !member->isArray())
        throw ModelParseError();
    return member;
}

std::vector<std::int32_t> IntegerList(const Json::Value &array)
{
    std::vector<std::int32_t> values;
    for (const Json::Value &element : array) {
        if (!IsInt32(element))
            throw ModelParseError();
        values.push_back(element.asInt());
    }
    return values;
}

} // namespace

void OrderInfo::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseObjectText(text);
    id = safeParseString(root, "id");
    status = safeParseInt(root, "status", 0);
    create_time = safeParseInt(root, "create_time", 0);
    expire_time = safeParseInt(root, "expire_time", 0);
    buyer_id = safeParseString(root, "buyer_id");
    currency = safeParseString(root, "currency");
    price = safeParseString(root, "price");
    tag = safeParseString(root, "tag");
    channelid = safeParseString(root, "channelid");
    discount_price = safeParseString(root, "discount_price");
    discount_reason = safeParseString(root, "discount_reason");
    goods_name = safeParseString(root, "goods_name");
}

void GameInfoInOrder::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseObjectText(text);
    id = safeParseString(root, "id");
    name = safeParseString(root, "name");
}

void MobileCardRestrict::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseRecordText(text);
    if (!root.isArray() || root.size() != 3 || !IsInt32(root[0]) || !IsInt32(root[1])
        || !root[2].isArray())
        throw ModelParseError();
    std::vector<std::int32_t> read = IntegerList(root[2]);
    first = root[0].asInt();
    second = root[1].asInt();
    values = std::move(read);
}

void SubPayMethod::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseObjectText(text);
    enabled = safeParseBool(root, "enabled", false);
    key = safeParseString(root, "key");
    name = safeParseString(root, "name");
    discount_desc_list = safeParseStringArray(root, "discount_desc_list");
    icon_url = safeParseString(root, "icon_url");
    quick_pay_id = safeParseString(root, "quick_pay_id");
    description = safeParseString(root, "description");
}

void PayMethod::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseObjectText(text);
    key = safeParseString(root, "key");
    name = safeParseString(root, "name");
    description = safeParseString(root, "description");
    icon_url = safeParseString(root, "icon_url");
    enabled = safeParseBool(root, "enabled", false);
    status = safeParseInt(root, "status", 0);
    reason = safeParseString(root, "reason");
    discount_price = safeParseString(root, "discount_price");
    discount_reason = safeParseString(root, "discount_reason");
    hot = safeParseBool(root, "hot", false);
    balance = safeParseInt(root, "balance", 0);
    deposite_url = safeParseString(root, "deposite_url");
    faq_url = safeParseString(root, "faq_url");
    ecard_insufficient = safeParseBool(root, "ecard_insufficient", false);
    mcpoint_insufficient = safeParseBool(root, "mcpoint_insufficient", false);
    if (const Json::Value *amounts = ArrayMemberIfPresent(root, "select_amounts")) {
        const std::vector<std::int32_t> read = IntegerList(*amounts);
        select_amounts.insert(select_amounts.end(), read.begin(), read.end());
    }
    if (const Json::Value *limits = ArrayMemberIfPresent(root, "restrict")) {
        for (const Json::Value &element : *limits) {
            MobileCardRestrict limit;
            ReadNested(element, limit);
            restricts.push_back(std::move(limit));
        }
    }
    if (const Json::Value *tags = ArrayMemberIfPresent(root, "tag_list")) {
        for (const Json::Value &element : *tags)
            tag_list.push_back({safeParseString(element, "key"), safeParseString(element, "desc")});
    }
    if (const Json::Value *extra = FindMember(root, "extra_info")) {
        if (!extra->isObject())
            throw ModelParseError();
        safeParseArrayObject(*extra, "sub_pay_method_list", sub_pay_method_list);
    }
    currency = safeParseString(root, "currency");
    currency_unit = safeParseString(root, "currency_unit");
}

void OrderResult::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseObjectText(text);
    id = safeParseString(root, "id");
    status = safeParseInt(root, "status", 0);
    reason = safeParseString(root, "reason");
    amount_to_display = safeParseString(root, "amount_to_display");
}

void OrderInitResponse::parseFromJson(const std::string &text)
{
    readReply(
        text,
        [this](const Json::Value &root) {
            const Json::Value *gameMember = FindMember(root, "game");
            const Json::Value *orderMember = FindMember(root, "order");
            const Json::Value *methods = FindMember(root, "pay_methods");
            if (!gameMember || !orderMember || !methods || !methods->isArray())
                throw ModelParseError();
            ReadNested(*gameMember, game);
            ReadNested(*orderMember, order);
            for (const Json::Value &element : *methods) {
                PayMethod method;
                ReadNested(element, method);
                if (IsKnownPayMethod(method.key))
                    pay_methods.push_back(std::move(method));
            }
            last_pay_method = safeParseString(root, "last_pay_method");
            last_pay_method_icon_enable = safeParseInt(root, "last_pay_method_icon_enable", 2);
            is_allow_one_step_payment = safeParseInt(root, "is_allow_one_step_payment", 0);
            default_pay_method = safeParseString(root, "default_pay_method");
        },
        Root::Object);
}

void QueryOrderResultResponse::parseFromJson(const std::string &text)
{
    readReply(
        text, [this](const Json::Value &root) { ReadNested(MemberOrNull(root, "order"), order); },
        Root::Object);
}

void OnePayResultResponse::parseFromJson(const std::string &text)
{
    readReply(
        text, [this](const Json::Value &root) { safeParseObject(root, "order", order); },
        Root::Object);
}

void EcardPassprotectInfo::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseObjectText(text);
    if (const Json::Value *token = FindMember(root, "0"))
        token_enabled = safeParseBool(*token, "enable", false);
    if (const Json::Value *card = FindMember(root, "1")) {
        card_enabled = safeParseBool(*card, "enable", false);
        if (card_enabled) {
            const Json::Value *cos = FindMember(*card, "cos");
            if (!cos || !cos->isArray())
                throw ModelParseError();
            for (const Json::Value &element : *cos)
                card_cos.push_back(element.asString()); // raises on an array or object
        }
    }
    if (const Json::Value *phone = FindMember(root, "2")) {
        phone_enabled = safeParseBool(*phone, "enable", false);
        if (phone_enabled)
            phone_number = safeParseString(*phone, "number");
    }
}

void EcardOrMcPointOrderInfo::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseObjectText(text);
    status = safeParseInt(root, "status", 0);
    id = safeParseString(root, "id");
    ecard_insufficient = safeParseBool(root, "ecard_insufficient", false);
    ecard_balance = safeParseInt(root, "ecard_balance", 0);
    mcpoint_insufficient = safeParseBool(root, "mcpoint_insufficient", false);
    mcpoint_balance = safeParseInt(root, "mcpoint_balance", 0);
}

void EcardOrMcPointOrderInfo2::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseObjectText(text);
    status = safeParseInt(root, "status", 0);
    reason = safeParseString(root, "reason");
    id = safeParseString(root, "id");
    amount_to_display = safeParseString(root, "amount_to_display");
    ecard_insufficient = safeParseBool(root, "ecard_insufficient", false);
    ecard_balance = safeParseInt(root, "ecard_balance", 0);
    mcpoint_insufficient = safeParseBool(root, "mcpoint_insufficient", false);
    mcpoint_balance = safeParseInt(root, "mcpoint_balance", 0);
    const Json::Value *info = FindMember(root, "passprotect_info");
    has_passprotect_info = info != nullptr;
    if (info)
        ReadNested(*info, passprotect_info);
}

void EpayOrderInfo::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseObjectText(text);
    id = safeParseString(root, "id");
    status = safeParseInt(root, "status", 0);
}

void EpayParams::parseFromJson(const std::string &text)
{
    const Json::Value root = ParseObjectText(text);
    pay_url = safeParseString(root, "pay_url");
    clientLoginId = safeParseString(root, "clientLoginId");
    clientLoginToken = safeParseString(root, "clientLoginToken");
    epayClientId = safeParseString(root, "epayClientId");
    platformSign = safeParseString(root, "platformSign");
    platformSignExpireTime = safeParseString(root, "platformSignExpireTime");
    appPlatformId = safeParseString(root, "appPlatformId");
    orderPlatformId = safeParseString(root, "orderPlatformId");
    clientTimeStamp = safeParseString(root, "clientTimeStamp");
    clientOrderId = safeParseString(root, "clientOrderId");
}

void ApplyEcardOrMcPointPayResponse::parseFromJson(const std::string &text)
{
    readReply(
        text,
        [this](const Json::Value &root) {
            ReadNested(MemberOrNull(root, "order"), order);
            pwd_check = safeParseBool(root, "pwd_check", false);
            need_to_verify = safeParseBool(root, "need_to_verify", false);
            can_verify = safeParseBool(root, "can_verify", false);
            if (const Json::Value *info = FindMember(root, "passprotect_info"))
                ReadNested(*info, passprotect_info);
        },
        Root::Object);
}

void ApplyEcardOrMcPointPayResponse2::parseFromJson(const std::string &text)
{
    readReply(
        text, [this](const Json::Value &root) { ReadNested(MemberOrNull(root, "order"), order); },
        Root::Object);
}

void ApplyEpayOrderResponse::parseFromJson(const std::string &text)
{
    readReply(
        text,
        [this](const Json::Value &root) {
            ReadNested(MemberOrNull(root, "order"), order);
            ReadNested(MemberOrNull(root, "epay_params"), epay_params);
        },
        Root::Object);
}

void ApplyAlipayOrderResponse::parseFromJson(const std::string &text)
{
    readReply(
        text, [this](const Json::Value &root) { url = safeParseString(root, "url"); },
        Root::Object);
}

void UserEcardBalanceResponse::parseFromJson(const std::string &text)
{
    readReply(
        text,
        [this](const Json::Value &root) {
            balance = safeParseInt(root, "balance", 0);
            description = safeParseString(root, "description");
            deposite_url = safeParseString(root, "deposite_url");
            ecard_insufficient = safeParseBool(root, "ecard_insufficient", false);
        },
        Root::Object);
}
