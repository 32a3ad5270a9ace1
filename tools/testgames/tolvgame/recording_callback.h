// The game's callback object: every slot the library calls becomes one JSON line on standard
// output with the slot's number, its arguments (texts copied) and whether it arrived on the game
// thread, the thread that made this object.
#pragma once

#include "tolv_interface.h"

#include <mutex>
#include <string>
#include <thread>

class RecordingCallback : public Tolv::ApiCallBack
{
public:
    RecordingCallback();

    // The public key of the last slot 14 (empty before one).
    std::string publicKey() const;
    // Writes a line of the game's own (a command's answer) beside the slot lines.
    void print(const std::string &line);

    void onReserved() override;
    void onLoginFinish(int code, const Tolv::LoginFinishInfo *info) override;
    void onLogout(const char *user_id) override;
    void onPayFinish(int code, const Tolv::PayFinishInfo *info) override;
    void onSubscriptionInfo(int status) override;
    void onUserTicket(int code, const char *ticket, const char *message) override;
    void onPelvLoginTicket(int code, const char *ticket, const char *message) override;
    void onRealnameResult(int status) override;
    void onAasNotify() override;
    void onAasForceLogout() override;
    void onAasStatus(bool flag, int value) override;
    void onUserInfoUpdated() override;
    void onCheckEnterFinish(bool allowed, int code) override;
    void onBindMobileFinish(int code, int bind_status) override;
    void onRsaKeyGenerated(const char *public_key) override;
    void onUserCenterClose(int code) override;
    void onStorePurchaseResult(bool success, const char *message) override;
    void onStorePurchaseWindowClosed() override;
    void onUILessPelvLoginResult(int code, const char *text) override;
    void onUILessMobileLoginResult(int step, int code, const char *text, bool flag) override;
    void onUILessQrCodeLoginResult(int step, int code, const char *json) override;
    void onUILessTokenLoginResult(int code, const char *text) override;
    void onTicketLoginResult(int code, const char *text) override;
    void onUILessUidLoginResult(int code, const char *text) override;
    void onAasRuleDetailsClosed(int shown) override;
    void onMCountRecord(const char *key, const char *json, bool first, bool second) override;
    void onFaceDetectResult(const char *name, const char *id_number) override;
    void onNotify(int type, const char *text) override;
    void onRepairResult(int kind, int code, const char *message) override;
    void getGameConfigValue(const char *key, char *buffer, unsigned size) override;

private:
    // `arguments` is the inside of a JSON array.
    void slot(int number, const std::string &arguments);

    const std::thread::id m_gameThread;
    mutable std::mutex m_lock;
    std::string m_publicKey;
};
