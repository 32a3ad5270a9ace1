// The declared names of the download statuses and game states, as the machine's log lines show
// them.
#include "DeclaredNames.h"
#include "MachineTest.h"

#include <gtest/gtest.h>

namespace {

using namespace fsm;

TEST(DeclaredNamesTest, ListsHoldEveryDeclaredNameInValueOrder)
{
    // The sizes are asserted, not merely expected, because front() and back() below are undefined
    // on an empty list.
    ASSERT_EQ(downloadStatusNames().size(), 32u);
    ASSERT_EQ(gameStateNames().size(), 5u);
    EXPECT_EQ(downloadStatusNames().front(), "None");
    EXPECT_EQ(downloadStatusNames().back(), "RequiredResourcesComplete");
    EXPECT_EQ(gameStateNames().front(), "Loading");
    EXPECT_EQ(gameStateNames().back(), "Offline");
}

TEST(DeclaredNamesTest, ValuesGiveTheirEnumeratorWithoutScope)
{
    using Status = CGDownloadCode::DownloadStatus;
    // The last two rows sit just outside the valid range, 0 to 31: both -1 and 32 must give an
    // empty name instead of a neighbour's.
    const struct
    {
        Status status;
        const char *name;
    } statuses[] = {
        {CGDownloadCode::None, "None"},
        {CGDownloadCode::Start, "Start"},
        {CGDownloadCode::DownloadComplete, "DownloadComplete"},
        {CGDownloadCode::Update, "Update"},
        {CGDownloadCode::RequiredResourcesComplete, "RequiredResourcesComplete"},
        {Status(-1), ""},
        {Status(32), ""},
    };
    for (const auto &c : statuses) {
        SCOPED_TRACE(int(c.status));
        EXPECT_EQ(enum_value_to_name(c.status), c.name);
    }
    // These pin the numbers themselves, which the name table cannot do: an enumerator inserted
    // earlier would shift them while each name still matched. With 32 names counted from 0, the
    // last one is 31.
    EXPECT_EQ(int(CGDownloadCode::DownloadComplete), 11);
    EXPECT_EQ(int(CGDownloadCode::RequiredResourcesComplete), 31);

    // The same edges for the five game states: 4 is the last valid value, so 5 and -1 have no
    // name.
    const struct
    {
        ui::GameState state;
        const char *name;
    } states[] = {
        {ui::Loading, "Loading"}, {ui::ImmeLoading, "ImmeLoading"}, {ui::Offline, "Offline"},
        {ui::GameState(-1), ""},  {ui::GameState(5), ""},
    };
    for (const auto &c : states) {
        SCOPED_TRACE(int(c.state));
        EXPECT_EQ(enum_value_to_name(c.state), c.name);
    }
    EXPECT_EQ(int(ui::ImmeLoading), 3);
    EXPECT_EQ(int(ui::Offline), 4);
}

using DeclaredNamesLogTest = MachineTest;

TEST_F(DeclaredNamesLogTest, AnAdvanceLineNamesTheStatusByItsDeclaredName)
{
    // The machine is settled first, so the line compared below comes from the Advance alone.
    const auto machine = settledMachine(kNew);
    machine->Advance(CGDownloadCode::Start);
    EXPECT_EQ(logged(spdlog::level::info),
              std::vector<std::string>{"Advance: advance state from DownloadState to "
                                       "DownloadingState with CGDownloadCode::DownloadStatus::"
                                       "Start on game 7"});
}

} // namespace
