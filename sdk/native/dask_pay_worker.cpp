#include "dask_pay_worker.h"

#include "delay_loaded_dll.h"
#include "qlog.h"
#include "system_util.h"
#include "text_convert.h"
#include "tolv_imp.h"
#include "tolv_interface.h"

#include <utility>
#include <vector>

namespace {

constexpr const char kDaskPaySource[] = "native\\dask_pay";
constexpr const char kDaskPayLibrary[] = "libOrlimar.Kiv.Pay.so";
constexpr const char kDaskPayBuildVersion[] = "0.0.0.10";

void LogFromLibrary(const char *text)
{
    if (text)
        qbase::LogPrintHooked(14, kDaskPaySource, __LINE__, "[DaskPay] %s", text);
}

void WireStorePurchase(CTolvImp &core)
{
    core.SetStorePurchaseBinding(&DaskPayWorker::GetInstance());
}

const bool kStorePurchaseWired = [] {
    CTolvImp::SetUiWiring(&WireStorePurchase);
    return true;
}();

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
    DaskPayInterface *instance = nullptr;
    ReleaseFn release = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ticket = std::move(m_ticketThread);
        instance = std::exchange(m_interface, nullptr);
        release = m_release;
        m_initialised = false;
    }
    // The ticket thread may still be inside the interface, so it ends before the release.
    if (ticket.joinable()) {
        if (ticket.get_id() == std::this_thread::get_id())
            ticket.detach();
        else
            ticket.join();
    }
    if (instance && release)
        release(instance);
    std::lock_guard<std::mutex> lock(m_lock);
    m_ticketCallback = nullptr;
}

bool DaskPayWorker::LoadLibraryAndCheckVersion()
{
    std::vector<void *> exports;
    if (!DelayLoadedDll::LoadAllImports(
            kDaskPayLibrary,
            {DaskPayExports::kCreateInterface, DaskPayExports::kReleaseInterface,
             DaskPayExports::kCallBackConstructor, DaskPayExports::kCallBackDestructor},
            exports))
        return false;
    const std::string version
        = GetFileVersionText(Utf8ToWString(DelayLoadedDll::PathBeside(kDaskPayLibrary)));
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_create = reinterpret_cast<CreateFn>(exports[0]);
        m_release = reinterpret_cast<ReleaseFn>(exports[1]);
        m_version = version;
    }
    if (!IsVersionAtLeast(version, kDaskPayBuildVersion))
        qbase::LogPrintHooked(8, kDaskPaySource, __LINE__,
                              "Current DaskPay SDK version %s < build version %s", version.c_str(),
                              kDaskPayBuildVersion);
    return true;
}

bool DaskPayWorker::Init()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_initialised) {
        qbase::LogPrintHooked(14, kDaskPaySource, __LINE__, "DaskPay has already inited");
        return true;
    }
    qbase::LogPrintHooked(14, kDaskPaySource, __LINE__, "DaskPay current version %s",
                          m_version.c_str());
    const bool test = CTolvImp::GetInstance().GetIntOption("tolv_option_is_jf_test_env") != 0;
    m_interface = m_create ? m_create(test ? DaskPayModeTest : DaskPayModeNormal) : nullptr;
    if (!m_interface) {
        qbase::LogPrintHooked(6, kDaskPaySource, __LINE__, "DaskPay CreateInterface failed!");
        return false;
    }
    if (!m_interface->Init()) {
        qbase::LogPrintHooked(6, kDaskPaySource, __LINE__, "DaskPayInit failed!");
        return false;
    }
    m_interface->SetLogger(&LogFromLibrary);
    m_interface->SetCallback(this);
    m_initialised = true;
    return true;
}

void DaskPayWorker::Purchase(const std::string &text)
{
    DaskPayInterface *instance = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_initialised)
            instance = m_interface;
    }
    if (!instance) {
        qbase::LogPrintHooked(6, kDaskPaySource, __LINE__,
                              "DaskPayPurchase, DaskPay is not inited");
        return;
    }
    instance->Purchase(text.c_str());
}

bool DaskPayWorker::GetTicket(TicketCallback callback)
{
    std::thread previous;
    DaskPayInterface *instance = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_ticketThread.get_id() == std::this_thread::get_id()) {
            qbase::LogPrintHooked(6, kDaskPaySource, __LINE__,
                                  "DaskPay GetTicket refused on the ticket thread itself");
            return false;
        }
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

void DaskPayWorker::onPaySuccess()
{
    qbase::LogPrintHooked(14, kDaskPaySource, __LINE__, "DaskPay onPaySuccess");
    if (Tolv::ApiCallBack *callback = CTolvImp::GetInstance().GetCallback())
        callback->onStorePurchaseResult(true, "");
}

void DaskPayWorker::onPayFailure(int code, const char *message)
{
    const char *text = message ? message : "";
    qbase::LogPrintHooked(6, kDaskPaySource, __LINE__,
                          "DaskPay onPayFailure, code: %d, message: %s", code, text);
    if (Tolv::ApiCallBack *callback = CTolvImp::GetInstance().GetCallback())
        callback->onStorePurchaseResult(false, text);
}

void DaskPayWorker::onPayBrowserWndClose()
{
    qbase::LogPrintHooked(14, kDaskPaySource, __LINE__, "DaskPay onPayBrowserWndClose");
    if (Tolv::ApiCallBack *callback = CTolvImp::GetInstance().GetCallback())
        callback->onStorePurchaseWindowClosed();
}

void DaskPayWorker::onPaying()
{
    qbase::LogPrintHooked(14, kDaskPaySource, __LINE__, "DaskPay onPayint...");
}

void DaskPayWorker::onGetTicketSuccess(const char *ticket)
{
    qbase::LogPrintHooked(14, kDaskPaySource, __LINE__, "DaskPay onGetTicketSuccess");
    if (const TicketCallback callback = CurrentCallback())
        callback(true, 0, ticket ? ticket : "", "success");
}

void DaskPayWorker::onGetTicketFailure(int code, const char *message)
{
    qbase::LogPrintHooked(6, kDaskPaySource, __LINE__,
                          "DaskPay onGetTicketFailure, code:%d, message:%s", code,
                          message ? message : "");
    if (const TicketCallback callback = CurrentCallback())
        callback(false, code, "", message ? message : "");
}

std::string DaskPayWorker::Version() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_version;
}
