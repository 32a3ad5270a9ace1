// Installs the windows of the core's storage question: the retry-or-reset form, and the notice of
// a reset that could not remove the data. Both run modally on the UI thread.
#include "notice_form.h"
#include "notice_wnd.h"
#include "tolv_imp.h"

namespace {

StorageQuestion::Answer AskRetryOrReset()
{
    NoticeForm form;
    form.SetTexts(
        QStringLiteral("读取应用数据出错，请关闭其他正在运行的程序后重试，或退出并重启程序。\n"
                       " 若多次重试仍然出错，请选择重置数据。\n"
                       " 注意：重置数据会登出账号并清空账号列表。"),
        QStringLiteral("重置数据"), QStringLiteral("重试"));
    BaseForm::SetDpi(&form, CTolvImp::GetInstance().GetDpi());
    if (!form.Create(0, QString(), Tolv_DuiLib::WS_OVERLAPPEDWINDOW | Tolv_DuiLib::WS_VISIBLE, 0))
        return StorageQuestion::Answer::None;
    form.CenterWindow();
    switch (form.ShowModal(false)) {
    case -1:
        return StorageQuestion::Answer::None;
    case NoticeForm::kLeft:
        return StorageQuestion::Answer::Reset;
    default:
        return StorageQuestion::Answer::Retry;
    }
}

void ShowResetFailure()
{
    CTolvImp &core = CTolvImp::GetInstance();
    ShowNoticeModal({QStringLiteral("提示"), QStringLiteral("重置数据失败，请联系客服。"),
                     QString(), QStringLiteral("确定")},
                    core.FindGameMainWindow(), core.GetDpi());
}

void WireStorageQuestion(CTolvImp &core)
{
    core.SetStorageQuestionUi({&AskRetryOrReset, &ShowResetFailure});
}

const bool kStorageQuestionWired = [] {
    CTolvImp::SetUiWiring(&WireStorageQuestion);
    return true;
}();

} // namespace
