#include "bind_mobile_impl.h"

#include "bind_form.h"
#include "bind_request.h"
#include "qlog.h"
#include "tolv_imp.h"

#include <mutex>
#include <utility>

namespace {

// 1 (its value until the game sets it) keeps the owner usable while the window is open.
constexpr const char kParentWindowOption[] = "tolv_option_enable_bind_mobile_parent_wnd";

std::mutex g_factoryLock;
TolvBindMobileImpl::Factory g_factory; // guarded by g_factoryLock

} // namespace

const char *Tolv::BindMobileSceneName(std::int32_t scene)
{
    static constexpr const char *kNames[] = {"VERIFY",     "UPDATE",      "STATUS",
                                             "FORCEUPDATE", "LOGINUPDATE", "UPGRADEUPDATE"};
    return scene >= kSceneVerify && scene <= kSceneUpgradeUpdate ? kNames[scene - 1] : "";
}

Tolv::ITolvBindMobile *TolvBindMobileImpl::Create()
{
    Factory factory;
    {
        std::lock_guard<std::mutex> lock(g_factoryLock);
        factory = g_factory;
    }
    return factory ? factory() : new TolvBindMobileImpl;
}

void TolvBindMobileImpl::Release(Tolv::ITolvBindMobile *module)
{
    delete module;
}

void TolvBindMobileImpl::SetFactory(Factory factory)
{
    std::lock_guard<std::mutex> lock(g_factoryLock);
    g_factory = std::move(factory);
}

bool TolvBindMobileImpl::Init(const Tolv::BindMobileInitParams &params)
{
    if (!params.callback || !params.game_id)
        return false;
    m_callback = params.callback;
    if (params.service_url)
        SetBindServiceUrl(params.service_url);
    SetBindCommonParams(params.game_id, params.jf_game_id ? params.jf_game_id : "", params.app_mode,
                        params.test_environment);
    return true;
}

void TolvBindMobileImpl::Open(std::uintptr_t owner, std::int32_t scene,
                              const Tolv::BindMobileOpenParams &params)
{
    using namespace Tolv_DuiLib;
    auto *form = new BindForm(scene, params, m_callback);
    if (!form->Create(owner, QStringLiteral("TOLV_BIND_MOBILE_FORM"),
                      WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0)) {
        qbase::LogPrintHooked(6, "bind_mobile_impl", __LINE__, "bind form create failed");
        delete form;
        if (m_callback)
            m_callback->OnFinish(1, 0);
        return;
    }
    form->CenterWindow();
    if (CTolvImp::GetInstance().GetIntOption(kParentWindowOption) == 1)
        form->ShowWindow(true, true);
    else
        form->ShowDisablingOwner(false, true);
}
