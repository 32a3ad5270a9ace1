// BindForm: the bind-mobile window. It loads the service's config and the user's binding state
// on its net thread, shows one of fourteen pages in "maintab", runs the page's steps against
// the service and, from its final message, reports (result code, bind status) to the host's
// callback once and deletes itself.
//
// Controls, page switches and the result belong to the UI thread; requests run on the form's
// net thread with copies of what they send, and their replies come back to the UI thread in
// order. The busy overlay keeps a second request from starting while one runs.
#pragma once

#include "base_form.h"
#include "bind_model.h"
#include "bind_pages.h"
#include "notify_pump.h"
#include "tolv_bind_mobile.h"

#include <atomic>
#include <deque>
#include <functional>
#include <string>

namespace Tolv_DuiLib {
class CTabLayoutUI;
}

class BindForm : public BaseForm, public Tolv_DuiLib::CNotifyPump
{
public:
    enum Tab {
        kTabBlank = 0,
        kTabRetry,
        kTabStatus,
        kTabStatusFixed,
        kTabTwoButtons,
        kTabSms,
        kTabSmsNext,
        kTabBindToSms,
        kTabVerifyBound,
        kTabUpdateGames,
        kTabUpdateGamesVerify,
        kTabUpdateGamesVerifySms,
        kTabDone,
        kTabLoginUpdate,
        kTabUpgrade,
    };
    static constexpr UINT kToastTimer = 112;
    static constexpr int kToastMs = 2000;

    BindForm(int scene, const Tolv::BindMobileOpenParams &params,
             Tolv::TolvBindMobileCallback *callback);

    QString GetWindowClassName() const override;
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    void OnFinalMessage(Tolv_DuiLib::WindowHandle hwnd) override;
    QString GetLayoutFile() const override;
    void InitWindow() override;
    CControlUI *CreateLayout() override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;

    // Steps the pages ask for.
    void LoadStatus();
    void ShowToast(const QString &text);
    // send_type 1 (with a number) refuses an empty national part; `onSent` runs on success.
    void SendSms(int sendType, int useType, const std::string &number,
                 std::function<void()> onSent);
    void SubmitBind(const std::string &mobile, const std::string &smsCode);
    void UpdateBoundGames(const std::string &historyMobile, const std::string &smsCode);
    void ShowDonePage();
    void ChangeNumber(bool withHistory);
    void StartFaceVerify(const char *scene);
    void SwitchLogin();
    // The role-change confirm before a bind on page 7, when the role upgrade applies:
    // `confirmed` runs at once when it does not, else once the player has confirmed.
    void ConfirmRoleChange(const std::string &wire, std::function<void()> confirmed);
    // Closes the window with the kit's code; the callback gets the window's own result.
    void CloseWindow(int code) { CloseForm(code); }
    void RecordClick(const std::string &button) const;

    int CurrentTab() const;
    int CurrentScene() const { return m_scene; }
    int ResultCode() const { return m_resultCode; }
    int BindStatus() const { return m_bindStatus; }

    // The module's current analytics page, shared by every bind window (UI thread).
    static const std::string &CurrentAnalyticsPage();

private:
    static void OnFaceVerified(void *context, std::int32_t code, const char *message,
                               const char *ticket);
    static void OnLoginSwitched(void *context, std::int32_t code, const char *message,
                                std::int32_t state);

    bool FindSharedControls();
    void GoToPage(int tab);
    void PushHistory();
    void ShowBusy(bool show);
    void ShowShade(bool show);
    void HideToast();
    void ShowRetryPage(const std::string &message);
    void OnStatus(const Tolv::Model::QueryBindStatusResponse &reply);
    bool RoleUpgradeApplies() const;
    bool IsBound() const { return !m_query.mask_bound_mobile_num.empty(); }
    void ShowStatusPage();
    void ShowStatusFixedPage();
    void ShowLoginUpdatePage();
    void ShowCurrentNumberChoice();
    void ShowPreviousNumberChoice();
    void ConfirmCurrentNumber();
    void ConfirmPreviousNumber();
    void ShowSmsPage(bool current);
    void CheckOldNumber(const std::string &wire);
    void OnOldNumberVerified(int code, const std::string &message);
    void RequestUpdate(int bindType, int subFlow, const std::string &mobile,
                       const std::string &smsCode, const std::string &previous,
                       std::function<void(const Tolv::Model::UpdateBoundMobileResponse &)> onReply);
    void OnUpdateReply(const Tolv::Model::UpdateBoundMobileResponse &reply);
    void OnVerifyUpdateReply(const Tolv::Model::UpdateBoundMobileResponse &reply);
    void AfterBind();
    std::string SceneText() const;

    // Open parameters.
    int m_scene;
    std::string m_userId;
    std::string m_chlVerifyStr;
    std::string m_roleId;
    std::string m_hostId;
    std::string m_forceUpdateTicket;
    std::string m_ticket;
    int m_guideType;
    int m_skipDelay;
    std::string m_guideText;
    bool m_fromUserCenter;
    int m_loginSwitchState;
    bool m_offerLoginSwitch;
    bool m_faceVerifyAvailable;
    Tolv::TolvBindMobileCallback *m_callback;

    // Written on the net thread before the status reply is posted; read after it arrived.
    std::atomic<bool> m_configLoaded{false};
    Tolv::Model::ClientConfigResponse m_config;
    // UI thread.
    Tolv::Model::QueryBindStatusResponse m_query;
    Tolv::Model::UpdateBoundMobileResponse m_update;
    std::string m_verifiedOldNumber;
    std::string m_faceTicket;
    std::deque<int> m_history;
    int m_resultCode = 1;
    int m_bindStatus = 0;

    Tolv_DuiLib::CTabLayoutUI *m_mainTab = nullptr;
    CControlUI *m_throbber = nullptr;
    CControlUI *m_mouseBlocker = nullptr;
    CControlUI *m_backButton = nullptr;
    CControlUI *m_toast = nullptr;
    CControlUI *m_toastText = nullptr;
    CControlUI *m_closeButton = nullptr;
    CControlUI *m_formMask = nullptr;

    CPageRetry m_retry;
    CPageStatus m_status;
    CPageStatusNoUpdate m_statusFixed;
    CPageTwoBtnWithFixedNum m_twoButtons;
    CPageSmsWithFixedNum m_sms;
    CPageSmsWithFixedNumNext m_smsNext;
    CPageBindToSms m_bindToSms;
    CPageVerifyBoundMobile m_verifyBound;
    CPageUpdateBoundGames m_updateGames;
    CPageUpdateBoundGamesVerify m_updateGamesVerify;
    CPageUpdateBoundGamesVerifySms m_updateGamesVerifySms;
    CPageUpdateDone m_done;
    CPageLoginUpdate m_loginUpdate;
    CPageUpgradeUpdate m_upgrade;
};
