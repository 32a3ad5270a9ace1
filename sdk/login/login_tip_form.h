// The small pinned tips of the login window (window class "TOLV_PELV_SWITCHTIP", form flags 18):
// made once per login window, kept by it and shown or hidden any number of times. A tip sits at
// a fixed place relative to the login window, follows its moves, hides and shows with it, and a
// tip that is not meant to be shown stays hidden when the login window reappears.
#pragma once

#include "base_form.h"

class LoginTipForm : public BaseForm
{
public:
    explicit LoginTipForm(BaseForm &loginWindow);

    QString GetWindowClassName() const override;
    void InitWindow() override;
    void OnFinalMessage(WindowHandle) override {}
    void OnWinEvent(UINT event) override;
    void CenterOnOwner() override;
    void FollowOwner() override;

    // Creates the pinned window over the login window; false when it cannot be made.
    bool CreateTip(const QString &title);
    void ShowTip();
    void HideTip();
    void SetTipText(const QString &text);
    bool IsShown() const { return m_shown; }

protected:
    // The tip's top-left corner for the login window's rectangle.
    virtual QPoint Placement(const QRect &loginWindow) const = 0;
    virtual QString TextControlName() const = 0;
    // n pixels at 100 % in the tip's scale.
    int Scaled(int n) const;

private:
    BaseForm &m_loginWindow;
    CControlUI *m_text = nullptr;
    bool m_shown = false;
};

// "请先勾选同意后再进行登录" under the agreement line ("layout/policy_tip.xml").
class PolicyTipForm : public LoginTipForm
{
public:
    using LoginTipForm::LoginTipForm;

    QString GetLayoutFile() const override;
    // The agreement text's height in window pixels, which moves the tip down when it wraps.
    void SetTextHeight(int height) { m_textHeight = height; }

protected:
    QPoint Placement(const QRect &loginWindow) const override;
    QString TextControlName() const override { return QStringLiteral("policy_tip"); }

private:
    int m_textHeight = 0;
};

// The pointer beside the login window at its switch to the account page, with the text of the
// window's own switch tip ("layout/pelv_switchtip.xml").
class PelvSwitchtipForm : public LoginTipForm
{
public:
    using LoginTipForm::LoginTipForm;

    QString GetLayoutFile() const override;
    // A "close_btn", should a layout have one, hides the tip.
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;

protected:
    QPoint Placement(const QRect &loginWindow) const override;
    QString TextControlName() const override { return QStringLiteral("switchtip"); }
};
