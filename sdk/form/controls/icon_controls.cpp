#include "icon_controls.h"

#include "paint_manager.h"

#include <QImage>
#include <QPainter>

using namespace Tolv_DuiLib;

namespace {

// The rectangle an image descriptor's "dest='l,t,r,b'" gives inside `rc`, else `rc`.
QRect DestinationOf(const CControlUI &control, const QString &descriptor)
{
    const QRect &rc = control.GetPos();
    const int at = descriptor.indexOf(QLatin1String("dest='"));
    if (at < 0)
        return rc;
    const int begin = at + 6;
    const int end = descriptor.indexOf(QLatin1Char('\''), begin);
    const QRect dest = ParseRect(descriptor.mid(begin, end < 0 ? -1 : end - begin));
    const CPaintManagerUI *manager = control.GetManager();
    const auto scale = [manager](int v) {
        return manager ? manager->ScaleValue(v) : v;
    };
    return QRect(rc.left() + scale(dest.left()), rc.top() + scale(dest.top()), scale(dest.width()),
                 scale(dest.height()));
}

} // namespace

// --- CAvatarIconUI

void CAvatarIconUI::DoPaint(QPainter &painter, const QRect &paint)
{
    m_paintRect = paint;
    CControlUI::DoPaint(painter, paint);
}

// The image is drawn into its own canvas first and then filled into an anti-aliased ellipse,
// so that its edge is smooth (a clip path would cut it hard).
bool CAvatarIconUI::DrawImage(QPainter &painter, const QString &descriptor)
{
    if (!m_pManager)
        return false;
    const QRect dest = DestinationOf(*this, descriptor);
    if (dest.isEmpty() || (!dest.intersects(m_rcItem) && !dest.intersects(m_paintRect)))
        return false;
    QImage canvas(dest.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter canvasPainter(&canvas);
        canvasPainter.setRenderHint(QPainter::SmoothPixmapTransform);
        canvasPainter.translate(-dest.topLeft());
        if (!m_pManager->DrawImage(canvasPainter, m_rcItem, descriptor))
            return false;
    }
    QBrush brush(canvas);
    brush.setTransform(QTransform::fromTranslate(dest.left(), dest.top()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawEllipse(QRectF(dest));
    painter.restore();
    return true;
}

// --- CScannerIconUI

bool CScannerIconUI::SetHasLink(bool hasLink)
{
    const bool previous = m_noLink;
    m_noLink = !hasLink;
    return previous;
}

void CScannerIconUI::DoEvent(TEventUI &event)
{
    if (m_noLink && event.Type == UIEVENT_SETCURSOR)
        return;
    CButtonUI::DoEvent(event);
}
