// ToastAlertForm: the anti-addiction toast ("TOLV_AAS_TOAST_ALERT",
// "layout/aas_layout/toast_alert.xml"): a message a tenth down from the owner's top, centred,
// that closes itself after 5 s; any "realname::…" link calls the real-name callback. Its owner
// (the manager) keeps and deletes the object.
#pragma once

#include "aas_window_base.h"

#include <functional>

namespace Tolv {
namespace AAS {

class ToastAlertForm : public AASWindowBase
{
public:
    using RealnameCallback = std::function<void(bool flag)>;
    using ClosedCallback = std::function<void()>;

    static constexpr unsigned kCloseTimer = 1;
    static constexpr int kCloseAfterMs = 5000;

    ToastAlertForm(RealnameCallback realnameCallback, ClosedCallback closedCallback);

    QString GetWindowClassName() const override;
    QString GetSkinFile() override;
    void InitWindow() override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
    void OnTimer(Tolv_DuiLib::UINT id) override;
    void OnFinalMessage(Tolv_DuiLib::WindowHandle hwnd) override;

    void SetMessage(const std::u16string &text);
    void AdjustSize();

private:
    RealnameCallback m_realnameCallback;
    ClosedCallback m_closedCallback;
    Tolv_DuiLib::CTextUI *m_msg = nullptr;
};

} // namespace AAS
} // namespace Tolv
