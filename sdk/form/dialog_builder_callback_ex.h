// CDialogBuilderCallbackEx: the dialog-builder callback of every window of the library. It turns
// the library's own layout tags (exact, case-sensitive match) into its control classes; any
// other tag gives none and the kit makes its standard control. Libraries above this one (the
// payment and sign-in windows) add their tags once when the library loads.
#pragma once

#include "dialog_builder.h"

#include <QString>

class CDialogBuilderCallbackEx : public Tolv_DuiLib::IDialogBuilderCallback
{
public:
    using Factory = Tolv_DuiLib::CControlUI *(*)();

    // The one callback every form builds with.
    static CDialogBuilderCallbackEx &Instance();

    Tolv_DuiLib::CControlUI *CreateControl(const QString &tag) override;

    // Adds or replaces the control made for `tag`. GUI thread, before windows are built.
    static void AddControlFactory(const QString &tag, Factory factory);
};
