/*
 * Removes the window frame at creation and carries service text into and out of rich-text
 * controls. Outgoing text may first be broken into lines to suit the control, then its tags are
 * wrapped and it is built into rich text with the control's font and colours. A clicked link comes
 * back as its separate parts. The text helpers are static and work only on the control or
 * notification they are given.
 */
#include "aas_window_base.h"

#include "control_utils.h"
#include "label_measurer.h"
#include "qlog.h"
#include "rich_text.h"
#include "sdk_markup.h"

#include <QWidget>

namespace Tolv {
namespace AAS {

using namespace Tolv_DuiLib;

LRESULT AASWindowBase::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    // The style is changed before the base class handles the creation message.
    if (message == WM_CREATE) {
        SetStyle((GetStyle() & ~std::uint32_t(WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX))
                 | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    }
    return WindowImplBase::HandleMessage(message, wparam, lparam);
}

void AASWindowBase::RenderMessage(CTextUI *control, const std::u16string &text, bool fitLines)
{
    if (!control)
        return;
    std::u16string shown = text;
    if (fitLines) {
        KitLabelMeasurer measurer(control);
        shown = FormatLabelText(measurer, text);
    }
    control->SetText(BuildRichText(QString::fromStdU16String(WrapSdkTags(shown)),
                                   control->GetFont(), control->GetTextColor(),
                                   control->GetLinkColor()));
}

std::vector<std::string> AASWindowBase::LinkParts(const TNotifyUI &msg)
{
    auto *text = dynamic_cast<CTextUI *>(msg.pSender);
    if (msg.sType != QLatin1String("link") || !text)
        return {};
    const std::string link = text->GetLinkContent(int(msg.wParam)).toStdString();
    std::string first;
    std::vector<std::string> parts;
    SplitByDoubleColon(link, first, parts);
    // Checked on the link itself, since otherwise the insert below would return one empty part
    // instead of none.
    if (link.empty())
        return {};
    parts.insert(parts.begin(), first);
    return parts;
}

int AASWindowBase::FitHeightToText(CTextUI *control)
{
    if (!control)
        return 0;
    // The fixed width must be set beforehand, because the height is measured for it.
    const int pixels = control->MeasureTextHeight(control->GetFixedWidth());
    SetFixedHeightPixels(*control, pixels);
    return pixels;
}

void AASWindowBase::LogMissingControl(const char *name)
{
    qbase::LogPrint(6, "aas\\aas_window_base", __LINE__, "ctrl missed [%s]", name);
}

int AASWindowBase::ClientWidth() const
{
    const QWidget *widget = GetWidget();
    return widget ? widget->width() : 0;
}

} // namespace AAS
} // namespace Tolv
