// The kit's text and button controls: CLabelUI, CTextUI (markup with links), CButtonUI (four
// image states) and COptionUI (selectable, exclusive within its group across the window).
#pragma once

#include "control.h"

#include <QStringList>

#include <memory>

class QTextDocument;

namespace Tolv_DuiLib {

class CLabelUI : public CControlUI
{
public:
    CLabelUI();
    ~CLabelUI() override;
    QString GetClass() const override { return QStringLiteral("LabelUI"); }
    bool IsKindOf(const QString &name) const override;

    void SetTextStyle(UINT style)
    {
        m_uTextStyle = style;
        Invalidate();
    }
    UINT GetTextStyle() const { return m_uTextStyle; }
    void SetTextColor(std::uint32_t argb)
    {
        m_dwTextColor = argb;
        Invalidate();
    }
    std::uint32_t GetTextColor() const { return m_dwTextColor; }
    void SetDisabledTextColor(std::uint32_t argb) { m_dwDisabledTextColor = argb; }
    // The colour of link texts ("linkcolor"); 0 when the skin gives none.
    void SetLinkColor(std::uint32_t argb) { m_dwLinkColor = argb; }
    std::uint32_t GetLinkColor() const { return m_dwLinkColor; }
    void SetFont(int index)
    {
        m_iFont = index;
        NeedParentUpdate();
    }
    int GetFont() const { return m_iFont; }
    void SetTextPadding(const QMargins &padding)
    {
        m_rcTextPadding = padding;
        Invalidate();
    }
    QMargins GetTextPadding() const;
    bool IsShowHtml() const { return m_bShowHtml; }
    void SetShowHtml(bool show)
    {
        m_bShowHtml = show;
        Invalidate();
    }

    void SetText(const QString &text) override;
    QSize EstimateSize(QSize available) override;
    void SetAttribute(const QString &name, const QString &value) override;

    // The height the text needs at `width` (limit 9999).
    int MeasureTextHeight(int width);

protected:
    void PaintText(QPainter &painter) override;
    // The document of the markup text, laid out at the text rectangle's width.
    QTextDocument &Document(int width);
    QRect TextRect() const;
    QColor CurrentTextColor() const;

    UINT m_uTextStyle = DT_VCENTER | DT_SINGLELINE;
    std::uint32_t m_dwTextColor = 0;
    std::uint32_t m_dwDisabledTextColor = 0;
    std::uint32_t m_dwLinkColor = 0;
    int m_iFont = -1;
    QMargins m_rcTextPadding;
    bool m_bShowHtml = false;
    bool m_bAutoCalcHeight = false;
    QStringList m_links;
    std::unique_ptr<QTextDocument> m_document;
    bool m_documentDirty = true;
};

// A multi-line text with markup on by default. Clicking its link i raises "link" with
// wParam = i; GetLinkContent(i) is the link's target.
class CTextUI : public CLabelUI
{
public:
    CTextUI();
    QString GetClass() const override { return QStringLiteral("TextUI"); }
    bool IsKindOf(const QString &name) const override;

    int GetLinkCount();
    QString GetLinkContent(int index);
    // The index of the link at `pt` (window coordinates); -1 when none.
    int LinkAt(QPoint pt);

    QSize EstimateSize(QSize available) override;
    void DoEvent(TEventUI &event) override;
};

class CButtonUI : public CLabelUI
{
public:
    CButtonUI();
    QString GetClass() const override { return QStringLiteral("ButtonUI"); }
    bool IsKindOf(const QString &name) const override;

    void SetNormalImage(const QString &image)
    {
        m_sNormalImage = image;
        Invalidate();
    }
    void SetHotImage(const QString &image)
    {
        m_sHotImage = image;
        Invalidate();
    }
    void SetPushedImage(const QString &image)
    {
        m_sPushedImage = image;
        Invalidate();
    }
    void SetDisabledImage(const QString &image)
    {
        m_sDisabledImage = image;
        Invalidate();
    }
    const QString &GetNormalImage() const { return m_sNormalImage; }
    const QString &GetHotImage() const { return m_sHotImage; }
    const QString &GetPushedImage() const { return m_sPushedImage; }
    void SetHotTextColor(std::uint32_t argb) { m_dwHotTextColor = argb; }

    bool Activate() override;
    void DoEvent(TEventUI &event) override;
    void SetAttribute(const QString &name, const QString &value) override;

protected:
    void PaintStatusImage(QPainter &painter) override;
    bool IsHot() const { return m_bHot; }
    bool IsPushed() const { return m_bPushed; }

    QString m_sNormalImage;
    QString m_sHotImage;
    QString m_sPushedImage;
    QString m_sDisabledImage;
    std::uint32_t m_dwHotTextColor = 0;
    bool m_bHot = false;
    bool m_bPushed = false;
};

class COptionUI : public CButtonUI
{
public:
    COptionUI() = default;
    ~COptionUI() override;
    QString GetClass() const override { return QStringLiteral("OptionUI"); }
    bool IsKindOf(const QString &name) const override;

    const QString &GetGroup() const { return m_sGroupName; }
    void SetGroup(const QString &group);
    bool IsSelected() const { return m_bSelected; }
    // Raises "selectchanged" when the state changes; selecting clears the group's others.
    void Selected(bool selected, bool notify = true);
    void SetSelectedImage(const QString &image)
    {
        m_sSelectedImage = image;
        Invalidate();
    }

    // Raises "click", then selects (a grouped option) or toggles it.
    bool Activate() override;
    void SetManager(CPaintManagerUI *manager, CControlUI *parent, bool init = true) override;
    void SetAttribute(const QString &name, const QString &value) override;

protected:
    void PaintStatusImage(QPainter &painter) override;

    QString m_sGroupName;
    QString m_sSelectedImage;
    std::uint32_t m_dwSelectedTextColor = 0;
    bool m_bSelected = false;
};

} // namespace Tolv_DuiLib
