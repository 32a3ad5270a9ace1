#include "UserData.h"

#include "FieldList.h"

ZG_RECORD(PinAuthorizedAction)
{
    v("action_key", r.action_key);
    v("action_data", r.action_data);
}

ZG_RECORD(GetUserAgeInfoData)
{
    v("minor_status", r.minor_status);
    v("birthday", r.birthday);
    v("iso_code", r.iso_code);
    v("sign", r.sign);
    v("pin_authorized_actions", r.pin_authorized_actions);
}

ZG_RECORD(UserInfo)
{
    v("token", r.token);
    v("avatar", r.avatar);
    v("userId", r.userId);
    v("name", r.name);
    v("account_id", r.account_id);
    v("account_name", r.account_name);
    v("gender", r.gender);
    v("newUser", r.newUser);
    v("type", r.type);
    v("age_info", r.age_info);
}

ZG_RECORD(LoginData)
{
    v("sid", r.sid);
    v("id", r.id);
    v("name", r.name);
    v("account_id", r.account_id);
    v("account_name", r.account_name);
    v("avatar", r.avatar);
    v("gender", r.gender);
    v("new_user", r.new_user);
    v("personalized_signature", r.personalized_signature);
    v("birthyear", r.birthyear);
    v("status", r.status);
    v("reg_time", r.reg_time);
    v("redirect_url", r.redirect_url);
    v("account_type", r.account_type);
    v("age_info", r.age_info);
}

ZG_RECORD(GetUserInfoData)
{
    v("id", r.id);
    v("name", r.name);
    v("avatar", r.avatar);
    v("account_id", r.account_id);
    v("account_name", r.account_name);
    v("region", r.region);
    v("age_info", r.age_info);
}

ZG_RECORD(GetLoginStateData)
{
    v("state", r.state);
}

ZG_RECORD(GetWsTokenData)
{
    v("expire_time", r.expire_time);
    v("ws_token", r.ws_token);
    v("is_login", r.is_login);
}

ZG_RECORD(QrcodeCodeData)
{
    v("uuid", r.uuid);
    v("status", r.status);
}

ZG_RECORD(QrcodeCodeItem)
{
    v("code", r.code);
    v("src_client_type", r.src_client_type);
    v("login_channel", r.login_channel);
}

ZG_RECORD(ThirdPartyAccoutData)
{
    v("account_id", r.account_id);
    v("account_name", r.account_name);
    v("login_channel", r.login_channel);
    v("login_type", r.login_type);
    v("login_type_icon", r.login_type_icon);
}

ZG_RECORD(ThirdPartyAccounTicketData)
{
    v("ticket", r.ticket);
    v("login_channel", r.login_channel);
}

ZG_RECORD(StudentVerifyData)
{
    v("verify_status", r.verify_status);
    v("verify_page_url", r.verify_page_url);
    v("js_patch_url", r.js_patch_url);
    v("js_patch_content", r.js_patch_content);
}

ZG_RECORD(FeedbackTokenData)
{
    v("token", r.token);
}

ZG_RECORD(GetVarskEncryptDataData)
{
    v("is_on_e93_device", r.is_on_e93_device);
    v("varsk_encrypt_data", r.varsk_encrypt_data);
}
