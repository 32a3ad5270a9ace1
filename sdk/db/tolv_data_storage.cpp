#include "tolv_data_storage.h"

#include "init_parameters.h"
#include "machine_id.h"
#include "qlog.h"
#include "storage_host.h"
#include "text_convert.h"
#include "time_util.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

constexpr const char kTolvDataStorageSource[] = "db\\tolv_data_storage";
constexpr std::int64_t kImageLifetimeSeconds = 604800;

constexpr const char kNeedAutoTokenLogin[] = "need_auto_token_login";
constexpr const char kUserPolicyState[] = "user_policy_state";
constexpr const char kRememberUilessLoginToken[] = "remember_uiless_login_token";
constexpr const char kPreviousLoginMethod[] = "previous_login_method";
constexpr const char kDeviceInfoMd5[] = "device_info_md5";
constexpr const char kDevice[] = "device";
constexpr const char kPelvDevice[] = "pelv_device";

std::int64_t NowSeconds()
{
    return qbase::CurrentClock().UnixMicroseconds() / 1000000;
}

template<typename T>
class Guarded
{
public:
    T get() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_value;
    }
    void set(T value)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_value = std::move(value);
    }
    template<typename Change>
    void modify(Change change)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        change(m_value);
    }

private:
    mutable std::mutex m_lock;
    T m_value{};
};

struct CurrentUser
{
    User user;
    bool present = false;
};

struct LoginMethodsCache
{
    LoginMethodsResponse response;
    std::int64_t expiry = 0;
};

Guarded<std::string> g_scrambleFallback;
Guarded<Device> g_deviceCache;
Guarded<CurrentUser> g_currentUser;
Guarded<LoginMethodsCache> g_loginMethods;

bool SaveConfigValue(const char *key, const std::string &value)
{
    return RunDbTask([key, value](LocalDb &db) { return db.SaveConfig(key, value); });
}

// The stored value; false when the task failed.
bool LoadConfigValue(const char *key, std::string &value)
{
    auto read = std::make_shared<std::string>();
    if (!RunDbTask([key, read](LocalDb &db) { return db.LoadConfig(key, *read); }))
        return false;
    value = *read;
    return true;
}

bool SaveFlag(const char *key, bool value)
{
    return SaveConfigValue(key, value ? "1" : "0");
}

bool LoadFlag(const char *key, bool &value)
{
    std::string text;
    if (!LoadConfigValue(key, text) || text.empty())
        return false;
    value = text == "1";
    return true;
}

bool Printable(const std::string &text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// Step 4 of reading a stored user: a token that does not unscramble to printable text.
void KeepPrintableToken(std::string &token, const std::string &stored)
{
    if (Printable(token))
        return;
    token = !stored.empty() && Printable(stored) ? stored : std::string();
}

bool StoreUser(const User &user)
{
    User copy = user;
    ScrambleToken(copy.token);
    const std::string id = copy.id;
    const std::string detail = JsonToString(copy.toJsonValue());
    return RunDbTask([id, detail](LocalDb &db) { return db.SaveUser(id, detail); });
}

} // namespace

bool RunDbTask(std::function<bool(LocalDb &)> task)
{
    StorageHost *host = CurrentStorageHost();
    if (!host)
        return false;
    auto error = std::make_shared<std::string>();
    const bool result = host->RunOnDbThread([task, error] {
        LocalDb &db = LocalDb::GetInstance();
        const bool done = task(db);
        if (!done)
            *error = db.GetLastError();
        return done;
    });
    if (!result && !error->empty()) {
        host->PostToUiThread([text = *error] {
            qbase::LogPrintHooked(6, kTolvDataStorageSource, __LINE__, "%s", text.c_str());
        });
    }
    return result;
}

void SetScrambleFallback(const std::string &text)
{
    g_scrambleFallback.set(text);
}

void ScrambleToken(std::string &token)
{
    std::string key = GetMachineIdDigest();
    if (key.empty())
        key = g_scrambleFallback.get();
    if (key.empty())
        return;
    for (std::size_t i = 0; i < token.size(); ++i)
        token[i] = char(token[i] ^ key[i % key.size()]);
}

bool SaveNeedAutoTokenLogin(bool value)
{
    return SaveFlag(kNeedAutoTokenLogin, value);
}

bool LoadNeedAutoTokenLogin(bool &value)
{
    return LoadFlag(kNeedAutoTokenLogin, value);
}

bool SaveUserPolicyState(bool value)
{
    return SaveFlag(kUserPolicyState, value);
}

bool SaveRememberUilessLoginToken(bool value)
{
    return SaveFlag(kRememberUilessLoginToken, value);
}

bool LoadRememberUilessLoginToken(bool &value)
{
    return LoadFlag(kRememberUilessLoginToken, value);
}

bool SavePreviousLoginMethod(int method)
{
    return SaveConfigValue(kPreviousLoginMethod, std::to_string(method));
}

int LoadPreviousLoginMethod()
{
    std::string text;
    if (!LoadConfigValue(kPreviousLoginMethod, text) || text.empty())
        return -1;
    char *end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return -1;
    return int(value);
}

bool SaveDeviceInfoMd5(const std::string &md5)
{
    return SaveConfigValue(kDeviceInfoMd5, md5);
}

std::string LoadDeviceInfoMd5()
{
    std::string text;
    return LoadConfigValue(kDeviceInfoMd5, text) ? text : std::string();
}

bool LoadDeviceFromStorage(Device &device)
{
    const Device cached = g_deviceCache.get();
    if (!cached.id.empty()) {
        device = cached;
        return true;
    }
    std::string text;
    if (!LoadConfigValue(kDevice, text) || text.empty())
        return false;
    try {
        device.parseFromJson(text);
    } catch (const std::exception &) {
        return false;
    }
    g_deviceCache.set(device);
    return true;
}

bool SaveDevice(const Device &device)
{
    g_deviceCache.set(device);
    return SaveConfigValue(kDevice, JsonToString(device.toJsonValue()));
}

void ClearStoredDevice()
{
    qbase::LogPrintHooked(8, kTolvDataStorageSource, __LINE__, "clear device info");
    g_deviceCache.set(Device());
    SaveConfigValue(kDevice, std::string());
}

void HandleServiceCode(int code)
{
    if (code == 1311)
        ClearStoredDevice();
}

bool LoadPelvDevice(PelvDevice &device)
{
    std::string text;
    if (!LoadConfigValue(kPelvDevice, text) || text.empty())
        return false;
    try {
        PelvDevice read = device;
        read.parseFromJson(text);
        device = read;
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool SavePelvDevice(const PelvDevice &device)
{
    return SaveConfigValue(kPelvDevice, JsonToString(device.toJsonValue()));
}

bool SaveStoredUser(const User &user)
{
    return StoreUser(user);
}

User LoadStoredUser(const std::string &id)
{
    auto row = std::make_shared<std::pair<std::string, std::string>>();
    if (!RunDbTask([id, row](LocalDb &db) { return db.LoadUser(id, *row); }))
        return User();
    User user;
    try {
        user.parseFromJson(row->second);
    } catch (const std::exception &) {
        return user;
    }
    const std::string stored = user.token;
    ScrambleToken(user.token);
    KeepPrintableToken(user.token, stored);
    return user;
}

void LoadRecentUsers(std::vector<User> &users)
{
    auto rows = std::make_shared<std::vector<std::pair<std::string, std::string>>>();
    if (!RunDbTask([rows](LocalDb &db) { return db.LoadUsers(*rows); }))
        return;
    for (const auto &row : *rows) {
        User user;
        try {
            user.parseFromJson(row.second);
        } catch (const std::exception &) {
            continue;
        }
        const std::string stored = user.token;
        ScrambleToken(user.token);
        if (!Printable(user.token)) {
            RefreshMachineId();
            user.token = stored;
            ScrambleToken(user.token);
        }
        KeepPrintableToken(user.token, stored);
        users.push_back(std::move(user));
    }
}

bool SaveRecentUser(User &user, bool remember)
{
    const User stored = LoadStoredUser(user.id);
    std::vector<std::string> names;
    for (const std::string *name : std::initializer_list<const std::string *>
         {&user.platform_selected, &user.platform_selected_second, &user.platform_selected_third,
          &stored.platform_selected, &stored.platform_selected_second,
          &stored.platform_selected_third}) {
        if (!name->empty() && std::find(names.begin(), names.end(), *name) == names.end())
            names.push_back(*name);
    }
    names.resize(std::max<std::size_t>(names.size(), 3));
    user.platform_selected = names[0];
    user.platform_selected_second = names[1];
    user.platform_selected_third = names[2];
    if (!stored.id.empty()) {
        if (user.login_update_last_guide_timestamp == 0)
            user.login_update_last_guide_timestamp = stored.login_update_last_guide_timestamp;
        if (user.login_update_last_guide_switch_timestamp == 0)
            user.login_update_last_guide_switch_timestamp =
                stored.login_update_last_guide_switch_timestamp;
    }
    const bool saved = StoreUser(user);
    return SaveRememberUilessLoginToken(remember) && saved;
}

bool DeleteStoredUser(const std::string &id)
{
    return RunDbTask([id](LocalDb &db) { return db.DeleteUser(id); });
}

void UpdateCurrentUserRlStatus(int status)
{
    User user;
    g_currentUser.modify([&](CurrentUser &current) {
        if (!current.present)
            current.user = User();
        current.user.related_login_status = status;
        current.present = true;
        user = current.user;
    });
    User stored = LoadStoredUser(user.id);
    if (!stored.id.empty()) {
        stored.related_login_status = status;
        SaveStoredUser(stored);
    }
}

bool SaveImageCache(const std::string &id, const std::string &bytes)
{
    return RunDbTask([id, bytes](LocalDb &db) { return db.SaveImage(id, bytes); });
}

std::string LoadImageCache(const std::string &id)
{
    struct Row
    {
        std::int64_t time = 0;
        std::string bytes;
    };
    auto row = std::make_shared<Row>();
    if (!RunDbTask([id, row](LocalDb &db) { return db.LoadImage(id, row->time, row->bytes); }))
        return {};
    if (row->time <= 0 || row->bytes.empty() || NowSeconds() - row->time >= kImageLifetimeSeconds)
        return {};
    return row->bytes;
}

void SetCurrentUser(const User &user)
{
    g_currentUser.set({user, true});
}

bool GetCurrentUser(User &user)
{
    const CurrentUser current = g_currentUser.get();
    if (!current.present)
        return false;
    user = current.user;
    return true;
}

void ClearCurrentUser()
{
    g_currentUser.modify([](CurrentUser &current) { current.present = false; });
}

void StoreLoginMethodsInCache(const LoginMethodsResponse &response)
{
    g_loginMethods.set({response, NowSeconds() + response.expire_time});
}

bool GetCachedLoginMethods(LoginMethodsResponse &response)
{
    bool fresh = false;
    bool held = false;
    g_loginMethods.modify([&](LoginMethodsCache &cache) {
        if (cache.response.entrances.empty())
            return;
        held = true;
        response = cache.response;
        fresh = NowSeconds() < cache.expiry;
        if (!fresh)
            cache = LoginMethodsCache();
    });
    return held && fresh;
}

void ClearLoginMethodsCache()
{
    g_loginMethods.set(LoginMethodsCache());
}

bool OpenLocalDb()
{
    return LocalDb::GetInstance().Open();
}

bool CloseLocalDb()
{
    // The device is the closed database's record: the next database may hold another.
    g_deviceCache.set(Device());
    return LocalDb::GetInstance().Close();
}

bool ResetLocalDb()
{
    return LocalDb::GetInstance().CloseAndDeleteFile();
}
