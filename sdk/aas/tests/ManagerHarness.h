// The manager on the role's anti-addiction service: a fresh AASMgrImp per test, launched on this
// thread (which pumps the library's messages) with a recording callback, the fake clock, a
// sleeper that moves the clock, and helpers to step the worker and its 10-s timer.
#pragma once

#include "AasHarness.h"
#include "FakeClock.h"
#include "FormTestSupport.h"
#include "LogPipe.h"
#include "aas_alert_form.h"
#include "aas_mgr_imp.h"
#include "local_db.h"
#include "rich_text.h"
#include "time_tip_form.h"
#include "toast_alert_form.h"
#include "tolv_data_storage.h"

#include <mutex>

// Records every callback as one line: "OnLeftTime(true,5400)", "OnRealnameGuide(0,1,text)".
class RecordingCallback : public Tolv::AAS::AASCallback
{
public:
    // `text` is joined to a string, so it must not be null.
    void OnRealnameGuide(int fromQuery, int flag, const char *text) override
    {
        add("OnRealnameGuide(" + std::to_string(fromQuery) + "," + std::to_string(flag) + ","
            + text + ")");
    }
    void OnTimeout() override { add("OnTimeout()"); }
    void OnLeftTime(bool limited, int seconds) override
    {
        add(std::string("OnLeftTime(") + (limited ? "true," : "false,") + std::to_string(seconds) + ")");
    }
    void OnUploadFailed() override { add("OnUploadFailed()"); }
    void OnRecordClick(const char *page, const char *button) override
    {
        add(std::string("OnRecordClick(") + page + "," + button + ")");
    }
    void OnForceLogout() override { add("OnForceLogout()"); }
    void OnShowRuleDetails(int kind, int seconds) override
    {
        add("OnShowRuleDetails(" + std::to_string(kind) + "," + std::to_string(seconds) + ")");
    }
    void OnAlertAction(const char *action) override { add(std::string("OnAlertAction(") + action + ")"); }
    void OnCheckEnterDone(bool allowed, int code) override
    {
        add(std::string("OnCheckEnterDone(") + (allowed ? "true," : "false,") + std::to_string(code) + ")");
    }

    // Returns a copy made under the lock, because callbacks arrive on the worker while the test
    // reads on its own thread.
    std::vector<std::string> calls() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_calls;
    }
    // The calls that begin with `prefix`.
    std::vector<std::string> callsOf(const std::string &prefix) const
    {
        std::vector<std::string> found;
        for (const std::string &call : calls()) {
            // rfind from position 0 can match only at the start, so "OnLeftTime(true" finds
            // "OnLeftTime(true,5400)" but nothing that merely contains it.
            if (call.rfind(prefix, 0) == 0)
                found.push_back(call);
        }
        return found;
    }
    bool has(const std::string &call) const
    {
        // One copy is kept, since begin() and end() must come from the same vector and each
        // calls() returns a new one.
        const std::vector<std::string> all = calls();
        return std::find(all.begin(), all.end(), call) != all.end();
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls.clear();
    }

private:
    void add(std::string call)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls.push_back(std::move(call));
    }
    mutable std::mutex m_lock;
    std::vector<std::string> m_calls;
};

class ManagerTest : public AasRoleTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AasRoleTest::SetUp());
        // Launching recovers the stored queue, so reports left by an earlier test would otherwise
        // be uploaded in this one.
        storeEvents(kUid, "");
        log = std::make_unique<LogPipe>(15);
        log->lines();
    }
    void TearDown() override
    {
        // The manager goes first: it holds a pointer to `callback` and a sleeper that uses
        // `clock`, and the log must still be there while it shuts down.
        manager.reset();
        log.reset();
        AasRoleTest::TearDown();
    }

    static constexpr const char kUid[] = "u1";

    // A new manager, initialised against the role and launched; its owner window is the game's.
    void launch(int aasType = 1, int unrealnameGuide = 1, int showCountdown = 1)
    {
        manager = std::make_unique<Tolv::AAS::AASMgrImp>();
        // The retry waits move the fake clock instead of sleeping, so a report that is never
        // accepted runs through its 120-s window at once, with eight sends.
        manager->SetSleeper([this](int ms) { clock.advanceMilliseconds(ms); });
        ASSERT_TRUE(manager->Init(&callback, "first", kAasKey, "orlimar", kUdid, mainHost().c_str(),
                                  rulesHost().c_str()));
        manager->SetUserText(kUid);
        const std::uintptr_t owner = gameWindow.Handle();
        manager->SetMainWindow(&owner);
        ASSERT_TRUE(manager->Launch(aasType, unrealnameGuide, showCountdown));
        settle();
    }
    void start()
    {
        manager->Start();
        settle();
    }
    // Launch, Start, and a role entered for the user.
    void enter(bool isRealname = true, bool needAas = true)
    {
        // A failed ASSERT inside launch leaves only launch; this wrapper also stops enter, which
        // would otherwise go on without a launched manager.
        ASSERT_NO_FATAL_FAILURE(launch());
        start();
        roleEnter(isRealname, needAas);
    }
    void roleEnter(bool isRealname = true, bool needAas = true, int external = 0)
    {
        manager->RoleEnter("cls-1", kUid, "player", 3, isRealname, needAas, "r1", 7, external, "");
        settle();
    }
    // Every step due on the worker and every UI step posted from it so far has run.
    void settle()
    {
        // Written on the worker and read on this thread, hence atomic. The lambda holds a
        // reference to it, so the pump below has to see it set before the method returns.
        std::atomic<bool> done{false};
        // The marker is due 1 ms ahead, so it runs behind the steps that are already due. The
        // clock is then moved to its time, and the empty step gives the worker a reason to look at
        // its queue again.
        ASSERT_TRUE(manager->PostToWorker([&done] { done = true; }, 1));
        clock.advanceMilliseconds(1);
        manager->PostToWorker([] {});
        ASSERT_TRUE(pump([&done] { return done.load(); }));
        std::atomic<bool> shown{false};
        // Posted only after the worker marker has run, so it stands behind the UI steps which the
        // worker posted before that.
        ASSERT_TRUE(manager->PostToUi([&shown] { shown = true; }));
        ASSERT_TRUE(pump([&shown] { return shown.load(); }));
    }
    // Moves time on by `count` ticks of the timer and lets them run.
    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            // Ticks are taken one by one, each with its uploads finished before the next. Moving
            // the clock by 30000 ms at once would not step through three separate ticks. settle
            // adds 1 ms each time, so tick(3) moves the clock by 30003 ms, plus any retry waits.
            clock.advanceMilliseconds(10000);
            settle();
        }
    }
    bool logged(const std::string &text)
    {
        for (const std::string &line : log->lines()) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    std::string storedEvents(const std::string &uid)
    {
        std::string text;
        // The result of the task is ignored; if loading fails, the text stays empty.
        RunDbTask([&](LocalDb &db) { return db.LoadEvent(uid, text); });
        return text;
    }
    void storeEvents(const std::string &uid, const std::string &text)
    {
        RunDbTask([&](LocalDb &db) { return db.SaveEvent(uid, text); });
    }
    std::vector<Tolv::AAS::AASEvent> storedQueue(const std::string &uid)
    {
        std::vector<Tolv::AAS::AASEvent> events;
        for (const std::string &piece :
             Tolv::AAS::SplitBySeparator(storedEvents(uid), Tolv::AAS::kEventSeparator)) {
            Tolv::AAS::AASEvent event;
            event.parseFromJson(piece);
            // Unlike LoadEvents, this keeps events of type 0, so a test also sees a piece that did
            // not parse into a report.
            events.push_back(event);
        }
        return events;
    }
    std::vector<QJsonObject> bodiesOf(const QByteArray &endpoint)
    {
        std::vector<QJsonObject> bodies;
        for (const DevServer::Request &request : server.requestsTo("/aas/" + endpoint))
            bodies.push_back(QJsonDocument::fromJson(request.body).object());
        return bodies;
    }
    // The text the open alert shows, without markup.
    QString alertText()
    {
        Tolv::AAS::AASAlertForm *alert = manager->OpenAlert();
        // Without an open alert, or without its content control, the result is an empty string, so
        // a test that compares texts fails instead of crashing.
        if (!alert)
            return {};
        auto *content = dynamic_cast<Tolv_DuiLib::CTextUI *>(
            alert->GetPaintManager().FindControl(QStringLiteral("content")));
        return content ? StripMarkupTags(content->GetText()) : QString();
    }

    // Members are destroyed in reverse order. The clock comes first and the manager last, so the
    // manager is gone before the clock, callback, skin and window it uses, even when TearDown has
    // not reset it.
    FakeClock clock{1000, 1'700'000'000'000'000};
    RecordingCallback callback;
    formtest::ScopedEmbeddedSkin skin;
    formtest::GameWindow gameWindow;
    std::unique_ptr<LogPipe> log;
    std::unique_ptr<Tolv::AAS::AASMgrImp> manager;
};
