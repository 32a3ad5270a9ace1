// The bind-mobile module object. Until the bind window exists, Open reports "closed before any
// success" (1, 0) on the UI thread. Create goes through a factory that tests replace.
#pragma once

#include "tolv_bind_mobile.h"

#include <functional>
#include <memory>
#include <string>

class TolvBindMobileImpl : public Tolv::ITolvBindMobile
{
public:
    using Factory = std::function<Tolv::ITolvBindMobile *()>;

    // A new module (the factory's when one is set); the caller owns it.
    static Tolv::ITolvBindMobile *Create();
    // Deletes a module of Create; null is ignored.
    static void Release(Tolv::ITolvBindMobile *module);
    // Replaces the factory; an empty one restores the built-in module.
    static void SetFactory(Factory factory);

    bool Init(const Tolv::BindMobileInitParams &params) override;
    void Open(std::uintptr_t owner, std::int32_t scene,
              const Tolv::BindMobileOpenParams &params) override;

private:
    Tolv::TolvBindMobileCallback *m_callback = nullptr;
    std::string m_serviceUrl;
    std::string m_gameId;
    std::string m_jfGameId;
    std::int32_t m_appMode = 2;
    std::int32_t m_testEnvironment = 0;
    // Cleared when the module goes, so a result posted before is not delivered to a gone host.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
