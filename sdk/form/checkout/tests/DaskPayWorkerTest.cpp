// The pay library's binding against the stand-in beside the test: binding and version, one
// initialisation per process, and the two ticket answers at once and from the library's thread.
#include "PayStub.h"
#include "dask_pay_worker.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <dlfcn.h>
#include <mutex>
#include <optional>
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
        reset = reinterpret_cast<void (*)()>(::dlsym(library, "kivPayStubReset"));
    }
    ~StubControl()
    {
        if (library)
            ::dlclose(library);
    }
    static std::string DelayLoadedPath();
    void *library = nullptr;
    int (*script)(const char *) = nullptr;
    int (*count)(const char *) = nullptr;
    void (*reset)() = nullptr;
};

std::string StubControl::DelayLoadedPath()
{
    Dl_info info{};
    ::dladdr(reinterpret_cast<void *>(&StubControl::DelayLoadedPath), &info);
    const std::string self = info.dli_fname ? info.dli_fname : "";
    return self.substr(0, self.rfind('/')) + "/libOrlimar.Kiv.Pay.so";
}

// What a ticket callback received, waited for on the test's thread.
struct TicketAnswer
{
    void Set(bool ok_, int code_, const std::string &ticket_, const std::string &message_)
    {
        std::lock_guard<std::mutex> lock(mutex);
        ok = ok_;
        code = code_;
        ticket = ticket_;
        message = message_;
        thread = std::this_thread::get_id();
        done = true;
        changed.notify_all();
    }
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [this] { return done; });
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    bool ok = false;
    int code = -1;
    std::string ticket;
    std::string message;
    std::thread::id thread;
};

class DaskPayWorkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(worker.LoadLibraryAndCheckVersion());
        control.emplace();
        ASSERT_TRUE(control->reset);
        control->reset();
    }
    DaskPayWorker &worker = DaskPayWorker::GetInstance();
    std::optional<StubControl> control; // once the worker has bound the library
};

TEST_F(DaskPayWorkerTest, BindsTheStandInAndReadsItsVersionFromTheFileName)
{
    EXPECT_EQ(worker.Version(), "0.0.0.10");
}

TEST_F(DaskPayWorkerTest, InitialisesOnceAndAnswersTicketsAtOnceOrFromTheLibrarysThread)
{
    ASSERT_TRUE(worker.Init());
    ASSERT_TRUE(worker.Init());
    EXPECT_LE(control->count("CreateInterface"), 1);

    struct Case
    {
        const char *name;
        const char *script;
        bool ok;
        int code;
        const char *ticket;
        const char *message;
        bool ownThread;
    } cases[] = {
        {"ticket at once", R"({"ticket":"t-1"})", true, 0, "t-1", "success", false},
        {"ticket from its thread", R"({"ticket":"t-2","own_thread":true})", true, 0, "t-2",
         "success", true},
        {"failure", R"({"fail":{"code":12,"message":"未登录"}})", false, 12, "", "未登录", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(control->script(c.script), 0);
        TicketAnswer answer;
        ASSERT_TRUE(worker.GetTicket([&answer](bool ok, int code, const std::string &ticket,
                                               const std::string &message) {
            answer.Set(ok, code, ticket, message);
        }));
        ASSERT_TRUE(answer.Wait());
        EXPECT_EQ(answer.ok, c.ok);
        EXPECT_EQ(answer.code, c.code);
        EXPECT_EQ(answer.ticket, c.ticket);
        EXPECT_EQ(answer.message, c.message);
        EXPECT_NE(answer.thread, std::this_thread::get_id());
        control->reset(); // joins the answer thread before the record goes
    }
}

TEST_F(DaskPayWorkerTest, AFailedInitLeavesTheWorkerUninitialisedForTheNextTry)
{
    for (const char *script : {R"({"create_fails":true})", R"({"init_fails":true})"}) {
        SCOPED_TRACE(script);
        ASSERT_EQ(control->script(script), 0);
        EXPECT_FALSE(worker.Init());
        bool called = false;
        EXPECT_FALSE(worker.GetTicket([&called](bool, int, const std::string &, const std::string &) {
            called = true;
        }));
        EXPECT_FALSE(called);
        EXPECT_EQ(control->count("GetTicket"), 0);
    }
    ASSERT_EQ(control->script(""), 0);
    EXPECT_TRUE(worker.Init());
    EXPECT_EQ(control->count("SetCallback"), 1);
    EXPECT_EQ(control->count("SetLogger"), 1);
}

} // namespace
