// The records of sign-in by QR code, of QR-code pay and of pay confirmation, and the reply whose
// body is kept as it came (a downloaded image).
//
// Nested readers raise ModelParseError on a text that is not JSON, except QrCodeScanner's, which
// leaves the record unchanged.
#pragma once

#include "base_model.h"

class QrCodeScanner : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::string name;
    std::string icon;
    std::string url;
    std::string template_type;
};

class QrCode : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::string uuid;
    std::int32_t status = 0;
};

class QrCodeLoginInfo : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::string code;
    std::int32_t src_client_type = 0;
    std::string login_channel;
};

class QrCodeLoginExchangeTokenExtInfo : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    bool is_remember = false;
};

class QrCodeLoginExchangeTokenDevice : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::string id;
};

// Also raises ModelParseError when the object has no "pc_ext_info".
class QrCodeLoginExchangeTokenUser : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::string login_channel;
    std::string username;
    std::string client_username;
    std::string token;
    std::string client_data; // Base64 of a JSON object holding "display_username"
    bool need_mask = false;
    std::int32_t login_type = 0;
    std::string id;
    std::string pc_ext_info; // compact JSON text, line feed included
    std::string nickname;
    std::string avatar;
    std::int32_t realname_status = 0;
    bool need_aas = false;
    std::int32_t realname_verify_status = 0;
    std::int32_t mobile_bind_status = 0;
    std::int32_t related_login_status = -1;
    std::string mask_related_mobile;
};

class QrCodeCreateLoginResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::string uuid;
    std::string qrcode_icon_url;
    // Each element as text (null empty, numbers and booleans as written); an array or object
    // element is -2.
    std::vector<std::string> qrcode_extern_links;
    std::int32_t query_interval = 0;
    std::vector<QrCodeScanner> qrcode_scanners;
    std::string scanner_guide_text;
    std::string scanner_download_guide_text;
    std::string scanner_download_guide_link;
};

// login_info is read only when the code's status is 2.
class QrCodeQueryResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    QrCode qrcode;
    QrCodeLoginInfo login_info;
};

class QrCodeLoginExchangeTokenResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    QrCodeLoginExchangeTokenExtInfo ext_info;
    QrCodeLoginExchangeTokenDevice device;
    QrCodeLoginExchangeTokenUser user;
};

// The reply body unchanged, never parsed: code 0 for any 200 or 201 body.
class DownloadResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::string body;
};

class QrCodeImageResponse : public DownloadResponse
{
};

class QrCodeExternalImageResponse : public DownloadResponse
{
};

class QrCodePayOrder : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::string qrcode;
    std::string qrcode_img_url;
};

class ExternalQrCodeInfo : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::int32_t status = 0;
};

class ExternalOrderInfo : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::int32_t status = 0;
    std::string sn;
};

class ApplyQrCodePayResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    QrCodePayOrder order;
};

// query_interval: an integer when present, else 1, without a log line.
class QrCodeCreatePayResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::string uuid;
    std::string scanner_name;
    std::string qrcode_icon_url;
    std::int32_t query_interval = 1;
};

class QrCodeCreateExternalPayResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::string scanner_name;
    std::string qrcode_icon_url;
    std::int32_t query_interval = 1;
};

class QrCodeQueryExternalResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    ExternalQrCodeInfo qrcode;
    ExternalOrderInfo order;
};

class PayConfirmQrCodeResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::string event_id;
    std::string icon_url;
    std::string qrcode_url;
    std::int32_t query_interval = 0; // 0: the caller keeps its own
};

class PayConfirmPollEventResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::int32_t status = 0;
};

class PayConfirmCancelEventResponse : public PlainResponse
{
};
