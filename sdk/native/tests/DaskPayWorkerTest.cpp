// The pay library's binding against the stand-in beside the test, under an initialised core with a
// game that records its callbacks: binding and version, one initialisation per process, the store
// purchase and its answers, the ticket requests and the teardown at process exit.
#include "CoreHarness.h"
#include "OwnProcess.h"
#include "PayStub.h"
#include "dask_pay_worker.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

namespace {

// The stand-in's scripting, from the copy the worker bound.
struct StubControl
{
    StubControl()
    {
        library = ::dlopen(DelayLoadedPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
        script = reinterpret_cast<int (*)(const char *)>(::dlsym(library, "kivPayStubScript"));
        count = reinterpret_cast<int (*)(const char *)>(::dlsym(library, "kivPayStubCount"));
        recordText = reinterpret_cast<const char *(*)()>(::dlsym(library, "kivPayStubRecord"));
        reset = reinterpret_cast<void (*)()>(::dlsym(library, "kivPayStubReset"));
    }
    ~StubControl()
    {
        if (library)
            ::dlclose(library);
    }
    static std::string DelayLoadedPath();
    Json::Value record() const
    {
        Json::Value value;
        std::istringstream(recordText()) >> value;
        return value;
    }
    // The threads of the stand-in's answers so far (std::hash of their ids).
    using Threads = std::vector<Json::UInt64>;
    Threads answerThreads() const
    {
        Threads threads;
        const Json::Value all = record();
        for (const Json::Value &thread : all["answer_threads"])
            threads.push_back(thread.asUInt64());
        return threads;
    }
    static bool Contains(const Threads &threads, std::thread::id id)
    {
        return std::find(threads.begin(), threads.end(), std::hash<std::thread::id>()(id))
               != threads.end();
    }
    void *library = nullptr;
    int (*script)(const char *) = nullptr;
    int (*count)(const char *) = nullptr;
    const char *(*recordText)() = nullptr;
    void (*reset)() = nullptr;
};

std::string StubControl::DelayLoadedPath()
{
    Dl_info info{};
    ::dladdr(reinterpret_cast<void *>(&StubControl::DelayLoadedPath), &info);
    const std::string self = info.dli_fname ? info.dli_fname : "";
    return self.substr(0, self.rfind('/')) + "/libOrlimar.Kiv.Pay.so";
}

// What ticket callbacks received, waited for on the test's thread.
struct TicketAnswers
{
    struct Answer
    {
        bool ok = false;
        int code = -1;
        std::string ticket;
        std::string message;
        std::thread::id thread;
    };
    DaskPayWorker::TicketCallback callback()
    {
        return [this](bool ok, int code, const std::string &ticket, const std::string &message) {
            std::lock_guard<std::mutex> lock(mutex);
            answers.push_back({ok, code, ticket, message, std::this_thread::get_id()});
            changed.notify_all();
        };
    }
    bool waitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10),
                                [&] { return answers.size() >= count; });
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Answer> answers;
};

// The game's store-purchase callbacks (slots 16 and 17) so far.
std::vector<SlotCall> StoreCalls(const FakeGame &game)
{
    std::vector<SlotCall> calls = game.calls();
    const auto other = [](const SlotCall &call) { return call.slot != 16 && call.slot != 17; };
    calls.erase(std::remove_if(calls.begin(), calls.end(), other), calls.end());
    return calls;
}

std::size_t CountLogged(const std::string &text)
{
    const std::vector<std::string> lines = loggedLines();
    return std::count_if(lines.begin(), lines.end(), [&](const std::string &line) {
        return line.find(text) != std::string::npos;
    });
}

class DaskPayWorkerTest : public CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ASSERT_TRUE(init(&game));
        ASSERT_TRUE(worker.LoadLibraryAndCheckVersion());
        control.emplace();
        ASSERT_TRUE(control->reset);
        control->reset();
    }
    void TearDown() override
    {
        control->reset(); // joins the stand-in's answers before the game goes
        CoreTest::TearDown();
    }
    DaskPayWorker &worker = DaskPayWorker::GetInstance();
    std::optional<StubControl> control; // once the worker has bound the library
};

TEST_F(DaskPayWorkerTest, BindsTheStandInAndReadsItsVersionFromTheFileName)
{
    EXPECT_EQ(worker.Version(), "0.0.0.10");
    EXPECT_EQ(CountLogged("< build version"), 0u);
}

TEST_F(DaskPayWorkerTest, TwoPurchasesInitialiseOnceAndForwardBothTexts)
{
    inOwnProcess([this] {
        core.DaskPayPurchase(R"({"goods":"g-1"})");
        core.DaskPayPurchase("");
        const Json::Value record = control->record();
        EXPECT_EQ(record["calls"]["CreateInterface"].asInt(), 1);
        EXPECT_EQ(record["calls"]["Init"].asInt(), 1);
        EXPECT_EQ(record["mode"].asInt(), 1);
        ASSERT_EQ(record["purchases"].size(), 2u);
        EXPECT_EQ(record["purchases"][0].asString(), R"({"goods":"g-1"})");
        EXPECT_EQ(record["purchases"][1].asString(), "");
        EXPECT_EQ(CountLogged("DaskPay current version 0.0.0.10"), 1u);
        EXPECT_EQ(CountLogged("DaskPay has already inited"), 1u);
        EXPECT_EQ(CountLogged("[DaskPay] Purchase"), 2u)
            << "the library's lines through our logger";
        EXPECT_EQ(CountLogged("Cannot pay by Dask"), 0u);
    });
}

TEST_F(DaskPayWorkerTest, TheTestEnvironmentOptionCreatesTheInterfaceInMode0)
{
    inOwnProcess([this] {
        const int on = 1;
        core.SetOption("tolv_option_is_jf_test_env", &on);
        ASSERT_TRUE(worker.Init());
        EXPECT_EQ(control->record()["mode"].asInt(), 0);
    });
}

TEST_F(DaskPayWorkerTest, PurchaseAnswersReachTheGameOnTheLibrarysThread)
{
    struct Case
    {
        const char *name;
        const char *script;
        int slot; // 0: none
        std::vector<std::string> arguments;
        const char *logLine;
    } cases[] = {
        {"success", R"({"purchase":"success"})", 16, {"true", ""}, "DaskPay onPaySuccess"},
        {"failure", R"({"purchase":{"code":3,"message":"余额不足"}})", 16, {"false", "余额不足"},
         "DaskPay onPayFailure, code: 3, message: 余额不足"},
        {"browser window closed", R"({"purchase":"closed"})", 17, {},
         "DaskPay onPayBrowserWndClose"},
        {"paying", R"({"purchase":"paying"})", 0, {}, "DaskPay onPayint..."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = StoreCalls(game).size();
        ASSERT_EQ(control->script(c.script), 0);
        core.DaskPayPurchase("p");
        ASSERT_TRUE(pump([&] { return CountLogged(c.logLine) == 1; }));
        const StubControl::Threads answered = control->answerThreads();
        control->reset(); // the answer has been given once its thread is joined
        const std::vector<SlotCall> calls = StoreCalls(game);
        if (c.slot == 0) {
            EXPECT_EQ(calls.size(), before);
            continue;
        }
        ASSERT_EQ(calls.size(), before + 1);
        EXPECT_EQ(calls.back().slot, c.slot);
        EXPECT_EQ(calls.back().arguments, c.arguments);
        EXPECT_NE(calls.back().thread, std::this_thread::get_id());
        EXPECT_TRUE(StubControl::Contains(answered, calls.back().thread))
            << "on the stand-in's own thread";
    }
}

TEST_F(DaskPayWorkerTest, ACreateOrInitFailureIsLoggedAndTheNextCallTriesAgain)
{
    inOwnProcess([this] {
        struct Case
        {
            const char *script;
            const char *logLine;
        } cases[] = {
            {R"({"create_null":true})", "DaskPay CreateInterface failed!"},
            {R"({"init":false})", "DaskPayInit failed!"},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.script);
            ASSERT_EQ(control->script(c.script), 0);
            core.DaskPayPurchase("p");
            EXPECT_EQ(CountLogged(c.logLine), 1u);
            bool called = false;
            EXPECT_FALSE(worker.GetTicket(
                [&called](bool, int, const std::string &, const std::string &) { called = true; }));
            EXPECT_FALSE(called);
            EXPECT_EQ(control->count("Purchase"), 0);
            EXPECT_EQ(control->count("GetTicket"), 0);
        }
        EXPECT_EQ(CountLogged("Cannot pay by Dask"), 2u);
        ASSERT_EQ(control->script(""), 0);
        core.DaskPayPurchase("p");
        EXPECT_EQ(control->count("Purchase"), 1);
        EXPECT_EQ(control->count("CreateInterface"), 3);
        EXPECT_EQ(control->count("SetCallback"), 1);
        EXPECT_EQ(control->count("SetLogger"), 1);
    });
}

TEST_F(DaskPayWorkerTest, APurchaseBeforeInitIsLoggedAndNotSent)
{
    inOwnProcess([this] {
        worker.Purchase("p");
        EXPECT_EQ(CountLogged("DaskPayPurchase, DaskPay is not inited"), 1u);
        EXPECT_EQ(control->count("Purchase"), 0);
    });
}

TEST_F(DaskPayWorkerTest, TicketAnswersReachTheCallbackWithoutTheTicketInTheLog)
{
    ASSERT_TRUE(worker.Init());
    struct Case
    {
        const char *name;
        const char *script;
        bool ok;
        int code;
        const char *ticket;
        const char *message;
        const char *logLine;
    } cases[] = {
        {"ticket", R"({"ticket":"t-secret-1"})", true, 0, "t-secret-1", "success",
         "DaskPay onGetTicketSuccess"},
        {"null ticket", R"({"ticket":null})", true, 0, "", "success", "DaskPay onGetTicketSuccess"},
        {"failure", R"({"ticket":{"code":12,"message":"未登录"}})", false, 12, "", "未登录",
         "DaskPay onGetTicketFailure, code:12, message:未登录"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearLoggedLines();
        ASSERT_EQ(control->script(c.script), 0);
        TicketAnswers answers;
        ASSERT_TRUE(worker.GetTicket(answers.callback()));
        ASSERT_TRUE(answers.waitFor(1));
        control->reset(); // joins the answer thread before the answers go
        const TicketAnswers::Answer &answer = answers.answers[0];
        EXPECT_EQ(answer.ok, c.ok);
        EXPECT_EQ(answer.code, c.code);
        EXPECT_EQ(answer.ticket, c.ticket);
        EXPECT_EQ(answer.message, c.message);
        EXPECT_NE(answer.thread, std::this_thread::get_id());
        EXPECT_EQ(CountLogged(c.logLine), 1u);
        EXPECT_EQ(CountLogged("t-secret"), 0u);
    }
}

TEST_F(DaskPayWorkerTest, TicketsAskWithTheJfGameIdOnTheStandInsThread)
{
    ASSERT_TRUE(worker.Init());
    TicketAnswers answers;
    ASSERT_TRUE(worker.GetTicket(answers.callback()));
    ASSERT_TRUE(answers.waitFor(1));
    EXPECT_EQ(answers.answers[0].ticket, "stub-ticket");
    EXPECT_TRUE(StubControl::Contains(control->answerThreads(), answers.answers[0].thread));
    const Json::Value ids = control->record()["game_ids"];
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0].asString(), "jf");
}

TEST_F(DaskPayWorkerTest, ASecondTicketRequestWaitsForTheFirstThreadToEnd)
{
    ASSERT_TRUE(worker.Init());
    // The first request's thread stays in the library until its answer is given.
    ASSERT_EQ(control->script(R"({"ticket":"t","inline":true,"delay_ms":50})"), 0);
    TicketAnswers answers;
    ASSERT_TRUE(worker.GetTicket(answers.callback()));
    ASSERT_TRUE(worker.GetTicket({}));
    ASSERT_TRUE(answers.waitFor(2)) << "an empty callback keeps the stored one";
    std::vector<std::string> order;
    for (const std::string &line : loggedLines()) {
        if (line.find("[DaskPay] GetTicket") != std::string::npos)
            order.push_back("asked");
        else if (line.find("DaskPay onGetTicketSuccess") != std::string::npos)
            order.push_back("answered");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"asked", "answered", "asked", "answered"}));
}

TEST_F(DaskPayWorkerTest, ATicketRequestFromTheTicketThreadItselfIsRefused)
{
    ASSERT_TRUE(worker.Init());
    ASSERT_EQ(control->script(R"({"ticket":"t","inline":true})"), 0);
    TicketAnswers answers;
    std::optional<bool> nested;
    ASSERT_TRUE(worker.GetTicket(
        [&](bool ok, int code, const std::string &ticket, const std::string &message) {
            if (!nested)
                nested = worker.GetTicket(answers.callback());
            answers.callback()(ok, code, ticket, message);
        }));
    ASSERT_TRUE(answers.waitFor(1));
    ASSERT_TRUE(nested.has_value());
    EXPECT_FALSE(*nested);
    EXPECT_EQ(CountLogged("DaskPay GetTicket refused on the ticket thread itself"), 1u);
    EXPECT_EQ(control->count("GetTicket"), 1);
}

void WriteToStderr(const char *line)
{
    std::fputs(line, stderr);
}

TEST_F(DaskPayWorkerTest, AtProcessExitTheTicketThreadAndTheAnswersEndBeforeTheRelease)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The answer comes while the worker's ticket thread is still inside the library, or from the
    // library's own thread while the library releases.
    for (const char *script : {R"({"ticket":"t","inline":true,"delay_ms":50})",
                               R"({"ticket":"t","delay_ms":50})"}) {
        SCOPED_TRACE(script);
        EXPECT_EXIT(
            {
                qbase::LogSetHook(&WriteToStderr);
                worker.Init();
                control->script(script);
                worker.GetTicket([](bool, int, const std::string &, const std::string &) {
                    std::fputs("ticket answered\n", stderr);
                });
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "ticket answered.*\\[DaskPay\\] ReleaseInterface");
    }
}

} // namespace
