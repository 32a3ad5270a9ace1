// CControlUI: the windowless control every kit control derives from. A control has a name, a
// text, a place computed by its container's layout, attributes read from the skin and a paint
// manager that owns its window's fonts, images, focus and notifiers. Sizes are kept as the skin
// gives them and scaled by the window's DPI percentage when read.
#pragma once

#include "ui_defs.h"

#include <QMargins>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QPainter;

namespace Tolv_DuiLib {

class CPaintManagerUI;

// A list of delegates; calling it runs every delegate, and it is true when none returned false.
class CEventSource
{
public:
    using Delegate = std::function<bool(void *)>;
    void operator+=(Delegate delegate) { m_delegates.push_back(std::move(delegate)); }
    bool operator()(void *param) const;
    bool IsEmpty() const { return m_delegates.empty(); }
    void Clear() { m_delegates.clear(); }

private:
    std::vector<Delegate> m_delegates;
};

// FindControl flags.
enum : UINT {
    UIFIND_ALL = 0,
    UIFIND_VISIBLE = 0x1,
    UIFIND_ENABLED = 0x2,
    UIFIND_HITTEST = 0x4,
    UIFIND_TOP_FIRST = 0x8,
};

// Text alignment bits of labels.
enum : UINT {
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_END_ELLIPSIS = 0x8000,
};

class CControlUI
{
public:
    using FindProc = std::function<bool(CControlUI *)>;

    CControlUI();
    virtual ~CControlUI();

    virtual QString GetClass() const;
    // Whether this control is, or derives from, the named kit class ("Control", "Label", ...).
    virtual bool IsKindOf(const QString &name) const;
    // Compares the class name without regard to case ("ButtonUI" and "buttonui" are one).
    bool IsClass(const QString &className) const;

    const QString &GetName() const { return m_sName; }
    void SetName(const QString &name) { m_sName = name; }
    virtual QString GetText() const { return m_sText; }
    virtual void SetText(const QString &text);
    const QString &GetToolTip() const { return m_sToolTip; }
    void SetToolTip(const QString &text) { m_sToolTip = text; }
    const QString &GetUserData() const { return m_sUserData; }
    void SetUserData(const QString &text) { m_sUserData = text; }
    std::uintptr_t GetTag() const { return m_tag; }
    void SetTag(std::uintptr_t tag) { m_tag = tag; }
    const QString &GetVirtualWnd() const { return m_sVirtualWnd; }
    void SetVirtualWnd(const QString &name) { m_sVirtualWnd = name; }
    // The page this control belongs to: its own or its nearest ancestor's virtualwnd.
    QString GetOwnerVirtualWnd() const;

    CPaintManagerUI *GetManager() const { return m_pManager; }
    virtual void SetManager(CPaintManagerUI *manager, CControlUI *parent, bool init = true);
    CControlUI *GetParent() const { return m_pParent; }

    // Place.
    const QRect &GetPos() const { return m_rcItem; }
    virtual void SetPos(const QRect &rc);
    int GetWidth() const { return m_rcItem.width(); }
    int GetHeight() const { return m_rcItem.height(); }
    QMargins GetPadding() const; // scaled
    void SetPadding(const QMargins &padding);
    int GetFixedWidth() const; // scaled; 0 when not fixed
    int GetFixedHeight() const;
    void SetFixedWidth(int cx);
    void SetFixedHeight(int cy);
    int GetMinWidth() const;
    int GetMinHeight() const;
    int GetMaxWidth() const;
    int GetMaxHeight() const;
    void SetMinWidth(int cx)
    {
        m_cxyMin.setWidth(cx);
        NeedParentUpdate();
    }
    void SetMinHeight(int cy)
    {
        m_cxyMin.setHeight(cy);
        NeedParentUpdate();
    }
    void SetMaxWidth(int cx)
    {
        m_cxyMax.setWidth(cx);
        NeedParentUpdate();
    }
    void SetMaxHeight(int cy)
    {
        m_cxyMax.setHeight(cy);
        NeedParentUpdate();
    }
    // The size the control asks for in `available`; 0 in a dimension means "share the rest".
    virtual QSize EstimateSize(QSize available);

    bool IsFloat() const { return m_bFloat; }
    void SetFloat(bool value)
    {
        m_bFloat = value;
        NeedParentUpdate();
    }
    // The floating place: l, t, r, b from the parent's corner, or from the point at
    // floatpercent of the parent (0.5 centres, so -20,-20,20,20 is a centred 40x40).
    const QRect &GetFloatPos() const { return m_rcFloat; }
    void SetFloatPos(const QRect &ltrb)
    {
        m_rcFloat = ltrb;
        NeedParentUpdate();
    }
    // Places a floating control inside its parent's rectangle.
    void SetFloatPosIn(const QRect &parent);

    // State.
    virtual bool IsVisible() const { return m_bVisible && m_bInternVisible; }
    virtual void SetVisible(bool visible = true);
    // Hidden with an ancestor: the control keeps its own visibility for when it shows again.
    virtual void SetInternVisible(bool visible);
    virtual bool IsEnabled() const { return m_bEnabled; }
    virtual void SetEnabled(bool enabled = true);
    bool IsMouseEnabled() const { return m_bMouseEnabled; }
    void SetMouseEnabled(bool enabled) { m_bMouseEnabled = enabled; }
    bool IsKeyboardEnabled() const { return m_bKeyboardEnabled; }
    bool IsFocused() const { return m_bFocused; }
    virtual void SetFocus();
    virtual bool Activate();

    // Look.
    std::uint32_t GetBkColor() const { return m_dwBkColor; }
    void SetBkColor(std::uint32_t argb)
    {
        m_dwBkColor = argb;
        Invalidate();
    }
    const QString &GetBkImage() const { return m_sBkImage; }
    // Sets the background image; a floating control without a size takes the image's size.
    void SetBkImage(const QString &descriptor);
    void SetBorderColor(std::uint32_t argb)
    {
        m_dwBorderColor = argb;
        Invalidate();
    }
    void SetBorderSize(int size)
    {
        m_nBorderSize = size;
        Invalidate();
    }

    virtual void SetAttribute(const QString &name, const QString &value);
    void ApplyAttributeList(const QString &list);

    // Timers of this control: every tick comes to DoEvent as UIEVENT_TIMER and raises "timer".
    bool SetTimer(UINT id, int elapse_ms);
    bool KillTimer(UINT id);
    void KillTimers();

    // The first control of this subtree (this one included) that `proc` accepts.
    virtual CControlUI *FindControl(const FindProc &proc, UINT flags);

    virtual void DoInit() {}
    virtual void DoEvent(TEventUI &event);
    virtual void DoPaint(QPainter &painter, const QRect &paint);
    void Invalidate();
    void NeedUpdate();
    void NeedParentUpdate();

    CEventSource OnInit;
    CEventSource OnDestroy;
    CEventSource OnSize;
    CEventSource OnEvent;
    CEventSource OnNotify;

protected:
    int Scale(int value) const;
    bool Matches(UINT flags) const;
    virtual void PaintBkColor(QPainter &painter);
    virtual void PaintBkImage(QPainter &painter);
    virtual void PaintStatusImage(QPainter &) {}
    virtual void PaintText(QPainter &) {}
    virtual void PaintBorder(QPainter &painter);
    // Draws an image descriptor into the control's rectangle; false when it cannot be drawn.
    virtual bool DrawImage(QPainter &painter, const QString &descriptor);
    void Notify(const QString &type, WPARAM wparam = 0, LPARAM lparam = 0);

    CPaintManagerUI *m_pManager = nullptr;
    CControlUI *m_pParent = nullptr;
    QString m_sName;
    QString m_sText;
    QString m_sTextId;
    QString m_sToolTip;
    QString m_sUserData;
    QString m_sVirtualWnd;
    std::uintptr_t m_tag = 0;
    QRect m_rcItem;
    QRect m_rcFloat;
    QRectF m_floatPercent;
    QMargins m_rcPadding;
    QSize m_cxyFixed{0, 0};
    QSize m_cxyMin{0, 0};
    QSize m_cxyMax{9999, 9999};
    bool m_bFloat = false;
    bool m_bVisible = true;
    bool m_bInternVisible = true;
    bool m_bEnabled = true;
    bool m_bMouseEnabled = true;
    bool m_bKeyboardEnabled = true;
    bool m_bFocused = false;
    std::uint32_t m_dwBkColor = 0;
    std::uint32_t m_dwBorderColor = 0;
    int m_nBorderSize = 0;
    QString m_sBkImage;
};

// Attribute value helpers shared by the controls and the paint manager.
std::uint32_t ParseColor(const QString &value); // "#AARRGGBB", "#RRGGBB" or "0x..."
QRect ParseRect(const QString &value);          // "l,t,r,b" as a rectangle from (l,t) to (r,b)
QMargins ParseMargins(const QString &value);    // "l,t,r,b"
QSize ParseSize(const QString &value);          // "cx,cy"
bool ParseBool(const QString &value);           // "true"
// Whether `name` is the kit class `kind`, without regard to case (IsKindOf).
inline bool KindIs(const QString &name, const char *kind)
{
    return name.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0;
}

} // namespace Tolv_DuiLib
