#include "time_tip_form.h"

#include "text_convert.h"

#include <QWidget>
#include <QWindow>

namespace Tolv {
namespace AAS {

using namespace Tolv_DuiLib;

TimeTipForm::TimeTipForm(RealnameCallback realnameCallback, ClosedCallback closedCallback)
    : m_realnameCallback(std::move(realnameCallback))
    , m_closedCallback(std::move(closedCallback))
{}

QString TimeTipForm::GetWindowClassName() const
{
    return QStringLiteral("TOLV_AAS_TIME_TIP");
}

QString TimeTipForm::GetSkinFile()
{
    return QStringLiteral("layout/aas_layout/time_tip.xml");
}

void TimeTipForm::InitWindow()
{
    m_msg = Find<CTextUI>("msg");
}

void TimeTipForm::SetLeftTime(int seconds)
{
    m_seconds = seconds;
    const int minutes = seconds > 0 ? (seconds + 59) / 60 : 0;
    SetMessage(u"未实名账号（剩余<vasdk color=\"0xE70D1E\">" + Utf8ToWString(std::to_string(minutes))
               + u"分钟</vasdk>）<vasdk color=\"0xE70D1E\" action=\"realname\" "
                 u"underline=\"true\">实名登记</vasdk>");
}

void TimeTipForm::SetMessage(const std::u16string &text)
{
    RenderMessage(m_msg, text, false);
}

void TimeTipForm::PositionByOwner(int hAlign, int vAlign, int dx, int dy)
{
    const QWindow *owner = CWindowWnd::QWindowFromHandle(GetParentHandle());
    const QWidget *widget = GetWidget();
    if (!owner || !widget)
        return;
    const QRect frame = owner->frameGeometry();
    const Rect anchor{frame.left(), frame.top(), frame.left() + frame.width(),
                      frame.top() + frame.height()};
    const Rect own{0, 0, widget->width(), widget->height()};
    const Rect place = CalcAlignedPosition(anchor, own, hAlign, vAlign, dx, dy);
    MoveWindow(place.left, place.top);
}

void TimeTipForm::Notify(TNotifyUI &msg)
{
    const std::vector<std::string> parts = LinkParts(msg);
    if (parts.size() == 1 && parts.front() == "realname" && m_realnameCallback)
        m_realnameCallback(false);
}

void TimeTipForm::OnFinalMessage(WindowHandle)
{
    if (m_closedCallback)
        m_closedCallback();
}

} // namespace AAS
} // namespace Tolv
