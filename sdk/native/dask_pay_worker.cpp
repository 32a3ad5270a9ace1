#include "dask_pay_worker.h"

#include "delay_loaded_dll.h"
#include "qlog.h"
#include "system_util.h"
#include "text_convert.h"
#include "tolv_imp.h"

#include <vector>

namespace {

constexpr const char kSource[] = "native\\dask_pay";
constexpr const char kLibrary[] = "libOrlimar.Kiv.Pay.so";
constexpr const char kBuildVersion[] = "0.0.0.10";

void LogFromLibrary(const char *text)
{
    if (text)
        qbase::LogPrintHooked(14, kSource, __LINE__, "[DaskPay] %s", text);
}

} // namespace

// The library's callback base holds nothing; the worker carries these two members itself, so
// that the account library has no link-time reference to a library it binds later.
DaskPayCallBack::DaskPayCallBack() = default;
DaskPayCallBack::~DaskPayCallBack() = default;

DaskPayWorker &DaskPayWorker::GetInstance()
{
    static DaskPayWorker worker;
    return worker;
}

DaskPayWorker::~DaskPayWorker()
{
    std::thread ticket;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_initialised && m_release)
            m_release(m_interface);
        ticket = std::move(m_ticketThread);
        m_ticketCallback = nullptr;
    }
    if (ticket.joinable())
        ticket.join();
}

bool DaskPayWorker::LoadLibraryAndCheckVersion()
{
    std::vector<void *> exports;
    if (!DelayLoadedDll::LoadAllImports(kLibrary,
                                        {DaskPayExports::kCreateInterface,
                                         DaskPayExports::kReleaseInterface,
                                         DaskPayExports::kCallBackConstructor,
                                         DaskPayExports::kCallBackDestructor},
                                        exports))
        return false;
    const std::string version
        = GetFileVersionText(Utf8ToWString(DelayLoadedDll::PathBeside(kLibrary)));
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_create = reinterpret_cast<CreateFn>(exports[0]);
        m_release = reinterpret_cast<ReleaseFn>(exports[1]);
        m_version = version;
    }
    if (!IsVersionAtLeast(version, kBuildVersion))
        qbase::LogPrintHooked(8, kSource, __LINE__, "Current DaskPay SDK version %s < build version %s",
                              version.c_str(), kBuildVersion);
    return true;
}

bool DaskPayWorker::Init()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_initialised) {
        qbase::LogPrintHooked(14, kSource, __LINE__, "DaskPay has already inited");
        return true;
    }
    qbase::LogPrintHooked(14, kSource, __LINE__, "DaskPay current version %s", m_version.c_str());
    const bool test = CTolvImp::GetInstance().GetIntOption("tolv_option_is_jf_test_env") != 0;
    m_interface = m_create ? m_create(test ? DaskPayModeTest : DaskPayModeNormal) : nullptr;
    if (!m_interface) {
        qbase::LogPrintHooked(6, kSource, __LINE__, "DaskPay CreateInterface failed!");
        return false;
    }
    if (!m_interface->Init()) {
        qbase::LogPrintHooked(6, kSource, __LINE__, "DaskPayInit failed!");
        return false;
    }
    m_interface->SetLogger(&LogFromLibrary);
    m_interface->SetCallback(this);
    m_initialised = true;
    return true;
}

bool DaskPayWorker::GetTicket(TicketCallback callback)
{
    std::thread previous;
    DaskPayInterface *instance = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (callback)
            m_ticketCallback = std::move(callback);
        if (!m_initialised || !m_interface)
            return false;
        previous = std::move(m_ticketThread);
        instance = m_interface;
    }
    if (previous.joinable())
        previous.join();
    const std::string gameId = CTolvImp::GetInstance().GetTextOption(CTolvImp::kJfGameIdKey);
    std::lock_guard<std::mutex> lock(m_lock);
    m_ticketThread = std::thread([instance, gameId] { instance->GetTicket(gameId.c_str()); });
    return true;
}

DaskPayWorker::TicketCallback DaskPayWorker::CurrentCallback() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_ticketCallback;
}

void DaskPayWorker::onGetTicketSuccess(const char *ticket)
{
    qbase::LogPrintHooked(14, kSource, __LINE__, "DaskPay onGetTicketSuccess");
    if (const TicketCallback callback = CurrentCallback())
        callback(true, 0, ticket ? ticket : "", "success");
}

void DaskPayWorker::onGetTicketFailure(int code, const char *message)
{
    qbase::LogPrintHooked(6, kSource, __LINE__, "DaskPay onGetTicketFailure, code:%d, message:%s",
                          code, message ? message : "");
    if (const TicketCallback callback = CurrentCallback())
        callback(false, code, "", message ? message : "");
}

std::string DaskPayWorker::Version() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_version;
}
