#include "realname_review_form.h"

#include "form_tables.h"
#include "system_util.h"
#include "text_convert.h"
#include "tolv_config.h"

using namespace Tolv_DuiLib;

namespace {
constexpr int kReviewShowNormal = 1;
constexpr char kHelpArticle[] = "user_help.html?paper_id=4517";
} // namespace

RealnameReviewForm::RealnameReviewForm(std::u16string address)
    : m_address(address.empty() ? DefaultAddress() : std::move(address))
{}

std::u16string RealnameReviewForm::DefaultAddress()
{
    return Utf8ToWString(TolvConfig::Value("tolv/link/gmHelp") + kHelpArticle);
}

QString RealnameReviewForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kRealnameReviewForm);
}

QString RealnameReviewForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kRealnameReviewForm);
}

void RealnameReviewForm::Notify(TNotifyUI &msg)
{
    if (msg.sType != QLatin1String("click") || !msg.pSender)
        return;
    const QString &name = msg.pSender->GetName();
    if (name == QLatin1String("review_btn")) {
        SafeOpenUrl(m_address, kReviewShowNormal);
        CloseForm(0);
    } else if (name == QLatin1String("skip_btn")) {
        CloseForm(0);
    }
}
