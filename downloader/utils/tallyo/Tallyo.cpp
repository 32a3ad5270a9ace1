/*
 * Sends usage events to a reporting service as JSON over HTTP. Init fetches the project
 * configuration and publishes one client for the package; the free functions LogEvent and
 * LogEvents wait for that client in a background task, so callers are not held up. A single event
 * passes through the client's bounded queue to runEventBuf, which uploads it at once or gathers it
 * with others, while LogEvents uploads a ready list directly. The package state and the client's
 * queue pointer each have their own mutex. Reset withdraws the client and closes its queue.
 */
#include "Tallyo.h"

#include "HttpCall.h"
#include "RestartManager.h"

#include "base/Base64.h"
#include "base/Json.h"
#include "base/Settings.h"
#include "base/log/Log.h"
#include "base/task/Go.h"

#include <sys/random.h>

#include <chrono>
#include <cmath>
#include <mutex>

namespace fetchrelay::tallyo {
namespace {

constexpr std::size_t kEventChanCapacity = 32;
// The comparison is "greater than", so the eleventh event triggers the upload and 11 go out
// together.
constexpr std::size_t kMaxBufferedEvents = 10;
constexpr int kInitChecks = 10;
constexpr const char *kRecoverLabel = "[tallyo] recover from panic:";

// Atomic because background tasks read it while UseClock may store to it. Null stands for the real
// clock.
std::atomic<Clock *> packageClock{nullptr};

Clock &clock()
{
    Clock *c = packageClock.load();
    return c ? *c : Clock::real();
}

// The package's one client: absent until Init finished.
struct Utils
{
    std::mutex mutex;
    // True once Init has stored an outcome, good or bad; this is what ends the waiting in
    // checkInitSuccess.
    bool set = false;
    std::shared_ptr<Tallyo> tallyoEntry;
    bool enabled = false;
};

Utils &tallyoUtils()
{
    static Utils utils;
    return utils;
}

// The first value tells whether an outcome is stored, the second is the client or null. The
// shared_ptr is copied under the lock, so the caller's client stays alive even if Reset runs right
// after.
std::pair<bool, std::shared_ptr<Tallyo>> current()
{
    Utils &u = tallyoUtils();
    std::lock_guard<std::mutex> lock(u.mutex);
    return {u.set, u.enabled ? u.tallyoEntry : nullptr};
}

// The three fields change under one lock, so a reader cannot see `set` without the client that
// belongs to it. A failed Init passes null and false, which lets waiting callers give up at their
// next check instead of using up all 10.
void setClient(std::shared_ptr<Tallyo> entry, bool enabled)
{
    Utils &u = tallyoUtils();
    std::lock_guard<std::mutex> lock(u.mutex);
    u.set = true;
    u.tallyoEntry = std::move(entry);
    u.enabled = enabled;
}

// Waits up to 10 checks, a second apart, for Init to have finished; the enabled client or none.
std::shared_ptr<Tallyo> checkInitSuccess()
{
    for (int check = 0; check < kInitChecks; ++check) {
        if (current().first)
            break;
        // The background context keeps this wait independent of the context given to Init.
        clock().sleepFor(Context::background(), std::chrono::seconds(1));
    }
    // Read again after the loop, so an Init that finishes during the last sleep still counts.
    return current().second;
}

// A value in Go's default printed form ("map[a:1 b:x]", "[1 2]").
std::string goValue(const nlohmann::json &value)
{
    // Returned without the quotes and escapes that dump() would add.
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_object()) {
        std::string text = "map[";
        bool first = true;
        // The library's default object type iterates in key order, which matches the sorted keys
        // of a printed Go map.
        for (auto it = value.begin(); it != value.end(); ++it) {
            text += (first ? "" : " ") + it.key() + ":" + goValue(it.value());
            first = false;
        }
        return text + "]";
    }
    if (value.is_array()) {
        std::vector<std::string> items;
        for (const nlohmann::json &item : value)
            items.push_back(goValue(item));
        return log::goList(items);
    }
    if (value.is_null())
        return "<nil>";
    return value.dump();
}

// Go's type names, used in the error texts for options of the wrong type. Null falls into the
// default branch.
std::string typeName(const nlohmann::json &value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::string:
        return "string";
    case nlohmann::json::value_t::boolean:
        return "bool";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "int";
    case nlohmann::json::value_t::number_float:
        return "float64";
    case nlohmann::json::value_t::object:
        return "map[string]interface {}";
    case nlohmann::json::value_t::array:
        return "[]interface {}";
    default:
        return "<nil>";
    }
}

// A missing key, a null and a value of another type all read as an empty string, so a malformed
// reply does not throw here.
std::string jsonText(const nlohmann::json &object, const char *key)
{
    const nlohmann::json *value = jsonFind(object, key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

// at() throws for a missing key, and the conversion throws for a value that is not a string.
// Objects are therefore made through NewOptionsAttrGetter, which checks the four keys first.
class optionsAttrGetter final : public AttrGetter
{
public:
    explicit optionsAttrGetter(const nlohmann::json &options)
        : m_options(options)
    {}
    std::string GetDeviceId() const override { return m_options.at("deviceId"); }
    std::string GetSystemType() const override { return m_options.at("systemType"); }
    std::string GetSystemVersion() const override { return m_options.at("systemVersion"); }
    std::string GetVersionCode() const override { return m_options.at("versionCode"); }

private:
    nlohmann::json m_options;
};

// Holds one session id for the life of the client, so its events can be grouped by session_id.
class tallyoSession final : public SessionGetter
{
public:
    explicit tallyoSession(std::string session)
        : m_session(std::move(session))
    {}
    std::string GetSession() const override { return m_session; }

private:
    std::string m_session;
};

// Lists the bytes as decimal numbers, the way Go prints a byte slice: "ok" becomes 111 and 107.
// The loop variable is unsigned, so bytes from 0x80 up do not turn negative.
std::string byteValues(const std::string &bytes)
{
    std::vector<int> values;
    for (unsigned char c : bytes)
        values.push_back(c);
    return log::goList(values);
}

} // namespace

// Only the address is kept, so the clock must outlive the tasks that use it.
void UseClock(Clock &c)
{
    packageClock.store(&c);
}

// Returns the package to its state before Init, so a later LogEvent waits for a new Init. Tasks
// that already hold the client keep it alive until they end.
void Reset()
{
    std::shared_ptr<Tallyo> entry;
    {
        Utils &u = tallyoUtils();
        std::lock_guard<std::mutex> lock(u.mutex);
        // The client is taken out under the package lock but stopped after it is released, so this
        // lock and the client's queue lock are not held together.
        entry = std::exchange(u.tallyoEntry, nullptr);
        u.set = false;
        u.enabled = false;
    }
    if (entry)
        entry->StopEventBuf();
}

std::string newUuid()
{
    unsigned char b[16];
    std::size_t got = 0;
    while (got < sizeof b) {
        // getrandom may deliver fewer bytes than asked for or be interrupted by a signal, so the
        // loop goes on until all 16 are there.
        const ssize_t n = ::getrandom(b + got, sizeof b - got, 0);
        if (n > 0)
            got += std::size_t(n);
    }
    // Marks a random (version 4) UUID: the high half of byte 6 becomes 4 and the top two bits of
    // byte 8 become 10. For example, 0xAB turns into 0x4B and 0xFF into 0xBF.
    b[6] = (b[6] & 0x0F) | 0x40;
    b[8] = (b[8] & 0x3F) | 0x80;
    std::string text;
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping, 36 characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += fmt::format("{:02x}", b[i]);
    }
    return text;
}

// The first key in this order that is missing or not a string decides the error. Options that are
// not an object fail on versionCode.
Result<std::shared_ptr<AttrGetter>> NewOptionsAttrGetter(const nlohmann::json &options)
{
    for (const char *key : {"versionCode", "deviceId", "systemType", "systemVersion"}) {
        if (!options.is_object() || !options.contains(key))
            return Error(fmt::format("required key : {} not in options", key));
        if (!options.at(key).is_string())
            return Error(fmt::format("required key : {} is not string type, real type is: {}", key,
                                     typeName(options.at(key))));
    }
    return std::shared_ptr<AttrGetter>(std::make_shared<optionsAttrGetter>(options));
}

// A missing key gives `def` without an error; a value that cannot be converted gives `def` and
// sets `*err`. `err` may be null and is left untouched on success.
std::int64_t getIntOption(const nlohmann::json &options, const std::string &key, std::int64_t def,
                          Error *err)
{
    if (!options.is_object() || !options.contains(key))
        return def;
    const nlohmann::json &value = options.at(key);
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    // Rounds toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (value.is_number_float())
        return std::int64_t(std::trunc(value.get<double>()));
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        std::size_t used = 0;
        try {
            const long long n = std::stoll(text, &used, 10);
            // stoll stops at the first character it cannot use, so the count shows whether the
            // whole text was a number. "1.5" uses one character here and is then read by stod as
            // 1.5, giving 1; "12ab" fails both checks and ends in the error.
            if (used == text.size())
                return n;
        } catch (const std::exception &) {
        }
        try {
            const double d = std::stod(text, &used);
            if (used == text.size())
                return std::int64_t(std::trunc(d));
        } catch (const std::exception &) {
        }
        if (err)
            *err = Error(fmt::format("conv string {} to int error: strconv.Atoi: parsing \"{}\": "
                                     "invalid syntax | strconv.ParseFloat: parsing \"{}\": invalid "
                                     "syntax",
                                     text, text, text));
        return def;
    }
    if (err)
        *err = Error(fmt::format("unsupported option type: {}", typeName(value)));
    return def;
}

// There is no error path, as any JSON value has a printed form: 12 gives "12", and a null that is
// present gives "<nil>" rather than `def`.
std::string getStringOption(const nlohmann::json &options, const std::string &key,
                            const std::string &def)
{
    if (!options.is_object() || !options.contains(key))
        return def;
    return goValue(options.at(key));
}

bool getBoolOption(const nlohmann::json &options, const std::string &key, bool def, Error *err)
{
    if (!options.is_object() || !options.contains(key))
        return def;
    const nlohmann::json &value = options.at(key);
    // Only these two spellings are true. Other text, such as "TRUE" or "1", is false and does not
    // fall back to `def`.
    if (value.is_string())
        return value == "true" || value == "True";
    // Zero and negative numbers are false.
    if (value.is_number())
        return value.get<double>() > 0;
    if (value.is_boolean())
        return value.get<bool>();
    if (err)
        *err = Error(fmt::format("unsupported option type: {}", typeName(value)));
    return def;
}

// Builds a client and starts its buffer loop if it is enabled. A given `config` is used as it is;
// without one, getConfig asks the service for it, and the call lasts as long as that request.
Result<std::shared_ptr<Tallyo>>
Tallyo::InitTallyo(const ContextPtr &ctx, const std::string &appKey, const std::string &source,
                   const std::optional<TallyoConfig> &config, const nlohmann::json &options,
                   const nlohmann::json &commonFields, std::shared_ptr<AttrGetter> attrGetter,
                   std::shared_ptr<SessionGetter> sessionGetter, bool oversea)
{
    // A shared_ptr has to own the object before StartEventBuf runs, because that method calls
    // shared_from_this().
    std::shared_ptr<Tallyo> t(new Tallyo);
    t->ctx = ctx;
    t->appKey = appKey;
    t->source = source;
    t->commonFields = commonFields;
    t->attrGetter = std::move(attrGetter);
    t->sessionGetter = std::move(sessionGetter);
    if (config) {
        t->config = *config;
    } else {
        Result<TallyoConfig> fetched = t->getConfig(oversea);
        if (!fetched.ok())
            return Error::wrap("[tallyo] get config error: " + fetched.error().text(),
                               fetched.error());
        t->config = fetched.value();
    }
    t->uid = getStringOption(options, "uid", "");
    // In seconds. No error pointer is passed, so an unusable value quietly becomes 60. It is set
    // before the buffer loop starts, as the loop reads it from another task.
    t->delay = getIntOption(options, "delay", 60);
    if (getBoolOption(options, "enable", true)) {
        // The queue exists before `enable` is set, so an enabled client has somewhere to put its
        // events.
        t->StartEventBuf();
        t->enable = true;
    }
    return t;
}

Result<TallyoConfig> Tallyo::getConfig(bool oversea)
{
    // Decoded only to refuse a malformed or empty key; the request carries the key in its original
    // text form.
    const Base64Decoded key = base64Decode(appKey);
    if (key.err)
        return key.err;
    if (key.bytes.empty())
        return Error("tallyo app key is empty", 0, &kEmptyAppKey);
    utils::HttpCallRequest request;
    request.method = "POST";
    request.url = fmt::format("{}/{}", settings::tallyoApi(oversea), "/sdk/project_config");
    request.headers = {"X-Auth-Token: " + appKey};
    Result<utils::HttpCallReply> reply = utils::httpCall(ctx, request);
    if (!reply.ok())
        return reply.error();
    nlohmann::json resp;
    try {
        // A body that is not JSON throws, which is turned into an ordinary error here.
        resp = nlohmann::json::parse(reply.value().body);
    } catch (const nlohmann::json::exception &e) {
        return Error(e.what());
    }
    const std::string status = jsonText(resp, "status");
    if (status != "ok")
        return Error(fmt::format("tallyo config error: {},{}", status, jsonText(resp, "msg")));
    // A reply without "data", or with fields missing from it, still gives a configuration, with
    // empty strings in those places.
    const nlohmann::json *data = jsonFind(resp, "data");
    const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json &d = data ? *data : empty;
    return TallyoConfig{jsonText(d, "project_name"), jsonText(d, "project_secret"),
                        jsonText(d, "telvane_auth_token"), jsonText(d, "telvane_auth_user"),
                        jsonText(d, "telvane_url")};
}

// Builds the event in three layers: the fixed fields, then commonFields, then params. A later
// layer replaces an equal key, so a "uid" in params wins over the client's own. `eventDelay` stays
// outside the JSON and only steers runEventBuf.
Event Tallyo::GenEvent(const std::string &eventName, const nlohmann::json &params,
                       bool eventDelay) const
{
    nlohmann::json data = nlohmann::json::object();
    data["__app_version_code"] = attrGetter->GetVersionCode();
    data["__device_id"] = attrGetter->GetDeviceId();
    data["__system_type"] = attrGetter->GetSystemType();
    data["__system_version"] = attrGetter->GetSystemVersion();
    data["event"] = eventName;
    data["project"] = config.ProjectName;
    data["secret"] = config.ProjectSecret;
    data["session_id"] = sessionGetter->GetSession();
    data["source"] = source;
    // Milliseconds since the epoch when the event is built, which for a queued event is before any
    // buffering.
    data["timestamp"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                            clock().wallNow().time_since_epoch())
                            .count();
    data["unique_id"] = newUuid();
    data["uid"] = uid;
    if (commonFields.is_object()) {
        for (auto it = commonFields.begin(); it != commonFields.end(); ++it)
            data[it.key()] = it.value();
    }
    // Params that are null or not an object add nothing.
    if (params.is_object()) {
        for (auto it = params.begin(); it != params.end(); ++it)
            data[it.key()] = it.value();
    }
    return Event{eventDelay, std::move(data)};
}

// Building and queueing happen in a background task, so the caller does not wait for room in the
// queue. The captured `self` keeps the client alive until that task is done.
void Tallyo::LogEvent(const std::string &eventName, const nlohmann::json &params, bool eventDelay)
{
    FR_LOG.infof("[tallyo] log event[{}]: {}, {}", eventName, goValue(params), enable);
    if (!enable)
        return;
    std::shared_ptr<Tallyo> self = shared_from_this();
    goRecover("tallyo-event", kRecoverLabel, [self, eventName, params, eventDelay] {
        // The pointer is copied under the lock and the push made without it, so StopEventBuf can
        // take the mutex however long the push lasts. After a stop the pointer is null and the
        // event is dropped.
        std::shared_ptr<BoundedQueue<Event>> queue;
        {
            std::lock_guard<std::mutex> lock(self->eventChanMutex);
            queue = self->eventChan;
        }
        if (queue)
            queue->push(self->ctx, self->GenEvent(eventName, params, eventDelay));
    });
}

// Goes past the queue and uploads on the calling thread, whatever `enable` says; the flag is only
// logged. The returned error is not needed, as upload has logged it.
void Tallyo::LogEvents(const std::vector<Event> &events)
{
    FR_LOG.infof("[tallyo] log events, count: {}, {}", events.size(), enable);
    upload(events);
}

// May be called again: the former queue is closed and replaced, its loop notices that, sends what
// it had gathered and ends, while a new loop serves the new queue.
void Tallyo::StartEventBuf()
{
    std::shared_ptr<BoundedQueue<Event>> queue;
    {
        std::lock_guard<std::mutex> lock(eventChanMutex);
        if (eventChan)
            eventChan->close();
        eventChan = std::make_shared<BoundedQueue<Event>>(kEventChanCapacity);
        // The loop gets its own reference to this queue and compares it with eventChan later to
        // learn whether it was replaced.
        queue = eventChan;
    }
    eventBufStart = true;
    std::shared_ptr<Tallyo> self = shared_from_this();
    // The captured `self` keeps the client alive while the loop runs, so letting go of the other
    // references does not end it; StopEventBuf or the end of the context does.
    goRecover("tallyo-buffer", kRecoverLabel, [self, queue] { self->runEventBuf(queue); });
}

// Does not wait for the loop, whose last upload may still be running when this returns. With no
// queue present it does nothing.
void Tallyo::StopEventBuf()
{
    std::lock_guard<std::mutex> lock(eventChanMutex);
    if (eventChan)
        eventChan->close();
    eventChan.reset();
}

// Events without delay are uploaded singly at once. The others are gathered until there are 11,
// until no event has arrived for `delay` seconds, or until the queue is replaced or the context
// ends.
void Tallyo::runEventBuf(std::shared_ptr<BoundedQueue<Event>> queue)
{
    std::shared_ptr<Tallyo> self = shared_from_this();
    auto uploadAsync = [self](std::vector<Event> events) {
        goRecover("tallyo-upload", kRecoverLabel, [self, events] { self->upload(events); });
    };
    std::vector<Event> buffered;
    for (;;) {
        // The waiting time starts anew with each event. With a delay of 60, events at 0, 50 and
        // 100 seconds go out together at 160.
        std::optional<Event> event = queue->popFor(ctx, clock(), std::chrono::seconds(delay));
        if (event) {
            if (!event->delay) {
                uploadAsync({*event});
                continue;
            }
            buffered.push_back(std::move(*event));
            // exchange leaves an empty vector behind for the next batch, where a plain move would
            // leave its state open.
            if (buffered.size() > kMaxBufferedEvents)
                uploadAsync(std::exchange(buffered, {}));
            continue;
        }
        // No event can mean a timeout, a closed queue or an ended context, so the cause is worked
        // out here. A queue that is no longer eventChan was closed by StopEventBuf or by a second
        // start.
        bool closed = false;
        {
            std::lock_guard<std::mutex> lock(eventChanMutex);
            closed = eventChan != queue;
            if (closed)
                eventBufStart = false;
        }
        if (closed || ctx->done()) {
            // The last batch is sent within this task, just before it ends; an empty one makes no
            // request.
            upload(buffered);
            return;
        }
        if (!buffered.empty())
            uploadAsync(std::exchange(buffered, {}));
    }
}

// Posts the events as one JSON array made of their data alone. It can run in several tasks at once
// and only reads members that were set before the client was shared.
Error Tallyo::upload(const std::vector<Event> &events)
{
    if (events.empty())
        return {};
    nlohmann::json body = nlohmann::json::array();
    for (const Event &event : events)
        body.push_back(event.data);
    utils::HttpCallRequest request;
    request.method = "POST";
    request.url = config.TelvaneUrl;
    request.headers
        = {"X-Auth-User: " + config.TelvaneAuthUser, "X-Auth-Token: " + config.TelvaneAuthToken,
           "X-Content-Type: application/list"};
    request.body = body.dump();
    Result<utils::HttpCallReply> reply = utils::httpCall(ctx, request);
    // An error here means that the call itself failed; the status code of a reply is only logged.
    if (!reply.ok()) {
        FR_LOG.errorf("[tallyo] err: {}", reply.error());
        return reply.error();
    }
    FR_LOG.infof("[tallyo] upload event done, count: {}, code:{}, resp:{}, err: {}", events.size(),
                 reply.value().status, byteValues(reply.value().body), "<nil>");
    return {};
}

// Runs the configuration request on the calling thread and stores the outcome for the waiting log
// functions. Calls made before it finishes are not lost as long as it ends within their 10 checks.
Error Init(const ContextPtr &ctx, const std::string &appKey, const std::string &deviceId,
           const std::string &sysVer, const std::string &uid, const std::string &appVer,
           const std::string &channel, const std::string &subChannel, const std::string &locale,
           const std::string &macAddr, bool isSSD, int delay, std::int64_t gameId,
           std::int64_t contentId, const std::string &originVersion,
           const std::string &targetVersion, bool oversea)
{
    // These values set up the client. "enable" is not among them, so InitTallyo uses its default
    // of true and starts the buffer.
    const nlohmann::json options
        = {{"deviceId", deviceId},  {"systemVersion", sysVer}, {"uid", uid},
           {"versionCode", appVer}, {"systemType", "windows"}, {"delay", delay}};
    // These are copied into the events the client builds, unless an event's own params use the
    // same key.
    const nlohmann::json commonFields = {{"__channel", channel},
                                         {"sub_channel", subChannel},
                                         {"__locale", locale},
                                         {"mac_addr", macAddr},
                                         {"is_ssd", isSSD},
                                         {"game_id", gameId},
                                         {"content_id", contentId},
                                         {"origin_version", originVersion},
                                         {"target_version", targetVersion}};
    Result<std::shared_ptr<AttrGetter>> attrGetter = NewOptionsAttrGetter(options);
    if (!attrGetter.ok())
        return attrGetter.error();
    // A new session id for each Init.
    auto session = std::make_shared<tallyoSession>(newUuid());
    Result<std::shared_ptr<Tallyo>> t
        = Tallyo::InitTallyo(ctx, appKey, "downloader", std::nullopt, options, commonFields,
                             attrGetter.value(), session, oversea);
    if (!t.ok()) {
        // An empty app key returns without touching the package state: a client from an earlier
        // Init stays in use, and without one the log functions wait through their checks and then
        // drop the event.
        if (t.error().is(kEmptyAppKey))
            return t.error();
        setClient(nullptr, false);
        FR_LOG.withError(t.error()).error("[tallyo] init failed");
        return t.error();
    }
    // From here on the waiting tasks find the client at their next check.
    setClient(t.value(), true);
    FR_LOG.info("[tallyo] init success");
    return {};
}

// May be called before Init has finished. The wait happens in the task, and the event is built
// after it, so its timestamp is that of the building and not of this call.
void LogEvent(const std::string &eventName, const nlohmann::json &data, bool delay)
{
    goRecover("tallyo-log", kRecoverLabel, [eventName, data, delay] {
        if (std::shared_ptr<Tallyo> client = checkInitSuccess())
            client->LogEvent(eventName, data.is_null() ? nlohmann::json::object() : data, delay);
        else
            FR_LOG.error("[tallyo] utils not enabled, drop event:", eventName);
    });
}

// The events are already built, so their timestamps and ids stay as they were, however long the
// wait for the client takes.
void LogEvents(const std::vector<Event> &events)
{
    if (events.empty())
        return;
    goRecover("tallyo-logs", kRecoverLabel, [events] {
        if (std::shared_ptr<Tallyo> client = checkInitSuccess())
            client->LogEvents(events);
        else
            FR_LOG.error("[tallyo] utils not enabled, drop events, count:", events.size());
    });
}

// Does not wait, unlike LogEvent: without an enabled client at this moment the result is empty,
// and the caller has to check for that.
std::optional<Event> GenEvent(const std::string &eventName, const nlohmann::json &params,
                              bool delay)
{
    const std::shared_ptr<Tallyo> client = current().second;
    if (!client)
        return std::nullopt;
    return client->GenEvent(eventName, params.is_null() ? nlohmann::json::object() : params, delay);
}

// Makes one event for each pair of path and process and sends them in one upload; a path with two
// processes and another with one give three events.
void LogEventPermissionPath(
    const std::map<std::string, std::vector<platform::RM_PROCESS_INFO>> &pathMapProcessInfos)
{
    std::vector<Event> events;
    for (const auto &[path, infos] : pathMapProcessInfos) {
        for (const platform::RM_PROCESS_INFO &info : infos) {
            std::optional<Event> event
                = GenEvent("fetchrelay_permission_path",
                           {{"permission_path", path},
                            {"process_name", utils::GetAppName(info)},
                            {"process_status", utils::ApplicationTypeName(info.ApplicationType)}},
                           false);
            // Without a client no event is built, the list stays empty and LogEvents returns at
            // once.
            if (event)
                events.push_back(std::move(*event));
        }
    }
    LogEvents(events);
}

} // namespace fetchrelay::tallyo
