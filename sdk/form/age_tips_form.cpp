#include "age_tips_form.h"

#include "form_source.h"
#include "form_tables.h"
#include "paint_manager.h"
#include "qlog.h"
#include "text_convert.h"
#include "tolv_imp.h"

#include <QWidget>
#include <QWindow>

using namespace Tolv_DuiLib;

AgeTipsForm::AgeTipsForm()
{
    SetFormFlags(18);
}

QString AgeTipsForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kAgeTipsForm);
}

QString AgeTipsForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kAgeTipsForm);
}

void AgeTipsForm::InitWindow()
{
    m_button = m_pm.FindControl(QStringLiteral("agetipsbtn"));
    if (!m_button) {
        qbase::LogPrintHooked(6, form_log::kAgeTipsForm, __LINE__, "ctrl missed [%s]",
                              "agetipsbtn");
        CloseForm(1);
        return;
    }
    const AgeTipsHelper::Size size = CTolvImp::GetInstance().GetAgeTipsHelper().GetSize();
    if (size.width != 0 && size.height != 0)
        ResizeClient(size.width, size.height);
    PlaceOnOwner();
}

void AgeTipsForm::PlaceOnOwner()
{
    QWidget *widget = GetWidget();
    if (!widget || !GetParentHandle())
        return;
    QRect owner;
    if (IsChildWindow()) {
        if (QWidget *parent = widget->parentWidget())
            owner = QRect(QPoint(0, 0), parent->size());
    } else if (QWindow *window = CWindowWnd::QWindowFromHandle(GetParentHandle())) {
        owner = window->geometry();
    }
    if (owner.isNull())
        return;
    const AgeTipsHelper::Position position
        = CTolvImp::GetInstance().GetAgeTipsHelper().GetPosition();
    const Rect anchor{owner.left(), owner.top(), owner.left() + owner.width(),
                      owner.top() + owner.height()};
    const Rect own{0, 0, widget->width(), widget->height()};
    const Rect placed = CalcAlignedPosition(anchor, own, position.hAlign, position.vAlign,
                                            position.dx, position.dy);
    MoveWindow(placed.left, placed.top);
}

void AgeTipsForm::UpdateIcon()
{
    if (m_button)
        LoadNetImageCache(m_button, AgeTipsHelper::GetIconUrl(), "agetipsicon_");
}

void AgeTipsForm::OnNetImageLoaded(CControlUI *control, bool success)
{
    if (!success) {
        const std::string local = AgeTipsHelper::GetLocalIconPath();
        if (local.empty()) {
            CloseForm(1);
            return;
        }
        control->SetBkImage(QString::fromStdString(local));
    }
    ShowDisablingOwner(true, true);
}

void AgeTipsForm::Notify(TNotifyUI &msg)
{
    if (msg.sType == QLatin1String("click") && msg.pSender
        && msg.pSender->GetName() == QLatin1String("agetipsbtn"))
        AgeTipsHelper::OpenIntroPage();
}
