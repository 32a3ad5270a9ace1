/*
 * Turns a tag name from a layout file into a new control by looking it up in one table of factory
 * functions. The table and the callback object are function-local statics, made on first use.
 * CreateControl only reads the table, and AddControlFactory adds to it or replaces a row, so a
 * factory has to be added before a layout with its tag is built.
 */
#include "dialog_builder_callback_ex.h"

#include "auto_complete_list.h"
#include "country_code_list.h"
#include "icon_controls.h"
#include "method_grid.h"
#include "mpng_anim_ui.h"
#include "popup_list.h"
#include "text_layout.h"
#include "webview_control.h"

#include <QHash>

using namespace Tolv_DuiLib;

namespace {

template<class T>
CControlUI *Make()
{
    // The table keeps no pointer to what it makes; the control passes to whoever asked for it.
    return new T;
}

QHash<QString, CDialogBuilderCallbackEx::Factory> &Factories()
{
    static QHash<QString, CDialogBuilderCallbackEx::Factory> table{
        {QStringLiteral("MPng"), &Make<CMpngAnimUI>},
        {QStringLiteral("AutoCompleteList"), &Make<CAutoCompleteListUI>},
        {QStringLiteral("PayMethodGrid"), &Make<CPayMethodGridUI>},
        {QStringLiteral("VerifyMethodGrid"), &Make<CVerifyMethodGridUI>},
        {QStringLiteral("IconTextLayout"), &Make<CIconTextLayoutUI>},
        {QStringLiteral("WrapContentTextLayout"), &Make<CWrapContentTextLayoutUI>},
        {QStringLiteral("CountryCodeList"), &Make<CCountryCodeListUI>},
        {QStringLiteral("TextEx"), &Make<CTextExUI>},
        {QStringLiteral("RecentUsersList"), &Make<CRecentUsersListUI>},
        {QStringLiteral("PelvHistoryList"), &Make<CPelvHistoryListUI>},
        {QStringLiteral("MobileHistoryList"), &Make<CMobileHistoryListUI>},
        {QStringLiteral("AvatarIcon"), &Make<CAvatarIconUI>},
        {QStringLiteral("ScannerIcon"), &Make<CScannerIconUI>},
        {QStringLiteral("CountryCodeListItem"), &Make<CCountryCodeListItemUI>},
        {QStringLiteral("CountryCodeOption"), &Make<CCountryCodeOptionUI>},
        {QStringLiteral("WebviewControl"), &Make<CWebviewControl>},
    };
    return table;
}

} // namespace

CDialogBuilderCallbackEx &CDialogBuilderCallbackEx::Instance()
{
    static CDialogBuilderCallbackEx callback;
    return callback;
}

CControlUI *CDialogBuilderCallbackEx::CreateControl(const QString &tag)
{
    // QHash::value gives an empty factory for an unknown tag, without adding a row, and that
    // becomes the null result.
    const Factory factory = Factories().value(tag);
    return factory ? factory() : nullptr;
}

void CDialogBuilderCallbackEx::AddControlFactory(const QString &tag, Factory factory)
{
    // The table has no lock, so changes are held to the GUI thread. Inserting a tag that already
    // has a row replaces its factory.
    AssertGuiThread();
    Factories().insert(tag, factory);
}
