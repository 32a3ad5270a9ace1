// A game for tests: FakeGame implements the thirty callback slots and records each call (slot,
// copied arguments, thread; slot 1 gives the code and, with a record, uid, token, login mode,
// platform, nickname and channel; slot 3 the code and, with a record, its serial number); the
// log hook records lines; pumpUntil pumps the library's messages on the calling thread until a
// condition holds.
#pragma once

#include "tolv_interface.h"

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SlotCall
{
    int slot = 0;
    std::vector<std::string> arguments; // texts, numbers and flags as text
    std::thread::id thread;
};

class FakeGame : public Tolv::ApiCallBack
{
public:
    std::vector<SlotCall> calls() const;
    std::vector<SlotCall> callsOf(int slot) const;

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
    void record(int slot, std::vector<std::string> arguments);

    mutable std::mutex m_lock;
    std::vector<SlotCall> m_calls;
};

// The log hook of the fake game and the lines it received.
void recordLogLine(const char *line);
std::vector<std::string> loggedLines();
void clearLoggedLines();

// Calls `pump` (the library's PumpMessages) until `done` holds; false after 30 s.
bool pumpUntil(const std::function<void(int)> &pump, const std::function<bool()> &done);
