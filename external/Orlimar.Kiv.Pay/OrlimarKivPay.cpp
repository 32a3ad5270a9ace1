// Stand-in for the platform client's pay library: an interface that answers ticket requests as
// a test scripts it (PayStub.h), and the exported members of the callback base.
#include "PayStub.h"
#include "dask_pay.h"

#include <json/json.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#define KIVPAY_EXPORT __attribute__((visibility("default")))

namespace {

struct Script
{
    std::string ticket = "stub-ticket";
    bool fail = false;
    int code = 0;
    std::string message;
    bool ownThread = false;
    bool initFails = false;
    bool createFails = false;
};

struct Stub
{
    std::mutex lock;
    Script script; // guarded by lock, as the members below
    std::map<std::string, int> counts;
    int lastMode = -1;
    std::string lastGameId;
    std::thread answer; // joined outside the lock
};

Stub &stub()
{
    static Stub *instance = new Stub; // callers may outlive static destruction
    return *instance;
}

void Count(const char *what)
{
    std::lock_guard<std::mutex> lock(stub().lock);
    ++stub().counts[what];
}

void JoinAnswer()
{
    std::thread answer;
    {
        std::lock_guard<std::mutex> lock(stub().lock);
        answer = std::move(stub().answer);
    }
    if (answer.joinable())
        answer.join();
}

class StubInterface : public DaskPayInterface
{
public:
    bool Init() override
    {
        Count("Init");
        std::lock_guard<std::mutex> lock(stub().lock);
        return !stub().script.initFails;
    }
    void SetCallback(DaskPayCallBack *callback) override
    {
        Count("SetCallback");
        m_callback = callback;
    }
    void Purchase(const char *) override { Count("Purchase"); }
    void GetTicket(const char *gameId) override
    {
        Count("GetTicket");
        JoinAnswer();
        Script script;
        {
            std::lock_guard<std::mutex> lock(stub().lock);
            stub().lastGameId = gameId ? gameId : "";
            script = stub().script;
        }
        DaskPayCallBack *callback = m_callback;
        auto answer = [script, callback] {
            if (!callback)
                return;
            if (script.fail)
                callback->onGetTicketFailure(script.code, script.message.c_str());
            else
                callback->onGetTicketSuccess(script.ticket.c_str());
        };
        if (!script.ownThread) {
            answer();
            return;
        }
        std::lock_guard<std::mutex> lock(stub().lock);
        stub().answer = std::thread(answer);
    }
    void SetLogger(Logger logger) override
    {
        Count("SetLogger");
        if (logger)
            logger("stand-in ready");
    }

private:
    DaskPayCallBack *m_callback = nullptr;
};

} // namespace

KIVPAY_EXPORT DaskPayCallBack::DaskPayCallBack() = default;
KIVPAY_EXPORT DaskPayCallBack::~DaskPayCallBack() = default;

KIVPAY_EXPORT DaskPayInterface *DaskPayInterface::CreateInterface(DaskPayMode mode)
{
    Count("CreateInterface");
    std::lock_guard<std::mutex> lock(stub().lock);
    stub().lastMode = mode;
    return stub().script.createFails ? nullptr : new StubInterface;
}

KIVPAY_EXPORT void DaskPayInterface::ReleaseInterface(DaskPayInterface *instance)
{
    Count("ReleaseInterface");
    JoinAnswer();
    delete instance;
}

extern "C" {

int kivPayStubScript(const char *json)
{
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    const std::string text = json ? json : "";
    Script script;
    if (!text.empty()) {
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)
            || !root.isObject())
            return -1;
        script.ticket = root.get("ticket", script.ticket).asString();
        if (root["fail"].isObject()) {
            script.fail = true;
            script.code = root["fail"].get("code", 0).asInt();
            script.message = root["fail"].get("message", "").asString();
        }
        script.ownThread = root.get("own_thread", false).asBool();
        script.initFails = root.get("init_fails", false).asBool();
        script.createFails = root.get("create_fails", false).asBool();
    }
    std::lock_guard<std::mutex> lock(stub().lock);
    stub().script = script;
    return 0;
}

int kivPayStubCount(const char *what)
{
    std::lock_guard<std::mutex> lock(stub().lock);
    const auto found = stub().counts.find(what ? what : "");
    return found == stub().counts.end() ? 0 : found->second;
}

int kivPayStubLastMode(void)
{
    std::lock_guard<std::mutex> lock(stub().lock);
    return stub().lastMode;
}

const char *kivPayStubLastGameId(void)
{
    std::lock_guard<std::mutex> lock(stub().lock);
    return stub().lastGameId.c_str();
}

void kivPayStubReset(void)
{
    JoinAnswer();
    std::lock_guard<std::mutex> lock(stub().lock);
    stub().script = Script();
    stub().counts.clear();
    stub().lastMode = -1;
    stub().lastGameId.clear();
}

} // extern "C"
