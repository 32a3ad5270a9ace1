// The base of the anti-addiction manager's three windows: a kit window over one layout of the
// built-in skin, created without caption, sizing frame and maximise box, that renders service
// texts (library markup, UTF-8 or wide) into its rich-text controls and reads their links back.
#pragma once

#include "controls.h"
#include "window_impl_base.h"

#include <string>
#include <vector>

namespace Tolv {
namespace AAS {

class AASWindowBase : public Tolv_DuiLib::WindowImplBase
{
public:
    Tolv_DuiLib::LRESULT HandleMessage(Tolv_DuiLib::UINT message, Tolv_DuiLib::WPARAM wparam,
                                       Tolv_DuiLib::LPARAM lparam) override;

    // Renders `text` into `control`: with `fitLines` line feeds first so that no wrapped line
    // starts with punctuation and the last holds more than one character; then the library
    // markup as the kit's rich text in the control's font and colours, links in the link colour.
    static void RenderMessage(Tolv_DuiLib::CTextUI *control, const std::u16string &text,
                              bool fitLines);
    // The text of the clicked link of a "link" notification split at "::" (UTF-8); empty for
    // another notification or a link without text.
    static std::vector<std::string> LinkParts(const Tolv_DuiLib::TNotifyUI &msg);
    // The height the control's text needs at its fixed width, fixed on the control; pixels.
    static int FitHeightToText(Tolv_DuiLib::CTextUI *control);

protected:
    // The control of that name and kind; null with the line "ctrl missed [name]".
    template<class T>
    T *Find(const char *name)
    {
        T *control = dynamic_cast<T *>(m_pm.FindControl(QString::fromLatin1(name)));
        if (!control)
            LogMissingControl(name);
        return control;
    }
    static void LogMissingControl(const char *name);
    int ClientWidth() const;
};

} // namespace AAS
} // namespace Tolv
