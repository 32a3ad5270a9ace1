// Containers: CContainerUI (children, inset, childpadding, a vertical scroll bar) and its
// layouts. Vertical and horizontal layouts give fixed-size children their size and share the
// rest equally among the others; CTabLayoutUI shows one child; CTileLayoutUI places children in
// columns whose count may change at run time. All sizes are scaled by the window's DPI.
#pragma once

#include "control.h"

#include <vector>

namespace Tolv_DuiLib {

class CContainerUI : public CControlUI
{
public:
    ~CContainerUI() override;
    QString GetClass() const override { return QStringLiteral("ContainerUI"); }
    bool IsKindOf(const QString &name) const override;

    CControlUI *GetItemAt(int index) const;
    int GetItemIndex(CControlUI *control) const;
    bool SetItemIndex(CControlUI *control, int index);
    int GetCount() const { return int(m_items.size()); }
    virtual bool Add(CControlUI *control);
    virtual bool AddAt(CControlUI *control, int index);
    // Removes and, unless `doNotDestroy`, deletes the child.
    virtual bool Remove(CControlUI *control, bool doNotDestroy = false);
    virtual void RemoveAll();

    QMargins GetInset() const; // scaled
    void SetInset(const QMargins &inset)
    {
        m_rcInset = inset;
        NeedUpdate();
    }
    int GetChildPadding() const;
    void SetChildPadding(int padding)
    {
        m_iChildPadding = padding;
        NeedUpdate();
    }

    // The vertical scroll bar: shown when "vscrollbar" is true and the children overflow.
    bool HasVScroll() const { return m_bVScroll; }
    int GetScrollPos() const { return m_scrollPos; }
    int GetScrollRange() const { return m_scrollRange; }
    void SetScrollPos(int pos);

    void SetVisible(bool visible = true) override;
    void SetInternVisible(bool visible) override;
    void SetManager(CPaintManagerUI *manager, CControlUI *parent, bool init = true) override;
    void SetPos(const QRect &rc) override;
    void SetAttribute(const QString &name, const QString &value) override;
    CControlUI *FindControl(const FindProc &proc, UINT flags) override;
    void DoEvent(TEventUI &event) override;
    void DoPaint(QPainter &painter, const QRect &paint) override;

protected:
    QRect InnerRect() const;
    void PlaceFloatChildren();
    // Lays the non-floating children along one axis (vertical when `vertical`); returns the
    // length they need along it.
    int LayoutLinear(bool vertical);
    void UpdateScroll(int needed);

    std::vector<CControlUI *> m_items;
    QMargins m_rcInset;
    int m_iChildPadding = 0;
    bool m_bVScroll = false;
    int m_scrollPos = 0;
    int m_scrollRange = 0;
};

class CVerticalLayoutUI : public CContainerUI
{
public:
    QString GetClass() const override { return QStringLiteral("VerticalLayoutUI"); }
    bool IsKindOf(const QString &name) const override;
    void SetPos(const QRect &rc) override;
};

class CHorizontalLayoutUI : public CContainerUI
{
public:
    QString GetClass() const override { return QStringLiteral("HorizontalLayoutUI"); }
    bool IsKindOf(const QString &name) const override;
    void SetPos(const QRect &rc) override;
};

class CTabLayoutUI : public CContainerUI
{
public:
    QString GetClass() const override { return QStringLiteral("TabLayoutUI"); }
    bool IsKindOf(const QString &name) const override;
    int GetCurSel() const { return m_iCurSel; }
    bool SelectItem(int index);
    bool SelectItem(CControlUI *control);
    bool Add(CControlUI *control) override;
    bool AddAt(CControlUI *control, int index) override;
    bool Remove(CControlUI *control, bool doNotDestroy = false) override;
    void SetPos(const QRect &rc) override;
    void SetAttribute(const QString &name, const QString &value) override;

private:
    int m_iCurSel = -1;
};

class CTileLayoutUI : public CContainerUI
{
public:
    QString GetClass() const override { return QStringLiteral("TileLayoutUI"); }
    bool IsKindOf(const QString &name) const override;
    int GetColumns() const { return m_nColumns; }
    // Changes the column count (at least 1) and lays the tiles out again.
    void SetColumns(int columns);
    QSize GetItemSize() const; // scaled
    void SetItemSize(QSize size)
    {
        m_szItem = size;
        NeedUpdate();
    }
    void SetPos(const QRect &rc) override;
    void SetAttribute(const QString &name, const QString &value) override;

private:
    int m_nColumns = 1;
    QSize m_szItem{0, 0};
};

} // namespace Tolv_DuiLib
