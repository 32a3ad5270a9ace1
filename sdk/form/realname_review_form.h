// RealnameReviewForm: the reminder ("TOLV_AAS_REALNAME_REVIEW", "layout/realname_review.xml")
// after a registration outside mainland China: "马上提交" opens the customer-service review page
// in the browser and closes, "暂时跳过" only closes. It reports nothing.
#pragma once

#include "base_form.h"

#include <string>

class RealnameReviewForm : public BaseForm
{
public:
    // The review page's address; an empty one keeps the built-in help article on the help host
    // of the settings ("tolv/link/gmHelp").
    explicit RealnameReviewForm(std::u16string address);

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;

    const std::u16string &GetAddress() const { return m_address; }
    static std::u16string DefaultAddress();

private:
    std::u16string m_address;
};
