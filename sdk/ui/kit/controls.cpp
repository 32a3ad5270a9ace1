#include "controls.h"

#include "markup.h"
#include "paint_manager.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QTextDocument>
#include <QtMath>

namespace Tolv_DuiLib {

// --- CLabelUI

CLabelUI::CLabelUI() = default;
CLabelUI::~CLabelUI() = default;

bool CLabelUI::IsKindOf(const QString &name) const
{
    return KindIs(name, "Label") || CControlUI::IsKindOf(name);
}

QMargins CLabelUI::GetTextPadding() const
{
    return QMargins(Scale(m_rcTextPadding.left()), Scale(m_rcTextPadding.top()),
                    Scale(m_rcTextPadding.right()), Scale(m_rcTextPadding.bottom()));
}

void CLabelUI::SetText(const QString &text)
{
    if (m_sText == text)
        return;
    m_documentDirty = true;
    CControlUI::SetText(text);
    if (m_bAutoCalcHeight)
        NeedParentUpdate();
}

QRect CLabelUI::TextRect() const
{
    return m_rcItem.marginsRemoved(GetTextPadding());
}

QColor CLabelUI::CurrentTextColor() const
{
    std::uint32_t color = m_dwTextColor;
    if (!IsEnabled() && m_dwDisabledTextColor)
        color = m_dwDisabledTextColor;
    if (!color && m_pManager)
        color = m_pManager->GetDefaultTextColor();
    return QColor::fromRgba(color ? color : 0xFF000000);
}

QTextDocument &CLabelUI::Document(int width)
{
    if (!m_document)
        m_document = std::make_unique<QTextDocument>();
    if (m_documentDirty) {
        MarkupStyle style;
        CPaintManagerUI *manager = m_pManager;
        style.font = [manager](int id) {
            return manager ? manager->GetFont(id) : QFont();
        };
        style.color = [manager](int id) {
            return manager ? manager->GetColor(id) : QColor();
        };
        const MarkupResult markup = ParseMarkup(m_sText, style);
        m_links = markup.links;
        m_document->setDefaultFont(m_pManager ? m_pManager->GetFont(m_iFont) : QFont());
        m_document->setDocumentMargin(0);
        m_document->setDefaultStyleSheet(
            QStringLiteral("body { color: %1; }").arg(CurrentTextColor().name()));
        const char *align = (m_uTextStyle & DT_CENTER)  ? "center"
                            : (m_uTextStyle & DT_RIGHT) ? "right"
                                                        : "left";
        m_document->setHtml(
            QStringLiteral("<body><div align=\"%1\" style=\"color:%2\">%3</div></body>")
                .arg(QLatin1String(align), CurrentTextColor().name(), markup.html));
        m_documentDirty = false;
    }
    m_document->setTextWidth(std::max(width, 1));
    return *m_document;
}

int CLabelUI::MeasureTextHeight(int width)
{
    const QMargins padding = GetTextPadding();
    const int textWidth = std::min(width, 9999) - padding.left() - padding.right();
    if (m_bShowHtml) {
        return qCeil(Document(textWidth).size().height()) + padding.top() + padding.bottom();
    }
    const QFontMetrics metrics(m_pManager ? m_pManager->GetFont(m_iFont) : QFont());
    const int flags = (m_uTextStyle & DT_SINGLELINE) ? Qt::TextSingleLine : Qt::TextWordWrap;
    const QRect bounds
        = metrics.boundingRect(QRect(0, 0, std::max(textWidth, 1), 9999), flags, m_sText);
    return bounds.height() + padding.top() + padding.bottom();
}

QSize CLabelUI::EstimateSize(QSize available)
{
    QSize size = CControlUI::EstimateSize(available);
    if (m_bAutoCalcHeight && size.height() == 0)
        size.setHeight(MeasureTextHeight(size.width() > 0 ? size.width() : available.width()));
    return size;
}

void CLabelUI::PaintText(QPainter &painter)
{
    if (m_sText.isEmpty())
        return;
    const QRect rc = TextRect();
    painter.save();
    painter.setClipRect(m_rcItem, Qt::IntersectClip);
    if (m_bShowHtml) {
        QTextDocument &document = Document(rc.width());
        int top = rc.top();
        const int height = qCeil(document.size().height());
        if (m_uTextStyle & DT_VCENTER)
            top += (rc.height() - height) / 2;
        else if (m_uTextStyle & DT_BOTTOM)
            top += rc.height() - height;
        painter.translate(rc.left(), top);
        document.drawContents(&painter);
    } else {
        const QFont font = m_pManager ? m_pManager->GetFont(m_iFont) : QFont();
        painter.setFont(font);
        painter.setPen(CurrentTextColor());
        int flags = (m_uTextStyle & DT_CENTER)  ? Qt::AlignHCenter
                    : (m_uTextStyle & DT_RIGHT) ? Qt::AlignRight
                                                : Qt::AlignLeft;
        flags |= (m_uTextStyle & DT_VCENTER)  ? Qt::AlignVCenter
                 : (m_uTextStyle & DT_BOTTOM) ? Qt::AlignBottom
                                              : Qt::AlignTop;
        QString text = m_sText;
        if (m_uTextStyle & DT_SINGLELINE) {
            flags |= Qt::TextSingleLine;
            if (m_uTextStyle & DT_END_ELLIPSIS)
                text = QFontMetrics(font).elidedText(text, Qt::ElideRight, rc.width());
        } else {
            flags |= Qt::TextWordWrap;
        }
        painter.drawText(rc, flags, text);
    }
    painter.restore();
}

void CLabelUI::SetAttribute(const QString &name, const QString &value)
{
    if (name == QLatin1String("align")) {
        m_uTextStyle &= ~(DT_CENTER | DT_RIGHT);
        if (value.contains(QLatin1String("center")))
            m_uTextStyle |= DT_CENTER;
        else if (value.contains(QLatin1String("right")))
            m_uTextStyle |= DT_RIGHT;
        m_documentDirty = true;
    } else if (name == QLatin1String("valign")) {
        m_uTextStyle &= ~(DT_VCENTER | DT_BOTTOM);
        if (value.contains(QLatin1String("center")) || value.contains(QLatin1String("vcenter")))
            m_uTextStyle |= DT_VCENTER;
        else if (value.contains(QLatin1String("bottom")))
            m_uTextStyle |= DT_BOTTOM;
    } else if (name == QLatin1String("endellipsis")) {
        m_uTextStyle = ParseBool(value) ? (m_uTextStyle | DT_END_ELLIPSIS)
                                        : (m_uTextStyle & ~DT_END_ELLIPSIS);
    } else if (name == QLatin1String("wordbreak") || name == QLatin1String("multiline")) {
        m_uTextStyle = ParseBool(value) ? ((m_uTextStyle & ~DT_SINGLELINE) | DT_WORDBREAK)
                                        : (m_uTextStyle | DT_SINGLELINE);
    } else if (name == QLatin1String("font")) {
        SetFont(value.toInt());
        m_documentDirty = true;
    } else if (name == QLatin1String("textcolor")) {
        SetTextColor(ParseColor(value));
        m_documentDirty = true;
    } else if (name == QLatin1String("disabledtextcolor")) {
        SetDisabledTextColor(ParseColor(value));
    } else if (name == QLatin1String("linkcolor")) {
        SetLinkColor(ParseColor(value));
    } else if (name == QLatin1String("textpadding")) {
        SetTextPadding(ParseMargins(value));
    } else if (name == QLatin1String("showhtml")) {
        SetShowHtml(ParseBool(value));
    } else if (name == QLatin1String("autocalcheight")) {
        m_bAutoCalcHeight = ParseBool(value);
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

// --- CTextUI

CTextUI::CTextUI()
{
    m_uTextStyle = DT_WORDBREAK;
    m_bShowHtml = true;
}

bool CTextUI::IsKindOf(const QString &name) const
{
    return KindIs(name, "Text") || CLabelUI::IsKindOf(name);
}

int CTextUI::GetLinkCount()
{
    Document(TextRect().width());
    return m_links.size();
}

QString CTextUI::GetLinkContent(int index)
{
    Document(TextRect().width());
    return index >= 0 && index < m_links.size() ? m_links[index] : QString();
}

int CTextUI::LinkAt(QPoint pt)
{
    const QRect rc = TextRect();
    if (!rc.contains(pt))
        return -1;
    QTextDocument &document = Document(rc.width());
    int top = rc.top();
    const int height = qCeil(document.size().height());
    if (m_uTextStyle & DT_VCENTER)
        top += (rc.height() - height) / 2;
    else if (m_uTextStyle & DT_BOTTOM)
        top += rc.height() - height;
    const QString anchor
        = document.documentLayout()->anchorAt(QPointF(pt.x() - rc.left(), pt.y() - top));
    bool ok = false;
    const int index = anchor.toInt(&ok);
    return ok ? index : -1;
}

QSize CTextUI::EstimateSize(QSize available)
{
    QSize size = CControlUI::EstimateSize(available);
    if (size.height() == 0 && !m_sText.isEmpty())
        size.setHeight(MeasureTextHeight(size.width() > 0 ? size.width() : available.width()));
    return size;
}

void CTextUI::DoEvent(TEventUI &event)
{
    if (event.Type == UIEVENT_BUTTONUP && IsEnabled()) {
        const int link = LinkAt(event.ptMouse);
        if (link >= 0) {
            Notify(QStringLiteral("link"), WPARAM(link));
            return;
        }
    }
    CLabelUI::DoEvent(event);
}

// --- CButtonUI

CButtonUI::CButtonUI()
{
    m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
}

bool CButtonUI::IsKindOf(const QString &name) const
{
    return KindIs(name, "Button") || CLabelUI::IsKindOf(name);
}

bool CButtonUI::Activate()
{
    if (!CControlUI::Activate())
        return false;
    Notify(QStringLiteral("click"));
    return true;
}

void CButtonUI::DoEvent(TEventUI &event)
{
    if (!IsMouseEnabled() && event.Type >= UIEVENT_MOUSEMOVE && event.Type <= UIEVENT_SCROLLWHEEL) {
        CLabelUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
        if (IsEnabled()) {
            m_bPushed = true;
            Invalidate();
        }
        return;
    case UIEVENT_BUTTONUP:
        if (m_bPushed) {
            m_bPushed = false;
            Invalidate();
            if (m_rcItem.contains(event.ptMouse))
                Activate();
        }
        return;
    case UIEVENT_MOUSEENTER:
        m_bHot = true;
        Invalidate();
        return;
    case UIEVENT_MOUSELEAVE:
        m_bHot = false;
        Invalidate();
        return;
    case UIEVENT_KEYDOWN:
        if (event.chKey == VK_SPACE || event.chKey == VK_RETURN) {
            Activate();
            return;
        }
        break;
    default:
        break;
    }
    CLabelUI::DoEvent(event);
}

void CButtonUI::PaintStatusImage(QPainter &painter)
{
    const QString *image = &m_sNormalImage;
    if (!IsEnabled() && !m_sDisabledImage.isEmpty())
        image = &m_sDisabledImage;
    else if (m_bPushed && !m_sPushedImage.isEmpty())
        image = &m_sPushedImage;
    else if (m_bHot && !m_sHotImage.isEmpty())
        image = &m_sHotImage;
    if (!image->isEmpty())
        DrawImage(painter, *image);
}

void CButtonUI::SetAttribute(const QString &name, const QString &value)
{
    if (name == QLatin1String("normalimage"))
        SetNormalImage(value);
    else if (name == QLatin1String("hotimage"))
        SetHotImage(value);
    else if (name == QLatin1String("pushedimage"))
        SetPushedImage(value);
    else if (name == QLatin1String("disabledimage"))
        SetDisabledImage(value);
    else if (name == QLatin1String("hottextcolor"))
        SetHotTextColor(ParseColor(value));
    else
        CLabelUI::SetAttribute(name, value);
}

// --- COptionUI

COptionUI::~COptionUI()
{
    if (!m_sGroupName.isEmpty() && m_pManager)
        m_pManager->RemoveOptionGroup(m_sGroupName, this);
}

bool COptionUI::IsKindOf(const QString &name) const
{
    return KindIs(name, "Option") || CButtonUI::IsKindOf(name);
}

void COptionUI::SetGroup(const QString &group)
{
    if (group == m_sGroupName)
        return;
    if (!m_sGroupName.isEmpty() && m_pManager)
        m_pManager->RemoveOptionGroup(m_sGroupName, this);
    m_sGroupName = group;
    if (!m_sGroupName.isEmpty() && m_pManager)
        m_pManager->AddOptionGroup(m_sGroupName, this);
    Selected(m_bSelected, false);
}

void COptionUI::SetManager(CPaintManagerUI *manager, CControlUI *parent, bool init)
{
    if (manager != m_pManager && !m_sGroupName.isEmpty()) {
        if (m_pManager)
            m_pManager->RemoveOptionGroup(m_sGroupName, this);
        if (manager)
            manager->AddOptionGroup(m_sGroupName, this);
    }
    CButtonUI::SetManager(manager, parent, init);
    if (m_bSelected)
        Selected(true, false);
}

void COptionUI::Selected(bool selected, bool notify)
{
    const bool changed = m_bSelected != selected;
    m_bSelected = selected;
    if (selected && !m_sGroupName.isEmpty() && m_pManager) {
        for (COptionUI *other : m_pManager->GetOptionGroup(m_sGroupName)) {
            if (other != this && other->IsSelected())
                other->Selected(false, notify);
        }
    }
    if (changed && notify)
        Notify(QStringLiteral("selectchanged"));
    Invalidate();
}

bool COptionUI::Activate()
{
    if (!CButtonUI::Activate())
        return false;
    Selected(m_sGroupName.isEmpty() ? !m_bSelected : true);
    return true;
}

void COptionUI::PaintStatusImage(QPainter &painter)
{
    if (m_bSelected && !m_sSelectedImage.isEmpty())
        DrawImage(painter, m_sSelectedImage);
    else
        CButtonUI::PaintStatusImage(painter);
}

void COptionUI::SetAttribute(const QString &name, const QString &value)
{
    if (name == QLatin1String("group"))
        SetGroup(value);
    else if (name == QLatin1String("selected"))
        Selected(ParseBool(value), false);
    else if (name == QLatin1String("selectedimage"))
        SetSelectedImage(value);
    else if (name == QLatin1String("selectedtextcolor"))
        m_dwSelectedTextColor = ParseColor(value);
    else
        CButtonUI::SetAttribute(name, value);
}

} // namespace Tolv_DuiLib
