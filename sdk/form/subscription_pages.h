// The six pages of the subscription pay window, each a notify pump that the window's pump reaches
// through the page container's virtual-window name, and the entry list that the payment and the
// management pages build their choices in.
#pragma once

#include "notify_pump.h"
#include "subscription_model.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class SubscriptionPayForm;
namespace Tolv_DuiLib {
class CContainerUI;
class CControlUI;
class COptionUI;
class CTabLayoutUI;
} // namespace Tolv_DuiLib

// The tag of an entry's option button.
struct EntranceAppendix
{
    enum Kind { kPrioritySigned = 0, kUnsigned = 1, kSigned = 2, kPriorityManaged = 3 };
    int sign_method = 0; // 0 for a signed entry
    int sign_type = 0;
    std::string name;
    int kind = kUnsigned;
};

// One row of entries in "entrances"; every option joins one group and carries an appendix the
// list owns.
class EntranceList
{
public:
    void Init(SubscriptionPayForm *form, Tolv_DuiLib::CContainerUI *entrances, QString group);
    void Clear();
    // The entry of a signed type or of a sign method; null (logged) when it cannot be made.
    Tolv_DuiLib::COptionUI *AddSigned(const UserSignedPayType &type, int kind);
    Tolv_DuiLib::COptionUI *AddMethod(const SignPayMethod &method);
    // The sign methods 2 and 4 whose type is not signed, in list order.
    void AddUnsignedMethods(const std::vector<SignPayMethod> &methods,
                            const std::vector<UserSignedPayType> &signed_types);
    Tolv_DuiLib::COptionUI *OptionAt(int index) const;
    // A control of the entry at `index`; null (logged) when it has none.
    Tolv_DuiLib::CControlUI *PartOf(int index, const char *name) const;
    int Count() const { return int(m_appendices.size()); }
    // The selected entry's appendix; null (logged) when none is selected.
    EntranceAppendix *Selected() const;

private:
    Tolv_DuiLib::COptionUI *AddEntry(const QString &name, const QString &icon,
                                     const std::string &icon_url,
                                     std::unique_ptr<EntranceAppendix> appendix,
                                     const std::function<void(Tolv_DuiLib::CControlUI *)> &fill);
    Tolv_DuiLib::CControlUI *Part(Tolv_DuiLib::CControlUI *entry, const char *name) const;

    SubscriptionPayForm *m_form = nullptr;
    Tolv_DuiLib::CContainerUI *m_entrances = nullptr;
    QString m_group;
    std::vector<std::unique_ptr<EntranceAppendix>> m_appendices;
};

class SubscriptionPage : public Tolv_DuiLib::CNotifyPump
{
public:
    // Gives the page its container and finds its controls; false (logged) when one is missing.
    bool Init(SubscriptionPayForm *form, Tolv_DuiLib::CControlUI *container);

protected:
    virtual bool FindControls() { return true; }
    Tolv_DuiLib::CControlUI *Find(const char *name) const;
    void CloseWindow();

    SubscriptionPayForm *m_form = nullptr;
    Tolv_DuiLib::CControlUI *m_container = nullptr;
};

class PageWaiting : public SubscriptionPage
{
public:
    Tolv_DuiLib::CControlUI *Message() const { return m_message; }

private:
    bool FindControls() override;
    Tolv_DuiLib::CControlUI *m_message = nullptr;
};

class PagePayment : public SubscriptionPage
{
public:
    void Refresh();
    void ShowTexts();
    EntranceList &Entries() { return m_entries; }

    void OnSelectChanged(Tolv_DuiLib::TNotifyUI &msg);
    void OnPay(Tolv_DuiLib::TNotifyUI &msg);
    void OnSignAndPay(Tolv_DuiLib::TNotifyUI &msg);
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

protected:
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }

private:
    bool FindControls() override;

    EntranceList m_entries;
    Tolv_DuiLib::CTabLayoutUI *m_buttons = nullptr;
    Tolv_DuiLib::CControlUI *m_goodsName = nullptr;
    Tolv_DuiLib::CControlUI *m_price = nullptr;
    Tolv_DuiLib::CControlUI *m_hint = nullptr;
    Tolv_DuiLib::CControlUI *m_title = nullptr;
    Tolv_DuiLib::CControlUI *m_entriesTitle = nullptr;
};

class PageManagement : public SubscriptionPage
{
public:
    void Refresh();
    void SelectButtons(int tab);
    EntranceList &Entries() { return m_entries; }

    void OnSelectChanged(Tolv_DuiLib::TNotifyUI &msg);
    void OnSign(Tolv_DuiLib::TNotifyUI &msg);
    void OnSetPrior(Tolv_DuiLib::TNotifyUI &msg);
    void OnRepeal(Tolv_DuiLib::TNotifyUI &msg);
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

protected:
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }

private:
    bool FindControls() override;
    // The QR-code window's outcome of a signing.
    void OnSigned(int code, const std::string &message);
    // The question before a cancel; `confirmed` runs once the player has chosen "确定".
    void ConfirmUnsign(const QString &text, std::function<void()> confirmed);
    // On the form net thread: the change, then the reload; the rebuilt list on the UI thread.
    void ChangeAndReload(std::function<PlainResponse()> change);

    EntranceList m_entries;
    Tolv_DuiLib::CTabLayoutUI *m_buttons = nullptr;
};

class PageError : public SubscriptionPage
{
public:
    Tolv_DuiLib::CControlUI *Message() const { return m_message; }
    void OnOk(Tolv_DuiLib::TNotifyUI &msg);
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

protected:
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }

private:
    bool FindControls() override;
    Tolv_DuiLib::CControlUI *m_message = nullptr;
};

class PageSuccess : public SubscriptionPage
{
public:
    void OnOk(Tolv_DuiLib::TNotifyUI &msg);
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

protected:
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }
};

// The no-result page, with the retry that "refresh" runs.
class PageUnknown : public SubscriptionPage
{
public:
    void Show(const QString &text, std::function<void()> retry);
    void OnOk(Tolv_DuiLib::TNotifyUI &msg);
    void OnRefresh(Tolv_DuiLib::TNotifyUI &msg);
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

protected:
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }

private:
    bool FindControls() override;
    Tolv_DuiLib::CControlUI *m_description = nullptr;
    Tolv_DuiLib::CControlUI *m_message = nullptr;
    std::function<void()> m_retry;
};
