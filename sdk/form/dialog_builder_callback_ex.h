// The library's builder callback: the controls of its own tags in the skin's layouts ("MPng",
// ...), one row per tag. A tag without a row makes nothing, so the kit's standard control is made.
#pragma once

#include "dialog_builder.h"

class CDialogBuilderCallbackEx : public Tolv_DuiLib::IDialogBuilderCallback
{
public:
    // The one callback every form builds with.
    static CDialogBuilderCallbackEx &Instance();

    Tolv_DuiLib::CControlUI *CreateControl(const QString &tag) override;
};
