#include "login_finish_record.h"

LoginFinishRecord::LoginFinishRecord(const User &user, const std::string &device_id)
    : m_user(user)
    , m_deviceId(device_id)
    , m_type(std::to_string(user.login_type))
{
    m_info.uid = m_user.id.c_str();
    m_info.deviceId = m_deviceId.c_str();
    m_info.token = m_user.token.c_str();
    m_info.type = m_type.c_str();
    m_info.originGuestUid = m_user.origin_guest_uid.c_str();
    m_info.nickname = m_user.nickname.c_str();
    m_info.avatarUrl = m_user.avatar.c_str();
    m_info.loginChannel = m_user.login_channel.c_str();
    m_info.extInfo = m_user.pc_ext_info.c_str();
    m_info.isNeedAAS = m_user.need_aas ? 1 : 0;
    m_info.realnameStatus = m_user.realname_status != 0 ? 1 : 0;
    m_info.mobileBindStatus = m_user.mobile_bind_status;
}
