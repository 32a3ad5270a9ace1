#include "qrcode_login.h"

#include "encoding.h"
#include "qrcode_model.h"
#include "request_builders.h"

#include <json/reader.h>

#include <memory>

namespace QrCodeLogin {

void Query(QrCodeQueryResponse &reply, const std::string &uuid, int lastStatus)
{
    if (lastStatus == -1)
        RequestQrcodeQuery(reply, uuid);
    else
        RequestQrcodeQueryStatus(reply, uuid, lastStatus);
}

UserError DisplayNameOf(const std::string &clientData, std::string &name)
{
    std::string decoded;
    if (!qbase::Base64Decode(clientData, decoded))
        return UserError::Base64;
    Json::Value data;
    Json::CharReaderBuilder builder;
    std::string error;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(decoded.data(), decoded.data() + decoded.size(), &data, &error)
        || !data.isObject())
        return UserError::Json;
    const Json::Value &display = data["display_username"];
    name = display.isString() ? display.asString() : std::string();
    return UserError::None;
}

User ExchangedUser(const QrCodeLoginExchangeTokenResponse &reply, const std::string &displayName)
{
    const QrCodeLoginExchangeTokenUser &from = reply.user;
    User made;
    made.id = from.id;
    made.token = from.token;
    made.login_type = from.login_type;
    made.client_username = from.client_username;
    made.user_typed_username = from.client_username;
    made.display_username = displayName;
    made.nickname = from.nickname;
    made.avatar = from.avatar;
    made.need_mask = from.need_mask;
    made.login_channel = from.login_channel;
    made.pc_ext_info = from.pc_ext_info;
    made.realname_status = from.realname_status;
    made.need_aas = from.need_aas;
    made.realname_verify_status = from.realname_verify_status;
    made.mobile_bind_status = from.mobile_bind_status;
    made.related_login_status = from.related_login_status;
    made.mask_related_mobile = from.mask_related_mobile;
    made.user_login_method = 17;
    return made;
}

UserError MakeUser(const QrCodeLoginExchangeTokenResponse &reply, User &user)
{
    std::string name;
    const UserError error = DisplayNameOf(reply.user.client_data, name);
    if (error == UserError::None)
        user = ExchangedUser(reply, name);
    return error;
}

} // namespace QrCodeLogin
