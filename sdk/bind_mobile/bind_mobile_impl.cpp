#include "bind_mobile_impl.h"

#include "tolv_imp.h"

#include <mutex>
#include <utility>

namespace {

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
        m_serviceUrl = params.service_url;
    m_gameId = params.game_id;
    m_jfGameId = params.jf_game_id ? params.jf_game_id : "";
    m_appMode = params.app_mode;
    m_testEnvironment = params.test_environment;
    return true;
}

void TolvBindMobileImpl::Open(std::uintptr_t, std::int32_t, const Tolv::BindMobileOpenParams &)
{
    if (!m_callback)
        return;
    CTolvImp::GetInstance().PostToUiThread(
        [callback = m_callback, alive = std::weak_ptr<bool>(m_alive)] {
            if (alive.lock())
                callback->OnFinish(1, 0);
        });
}
