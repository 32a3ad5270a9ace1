// Stand-in for the platform client's pay library: an interface that answers purchases and ticket
// requests as a test scripts it (PayStub.h), and the exported members of the callback base.
#include "PayStub.h"
#include "dask_pay.h"

#include <json/json.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#define KIVPAY_EXPORT __attribute__((visibility("default")))

namespace {

struct Answer
{
    enum Kind {
        None,
        PaySuccess,
        PayFailure,
        PayBrowserClosed,
        Paying,
        Ticket,
        NullTicket,
        TicketFailure
    };
    Kind kind = None;
    int code = 0;
    std::string text;
};

struct Script
{
    bool createNull = false;
    bool initResult = true;
    Answer purchase;
    Answer ticket{Answer::Ticket, 0, "stub-ticket"};
    int delayMs = 0;
    bool inlineAnswers = false;
};

struct Stub
{
    std::mutex lock;
    Script script; // guarded by lock, as the members below
    int mode = -1;
    std::map<std::string, int> calls;
    std::vector<std::string> loggerLines;
    std::vector<std::string> purchases;
    std::vector<std::string> gameIds;
    std::vector<std::size_t> answerThreads;
    std::vector<std::thread> answers; // joined outside the lock
    std::string recordText;
};

Stub &stub()
{
    static Stub *instance = new Stub; // callers may outlive static destruction
    return *instance;
}

Script Count(const char *what)
{
    std::lock_guard<std::mutex> lock(stub().lock);
    ++stub().calls[what];
    return stub().script;
}

void JoinAnswers()
{
    std::vector<std::thread> answers;
    {
        std::lock_guard<std::mutex> lock(stub().lock);
        answers.swap(stub().answers);
    }
    for (std::thread &answer : answers)
        answer.join();
}

void Deliver(DaskPayCallBack *callback, const Answer &answer)
{
    {
        std::lock_guard<std::mutex> lock(stub().lock);
        stub().answerThreads.push_back(std::hash<std::thread::id>()(std::this_thread::get_id()));
    }
    switch (answer.kind) {
    case Answer::None:
        break;
    case Answer::PaySuccess:
        callback->onPaySuccess();
        break;
    case Answer::PayFailure:
        callback->onPayFailure(answer.code, answer.text.c_str());
        break;
    case Answer::PayBrowserClosed:
        callback->onPayBrowserWndClose();
        break;
    case Answer::Paying:
        callback->onPaying();
        break;
    case Answer::Ticket:
        callback->onGetTicketSuccess(answer.text.c_str());
        break;
    case Answer::NullTicket:
        callback->onGetTicketSuccess(nullptr);
        break;
    case Answer::TicketFailure:
        callback->onGetTicketFailure(answer.code, answer.text.c_str());
        break;
    }
}

// Answers after the script's delay, inside the call or from a thread of the stand-in's own.
void Respond(DaskPayCallBack *callback, const Answer &answer, const Script &script)
{
    if (!callback || answer.kind == Answer::None)
        return;
    auto run = [callback, answer, delay = script.delayMs] {
        if (delay > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        Deliver(callback, answer);
    };
    if (script.inlineAnswers) {
        run();
        return;
    }
    std::lock_guard<std::mutex> lock(stub().lock);
    stub().answers.emplace_back(run);
}

class StubInterface : public DaskPayInterface
{
public:
    bool Init() override
    {
        const Script script = Count("Init");
        Log("Init");
        return script.initResult;
    }
    void SetCallback(DaskPayCallBack *callback) override
    {
        Count("SetCallback");
        m_callback = callback;
    }
    void Purchase(const char *text) override
    {
        const Script script = Count("Purchase");
        {
            std::lock_guard<std::mutex> lock(stub().lock);
            stub().purchases.push_back(text ? text : "");
        }
        Log("Purchase");
        Respond(m_callback, script.purchase, script);
    }
    void GetTicket(const char *gameId) override
    {
        const Script script = Count("GetTicket");
        {
            std::lock_guard<std::mutex> lock(stub().lock);
            stub().gameIds.push_back(gameId ? gameId : "");
        }
        Log("GetTicket");
        Respond(m_callback, script.ticket, script);
    }
    void SetLogger(Logger logger) override
    {
        Count("SetLogger");
        m_logger = logger;
    }
    void Log(const char *line)
    {
        if (!m_logger)
            return;
        {
            std::lock_guard<std::mutex> lock(stub().lock);
            stub().loggerLines.push_back(line);
        }
        m_logger(line);
    }

private:
    DaskPayCallBack *m_callback = nullptr;
    Logger m_logger = nullptr;
};

bool ParseAnswer(const Json::Value &value, bool ticket, Answer &answer)
{
    if (value.isObject()) {
        answer = {ticket ? Answer::TicketFailure : Answer::PayFailure, value.get("code", 0).asInt(),
                  value.get("message", "").asString()};
        return true;
    }
    if (ticket) {
        if (value.isNull())
            answer = {Answer::NullTicket, 0, {}};
        else if (value.isString())
            answer = {Answer::Ticket, 0, value.asString()};
        else
            return false;
        return true;
    }
    const std::map<std::string, Answer::Kind> kinds{{"success", Answer::PaySuccess},
                                                    {"closed", Answer::PayBrowserClosed},
                                                    {"paying", Answer::Paying}};
    const auto kind = value.isString() ? kinds.find(value.asString()) : kinds.end();
    if (kind == kinds.end())
        return false;
    answer = {kind->second, 0, {}};
    return true;
}

Json::Value TextArray(const std::vector<std::string> &texts)
{
    Json::Value array(Json::arrayValue);
    for (const std::string &text : texts)
        array.append(text);
    return array;
}

} // namespace

KIVPAY_EXPORT DaskPayCallBack::DaskPayCallBack() = default;
KIVPAY_EXPORT DaskPayCallBack::~DaskPayCallBack() = default;

KIVPAY_EXPORT DaskPayInterface *DaskPayInterface::CreateInterface(DaskPayMode mode)
{
    const Script script = Count("CreateInterface");
    std::lock_guard<std::mutex> lock(stub().lock);
    stub().mode = mode;
    return script.createNull ? nullptr : new StubInterface;
}

KIVPAY_EXPORT void DaskPayInterface::ReleaseInterface(DaskPayInterface *instance)
{
    Count("ReleaseInterface");
    JoinAnswers();
    if (auto *own = static_cast<StubInterface *>(instance)) {
        own->Log("ReleaseInterface");
        delete own;
    }
}

extern "C" {

int kivPayStubScript(const char *json)
{
    const std::string text = json ? json : "";
    Script script;
    if (!text.empty()) {
        Json::Value root;
        Json::CharReaderBuilder builder;
        std::string errors;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)
            || !root.isObject())
            return -1;
        script.createNull = root.get("create_null", false).asBool();
        script.initResult = root.get("init", true).asBool();
        if (root.isMember("purchase") && !ParseAnswer(root["purchase"], false, script.purchase))
            return -1;
        if (root.isMember("ticket") && !ParseAnswer(root["ticket"], true, script.ticket))
            return -1;
        script.delayMs = root.get("delay_ms", 0).asInt();
        script.inlineAnswers = root.get("inline", false).asBool();
    }
    std::lock_guard<std::mutex> lock(stub().lock);
    stub().script = script;
    return 0;
}

int kivPayStubCount(const char *what)
{
    std::lock_guard<std::mutex> lock(stub().lock);
    const auto found = stub().calls.find(what ? what : "");
    return found == stub().calls.end() ? 0 : found->second;
}

const char *kivPayStubRecord(void)
{
    std::lock_guard<std::mutex> lock(stub().lock);
    Json::Value record(Json::objectValue);
    record["mode"] = stub().mode;
    record["logger"] = TextArray(stub().loggerLines);
    record["purchases"] = TextArray(stub().purchases);
    record["game_ids"] = TextArray(stub().gameIds);
    Json::Value calls(Json::objectValue);
    for (const auto &[name, count] : stub().calls)
        calls[name] = count;
    record["calls"] = calls;
    Json::Value threads(Json::arrayValue);
    for (const std::size_t thread : stub().answerThreads)
        threads.append(Json::UInt64(thread));
    record["answer_threads"] = threads;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    stub().recordText = Json::writeString(writer, record);
    return stub().recordText.c_str();
}

void kivPayStubReset(void)
{
    JoinAnswers();
    std::lock_guard<std::mutex> lock(stub().lock);
    Stub &s = stub();
    s.script = Script();
    s.mode = -1;
    s.calls.clear();
    s.loggerLines.clear();
    s.purchases.clear();
    s.gameIds.clear();
    s.answerThreads.clear();
}

} // extern "C"
