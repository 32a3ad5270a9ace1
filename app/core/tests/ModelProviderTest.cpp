/*
 * Checks a registry that makes models on demand through a factory, starts each once and tears them
 * down on clear. The factories build recording models that write to a shared journal, and the
 * tests compare the journal with the pointers handed out. Callbacks passed to those models run
 * inside init and uninit, which lets a test call back into the registry from there. The last two
 * tests use no fixture, since they need their own factory or no registry at all.
 */
#include "ModelProvider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <map>
#include <thread>
#include <vector>

namespace {

// Records what the registry does to the models it makes.
struct Journal
{
    // Models may be built and initialised on several threads, so the models write under this lock;
    // the tests read the journal without it, once those threads are joined.
    std::mutex mutex;
    std::map<int, int> constructed;
    std::map<int, int> initialised;
    std::vector<int> uninitialised;
};

class RecordingModel : public Model
{
public:
    RecordingModel(int id, Journal &journal, std::function<void()> onInit,
                   std::function<void()> onUninit = {})
        : m_id(id)
        , m_journal(journal)
        , m_onInit(std::move(onInit))
        , m_onUninit(std::move(onUninit))
    {
        std::lock_guard<std::mutex> lock(m_journal.mutex);
        ++m_journal.constructed[m_id];
    }
    void init() override
    {
        // Runs before the journal is locked. The init of id 5 makes model 9, whose constructor and
        // init lock the same non-recursive mutex, so taking the lock first would hang.
        if (m_onInit)
            m_onInit();
        std::lock_guard<std::mutex> lock(m_journal.mutex);
        ++m_journal.initialised[m_id];
    }
    void uninit() override
    {
        // Also runs outside the lock, because it may wait for another thread. The id is recorded
        // only after that wait has ended.
        if (m_onUninit)
            m_onUninit();
        std::lock_guard<std::mutex> lock(m_journal.mutex);
        m_journal.uninitialised.push_back(m_id);
    }
    int id() const { return m_id; }

private:
    int m_id;
    Journal &m_journal;
    std::function<void()> m_onInit;
    std::function<void()> m_onUninit;
};

class TypedModel : public RecordingModel
{
public:
    static constexpr int kModelId = 18;
    using RecordingModel::RecordingModel;
};

class ModelProviderTest : public ::testing::Test
{
protected:
    // Ids 0 to 44 exist; id 5's init asks for id 9; id 18 is a typed model.
    ModelProvider provider{[this](int id) -> std::shared_ptr<Model> {
        if (id < 0 || id > 44)
            return nullptr;
        std::function<void()> onInit;
        // The request for id 9 is made from inside init, so it re-enters the registry while
        // getModel(5) is still running.
        if (id == 5)
            onInit = [this] {
                dependency = provider.getModel(9);
            };
        if (id == TypedModel::kModelId)
            return std::make_shared<TypedModel>(id, journal, onInit);
        return std::make_shared<RecordingModel>(id, journal, onInit);
    }};
    Journal journal;
    std::shared_ptr<Model> dependency;
};

TEST_F(ModelProviderTest, OneObjectAndOneInitPerId)
{
    const auto first = provider.getModel(3);
    const auto second = provider.getModel(3);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    // operator[] yields 0 for an id never built, so this fails for a missing construction as well
    // as for a double one.
    EXPECT_EQ(journal.constructed[3], 1);
    EXPECT_EQ(journal.initialised[3], 1);
    EXPECT_NE(provider.getModel(4), first);
}

TEST_F(ModelProviderTest, ConcurrentFirstRequestsShareOneModel)
{
    constexpr int kThreads = 8;
    // Holds the threads back until all are started, so that their first requests for id 12 overlap
    // as far as possible.
    std::atomic<bool> go{false};
    // Sized in advance: each thread writes only its own slot, which needs no lock and no
    // reallocation.
    std::vector<std::shared_ptr<Model>> results(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            while (!go.load())
                std::this_thread::yield();
            results[i] = provider.getModel(12);
        });
    }
    go.store(true);
    for (auto &thread : threads)
        thread.join();

    for (const auto &result : results)
        EXPECT_EQ(result, results.front());
    // Eight empty pointers would also compare equal above; the count of 1 rules that out.
    EXPECT_EQ(journal.constructed[12], 1);
    EXPECT_EQ(journal.initialised[12], 1);
}

TEST_F(ModelProviderTest, InitMayRequestAnotherModel)
{
    // A registry that kept a non-recursive lock during init would hang here.
    const auto model = provider.getModel(5);
    ASSERT_TRUE(model);
    ASSERT_TRUE(dependency);
    EXPECT_EQ(dependency, provider.getModel(9));
    EXPECT_EQ(journal.initialised[9], 1);
}

TEST_F(ModelProviderTest, UnknownIdGivesAnEmptyPointer)
{
    // 45 is the first id past the factory's range and -1 the last one before it.
    EXPECT_FALSE(provider.getModel(45));
    EXPECT_FALSE(provider.getModel(-1));
}

TEST_F(ModelProviderTest, ClearUninitsTheUpgradeModelFirstThenEveryModel)
{
    // A weak pointer, so that the test itself keeps no model alive. Each pass overwrites it, which
    // leaves model 44 as the one checked for expiry.
    std::weak_ptr<Model> held;
    for (int id : {3, 7, 20, 44})
        held = provider.getModel(id);

    provider.clear();

    ASSERT_FALSE(journal.uninitialised.empty());
    EXPECT_EQ(journal.uninitialised.front(), 7);
    std::map<int, int> count;
    for (int id : journal.uninitialised)
        ++count[id];
    // Id 7 counts twice: once ahead of the others and once more in the pass over every model.
    EXPECT_EQ(count, (std::map<int, int>{{3, 1}, {7, 2}, {20, 1}, {44, 1}}));
    EXPECT_TRUE(held.expired()) << "the registry drops its references";
}

TEST_F(ModelProviderTest, NothingIsCreatedAfterClear)
{
    provider.getModel(1);
    provider.clear();
    EXPECT_FALSE(provider.getModel(1));
    EXPECT_FALSE(provider.getModel(3));
    // count() is used because operator[] would insert the id it looks up. Zero shows that the
    // factory was not even called for id 3.
    EXPECT_EQ(journal.constructed.count(3), 0u);
}

TEST_F(ModelProviderTest, TypedGetterReachesTheCurrentRegistry)
{
    const auto typed = ModelProvider::getModel<TypedModel>();
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->id(), TypedModel::kModelId);
    EXPECT_EQ(std::static_pointer_cast<Model>(typed), provider.getModel(TypedModel::kModelId));
    provider.clear();
    EXPECT_FALSE(ModelProvider::getModel<TypedModel>());
}

// The upgrade model's shape: its uninit lets the running background job end and waits for it, and
// the job asks the registry for a model on its way out.
TEST(ModelProviderShutdown, AnUninitMayWaitForAJobThatAsksTheRegistry)
{
    Journal journal;
    std::promise<void> exiting;
    std::thread job;
    const auto endJob = [&] {
        // clear() runs the uninit of id 7 twice. Without this test the second run would throw, as
        // a promise can be set only once and a joined thread can't be joined again.
        if (!job.joinable())
            return; // the second uninit finds nothing left to do
        exiting.set_value();
        job.join();
    };
    ModelProvider provider([&](int id) -> std::shared_ptr<Model> {
        return std::make_shared<RecordingModel>(id, journal, nullptr,
                                                id == 7 ? endJob : std::function<void()>());
    });
    ASSERT_TRUE(provider.getModel(3));
    ASSERT_TRUE(provider.getModel(7));
    bool asked = false;
    // Starts as a real model, so an empty value at the end proves that the job's own request
    // replaced it.
    std::shared_ptr<Model> answer = provider.getModel(3);
    job = std::thread([&, exitingSeen = exiting.get_future()] {
        exitingSeen.wait();
        answer = provider.getModel(3);
        asked = true;
    });

    // Would never return if the registry held a lock that getModel needs while it runs the
    // uninits. The join inside endJob also makes the job's plain writes to asked and answer
    // visible below.
    provider.clear();

    EXPECT_TRUE(asked);
    EXPECT_FALSE(answer) << "the registry is closed while the uninits run";
    ASSERT_FALSE(journal.uninitialised.empty());
    EXPECT_EQ(journal.uninitialised.front(), 7);
    // Three entries from two models: 7, then 3 and 7 in the full pass.
    EXPECT_EQ(journal.uninitialised.size(), 3u);
}

TEST(ModelProviderCurrent, TypedGetterIsEmptyWithoutARegistry)
{
    // Relies on a destroyed provider no longer being the current one, since earlier tests in the
    // process may have made some.
    EXPECT_FALSE(ModelProvider::getModel<TypedModel>());
}

} // namespace
