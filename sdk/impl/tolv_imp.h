// The library's one core object: initialisation and release, options, the callback object and
// the roads of work to the UI, net and database threads. It is a static object that lives as
// long as the library is loaded, and the storage layer's host.
#pragma once

#include "storage_host.h"
#include "ui_worker_form.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace Tolv {
class ApiCallBack;
}

class CTolvImp : public StorageHost
{
public:
    using LogHook = void (*)(const char *line);
    // Shows the web verification window (two-step when the ticket is not empty); false when
    // it cannot be shown.
    using WebVerifyShower = std::function<bool(const std::u16string &url, const std::string &ticket)>;

    // The text option under which init keeps the jfGameId.
    static constexpr const char kJfGameIdKey[] = "__billing_game_id";

    static CTolvImp &GetInstance();

    bool Init(const char *game_id, const char *device_unique_id, const char *channel,
              const char *reserved, const char *billing_game_id, Tolv::ApiCallBack *callback,
              int debug);
    void Release();
    void SetOption(const char *key, const void *value);
    void SetLogHook(LogHook hook);
    Tolv::ApiCallBack *GetCallback() const { return m_callback; }
    bool InitDatabase();

    // Runs `task` later on the game's UI thread; false (dropped) without a worker window.
    bool PostToUiThread(std::function<void()> task) override;
    // Runs `task` later on "TOLV_NET_THREAD"; false (dropped, logged) when it does not run.
    bool PostToNetThread(std::function<void()> task);
    // Runs `operation` on "TOLV_DB_THREAD" and waits; false at once when that thread does not
    // run (on that thread itself it runs at once).
    bool RunOnDbThread(std::function<bool()> operation) override;

    // On the UI thread, for the web-verification hand-off: shows the verification window
    // through the installed operation; false when none is installed or it fails, which ends the
    // hand-off's wait at once with an empty result.
    bool ShowWebVerify(const std::u16string &url, const std::string &ticket);
    void SetWebVerifyShower(WebVerifyShower shower);

    void SetSoundVolume(float volume);

    bool CheckRepairStatus(int value);
    bool MarkContentCorrupt(int type, const char *path);

    // The option values that later flows read (0 / empty while unset).
    int GetIntOption(const std::string &key) const;
    std::string GetTextOption(const std::string &key) const;

private:
    CTolvImp();
    ~CTolvImp() override;

    void SetUpLogging(const std::string &game_id);
    void SetUpAudio();
    void LoadRepairSdkOnce();
    void OnRepairLoaded(bool loaded);
    std::string DataPath() override;

    std::atomic<Tolv::ApiCallBack *> m_callback{nullptr};
    std::atomic<bool> m_initDone{false};
    std::atomic<bool> m_dbOpen{false};
    std::atomic<LogHook> m_logHook{nullptr};
    std::atomic<bool> m_repairLoaded{false};
    CUIWorkerForm m_worker;
    mutable std::mutex m_lock;
    WebVerifyShower m_showWebVerify;         // guarded by m_lock
    std::map<std::string, int> m_intOptions;      // guarded by m_lock
    std::map<std::string, std::string> m_textOptions; // guarded by m_lock
};
