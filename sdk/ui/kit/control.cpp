#include "control.h"

#include "paint_manager.h"

#include <QPainter>
#include <QStringList>

namespace Tolv_DuiLib {

bool CEventSource::operator()(void *param) const
{
    bool all = true;
    for (const Delegate &delegate : m_delegates)
        all = delegate(param) && all;
    return all;
}

std::uint32_t ParseColor(const QString &value)
{
    QString digits = value.trimmed();
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits.remove(0, 2);
    bool ok = false;
    std::uint32_t color = digits.toUInt(&ok, 16);
    if (!ok)
        return 0;
    if (digits.size() <= 6)
        color |= 0xFF000000;
    return color;
}

static QVector<int> ParseInts(const QString &value)
{
    QVector<int> numbers;
    for (const QString &part : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
        numbers.append(part.trimmed().toInt());
    return numbers;
}

QRect ParseRect(const QString &value)
{
    QVector<int> n = ParseInts(value);
    n.resize(4);
    return QRect(n[0], n[1], n[2] - n[0], n[3] - n[1]);
}

QMargins ParseMargins(const QString &value)
{
    QVector<int> n = ParseInts(value);
    n.resize(4);
    return QMargins(n[0], n[1], n[2], n[3]);
}

QSize ParseSize(const QString &value)
{
    QVector<int> n = ParseInts(value);
    n.resize(2);
    return QSize(n[0], n[1]);
}

bool ParseBool(const QString &value)
{
    return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

static QMargins ScaleMargins(const CControlUI &control, const QMargins &m)
{
    const CPaintManagerUI *manager = control.GetManager();
    if (!manager)
        return m;
    return QMargins(manager->ScaleValue(m.left()), manager->ScaleValue(m.top()),
                    manager->ScaleValue(m.right()), manager->ScaleValue(m.bottom()));
}

CControlUI::CControlUI() = default;

CControlUI::~CControlUI()
{
    OnDestroy(this);
    if (m_pManager)
        m_pManager->ReapObjects(this);
}

QString CControlUI::GetClass() const
{
    return QStringLiteral("ControlUI");
}

bool CControlUI::IsKindOf(const QString &name) const
{
    return KindIs(name, "Control");
}

bool CControlUI::IsClass(const QString &className) const
{
    return GetClass().compare(className, Qt::CaseInsensitive) == 0;
}

QString CControlUI::GetOwnerVirtualWnd() const
{
    for (const CControlUI *control = this; control; control = control->m_pParent) {
        if (!control->m_sVirtualWnd.isEmpty())
            return control->m_sVirtualWnd;
    }
    return {};
}

void CControlUI::SetText(const QString &text)
{
    if (m_sText == text)
        return;
    m_sText = text;
    Invalidate();
}

void CControlUI::SetManager(CPaintManagerUI *manager, CControlUI *parent, bool init)
{
    m_pManager = manager;
    m_pParent = parent;
    if (init && m_pParent && m_pManager)
        m_pManager->InitControls(this, parent);
}

void CControlUI::SetPos(const QRect &rc)
{
    m_rcItem = rc.normalized();
    OnSize(this);
    Invalidate();
}

int CControlUI::Scale(int value) const
{
    return m_pManager ? m_pManager->ScaleValue(value) : value;
}

QMargins CControlUI::GetPadding() const
{
    return ScaleMargins(*this, m_rcPadding);
}

void CControlUI::SetPadding(const QMargins &padding)
{
    m_rcPadding = padding;
    NeedParentUpdate();
}

int CControlUI::GetFixedWidth() const
{
    return Scale(m_cxyFixed.width());
}
int CControlUI::GetFixedHeight() const
{
    return Scale(m_cxyFixed.height());
}
int CControlUI::GetMinWidth() const
{
    return Scale(m_cxyMin.width());
}
int CControlUI::GetMinHeight() const
{
    return Scale(m_cxyMin.height());
}
int CControlUI::GetMaxWidth() const
{
    return m_cxyMax.width() >= 9999 ? 9999 : Scale(m_cxyMax.width());
}
int CControlUI::GetMaxHeight() const
{
    return m_cxyMax.height() >= 9999 ? 9999 : Scale(m_cxyMax.height());
}

void CControlUI::SetFixedWidth(int cx)
{
    m_cxyFixed.setWidth(std::max(cx, 0));
    NeedParentUpdate();
}

void CControlUI::SetFixedHeight(int cy)
{
    m_cxyFixed.setHeight(std::max(cy, 0));
    NeedParentUpdate();
}

QSize CControlUI::EstimateSize(QSize)
{
    return QSize(GetFixedWidth(), GetFixedHeight());
}

void CControlUI::SetFloatPosIn(const QRect &parent)
{
    const QPoint anchorTopLeft(parent.left() + qRound(parent.width() * m_floatPercent.left()),
                               parent.top() + qRound(parent.height() * m_floatPercent.top()));
    const QPoint anchorBottomRight(parent.left() + qRound(parent.width() * m_floatPercent.right()),
                                   parent.top()
                                       + qRound(parent.height() * m_floatPercent.bottom()));
    int left = anchorTopLeft.x() + Scale(m_rcFloat.left());
    int top = anchorTopLeft.y() + Scale(m_rcFloat.top());
    int width = anchorBottomRight.x() + Scale(m_rcFloat.left() + m_rcFloat.width()) - left;
    int height = anchorBottomRight.y() + Scale(m_rcFloat.top() + m_rcFloat.height()) - top;
    if (width <= 0)
        width = GetFixedWidth();
    if (height <= 0)
        height = GetFixedHeight();
    if ((width <= 0 || height <= 0) && m_pManager && !m_sBkImage.isEmpty()) {
        const QSize image = m_pManager->GetImageSize(m_sBkImage);
        if (width <= 0)
            width = image.width();
        if (height <= 0)
            height = image.height();
    }
    SetPos(QRect(left, top, std::max(width, 0), std::max(height, 0)));
}

void CControlUI::SetVisible(bool visible)
{
    if (m_bVisible == visible)
        return;
    const bool wasVisible = IsVisible();
    m_bVisible = visible;
    if (m_bFocused && !visible && m_pManager)
        m_pManager->SetFocus(nullptr);
    if (wasVisible != IsVisible())
        NeedParentUpdate();
}

void CControlUI::SetInternVisible(bool visible)
{
    m_bInternVisible = visible;
    if (!visible && m_bFocused && m_pManager)
        m_pManager->SetFocus(nullptr);
}

void CControlUI::SetEnabled(bool enabled)
{
    if (m_bEnabled == enabled)
        return;
    m_bEnabled = enabled;
    Invalidate();
}

void CControlUI::SetFocus()
{
    if (m_pManager)
        m_pManager->SetFocus(this);
}

bool CControlUI::Activate()
{
    return IsVisible() && IsEnabled();
}

void CControlUI::SetBkImage(const QString &descriptor)
{
    if (m_sBkImage == descriptor)
        return;
    m_sBkImage = descriptor;
    if (m_bFloat && (m_cxyFixed.width() == 0 || m_cxyFixed.height() == 0))
        NeedParentUpdate();
    Invalidate();
}

void CControlUI::SetAttribute(const QString &name, const QString &value)
{
    if (name == QLatin1String("name")) {
        m_sName = value;
    } else if (name == QLatin1String("text")) {
        SetText(value);
    } else if (name == QLatin1String("textid")) {
        m_sTextId = value;
        if (m_pManager && m_pManager->GetTextTranslator())
            SetText(m_pManager->TranslateText(value));
    } else if (name == QLatin1String("tooltip")) {
        m_sToolTip = value;
    } else if (name == QLatin1String("userdata")) {
        m_sUserData = value;
    } else if (name == QLatin1String("pos")) {
        const QRect rc = ParseRect(value);
        m_rcFloat = rc;
        m_cxyFixed = QSize(std::max(rc.width(), 0), std::max(rc.height(), 0));
        NeedParentUpdate();
    } else if (name == QLatin1String("float")) {
        m_bFloat = ParseBool(value);
    } else if (name == QLatin1String("floatpercent")) {
        const QStringList parts = value.split(QLatin1Char(','));
        QVector<double> p(4, 0.0);
        for (int i = 0; i < 4 && i < parts.size(); ++i)
            p[i] = parts[i].trimmed().toDouble();
        m_floatPercent = QRectF(QPointF(p[0], p[1]), QPointF(p[2], p[3]));
    } else if (name == QLatin1String("padding")) {
        SetPadding(ParseMargins(value));
    } else if (name == QLatin1String("width")) {
        SetFixedWidth(value.toInt());
    } else if (name == QLatin1String("height")) {
        SetFixedHeight(value.toInt());
    } else if (name == QLatin1String("minwidth")) {
        SetMinWidth(value.toInt());
    } else if (name == QLatin1String("minheight")) {
        SetMinHeight(value.toInt());
    } else if (name == QLatin1String("maxwidth")) {
        SetMaxWidth(value.toInt());
    } else if (name == QLatin1String("maxheight")) {
        SetMaxHeight(value.toInt());
    } else if (name == QLatin1String("visible")) {
        SetVisible(ParseBool(value));
    } else if (name == QLatin1String("enabled")) {
        SetEnabled(ParseBool(value));
    } else if (name == QLatin1String("mouse")) {
        m_bMouseEnabled = ParseBool(value);
    } else if (name == QLatin1String("keyboard")) {
        m_bKeyboardEnabled = ParseBool(value);
    } else if (name == QLatin1String("bkcolor")) {
        SetBkColor(ParseColor(value));
    } else if (name == QLatin1String("bkimage")) {
        SetBkImage(value);
    } else if (name == QLatin1String("bordercolor")) {
        SetBorderColor(ParseColor(value));
    } else if (name == QLatin1String("bordersize")) {
        SetBorderSize(value.toInt());
    } else if (name == QLatin1String("virtualwnd")) {
        m_sVirtualWnd = value;
    }
}

void CControlUI::ApplyAttributeList(const QString &list)
{
    // name="value" pairs, the value quoted with " or '.
    int i = 0;
    const int n = list.size();
    while (i < n) {
        while (i < n && list[i].isSpace())
            ++i;
        const int nameStart = i;
        while (i < n && list[i] != QLatin1Char('=') && !list[i].isSpace())
            ++i;
        const QString name = list.mid(nameStart, i - nameStart);
        while (i < n && list[i] != QLatin1Char('='))
            ++i;
        ++i;
        while (i < n && list[i].isSpace())
            ++i;
        if (i >= n || name.isEmpty())
            return;
        const QChar quote = list[i];
        if (quote != QLatin1Char('"') && quote != QLatin1Char('\''))
            return;
        const int end = list.indexOf(quote, i + 1);
        if (end < 0)
            return;
        SetAttribute(name, list.mid(i + 1, end - i - 1));
        i = end + 1;
    }
}

bool CControlUI::SetTimer(UINT id, int elapse_ms)
{
    return m_pManager && m_pManager->SetTimer(this, id, elapse_ms);
}

bool CControlUI::KillTimer(UINT id)
{
    return m_pManager && m_pManager->KillTimer(this, id);
}

void CControlUI::KillTimers()
{
    if (m_pManager)
        m_pManager->KillTimer(this);
}

bool CControlUI::Matches(UINT flags) const
{
    if ((flags & UIFIND_VISIBLE) && !IsVisible())
        return false;
    if ((flags & UIFIND_ENABLED) && !IsEnabled())
        return false;
    if ((flags & UIFIND_HITTEST) && !m_bMouseEnabled)
        return false;
    return true;
}

CControlUI *CControlUI::FindControl(const FindProc &proc, UINT flags)
{
    return Matches(flags) && proc(this) ? this : nullptr;
}

void CControlUI::Notify(const QString &type, WPARAM wparam, LPARAM lparam)
{
    if (m_pManager)
        m_pManager->SendNotify(this, type, wparam, lparam);
}

void CControlUI::DoEvent(TEventUI &event)
{
    if (!OnEvent(&event))
        return;
    if (event.Type == UIEVENT_SETFOCUS) {
        m_bFocused = true;
        Invalidate();
    } else if (event.Type == UIEVENT_KILLFOCUS) {
        m_bFocused = false;
        Invalidate();
    } else if (event.Type == UIEVENT_TIMER) {
        Notify(QStringLiteral("timer"), event.wParam, event.lParam);
    } else if (m_pParent) {
        m_pParent->DoEvent(event); // unhandled mouse wheel and keys bubble up
    }
}

void CControlUI::DoPaint(QPainter &painter, const QRect &paint)
{
    if (!paint.intersects(m_rcItem))
        return;
    PaintBkColor(painter);
    PaintBkImage(painter);
    PaintStatusImage(painter);
    PaintText(painter);
    PaintBorder(painter);
}

void CControlUI::PaintBkColor(QPainter &painter)
{
    if (m_dwBkColor >> 24)
        painter.fillRect(m_rcItem, QColor::fromRgba(m_dwBkColor));
}

void CControlUI::PaintBkImage(QPainter &painter)
{
    if (!m_sBkImage.isEmpty())
        DrawImage(painter, m_sBkImage);
}

void CControlUI::PaintBorder(QPainter &painter)
{
    if (m_nBorderSize <= 0 || !(m_dwBorderColor >> 24))
        return;
    const int width = Scale(m_nBorderSize);
    QPen pen(QColor::fromRgba(m_dwBorderColor), width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(
        QRectF(m_rcItem).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0));
}

bool CControlUI::DrawImage(QPainter &painter, const QString &descriptor)
{
    return m_pManager && m_pManager->DrawImage(painter, m_rcItem, descriptor);
}

void CControlUI::Invalidate()
{
    if (m_pManager && IsVisible())
        m_pManager->Invalidate();
}

void CControlUI::NeedUpdate()
{
    if (m_pManager)
        m_pManager->NeedUpdate();
}

void CControlUI::NeedParentUpdate()
{
    NeedUpdate();
}

} // namespace Tolv_DuiLib
