/*
 * Shows a message whose text may hold links, fits the window's height to it, and passes link
 * clicks to the callback. Confirm closes the window, and the form deletes itself once the window
 * is gone.
 */
#include "aas_alert_form.h"

#include "container.h"
#include "mcount_impl.h"

namespace Tolv {
namespace AAS {

using namespace Tolv_DuiLib;

AASAlertForm::AASAlertForm(LinkCallback linkCallback)
    : m_linkCallback(std::move(linkCallback))
{}

QString AASAlertForm::GetWindowClassName() const
{
    return QStringLiteral("TOLV_AAS_ALERT");
}

QString AASAlertForm::GetSkinFile()
{
    return QStringLiteral("layout/aas_layout/aas_alert.xml");
}

void AASAlertForm::InitWindow()
{
    if (!m_pageName.empty())
        MCountImpl::GetInstance().RecordPage(m_pageName, true);
    m_content = Find<CTextUI>("content");
    m_container = Find<CContainerUI>("window_container");
}

void AASAlertForm::SetContent(const std::u16string &text, bool isTimeout)
{
    RenderMessage(m_content, text, true);
    m_pageName = isTimeout ? "ass_timeout" : "aas_login_limit";
    AdjustSize();
}

void AASAlertForm::AdjustSize()
{
    // Done before the sum below, which reads fixed heights.
    FitHeightToText(m_content);
    if (!m_container)
        return;
    int height = 0;
    for (int i = 0; i < m_container->GetCount(); ++i) {
        const CControlUI *child = m_container->GetItemAt(i);
        if (!child || !child->IsVisible())
            continue;
        const QMargins padding = child->GetPadding();
        // Visible children stack up: one of height 40 with padding 10 above and below, and one of
        // 30 without, give 90.
        height += child->GetFixedHeight() + padding.top() + padding.bottom();
    }
    ResizeClient(ClientWidth(), height);
}

void AASAlertForm::Notify(TNotifyUI &msg)
{
    const QString name = msg.pSender ? msg.pSender->GetName() : QString();
    if (msg.sType == QLatin1String("click")) {
        if (name == QLatin1String("confirm")) {
            MCountImpl::GetInstance().RecordClick(m_pageName, "confirm", true);
            Close(0);
        }
        return;
    }
    const std::vector<std::string> parts = LinkParts(msg);
    if (parts.empty() || !m_linkCallback)
        return;
    // "pelv_realname" is passed on as it stands; "outlink" passes its last part, so {"outlink",
    // "x"} gives "x", and without a second part it is ignored.
    if (parts.front() == "pelv_realname")
        m_linkCallback("pelv_realname");
    else if (parts.front() == "outlink" && parts.size() > 1)
        m_linkCallback(parts.back());
}

void AASAlertForm::OnFinalMessage(WindowHandle)
{
    // The form must therefore be created with new and not be used after this point.
    delete this;
}

} // namespace AAS
} // namespace Tolv
