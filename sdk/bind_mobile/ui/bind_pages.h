// The fourteen pages of the bind window, each a notify pump that the window's pump reaches
// through the page box's virtual-window name. A page finds its controls once, records its
// clicks on the window's current analytics page and asks the window for every step; the
// actions the window sets may be empty, and a click then does nothing more.
#pragma once

#include "bind_model.h"
#include "notify_pump.h"

#include <QString>

#include <functional>
#include <string>

class BindForm;
namespace Tolv_DuiLib {
class CControlUI;
class CTabLayoutUI;
} // namespace Tolv_DuiLib
namespace BindMobileUI {
class CPopupListUI;
}

class BindPage : public Tolv_DuiLib::CNotifyPump
{
public:
    // Gives the page its window and box and finds its controls; false (logged) when one is
    // missing.
    bool Init(BindForm *form, Tolv_DuiLib::CControlUI *box);

protected:
    virtual bool FindControls() { return true; }
    // The control of the box; null, logged "ctrl missed [name]", when it has none.
    template<class T = Tolv_DuiLib::CControlUI>
    T *Find(const char *name) const
    {
        return dynamic_cast<T *>(FindControl(name));
    }
    Tolv_DuiLib::CControlUI *FindControl(const char *name) const;
    void Record(const char *button) const;
    static bool IsSender(const Tolv_DuiLib::TNotifyUI &msg, const char *name);

    BindForm *m_form = nullptr;
    Tolv_DuiLib::CControlUI *m_box = nullptr;
};

// The SMS countdown of a page: timer 111 of 1000 ms on `timerOwner`, 60 steps of "%ds" on
// `label`, item 1 of `tab` while it runs.
class SmsCountdown
{
public:
    static constexpr unsigned kTimerId = 111;

    void Attach(Tolv_DuiLib::CControlUI *timerOwner, Tolv_DuiLib::CTabLayoutUI *tab,
                Tolv_DuiLib::CControlUI *label);
    void Start();
    // For the page's timer notification; false for other timers.
    bool OnTimer(const Tolv_DuiLib::TNotifyUI &msg);
    int Remaining() const { return m_counter; }

private:
    Tolv_DuiLib::CControlUI *m_timerOwner = nullptr;
    Tolv_DuiLib::CTabLayoutUI *m_tab = nullptr;
    Tolv_DuiLib::CControlUI *m_label = nullptr;
    int m_counter = 60;
};

class CPageRetry : public BindPage
{
public:
    void SetMessage(const QString &text);

protected:
    bool FindControls() override;
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }

private:
    void OnClick(Tolv_DuiLib::TNotifyUI &msg);

protected:
    static const Tolv_DuiLib::NotifyRow kRows[];
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

private:
    Tolv_DuiLib::CControlUI *m_text = nullptr;
};

class CPageStatus : public BindPage
{
public:
    void Show(const QString &number, bool showSwitch, bool fromUserCenter, bool switchOn);
    void SetSwitch(bool on);

protected:
    bool FindControls() override;
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }

private:
    void OnClick(Tolv_DuiLib::TNotifyUI &msg);

protected:
    static const Tolv_DuiLib::NotifyRow kRows[];
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

private:
    Tolv_DuiLib::CControlUI *m_number = nullptr;
    Tolv_DuiLib::CTabLayoutUI *m_changeTab = nullptr;
    Tolv_DuiLib::CControlUI *m_switchBox = nullptr;
    Tolv_DuiLib::CControlUI *m_switch = nullptr;
    bool m_switchOn = false;
};

class CPageStatusNoUpdate : public BindPage
{
public:
    void SetNumber(const QString &number);

protected:
    bool FindControls() override;

private:
    Tolv_DuiLib::CControlUI *m_number = nullptr;
};

class CPageTwoBtnWithFixedNum : public BindPage
{
public:
    void Set(const QString &mobileText, const QString &descText, std::function<void()> left,
             std::function<void()> right);

protected:
    bool FindControls() override;
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }

private:
    void OnClick(Tolv_DuiLib::TNotifyUI &msg);

protected:
    static const Tolv_DuiLib::NotifyRow kRows[];
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

private:
    Tolv_DuiLib::CControlUI *m_mobileText = nullptr;
    Tolv_DuiLib::CControlUI *m_descText = nullptr;
    std::function<void()> m_left;
    std::function<void()> m_right;
};

// Pages 5 and 6: a fixed number, a code box with its countdown, and one action button.
class CPageSmsWithFixedNum : public BindPage
{
public:
    // The send action gets the page's countdown start as its on-sent step.
    void Set(const QString &numberText, std::function<void(std::function<void()>)> send,
             std::function<void(const std::string &code)> submit);
    SmsCountdown &Countdown() { return m_countdown; }

protected:
    bool FindControls() override;
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }
    void OnClick(Tolv_DuiLib::TNotifyUI &msg);
    void OnEditInit(Tolv_DuiLib::TNotifyUI &msg);
    void OnTimer(Tolv_DuiLib::TNotifyUI &msg);
    virtual const char *SubmitClickName() const { return "verify_sms"; }

    Tolv_DuiLib::CControlUI *m_numberLabel = nullptr;
    Tolv_DuiLib::CControlUI *m_codeEdit = nullptr;
    SmsCountdown m_countdown;
    std::function<void(std::function<void()>)> m_send;
    std::function<void(const std::string &)> m_submit;

private:
protected:
    static const Tolv_DuiLib::NotifyRow kRows[];
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

private:
};

class CPageSmsWithFixedNumNext : public CPageSmsWithFixedNum
{
public:
    void ShowInvalidButton(bool show);

protected:
    bool FindControls() override;
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }
    const char *SubmitClickName() const override { return "next"; }

private:
    void OnInvalid(Tolv_DuiLib::TNotifyUI &msg);

protected:
    static const Tolv_DuiLib::NotifyRow kRows[];
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

private:
    Tolv_DuiLib::CControlUI *m_invalid = nullptr;
};

// Pages 7 and 13: a number with its country code, an SMS code, and the bind button.
class CPageBindToSms : public BindPage
{
public:
    // The cached countries and whether other regions may be chosen (allow_oversea 1).
    void SetCountries(const Tolv::Model::CountryCodeList &countries, bool oversea);
    // A press at `point` outside the open list and the country button closes the list.
    void CheckOutsideClick(const QPoint &point);
    BindMobileUI::CPopupListUI *CountryList() const { return m_list; }
    SmsCountdown &Countdown() { return m_countdown; }

protected:
    bool FindControls() override;
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }
    void OnClick(Tolv_DuiLib::TNotifyUI &msg);
    void OnTextChanged(Tolv_DuiLib::TNotifyUI &msg);
    void OnEditInit(Tolv_DuiLib::TNotifyUI &msg);
    virtual void OnTimer(Tolv_DuiLib::TNotifyUI &msg);
    // The bind page asks for the role-change confirm first; `confirmed` runs once the bind may
    // go on.
    virtual void ConfirmBind(const std::string &wire, std::function<void()> confirmed);

private:
protected:
    static const Tolv_DuiLib::NotifyRow kRows[];
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

private:
    std::string WireNumber() const;
    void OnCountrySelected(const QString &code);
    void OnListHidden();

    Tolv_DuiLib::CTabLayoutUI *m_numberTab = nullptr;
    Tolv_DuiLib::CControlUI *m_countryButton = nullptr;
    Tolv_DuiLib::CControlUI *m_numberEdit = nullptr;
    Tolv_DuiLib::CControlUI *m_deleteButton = nullptr;
    Tolv_DuiLib::CControlUI *m_selectedCode = nullptr;
    Tolv_DuiLib::CControlUI *m_selectedName = nullptr;
    Tolv_DuiLib::CControlUI *m_codeEdit = nullptr;
    BindMobileUI::CPopupListUI *m_list = nullptr;
    SmsCountdown m_countdown;
    Tolv::Model::CountryCodeList m_countries;
    bool m_oversea = false;
};

class CPageLoginUpdate : public CPageBindToSms
{
public:
    static constexpr unsigned kSkipTimerId = 113;

    // Guide type 2 shows "skipbtn" after `skipDelay` seconds (at once below 1).
    void Prepare(int guideType, int skipDelay, const std::string &guideText);

protected:
    bool FindControls() override;
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }
    void OnTimer(Tolv_DuiLib::TNotifyUI &msg) override;
    void ConfirmBind(const std::string &, std::function<void()> confirmed) override
    {
        confirmed();
    }

private:
    void OnSkip(Tolv_DuiLib::TNotifyUI &msg);

protected:
    static const Tolv_DuiLib::NotifyRow kRows[];
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

private:
    Tolv_DuiLib::CControlUI *m_skip = nullptr;
    Tolv_DuiLib::CControlUI *m_guideText = nullptr;
};

class CPageVerifyBoundMobile : public BindPage
{
public:
    void Set(const QString &mobileText, const QString &countryPart,
             std::function<void(const std::string &wire)> next);

protected:
    bool FindControls() override;
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }

private:
    void OnClick(Tolv_DuiLib::TNotifyUI &msg);
    void OnEditInit(Tolv_DuiLib::TNotifyUI &msg);

protected:
    static const Tolv_DuiLib::NotifyRow kRows[];
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

private:
    Tolv_DuiLib::CControlUI *m_mobileText = nullptr;
    Tolv_DuiLib::CControlUI *m_countryLabel = nullptr;
    Tolv_DuiLib::CControlUI *m_edit = nullptr;
    std::function<void(const std::string &)> m_next;
};

class CPageUpdateBoundGames : public BindPage
{
public:
    void SetText(const QString &text);

protected:
    bool FindControls() override;
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }
    void OnClick(Tolv_DuiLib::TNotifyUI &msg);
    // The history number and the code that "更新" sends.
    virtual void Update();

    Tolv_DuiLib::CControlUI *m_text = nullptr;

private:
protected:
    static const Tolv_DuiLib::NotifyRow kRows[];
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

private:
};

class CPageUpdateBoundGamesVerify : public CPageUpdateBoundGames
{
public:
    void SetCountryPart(const QString &countryPart);

protected:
    bool FindControls() override;
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }
    void Update() override;

private:
    void OnEditInit(Tolv_DuiLib::TNotifyUI &msg);

protected:
    static const Tolv_DuiLib::NotifyRow kRows[];
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

private:
    Tolv_DuiLib::CControlUI *m_countryLabel = nullptr;
    Tolv_DuiLib::CControlUI *m_edit = nullptr;
};

class CPageUpdateBoundGamesVerifySms : public CPageUpdateBoundGames
{
public:
    void SetSend(std::function<void(std::function<void()>)> send) { m_send = std::move(send); }
    SmsCountdown &Countdown() { return m_countdown; }

protected:
    bool FindControls() override;
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }
    void Update() override;

private:
    void OnSend(Tolv_DuiLib::TNotifyUI &msg);
    void OnEditInit(Tolv_DuiLib::TNotifyUI &msg);
    void OnTimer(Tolv_DuiLib::TNotifyUI &msg);

protected:
    static const Tolv_DuiLib::NotifyRow kRows[];
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

private:
    Tolv_DuiLib::CControlUI *m_edit = nullptr;
    SmsCountdown m_countdown;
    std::function<void(std::function<void()>)> m_send;
};

class CPageUpdateDone : public BindPage
{
public:
    void Set(const QString &number, bool enterGame);

protected:
    bool FindControls() override;

private:
    Tolv_DuiLib::CControlUI *m_number = nullptr;
    Tolv_DuiLib::CControlUI *m_toGame = nullptr;
};

class CPageUpgradeUpdate : public BindPage
{
public:
    // Shows "currentbindmobile" with the text.
    void ShowCurrentNumber(const QString &text);

protected:
    bool FindControls() override;
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }

private:
    void OnClick(Tolv_DuiLib::TNotifyUI &msg);

protected:
    static const Tolv_DuiLib::NotifyRow kRows[];
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

private:
    Tolv_DuiLib::CControlUI *m_current = nullptr;
    Tolv_DuiLib::CControlUI *m_verify = nullptr;
};
