#include "shadow.h"

#include "ui_defs.h"
#include "window.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>

namespace Tolv_DuiLib {
namespace {

// Paints the shadow: rings from the form's edge outwards, fading with the distance.
class ShadowWidget : public QWidget
{
public:
    explicit ShadowWidget(CWndShadow &shadow)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput
                               | Qt::WindowDoesNotAcceptFocus)
        , m_shadow(shadow)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int size = m_shadow.GetSize();
        const int sharpness = std::max(m_shadow.GetSharpness(), 1);
        const int darkness = m_shadow.GetDarkness();
        for (int ring = 0; ring < size + sharpness; ++ring) {
            const double fade = ring < size ? 1.0 : double(size + sharpness - ring) / sharpness;
            const double falloff = double(size + sharpness - ring) / (size + sharpness);
            QColor color(0, 0, 0, int(darkness * fade * falloff / (size + sharpness)));
            QPainterPath path;
            path.addRect(QRectF(rect()).adjusted(ring, ring, -ring, -ring));
            painter.fillPath(path, color);
        }
    }

private:
    CWndShadow &m_shadow;
};

} // namespace

CWndShadow::CWndShadow() = default;

CWndShadow::~CWndShadow()
{
    delete m_shadow.data();
}

bool CWndShadow::Create(CWindowWnd *owner)
{
    QWidget *form = owner ? owner->GetWidget() : nullptr;
    if (!form || m_shadow)
        return false;
    m_owner = form;
    m_shadow = new ShadowWidget(*this);
    form->installEventFilter(this);
    Follow();
    return true;
}

bool CWndShadow::SetSize(int size)
{
    if (size < 0 || size > 20)
        return false;
    m_size = size;
    Follow();
    return true;
}

bool CWndShadow::SetSharpness(int sharpness)
{
    if (sharpness < 0 || sharpness > 20)
        return false;
    m_sharpness = sharpness;
    Follow();
    return true;
}

bool CWndShadow::SetDarkness(int darkness)
{
    if (darkness < 0 || darkness > 255)
        return false;
    m_darkness = darkness;
    Follow();
    return true;
}

bool CWndShadow::SetPosition(int x, int y)
{
    if (std::abs(x) > 20 || std::abs(y) > 20)
        return false;
    m_x = x;
    m_y = y;
    Follow();
    return true;
}

QPoint CWndShadow::GetPosition() const
{
    return QPoint(m_x, m_y);
}

void CWndShadow::SetTopmost(bool topmost)
{
    m_topmost = topmost;
    if (!m_shadow)
        return;
    const bool visible = m_shadow->isVisible();
    m_shadow->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (visible)
        m_shadow->show();
}

std::uint32_t CWndShadow::GetExStyle() const
{
    if (!m_shadow)
        return 0;
    return std::uint32_t(WS_EX_LAYERED) | (m_topmost ? std::uint32_t(WS_EX_TOPMOST) : 0u);
}

bool CWndShadow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_owner) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            Follow();
            break;
        default:
            break;
        }
    }
    return false;
}

void CWndShadow::Follow()
{
    if (!m_shadow || !m_owner)
        return;
    const int reach = m_size + m_sharpness;
    const QRect form = m_owner->geometry();
    m_shadow->setGeometry(form.adjusted(-reach + m_x, -reach + m_y, reach + m_x, reach + m_y));
    const bool show = m_owner->isVisible() && !m_owner->isMinimized() && reach > 0;
    if (show && !m_shadow->isVisible()) {
        m_shadow->show();
        m_owner->raise();
    } else if (!show && m_shadow->isVisible()) {
        m_shadow->hide();
    }
    m_shadow->update();
}

} // namespace Tolv_DuiLib
