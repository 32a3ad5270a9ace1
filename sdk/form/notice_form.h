// NoticeForm: a plain two-button form (message, a left and a right button). The left button
// closes it with 6, the right one with 4, whatever their texts. Callers show it modally: the
// storage question gives it to BaseForm::OpenModal, the test entries keep it as a local object.
#pragma once

#include "base_form.h"

class NoticeForm : public BaseForm
{
public:
    enum Result { kLeft = 6, kRight = 4 };

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;

    void SetTexts(const QString &message, const QString &left, const QString &right);

private:
    QString m_message;
    QString m_left;
    QString m_right;
};
