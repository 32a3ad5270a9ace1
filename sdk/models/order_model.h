// The records of an order, its cashier and its payment. They are only read, never written.
//
// Nested readers raise ModelParseError on a text that is not JSON or is JSON other than an object
// (null reads as the defaults), and on a list of the wrong shape. Reply readers need an object
// and end with -2 on any raise.
#pragma once

#include "base_model.h"

class OrderInfo : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::string id;
    std::int32_t status = 0;
    std::int32_t create_time = 0;
    std::int32_t expire_time = 0;
    std::string buyer_id;
    std::string currency;
    std::string price; // a JSON number counts as absent
    std::string tag;
    std::string channelid;
    std::string discount_price;
    std::string discount_reason;
    std::string goods_name;
};

class GameInfoInOrder : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::string id;
    std::string name;
};

// [first, second, [values...]]: the text must be an array of exactly that shape.
class MobileCardRestrict : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::int32_t first = 0;
    std::int32_t second = 0;
    std::vector<std::int32_t> values;
};

class SubPayMethod : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    bool enabled = false;
    std::string key;
    std::string name;
    std::vector<std::string> discount_desc_list;
    std::string icon_url;
    std::string quick_pay_id;
    std::string description;
};

struct PayMethodTag
{
    std::string key;
    std::string desc;
};

// "select_amounts", "restrict" and "tag_list" must be arrays and "extra_info" an object when
// present; else the reader raises.
class PayMethod : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::string key;
    std::string name;
    std::string description;
    std::string icon_url;
    bool enabled = false;
    std::int32_t status = 0;
    std::string reason;
    std::string discount_price;
    std::string discount_reason;
    bool hot = false;
    std::int32_t balance = 0;
    std::string deposite_url;
    std::string faq_url;
    bool ecard_insufficient = false;
    bool mcpoint_insufficient = false;
    std::vector<std::int32_t> select_amounts;
    std::vector<MobileCardRestrict> restricts; // "restrict"
    std::string currency;
    std::string currency_unit;
    std::vector<PayMethodTag> tag_list;
    std::vector<SubPayMethod> sub_pay_method_list; // "extra_info"."sub_pay_method_list"
};

class OrderResult : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::string id;
    std::int32_t status = 0;
    std::string reason;
    std::string amount_to_display;
};

// Keeps only the pay methods that IsKnownPayMethod accepts. Without "game", "order" or an array
// "pay_methods" the reply is -2.
class OrderInitResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    GameInfoInOrder game;
    OrderInfo order;
    std::vector<PayMethod> pay_methods;
    std::string last_pay_method;
    std::int32_t last_pay_method_icon_enable = 2;
    std::int32_t is_allow_one_step_payment = 0;
    std::string default_pay_method;
};

class QueryOrderResultResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    OrderResult order;
};

// "order" through safeParseObject: another type leaves the defaults and succeeds.
class OnePayResultResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    OrderResult order;
};

// The second factors an account can use: the protection card ("1", with the coordinates to
// enter), the one-time-code token ("0") and the security phone ("2").
class EcardPassprotectInfo : public BaseModel
{
public:
    // An enabled card without a "cos" array raises.
    void parseFromJson(const std::string &text) override;

    bool card_enabled = false;         // "1"."enable"
    bool token_enabled = false;        // "0"."enable"
    bool phone_enabled = false;        // "2"."enable"
    std::vector<std::string> card_cos; // "1"."cos"
    std::string phone_number;          // "2"."number"
};

class EcardOrMcPointOrderInfo : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::int32_t status = 0;
    std::string id;
    bool ecard_insufficient = false;
    std::int32_t ecard_balance = 0;
    bool mcpoint_insufficient = false;
    std::int32_t mcpoint_balance = 0;
};

class EcardOrMcPointOrderInfo2 : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::int32_t status = 0;
    std::string reason;
    std::string id;
    std::string amount_to_display;
    bool ecard_insufficient = false;
    std::int32_t ecard_balance = 0;
    bool mcpoint_insufficient = false;
    std::int32_t mcpoint_balance = 0;
    bool has_passprotect_info = false;
    EcardPassprotectInfo passprotect_info;
};

class EpayOrderInfo : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::string id;
    std::int32_t status = 0;
};

class EpayParams : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::string pay_url;
    std::string clientLoginId;
    std::string clientLoginToken;
    std::string epayClientId;
    std::string platformSign;
    std::string platformSignExpireTime;
    std::string appPlatformId;
    std::string orderPlatformId;
    std::string clientTimeStamp;
    std::string clientOrderId;
};

class ApplyEcardOrMcPointPayResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    EcardOrMcPointOrderInfo order;
    bool pwd_check = false;
    bool need_to_verify = false;
    bool can_verify = false;
    EcardPassprotectInfo passprotect_info; // read only when present
};

class ApplyEcardOrMcPointPayResponse2 : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    EcardOrMcPointOrderInfo2 order;
};

class ApplyEpayOrderResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    EpayOrderInfo order;
    EpayParams epay_params;
};

class ApplyAlipayOrderResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::string url;
};

class UserEcardBalanceResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::int32_t balance = 0;
    std::string description;
    std::string deposite_url;
    bool ecard_insufficient = false;
};
