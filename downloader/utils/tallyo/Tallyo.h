// The downloader's client of the platform's analytics service. At start it fetches the project's
// configuration with the environment's app key; from then on any task may log a named event with
// a few parameters. Each event carries the common fields (device, system, versions, channel, game
// and content ids, session, time, a unique id) and is posted to the collection address of the
// configuration. Logging never blocks the caller and never fails the download: every entry point
// runs on a task of its own, waits up to 10 s for the client, and drops what it cannot send with
// a log line.
#pragma once

#include "FileHolders.h"

#include "base/task/BoundedQueue.h"
#include "base/task/Clock.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fetchrelay::tallyo {

struct Event
{
    bool delay = false;
    nlohmann::json data; // keys in sorted order
};

// The project configuration of the service; in memory only.
struct TallyoConfig
{
    std::string ProjectName;
    std::string ProjectSecret;
    std::string TelvaneAuthToken;
    std::string TelvaneAuthUser;
    std::string TelvaneUrl;
};

class AttrGetter
{
public:
    virtual ~AttrGetter() = default;
    virtual std::string GetDeviceId() const = 0;
    virtual std::string GetSystemType() const = 0;
    virtual std::string GetSystemVersion() const = 0;
    virtual std::string GetVersionCode() const = 0;
};

class SessionGetter
{
public:
    virtual ~SessionGetter() = default;
    virtual std::string GetSession() const = 0;
};

// Reads "deviceId", "systemType", "systemVersion" and "versionCode" of the option map, each of
// which must be a text.
Result<std::shared_ptr<AttrGetter>> NewOptionsAttrGetter(const nlohmann::json &options);

// Option readers: a missing key gives the default; `err` tells why a present value was not used.
std::int64_t getIntOption(const nlohmann::json &options, const std::string &key, std::int64_t def,
                          Error *err = nullptr);
std::string getStringOption(const nlohmann::json &options, const std::string &key,
                            const std::string &def);
bool getBoolOption(const nlohmann::json &options, const std::string &key, bool def,
                   Error *err = nullptr);

// A random version 4 UUID, 36 lower-case characters.
std::string newUuid();

class Tallyo : public std::enable_shared_from_this<Tallyo>
{
public:
    // Without `config`, fetches it from the service of the region; starts the send buffer when
    // the option "enable" (default true) is.
    static Result<std::shared_ptr<Tallyo>>
    InitTallyo(const ContextPtr &ctx, const std::string &appKey, const std::string &source,
               const std::optional<TallyoConfig> &config, const nlohmann::json &options,
               const nlohmann::json &commonFields, std::shared_ptr<AttrGetter> attrGetter,
               std::shared_ptr<SessionGetter> sessionGetter, bool oversea);

    Event GenEvent(const std::string &eventName, const nlohmann::json &params, bool delay) const;
    void LogEvent(const std::string &eventName, const nlohmann::json &params, bool delay);
    // Sends the events in one request, on the calling task.
    void LogEvents(const std::vector<Event> &events);
    void StartEventBuf();
    // Closes the send buffer: its task sends what it holds and ends.
    void StopEventBuf();
    Error upload(const std::vector<Event> &events);

    bool enabled() const { return enable; }
    const TallyoConfig &configuration() const { return config; }

private:
    Tallyo() = default;
    Result<TallyoConfig> getConfig(bool oversea);
    void runEventBuf(std::shared_ptr<BoundedQueue<Event>> queue);

    ContextPtr ctx;
    std::string appKey;
    bool enable = false;
    std::string uid;
    std::string source;
    TallyoConfig config;
    nlohmann::json commonFields;
    std::shared_ptr<BoundedQueue<Event>> eventChan;
    std::mutex eventChanMutex;
    std::atomic<bool> eventBufStart{false};
    std::int64_t delay = 60;
    std::shared_ptr<AttrGetter> attrGetter;
    std::shared_ptr<SessionGetter> sessionGetter;
};

// Marks the error of a start that ended before the package's client was set (the dev
// environment's empty app key): events then wait for the client and are dropped.
inline const ErrorKind kEmptyAppKey{"empty tallyo app key"};

// Starts the package's client (once, by the start-up analytics task).
Error Init(const ContextPtr &ctx, const std::string &appKey, const std::string &deviceId,
           const std::string &sysVer, const std::string &uid, const std::string &appVer,
           const std::string &channel, const std::string &subChannel, const std::string &locale,
           const std::string &macAddr, bool isSSD, int delay, std::int64_t gameId,
           std::int64_t contentId, const std::string &originVersion,
           const std::string &targetVersion, bool oversea);

// Each returns at once; the work runs on a task of its own.
void LogEvent(const std::string &eventName, const nlohmann::json &data, bool delay);
void LogEvents(const std::vector<Event> &events);
// Nothing while the client is absent or not enabled.
std::optional<Event> GenEvent(const std::string &eventName, const nlohmann::json &params,
                              bool delay);
// One "fetchrelay_permission_path" event per process that holds a path, in one request.
void LogEventPermissionPath(
    const std::map<std::string, std::vector<platform::RM_PROCESS_INFO>> &pathMapProcessInfos);

// The clock of the package's waits (the real clock unless a test sets another first).
void UseClock(Clock &clock);

// Forgets the package's client and stops its send buffer, as before Init: for a test process,
// whose cases each start the client.
void Reset();

} // namespace fetchrelay::tallyo
