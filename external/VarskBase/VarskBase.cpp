#include "VarskBase/VarskBase.h"

#include "AccountService.h"
#include "AccountStore.h"
#include "SignInWindow.h"
#include "StubScript.h"

#include "http.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace Varsk {
namespace {

using json = nlohmann::json;
using varskstub::AccountService;
using varskstub::AccountStore;
using varskstub::ServiceAnswer;
using varskstub::StubScript;

enum LoginCode { kSignedIn = 0, kRememberedRefused = 1, kCancelled = 2, kUnreachable = 3 };
enum TicketError { kNoAccount = 1, kServiceRefused = 2, kServiceUnreachable = 3 };

// One thread that runs the SDK's blocking work in order.
class Worker
{
public:
    Worker() : m_thread([this] { run(); }) {}
    ~Worker()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void post(std::function<void()> task)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tasks.push_back(std::move(task));
        }
        m_wake.notify_all();
    }

private:
    void run()
    {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
                if (m_tasks.empty())
                    return;
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping = false;
    std::thread m_thread;
};

struct Session
{
    std::string accountId;
    std::string sdkuid;
    std::string accountName;
    std::string token;
    std::string transId;
    std::string sauthText; // a scripted SAUTH text replaces the one made from the fields
    bool rememberAccount = false;
    bool rememberPassword = false;
};

std::string extendAnswer(const std::string &methodId, int errCode, const std::string &result)
{
    return json{{"methodId", methodId}, {"errCode", errCode}, {"result", result}}.dump();
}

class Gamer final : public IVarskGamerInterface
{
public:
    Gamer() = default;
    ~Gamer()
    {
        m_worker.reset(); // no task runs past here
        delete m_window.data();
        if (m_poster && m_poster->thread() == QThread::currentThread())
            delete m_poster.data();
        else if (m_poster)
            m_poster->deleteLater();
    }

    void setLogHook(LogHook hook) override
    {
        record("setLogHook");
        std::lock_guard<std::mutex> lock(m_mutex);
        m_logHook = hook;
    }

    void setDelegate(IVarskDelgate *delegate) override
    {
        record("setDelegate");
        std::lock_guard<std::mutex> lock(m_mutex);
        m_delegate = delegate;
    }

    void setPropInt(const char *key, int value) override
    {
        record("setPropInt");
        StubScript::instance().recordProp(key, value);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_props[key] = std::to_string(value);
    }

    void setPropStr(const char *key, const char *value) override
    {
        record("setPropStr");
        StubScript::instance().recordProp(key, value ? value : "");
        std::lock_guard<std::mutex> lock(m_mutex);
        m_props[key] = value ? value : "";
    }

    const char *getPropStr(const char *key) override
    {
        record("getPropStr");
        const std::string name = key ? key : "";
        std::string value = propertyValue(name);
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string &kept = m_returned[name];
        kept = std::move(value);
        return kept.c_str();
    }

    void sdkInit() override
    {
        record("sdkInit");
        const int code = StubScript::instance().takeResult("init").value_or(
            !prop("VARSK_JF_GAS3_URL").empty() && !prop("APPID").empty() ? 0 : 101);
        QMetaObject::invokeMethod(
            poster(),
            [this, code] {
                log("init finished with code " + std::to_string(code));
                if (IVarskDelgate *delegate = currentDelegate())
                    delegate->initFinish(code);
            },
            Qt::QueuedConnection);
    }

    void login() override
    {
        record("login");
        log("login begin");
        const std::thread::id caller = std::this_thread::get_id();
        StubScript &script = StubScript::instance();
        if (const std::optional<int> code = script.takeResult("login")) {
            if (*code == kSignedIn)
                signInScripted(script.sauth());
            finishLogin(caller, *code);
            return;
        }
        const std::optional<AccountStore> accounts = store();
        if (const std::optional<varskstub::Credentials> credentials = script.takeCredentials()) {
            post([this, caller, c = *credentials] {
                const ServiceAnswer answer = service().login(c.account, c.password);
                if (answer.outcome == ServiceAnswer::Done)
                    signedIn(answer, c.rememberAccount, c.rememberPassword);
                finishLogin(caller, loginCode(answer, kCancelled));
            });
            return;
        }
        const std::optional<varskstub::RememberedAccount> remembered =
            accounts ? accounts->remembered() : std::nullopt;
        if (remembered && remembered->rememberPassword && !remembered->token.empty()) {
            post([this, caller, r = *remembered] {
                const ServiceAnswer answer = service().loginWithToken(r.token);
                if (answer.outcome == ServiceAnswer::Done)
                    signedIn(answer, r.rememberAccount, r.rememberPassword);
                else if (answer.outcome == ServiceAnswer::Refused && store())
                    store()->forgetToken();
                finishLogin(caller, loginCode(answer, kRememberedRefused));
            });
            return;
        }
        openSignInWindow(caller, remembered ? remembered->accountName : std::string());
    }

    bool hasLogin() override
    {
        record("hasLogin");
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_session.has_value();
    }

    void logout() override
    {
        record("logout");
        const std::thread::id caller = std::this_thread::get_id();
        const std::optional<int> scripted = StubScript::instance().takeResult("logout");
        post([this, caller, scripted] {
            std::optional<Session> ended;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                ended = std::exchange(m_session, std::nullopt);
            }
            if (!scripted && ended && !ended->token.empty())
                service().logout(ended->token);
            if (const std::optional<AccountStore> accounts = store())
                accounts->forgetToken();
            const int code = scripted.value_or(0);
            log("logout finished with code " + std::to_string(code));
            deliver(caller, [code](IVarskDelgate *d) { d->logoutFinish(code); });
        });
    }

    void extendFunc(const char *text) override
    {
        record("extendFunc");
        const std::thread::id caller = std::this_thread::get_id();
        const json request = json::parse(text ? text : "", nullptr, false);
        std::string methodId;
        if (request.is_object() && request.contains("methodId") && request["methodId"].is_string())
            methodId = request["methodId"].get<std::string>();
        std::string uid;
        if (request.is_object() && request.contains("uid") && request["uid"].is_string())
            uid = request["uid"].get<std::string>();
        std::optional<std::string> scripted = StubScript::instance().takeExtendAnswer();
        post([this, caller, methodId, uid, scripted] {
            std::string answer;
            if (scripted)
                answer = *scripted;
            else if (methodId == "getUserTicket")
                answer = userTicket();
            else if (methodId == "clearUserInfo") {
                if (const std::optional<AccountStore> accounts = store())
                    accounts->forgetAccount(uid);
                answer = extendAnswer(methodId, 0, "");
            } else
                answer = extendAnswer(methodId, -1, "");
            const json parsed = json::parse(answer, nullptr, false);
            const json errCode = parsed.is_object() ? parsed.value("errCode", json()) : json();
            log("extendFunc " + methodId + " answered errCode " + errCode.dump());
            deliver(caller, [answer](IVarskDelgate *d) { d->extendFuncFinish(answer.c_str()); });
        });
    }

    void pumpMainThread(double) override
    {
        const std::thread::id self = std::this_thread::get_id();
        std::vector<std::function<void(IVarskDelgate *)>> due;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (auto it = m_results.begin(); it != m_results.end();) {
                if (it->first == self) {
                    due.push_back(std::move(it->second));
                    it = m_results.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (auto &result : due) {
            if (IVarskDelgate *delegate = currentDelegate())
                result(delegate);
        }
    }

    void release() override { record("release"); }

    void setOption(const char *key, const void *value) override
    {
        record("setOption");
        if (!key || !value)
            return;
        if (std::string(key) == "tolv_option_open_privacy_service_in_protocol")
            StubScript::instance().recordOption(key, *static_cast<const int *>(value));
        else
            StubScript::instance().recordOption(key, static_cast<const char *>(value));
    }

    void openUserCenter() override
    {
        record("openUserCenter");
        std::optional<Session> session;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            session = m_session;
        }
        if (session && qobject_cast<QApplication *>(QCoreApplication::instance()))
            varskstub::showUserCenter(session->accountName, session->accountId);
    }

private:
    static void record(const char *call) { StubScript::instance().recordCall(call); }

    static int loginCode(const ServiceAnswer &answer, int refused)
    {
        switch (answer.outcome) {
        case ServiceAnswer::Done:
            return kSignedIn;
        case ServiceAnswer::Refused:
            return refused;
        case ServiceAnswer::Unreachable:
            break;
        }
        return kUnreachable;
    }

    void post(std::function<void()> task) { m_worker->post(std::move(task)); }

    // Carries work back to the thread that first asked for it (the caller's Qt event queue).
    QObject *poster()
    {
        if (!m_poster)
            m_poster = new QObject;
        return m_poster.data();
    }

    void deliver(std::thread::id thread, std::function<void(IVarskDelgate *)> result)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_results.emplace_back(thread, std::move(result));
    }

    void finishLogin(std::thread::id caller, int code)
    {
        log("login finished with code " + std::to_string(code));
        deliver(caller, [code](IVarskDelgate *d) { d->loginFinish(code); });
    }

    IVarskDelgate *currentDelegate()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_delegate;
    }

    void log(const std::string &line)
    {
        LogHook hook;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            hook = m_logHook;
        }
        if (hook)
            hook(line.c_str());
    }

    std::string prop(const std::string &key)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_props.find(key);
        return it == m_props.end() ? std::string() : it->second;
    }

    std::optional<AccountStore> store()
    {
        const std::string folder = prop("CUSTOM_TOLV_DATA_PATH");
        if (folder.empty())
            return std::nullopt;
        return AccountStore(folder);
    }

    AccountService service() { return AccountService(prop("VARSK_JF_GAS3_URL"), prop("APPID")); }

    std::string propertyValue(const std::string &key)
    {
        if (key == "DEVICE_ID" || key == "UDID") {
            const std::optional<AccountStore> accounts = store();
            return !accounts ? std::string() : key == "UDID" ? accounts->udid() : accounts->deviceId();
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        if (key == "SAUTH_JSON" && m_session) {
            if (!m_session->sauthText.empty())
                return m_session->sauthText;
            return json{{"sdkuid", m_session->sdkuid},
                        {"account_id", m_session->accountId},
                        {"token", m_session->token}}
                .dump();
        }
        if (key == "TRANS_ID")
            return m_session ? m_session->transId : std::string();
        if (key == "USER_IS_REMEMBER_ACCOUNT")
            return m_session && m_session->rememberAccount ? "1" : "0";
        if (key == "USER_IS_REMENBER_PASSWORD")
            return m_session && m_session->rememberPassword ? "1" : "0";
        auto it = m_props.find(key);
        return it == m_props.end() ? std::string() : it->second;
    }

    static std::string newTransId()
    {
        return QUuid::createUuid().toString(QUuid::Id128).toStdString();
    }

    void signedIn(const ServiceAnswer &answer, bool rememberAccount, bool rememberPassword)
    {
        Session session{answer.accountId, answer.sdkuid, answer.accountName, answer.token,
                        newTransId(), {}, rememberAccount, rememberPassword};
        if (const std::optional<AccountStore> accounts = store()) {
            if (rememberAccount || rememberPassword) {
                if (!accounts->remember({answer.accountId, answer.sdkuid, answer.accountName,
                                         rememberAccount, rememberPassword, answer.token}))
                    log("the signed-in account could not be remembered");
            } else {
                accounts->forgetAccount(answer.sdkuid);
            }
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_session = std::move(session);
    }

    void signInScripted(const std::string &sauth)
    {
        const json fields = json::parse(sauth, nullptr, false);
        auto text = [&fields](const char *key) {
            return fields.is_object() && fields.contains(key) && fields[key].is_string()
                       ? fields[key].get<std::string>()
                       : std::string();
        };
        Session session{text("account_id"), text("sdkuid"), text("account_id"), text("token"),
                        newTransId(), sauth, true, true};
        std::lock_guard<std::mutex> lock(m_mutex);
        m_session = std::move(session);
    }

    std::string userTicket()
    {
        std::string token;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_session)
                return extendAnswer("getUserTicket", kNoAccount, "");
            token = m_session->token;
        }
        const ServiceAnswer answer = service().ticket(token);
        if (answer.outcome == ServiceAnswer::Done)
            return extendAnswer("getUserTicket", 0, answer.ticket);
        return extendAnswer("getUserTicket",
                            answer.outcome == ServiceAnswer::Refused ? kServiceRefused
                                                                     : kServiceUnreachable,
                            "");
    }

    void openSignInWindow(std::thread::id caller, const std::string &accountName)
    {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
            log("sign-in needs a window, and this program shows none");
            finishLogin(caller, kCancelled);
            return;
        }
        if (m_window) {
            m_window->raise();
            return;
        }
        auto *window = new varskstub::SignInWindow(
            accountName,
            [this, caller](const varskstub::SignInWindow::Entry &entry) {
                QPointer<varskstub::SignInWindow> guard = m_window;
                QObject *back = poster(); // outlives the worker's tasks
                post([this, caller, entry, guard, back] {
                    const ServiceAnswer answer = service().login(entry.account, entry.password);
                    QMetaObject::invokeMethod(
                        back,
                        [this, caller, entry, guard, answer] {
                            if (!guard) // closed meanwhile: the cancellation was reported
                                return;
                            if (answer.outcome == ServiceAnswer::Refused) {
                                guard->showRefusal(QString::fromStdString(answer.message));
                                return;
                            }
                            if (answer.outcome == ServiceAnswer::Done)
                                signedIn(answer, entry.rememberAccount, entry.rememberPassword);
                            guard->finish();
                            finishLogin(caller, loginCode(answer, kCancelled));
                        },
                        Qt::QueuedConnection);
                });
            },
            [this, caller] { finishLogin(caller, kCancelled); });
        m_window = window;
        window->show();
    }

    std::mutex m_mutex;
    LogHook m_logHook = nullptr;
    IVarskDelgate *m_delegate = nullptr;
    std::map<std::string, std::string> m_props;
    std::map<std::string, std::string> m_returned;
    std::optional<Session> m_session;
    std::vector<std::pair<std::thread::id, std::function<void(IVarskDelgate *)>>> m_results;
    QPointer<QObject> m_poster;
    QPointer<varskstub::SignInWindow> m_window;
    std::unique_ptr<Worker> m_worker = std::make_unique<Worker>();
};

std::mutex g_managerMutex;
Gamer *g_instance = nullptr;

} // namespace

bool SdkMgr::init(const char *, const char *)
{
    StubScript &script = StubScript::instance();
    script.loadEnvironmentOnce();
    script.recordCall("init");
    if (script.takeInitFailure())
        return false;
    static const bool httpReady = HTTP::globalInit();
    if (!httpReady)
        return false;
    std::lock_guard<std::mutex> lock(g_managerMutex);
    if (!g_instance)
        g_instance = new Gamer;
    return true;
}

IVarskGamerInterface *SdkMgr::getInst()
{
    if (StubScript::instance().nullInstance())
        return nullptr;
    std::lock_guard<std::mutex> lock(g_managerMutex);
    return g_instance;
}

void SdkMgr::uninit()
{
    StubScript::instance().recordUninit();
    Gamer *ending = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_managerMutex);
        ending = std::exchange(g_instance, nullptr);
    }
    delete ending;
}

} // namespace Varsk
