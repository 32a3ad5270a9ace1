// The core's start-up preparation on the net thread, the windows it keeps by role, and the
// question of a failing storage operation.
#include "tolv_imp.h"

#include "aas_mgr.h"

#include "file_util.h"
#include "global_service.h"
#include "local_db.h"
#include "text_convert.h"
#include "tolv_data_storage.h"
#include "web_verify_handoff.h"
#include "window.h"

#include <utility>

namespace {

// The windows that the release destroys, in its order; the real-name, review, rule-details,
// bind-mobile and pay-authentication windows stay open.
constexpr FormSlot kReleasedForms[]
    = {kPayForm,       kCheckoutForm,   kPeriodPayForm,    kLoginForm,
       kQrcodePayForm, kUserCenterForm, kWebviewVerifyForm};

// The windows that a logout closes, in its order; the same seven as the release's.
constexpr FormSlot kClosedForms[]
    = {kLoginForm,     kPayForm,        kCheckoutForm,     kQrcodePayForm,
       kPeriodPayForm, kUserCenterForm, kWebviewVerifyForm};

} // namespace

void CTolvImp::NetPrepareTask(std::function<void()> continuation)
{
    GetCommonJsonConfig();
    Device device;
    std::string error;
    GetDeviceInfo(device, error, true);
    GameConfig config;
    GetGameConfig(config, error, true);
    ReportDeviceInfo();
    if (continuation)
        PostToUiThread(std::move(continuation));
}

void CTolvImp::StopNetThread()
{
    GlobalService &service = GlobalService::GetInstance();
    WebVerifyHandoff &handoff = WebVerifyHandoff::Instance();
    // A verification that a queued task starts while the thread stops ends at once as well.
    const std::uint32_t net = service.ThreadId(GlobalService::kNet);
    handoff.EndWaitsOf(net);
    handoff.Cancel();
    Question().EndWaits();
    service.Stop();
    handoff.AllowWaitsOf(net);
}

void CTolvImp::StopNetThreadAtExit()
{
    CTolvImp &core = GetInstance();
    core.StopNetThread();
    // The anti-addiction worker outlives every release and may still be reporting.
    if (Tolv::AAS::AASMgr *manager = core.m_aasManager)
        manager->StopAtExit();
}

void CTolvImp::SetFormSlot(FormSlot slot, Tolv_DuiLib::CWindowWnd *window)
{
    delete std::exchange(m_session.forms[slot], window);
}

Tolv_DuiLib::CWindowWnd *CTolvImp::GetFormSlot(FormSlot slot) const
{
    return m_session.forms[slot];
}

void CTolvImp::ForgetFormSlots(const Tolv_DuiLib::CWindowWnd *window)
{
    for (Tolv_DuiLib::CWindowWnd *&form : m_session.forms) {
        if (form == window)
            form = nullptr;
    }
}

void CTolvImp::DestroyReleasedForms()
{
    for (const FormSlot slot : kReleasedForms) {
        Tolv_DuiLib::CWindowWnd *form = m_session.forms[slot];
        if (form && Tolv_DuiLib::CWindowWnd::IsWindow(form->GetHWND()))
            form->SendMessage(Tolv_DuiLib::WM_CLOSE);
        // A window that deleted itself as it ended has left its slot already.
        delete std::exchange(m_session.forms[slot], nullptr);
    }
    // The review page is no slot's window, but its web page must not outlive the library: the
    // web engine crashes at the process exit while a page is still open.
    if (m_reviewPage && Tolv_DuiLib::CWindowWnd::IsWindow(m_reviewPage->GetHWND()))
        m_reviewPage->SendMessage(Tolv_DuiLib::WM_CLOSE);
    delete std::exchange(m_reviewPage, nullptr);
}

void CTolvImp::CloseForms()
{
    for (const FormSlot slot : kClosedForms) {
        Tolv_DuiLib::CWindowWnd *form = m_session.forms[slot];
        if (form && Tolv_DuiLib::CWindowWnd::IsWindow(form->GetHWND()))
            form->Close(1);
    }
}

void CTolvImp::SetStorageQuestionUi(StorageQuestion::Ui ui)
{
    Question().SetUi(std::move(ui));
}

void CTolvImp::EndStorageWaitsOf(std::uint32_t thread)
{
    Question().EndWaitsOf(thread);
}

void CTolvImp::AllowStorageWaitsOf(std::uint32_t thread)
{
    Question().AllowWaitsOf(thread);
}

void CTolvImp::ResetData()
{
    Question().ResetData();
}

StorageQuestion &CTolvImp::Question()
{
    static StorageQuestion question([this] {
        StorageQuestion::Host host;
        host.isUiThread = &CTolvImp::IsOnUiThread;
        host.uiThreadReady = [this] {
            return m_worker.IsCreated();
        };
        host.postToUi = [this](std::function<void()> task) {
            return PostToUiThread(std::move(task));
        };
        host.runOnDb = [](const std::function<bool()> &operation) {
            return GlobalService::GetInstance().RunAndWait(GlobalService::kDb, operation);
        };
        host.signOut = [this] {
            Logout(true);
        };
        // Success means a new, empty database is open in place of the old file.
        host.resetFiles = [] {
            ResetLocalDb();
            if (qbase::FilePathExists(Utf8ToWString(GetLocalDbPath()), false))
                return false;
            return OpenLocalDb();
        };
        return host;
    }());
    return question;
}
