#include "qrcode_login_model.h"

#include "qlog.h"
#include "qrcode_login.h"
#include "qrcode_model.h"
#include "request_builders.h"
#include "tolv_imp.h"

namespace Tolv::Login::QrCode {

namespace {

constexpr const char kQrModelSource[] = "form\\login\\qrcode_login_model";

// The device of a request; without one the result carries the core's failure (code -1).
template<typename Record>
bool DeviceFor(Device &device, Record &result)
{
    std::string error;
    if (CTolvImp::GetInstance().GetDeviceInfo(device, error, true))
        return true;
    qbase::LogPrintHooked(8, kQrModelSource, __LINE__, "init device failed");
    result.code = -1;
    result.message = error;
    return false;
}

} // namespace

bool Model::Post(Task task)
{
    if (!m_executor)
        return false;
    m_executor(std::move(task));
    return true;
}

std::string Model::Uuid() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_uuid;
}

void Model::IsQrCodeLoginOffered(std::function<void(bool)> callback)
{
    Post([callback = std::move(callback)] {
        LoginMethodsResponse methods;
        std::string error;
        const bool offered = CTolvImp::GetInstance().GetLoginMethods(methods, error)
                             && methods.configs.count("17") != 0;
        if (callback)
            callback(offered);
    });
}

void Model::CreateQrCode(std::function<void(TCreateQrCodeRes)> callback)
{
    Post([callback = std::move(callback)] {
        TCreateQrCodeRes result;
        Device device;
        if (DeviceFor(device, result)) {
            const QrCodeCreateLoginResponse created = RequestQrcodeCreateLogin(device.id);
            result.code = created.code;
            result.message = created.reason;
            if (created.code == 0) {
                const QrCodeImageResponse image = RequestQrcodeImage(created.uuid);
                result.code = image.code;
                result.message = image.reason;
                if (image.code == 0) {
                    result.uuid = created.uuid;
                    result.image = image.body;
                }
            }
        }
        if (callback)
            callback(std::move(result));
    });
}

void Model::SetUuid(std::string uuid)
{
    Post([this, uuid = std::move(uuid)] {
        std::lock_guard<std::mutex> lock(m_lock);
        if (uuid == m_uuid)
            return;
        m_uuid = uuid;
        m_lastStatus = -1;
        m_pollInterval = 1;
        m_budget = 0;
    });
}

void Model::StartPolling(std::function<void(TPollingQrCodeRes)> callback)
{
    Post([this, callback = std::move(callback)] {
        m_timer.Cancel();
        m_pollCallback = callback;
        m_timer.Start(std::uint64_t(m_pollInterval) * 1000000, this, &Model::OnTimer);
    });
}

void Model::StopPolling(std::function<void(bool)> callback)
{
    Post([this, callback = std::move(callback)] {
        const bool running = m_timer.IsRunning();
        m_timer.Cancel();
        if (callback)
            callback(running);
    });
}

void Model::OnTimer()
{
    if (!m_pollCallback) {
        m_timer.Cancel();
        return;
    }
    const auto callback = m_pollCallback;
    callback(Poll());
}

Model::TPollingQrCodeRes Model::Poll()
{
    TPollingQrCodeRes result;
    const std::string uuid = Uuid();
    result.uuid = uuid;
    Device device;
    if (!DeviceFor(device, result))
        return result;
    QrCodeQueryResponse reply;
    QrCodeLogin::Query(reply, uuid, m_lastStatus);
    result.code = reply.code;
    result.message = reply.reason;
    if (reply.code == QrCodeLogin::kExpired || reply.code == QrCodeLogin::kCancelled) {
        m_timer.Cancel();
        result.state = kEnded;
        return result;
    }
    if (reply.code != 0) {
        result.state = kTransientFailure;
        if (--m_budget < 0) {
            m_timer.Cancel();
            result.state = kGivenUp;
        }
        return result;
    }
    m_budget = QrCodeLogin::kPollBudget;
    m_lastStatus = reply.qrcode.status;
    if (reply.qrcode.status == QrCodeLogin::kScanned) {
        result.state = kScanned;
    } else if (reply.qrcode.status == QrCodeLogin::kConfirmed) {
        m_timer.Cancel();
        QrCodeLoginExchangeTokenResponse exchanged;
        RequestUsersLoginQrcodeExchangeToken(exchanged, device.id, device.key,
                                             reply.login_info.code);
        result.code = exchanged.code;
        result.message = exchanged.reason;
        if (exchanged.code == 0) {
            if (QrCodeLogin::MakeUser(exchanged, result.user) == QrCodeLogin::UserError::None)
                result.state = kSignedIn;
            else
                result.code = -1;
        }
    }
    return result;
}

} // namespace Tolv::Login::QrCode
