// The bind-mobile module object: it keeps the host's callback, writes the service's common
// parameters at Init and opens a new self-deleting bind window on every Open. Create goes
// through a factory that tests replace.
#pragma once

#include "tolv_bind_mobile.h"

#include <functional>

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
};
