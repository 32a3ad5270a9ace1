// WindowImplBase: a kit window built from one skin file. WM_CREATE builds the layout with the
// window as builder callback, attaches it and calls InitWindow; notifications go through the
// window's pump, whose table sends "click" to OnClick (closebtn closes with 1, minbtn
// minimises) and "windowinit" to OnWindowInit. WM_TIMER calls OnTimer.
#pragma once

#include "dialog_builder.h"
#include "notify_pump.h"
#include "paint_manager.h"
#include "window.h"

namespace Tolv_DuiLib {

class WindowImplBase : public CWindowWnd,
                       public CNotifyPump,
                       public INotifyUI,
                       public IDialogBuilderCallback
{
public:
    WindowImplBase();
    ~WindowImplBase() override;

    virtual QString GetSkinFile() = 0;
    virtual void InitWindow() {}
    virtual void OnClick(TNotifyUI &msg);
    virtual void OnWindowInit(TNotifyUI &) {}
    virtual void OnTimer(UINT) {}

    void Notify(TNotifyUI &msg) override;
    CControlUI *CreateControl(const QString &) override { return nullptr; }
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    CPaintManagerUI &GetPaintManager() { return m_pm; }

    static const NotifyTable kNotifyTable;

protected:
    const NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }
    // Builds the layout; -1 (and WM_CLOSE posted) when the skin file gives no root.
    virtual LRESULT OnCreate();

    CPaintManagerUI m_pm;
};

} // namespace Tolv_DuiLib
