// The record a finished login hands the game (slot 1) together with the texts it points to, which
// stay valid while the record lives. Built from the user and the device: uid, device id, token,
// "login_type" in decimal, guest uid, nickname, avatar, login channel, "pc_ext_info", need_aas,
// realnameStatus 1 for a non-zero "realname_status", and "mobile_bind_status"; every other field
// is 0 or null until the caller sets it.
#pragma once

#include "tolv_interface.h"
#include "user_model.h"

#include <string>

class LoginFinishRecord
{
public:
    LoginFinishRecord(const User &user, const std::string &device_id);
    LoginFinishRecord(const LoginFinishRecord &) = delete;
    LoginFinishRecord &operator=(const LoginFinishRecord &) = delete;

    Tolv::LoginFinishInfo &Info() { return m_info; }

private:
    const User m_user;
    const std::string m_deviceId;
    const std::string m_type;
    Tolv::LoginFinishInfo m_info{};
};
