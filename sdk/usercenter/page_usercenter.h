// The user page of the user centre: the player's avatar, names and the list of entries, built-in
// (switch account, log out, switch platform) and configured by the service.
#pragma once

#include "notify_pump.h"
#include "user_center_model.h"

#include <string>
#include <vector>

class UserCenterForm;
namespace Tolv_DuiLib {
class CContainerUI;
class CControlUI;
class CLabelUI;
class CTextUI;
} // namespace Tolv_DuiLib

class CPageUserCenter : public Tolv_DuiLib::CNotifyPump
{
public:
    // Finds the page's controls inside `container`; false (logged) when one is missing.
    bool InitPage(UserCenterForm *form, Tolv_DuiLib::CControlUI *container);
    void SetEntries(std::vector<UserCenterEntry> entries) { m_entries = std::move(entries); }
    const std::vector<UserCenterEntry> &GetEntries() const { return m_entries; }

    void FillUserInfo();
    // The built-in entries, then the configured ones, as items of the entry list.
    void BuildEntries();
    void SetAvatarImage(const QString &name);

    void OnClick(Tolv_DuiLib::TNotifyUI &msg);
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

protected:
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }

private:
    std::vector<UserCenterEntry> MakeBuiltinEntries();
    // Adds one item; false when the item cannot be made.
    bool AddEntryItem(const UserCenterEntry &entry);
    void SetEntryIcon(Tolv_DuiLib::CControlUI *icon, const std::string &key);
    bool HandlePayload(const std::string &key);
    void OpenEntry(const std::string &key, Tolv_DuiLib::CControlUI *sender);
    void ClearRedDot(const UserCenterEntry &entry, Tolv_DuiLib::CControlUI *sender);
    void OnNameClick();
    void ShowUserName();
    void FitWidth(Tolv_DuiLib::CControlUI *label);

    std::vector<UserCenterEntry> m_entries;
    Tolv_DuiLib::CControlUI *m_container = nullptr;
    UserCenterForm *m_form = nullptr;
    Tolv_DuiLib::CControlUI *m_avatar = nullptr;
    Tolv_DuiLib::CLabelUI *m_userName = nullptr;
    Tolv_DuiLib::CLabelUI *m_nickName = nullptr;
    Tolv_DuiLib::CContainerUI *m_btnContainer = nullptr;
    Tolv_DuiLib::CControlUI *m_copyButton = nullptr;
    Tolv_DuiLib::CControlUI *m_emptyTips = nullptr;
    int m_nameClicks = 0;
};

// Counts a click of a five-click trigger: true on every fifth click (the counter runs 1..5, then
// -4..0, and so on).
bool CountFifthClick(int &clicks);
