// TimeTipForm: the countdown tip ("TOLV_AAS_TIME_TIP", "layout/aas_layout/time_tip.xml") of an
// account without real-name registration: the minutes left and a "realname" link. Its owner
// (the manager) keeps and deletes the object.
#pragma once

#include "aas_window_base.h"

#include <functional>

namespace Tolv {
namespace AAS {

class TimeTipForm : public AASWindowBase
{
public:
    using RealnameCallback = std::function<void(bool flag)>;
    using ClosedCallback = std::function<void()>;

    TimeTipForm(RealnameCallback realnameCallback, ClosedCallback closedCallback);

    QString GetWindowClassName() const override;
    QString GetSkinFile() override;
    void InitWindow() override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
    void OnFinalMessage(Tolv_DuiLib::WindowHandle hwnd) override;

    // Shows the minutes left, rounded up.
    void SetLeftTime(int seconds);
    void SetMessage(const std::u16string &text);
    // Places the window against its owner's rectangle: alignment 1 left (top), 2 centred, other
    // values right (bottom), then the offsets. Without an owner it stays.
    void PositionByOwner(int hAlign, int vAlign, int dx, int dy);

    int LeftSeconds() const { return m_seconds; }

private:
    RealnameCallback m_realnameCallback;
    ClosedCallback m_closedCallback;
    int m_seconds = 0;
    Tolv_DuiLib::CTextUI *m_msg = nullptr;
};

} // namespace AAS
} // namespace Tolv
