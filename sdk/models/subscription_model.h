// The records of subscriptions ("sign pay"): the offered sign methods, the user's signed types,
// the contract code and its state, and payment through a contract. The element readers leave the
// element at its defaults on a text that is not JSON.
#pragma once

#include "base_model.h"
#include "order_model.h"

class SignPayMethod : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::int32_t sign_method = 0;
    std::string sign_method_name;
    std::string icon_url;
    bool hot = false;
    std::int32_t sign_type = 0;
    std::string sign_type_name;
    std::string description;
    std::string response_type;
    std::string required_package;
};

class UserSignedPayType : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::int32_t sign_type = 0;
    std::string sign_type_name;
    std::string icon_url;
    bool support_realtime = false;
};

class SignPayMethodsResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::vector<SignPayMethod> sign_methods;
};

class QueryUserSignedPayTypesResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::vector<UserSignedPayType> user_sign_types;
};

class ApplySignPayQrcodeResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::string qrcode_url;
    std::string qrcode_uid;
};

class SubscribePayQrcodeStatusResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::int32_t qrcode_status = 0;
    std::int32_t sign_status = 0;
};

class SignPayStatusResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::int32_t is_sign = 0;
};

class SetSignPayPriorResponse : public PlainResponse
{
};

class UnsubscribePayResponse : public PlainResponse
{
};

// "order" through safeParseObject.
class SignPayResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    OrderInfo order;
};
