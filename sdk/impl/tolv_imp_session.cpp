// The core's session operations: its caches, the results it carries to the game, the role
// synchronisation, the device report and the sign-out notice.
#include "tolv_imp.h"

#include "common_params.h"
#include "encoding.h"
#include "init_parameters.h"
#include "qlog.h"
#include "request_builders.h"
#include "symmetric_encrypt.h"
#include "text_convert.h"
#include "tolv_data_storage.h"
#include "tolv_interface.h"

#include <memory>

namespace {

constexpr const char kSessionSource[] = "impl\\tolv_imp";

} // namespace

bool CTolvImp::PostCarrierToUiThread(Carrier carrier)
{
    auto held = std::make_shared<Carrier>(std::move(carrier));
    return PostToUiThread([held] { (*held)(); });
}

bool CTolvImp::PostCarrierToNetThread(Carrier carrier)
{
    auto held = std::make_shared<Carrier>(std::move(carrier));
    return PostToNetThread([held] { (*held)(); });
}

bool CTolvImp::GetDeviceInfo(Device &device, std::string &error, bool may_register)
{
    return m_caches.GetDeviceInfo(device, error, may_register);
}

bool CTolvImp::GetGameConfig(GameConfig &config, std::string &error, bool may_request)
{
    return m_caches.GetGameConfig(config, error, may_request);
}

bool CTolvImp::GetLoginMethods(LoginMethodsResponse &reply, std::string &error)
{
    return m_caches.GetLoginMethods(reply, error);
}

CommonJsonConfigResponse CTolvImp::GetCommonJsonConfig()
{
    return m_caches.GetCommonJsonConfig();
}

void CTolvImp::SyncRole(const std::string &user_id, const Json::Value &role)
{
    User user;
    if (!GetCurrentUser(user)) {
        qbase::LogPrintHooked(8, kSessionSource, __LINE__, "sync role failed, not login");
        return;
    }
    if (user.id != user_id) {
        qbase::LogPrintHooked(8, kSessionSource, __LINE__, "set role failed, not current user");
        return;
    }
    Device device;
    std::string error;
    if (!GetDeviceInfo(device, error, false)) {
        qbase::LogPrintHooked(8, kSessionSource, __LINE__, "sync role failed, get device failed!");
        return;
    }
    const UploadUserDataResponse reply =
        RequestDataUpload(device.id, user_id, user.token, device.key, "role_info", role);
    if (reply.code == 0)
        qbase::LogPrintHooked(14, kSessionSource, __LINE__, "sync role successed!");
    else
        qbase::LogPrintHooked(8, kSessionSource, __LINE__, "sync role info failed, %s", reply.reason.c_str());
}

bool CTolvImp::CheckDeviceInfoChanged(const Device &device,
                                      const std::map<std::string, std::string> &description,
                                      std::string &digest)
{
    std::string text = device.id + GetInitParameters().device_unique_id;
    for (const auto &entry : description)
        text += entry.second;
    std::string bytes;
    qbase::MD5Digest(text.data(), text.size(), bytes);
    digest = qbase::BinaryToHexString(bytes);
    return digest != LoadDeviceInfoMd5();
}

void CTolvImp::ReportDeviceInfo()
{
    Device device;
    std::string error;
    if (!GetDeviceInfo(device, error, true))
        return;
    const RequestParams description = BuildDeviceInfoJson();
    std::string digest;
    if (!CheckDeviceInfoChanged(device, description, digest))
        return;
    qbase::LogPrintHooked(14, kSessionSource, __LINE__, "Device info changed");
    if (RequestDevicesUpload(device.id, description).code == 0)
        SaveDeviceInfoMd5(digest);
}

void CTolvImp::ShowMessageAndLogout(const std::string &text)
{
    User user;
    if (!GetCurrentUser(user))
        return;
    // The player may have signed out while the box was open.
    ShowConfirmBox(Utf8ToWString(text), u"", u"确定", [this, id = user.id](bool) {
        User current;
        if (GetCurrentUser(current) && current.id == id)
            Logout(true);
    });
}

void CTolvImp::SetNoticeOperation(NoticeOperation notice)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_notice = std::move(notice);
}
