// The callback object's layout: a game's object made by hand in C, a pointer to a table of thirty
// functions, receives each report at its slot's index with its arguments, from the published
// class and from the core's own reports.
#include "CoreHarness.h"

#include "slot_table_game.h"

#include <cstring>

namespace {

// One slot's expectation: the index, a call through the published class, and the numbers and texts
// the C table must have recorded for it. Booleans are expected as 0 or 1 and pointers as their
// address, so row 10's call (true, 10) becomes {1, 10}.
struct SlotRow
{
    int slot;
    std::function<void(Tolv::ApiCallBack &)> report;
    std::vector<long long> numbers;
    std::vector<std::string> texts;
};

// The vector takes its length from number_count, so a lost or extra argument fails the comparison
// as a wrong value does.
std::vector<long long> numbersOf(const SlotTableCall &call)
{
    return {call.numbers, call.numbers + call.number_count};
}

std::vector<std::string> textsOf(const SlotTableCall &call)
{
    std::vector<std::string> texts;
    for (int i = 0; i < call.text_count; ++i)
        texts.emplace_back(call.texts[i]);
    return texts;
}

// The cast converts nothing: a virtual call through the reference reaches the C functions because
// of the object's layout alone, and that layout is what the tests check.
Tolv::ApiCallBack &handMadeGame()
{
    return *static_cast<Tolv::ApiCallBack *>(slot_table_game());
}

} // namespace

TEST(SlotPositions, EachSlotOfThePublishedClassReachesItsIndex)
{
    // Static, so that the capture-less lambdas of rows 1 and 3 can name them; the automatic buffer
    // below has to be captured by row 29.
    static const Tolv::LoginFinishInfo login{};
    static const Tolv::PayFinishInfo pay{};
    char buffer[1024] = {};
    const auto address = [](const void *p) {
        return static_cast<long long>(reinterpret_cast<std::intptr_t>(p));
    };
    using G = Tolv::ApiCallBack;
    // Arguments often repeat the row's index, so a report that lands in a neighbouring slot shows
    // wrong numbers as well as a wrong count.
    const std::vector<SlotRow> rows = {
        {0, [](G &g) { g.onReserved(); }, {}, {}},
        {1, [](G &g) { g.onLoginFinish(7, &login); }, {7, address(&login)}, {}},
        {2, [](G &g) { g.onLogout("uid-2"); }, {}, {"uid-2"}},
        {3, [](G &g) { g.onPayFinish(3, &pay); }, {3, address(&pay)}, {}},
        {4, [](G &g) { g.onSubscriptionInfo(4); }, {4}, {}},
        {5, [](G &g) { g.onUserTicket(5, "t5", "m5"); }, {5}, {"t5", "m5"}},
        {6, [](G &g) { g.onPelvLoginTicket(6, "t6", "m6"); }, {6}, {"t6", "m6"}},
        {7, [](G &g) { g.onRealnameResult(2); }, {2}, {}},
        {8, [](G &g) { g.onAasNotify(); }, {}, {}},
        {9, [](G &g) { g.onAasForceLogout(); }, {}, {}},
        {10, [](G &g) { g.onAasStatus(true, 10); }, {1, 10}, {}},
        {11, [](G &g) { g.onUserInfoUpdated(); }, {}, {}},
        {12, [](G &g) { g.onCheckEnterFinish(false, 12); }, {0, 12}, {}},
        {13, [](G &g) { g.onBindMobileFinish(13, 1); }, {13, 1}, {}},
        {14, [](G &g) { g.onRsaKeyGenerated("pem"); }, {}, {"pem"}},
        {15, [](G &g) { g.onUserCenterClose(15); }, {15}, {}},
        {16, [](G &g) { g.onStorePurchaseResult(true, "m16"); }, {1}, {"m16"}},
        {17, [](G &g) { g.onStorePurchaseWindowClosed(); }, {}, {}},
        {18, [](G &g) { g.onUILessPelvLoginResult(18, "t18"); }, {18}, {"t18"}},
        {19, [](G &g) { g.onUILessMobileLoginResult(1, 19, "t19", true); }, {1, 19, 1}, {"t19"}},
        {20, [](G &g) { g.onUILessQrCodeLoginResult(2, 20, "{}"); }, {2, 20}, {"{}"}},
        {21, [](G &g) { g.onUILessTokenLoginResult(21, "t21"); }, {21}, {"t21"}},
        {22, [](G &g) { g.onTicketLoginResult(22, "t22"); }, {22}, {"t22"}},
        {23, [](G &g) { g.onUILessUidLoginResult(23, "t23"); }, {23}, {"t23"}},
        {24, [](G &g) { g.onAasRuleDetailsClosed(1); }, {1}, {}},
        {25,
         [](G &g) { g.onMCountRecord("key", "{\"a\":1}", false, true); },
         {0, 1},
         {"key", "{\"a\":1}"}},
        {26, [](G &g) { g.onFaceDetectResult("name", "id"); }, {}, {"name", "id"}},
        {27, [](G &g) { g.onNotify(3, "list"); }, {3}, {"list"}},
        {28, [](G &g) { g.onRepairResult(0, -1, "m28"); }, {0, -1}, {"m28"}},
        {29,
         [&](G &g) { g.getGameConfigValue("GAME_PROCESS_SUFFIX", buffer, 1023); },
         {address(buffer), 1023},
         {"GAME_PROCESS_SUFFIX"}},
    };
    // A slot added to the table without a row here stops the test, where it would otherwise go
    // unchecked.
    ASSERT_EQ(rows.size(), std::size_t(SLOT_TABLE_SIZE));
    // The table's record outlives a test, and the counts below must be exactly 1.
    slot_table_forget();
    for (const SlotRow &row : rows) {
        SCOPED_TRACE(row.slot);
        row.report(handMadeGame());
        const SlotTableCall &call = *slot_table_call(row.slot);
        EXPECT_EQ(call.count, 1);
        EXPECT_EQ(numbersOf(call), row.numbers);
        EXPECT_EQ(textsOf(call), row.texts);
    }
}

// The core's reports reach the hand-made object: init's skin record among its analytics records
// (slot 25, posted to the UI thread; the records of init's requests, from the net thread, may come
// before it) and the protocol notice (slot 27, at once).
TEST_F(CoreTest, TheCoresReportsReachTheHandMadeObjectAtTheirIndex)
{
    slot_table_forget();
    ASSERT_TRUE(init(&handMadeGame()));
    // Taken as a reference before the report arrives; the later check relies on the table updating
    // a slot's entry in place.
    const SlotTableCall &record = *slot_table_call(25);
    ASSERT_TRUE(pump([&] { return slot_table_calls_starting_with(25, "load_skin") == 1; }));
    EXPECT_EQ(record.text_count, 2);
    core.NotifyOpenProtocol();
    // Read without pumping: the notice has to be there when NotifyOpenProtocol returns.
    const SlotTableCall &notice = *slot_table_call(27);
    EXPECT_EQ(notice.count, 1);
    EXPECT_EQ(numbersOf(notice), (std::vector<long long>{0}));
    EXPECT_EQ(textsOf(notice), (std::vector<std::string>{""}));
    for (int slot = 0; slot < SLOT_TABLE_SIZE; ++slot) {
        // A report at a shifted index would show up here. Slot 25 is left out because init's
        // requests may add records of their own to it.
        if (slot != 25 && slot != 27) {
            EXPECT_EQ(slot_table_call(slot)->count, 0) << slot;
        }
    }
}
