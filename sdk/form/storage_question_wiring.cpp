// Installs the windows of the core's storage question: the retry-or-reset form, answered by the
// player's click, and the notice of a reset that could not remove the data. Neither runs a nested
// loop: both open and return.
#include "notice_form.h"
#include "notice_wnd.h"
#include "tolv_imp.h"

#include <memory>

namespace {

void AskRetryOrReset(std::function<void(StorageQuestion::Answer)> answered)
{
    auto form = std::make_unique<NoticeForm>();
    form->SetTexts(
        QStringLiteral("读取应用数据出错，请关闭其他正在运行的程序后重试，或退出并重启程序。\n"
                       " 若多次重试仍然出错，请选择重置数据。\n"
                       " 注意：重置数据会登出账号并清空账号列表。"),
        QStringLiteral("重置数据"), QStringLiteral("重试"));
    BaseForm::SetDpi(form.get(), CTolvImp::GetInstance().GetDpi());
    if (!form->Create(0, QString(), Tolv_DuiLib::WS_OVERLAPPEDWINDOW | Tolv_DuiLib::WS_VISIBLE,
                      0)) {
        answered(StorageQuestion::Answer::None);
        return;
    }
    form->CenterWindow();
    BaseForm::OpenModal(std::move(form), [answered = std::move(answered)](int code) {
        switch (code) {
        case -1:
            answered(StorageQuestion::Answer::None);
            break;
        case NoticeForm::kLeft:
            answered(StorageQuestion::Answer::Reset);
            break;
        default:
            answered(StorageQuestion::Answer::Retry);
            break;
        }
    });
}

void ShowResetFailure()
{
    CTolvImp &core = CTolvImp::GetInstance();
    OpenNotice({QStringLiteral("提示"), QStringLiteral("重置数据失败，请联系客服。"), QString(),
                QStringLiteral("确定")},
               core.FindGameMainWindow(), core.GetDpi(), nullptr);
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
