// The builder callback of the web-view windows: "WebviewControl" and the kit's "WebBrowser" tag,
// then the library's own tags.
#pragma once

#include "dialog_builder.h"

class WebviewBuilderCallback : public Tolv_DuiLib::IDialogBuilderCallback
{
public:
    static WebviewBuilderCallback &Instance();
    Tolv_DuiLib::CControlUI *CreateControl(const QString &tag) override;
};
