#include "dialog_builder_callback_ex.h"

#include "mpng_anim_ui.h"

namespace {

struct TagRow
{
    const char *tag;
    Tolv_DuiLib::CControlUI *(*make)();
};

template<class T>
Tolv_DuiLib::CControlUI *Make()
{
    return new T;
}

constexpr TagRow kTags[] = {
    {"MPng", &Make<CMpngAnimUI>},
};

} // namespace

CDialogBuilderCallbackEx &CDialogBuilderCallbackEx::Instance()
{
    static CDialogBuilderCallbackEx callback;
    return callback;
}

Tolv_DuiLib::CControlUI *CDialogBuilderCallbackEx::CreateControl(const QString &tag)
{
    for (const TagRow &row : kTags) {
        if (tag == QLatin1String(row.tag))
            return row.make();
    }
    return nullptr;
}
