/*
 * Checks both channels end to end: the servers run inside the test process on window threads,
 * while the games are separate processes driven by line commands. The callbacks record one text
 * line per call under a mutex, and the test thread waits for a total number of lines before it
 * compares. Several tests follow a message that must be ignored with one that must be heard, whose
 * arrival shows that the first was already dealt with. Some cases call a dispatcher directly,
 * without a bus or a second process.
 */
#include "KivIPCMessage.h"

#include "Channel.h"
#include "ChannelGame.h"
#include "LogCapture.h"
#include "QtPrinters.h"
#include "Sandbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <unistd.h>

namespace kivipctest {

// A timed wait that runs out returns just like a successful one, so it is the caller's comparison
// that then fails and shows what was missing.
constexpr auto kDeadline = std::chrono::seconds(20);

// The main server's callback, recording each call as one line.
class RecordingCallback : public kivipc::ServerCallback
{
public:
    void ClientPingReply(std::string key, int index) override
    {
        add("ping " + key + " " + std::to_string(index));
    }
    void ClientRequestTicket(std::string key, int index) override
    {
        add("ticket " + key + " " + std::to_string(index));
    }
    void ClientRequestTicketContainQrCode(std::string key, int index) override
    {
        add("qr " + key + " " + std::to_string(index));
    }
    void ClientRequestSwitchGame(std::string gameId) override
    {
        if (m_block) {
            // The lock ends with this block because add() takes the same non-recursive mutex;
            // holding it across that call would deadlock.
            std::unique_lock<std::mutex> lock(m_mutex);
            m_entered = true;
            m_changed.notify_all();
            // Has no deadline: the window thread stays inside the callback until release(). The
            // flag is not reset, so later switches pass straight through.
            m_changed.wait(lock, [this] { return m_released; });
            // Read while the callback is still running, so true here means that clearing the
            // callback returned in the middle of a dispatch.
            m_clearedWhenLeaving = m_cleared && *m_cleared;
        }
        add("switch " + gameId);
    }
    void ClientRequestWebCommand(std::string gameId, std::string command) override
    {
        add("web " + gameId + " " + command);
    }

    // Waits for `count` lines in all; the lines.
    std::vector<std::string> waitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // `count` is the total since the object was made, not the number of new lines; on expiry
        // the shorter list goes back to the caller.
        m_changed.wait_for(lock, kDeadline, [&] { return m_lines.size() >= count; });
        return m_lines;
    }
    std::vector<std::string> lines()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    int lastSenderPid()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_senderPid;
    }

    // Switch requests wait for release(); each notes whether `cleared` was set when it left.
    void blockSwitches(const std::atomic_bool *cleared)
    {
        // The window thread reads both fields without taking the mutex here, so call this before
        // the servers start.
        m_block = true;
        m_cleared = cleared;
    }
    bool clearedWhenLeaving()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_clearedWhenLeaving;
    }
    void waitUntilEntered()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, kDeadline, [this] { return m_entered; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    void add(const std::string &line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
        // Has to be read here, on the dispatching thread; the test thread, outside a dispatch,
        // would get 0.
        m_senderPid = kivipc::CurrentSenderPid();
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
    int m_senderPid = 0;
    bool m_block = false;
    bool m_entered = false;
    bool m_released = false;
    // Borrowed from the test; the flag must outlive every switch request that can still arrive.
    const std::atomic_bool *m_cleared = nullptr;
    bool m_clearedWhenLeaving = false;
};

// The repair server's callback. Unlike the main one it also sends from inside a call, which lets a
// test hold the window thread in a send and look at what it still handles.
class RepairCallback : public kivgamerepair::ServerCallback
{
public:
    void ClientMarkContentCorruptRequest(int gameId, std::string json) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back("corrupt " + std::to_string(gameId) + " " + json);
        m_changed.notify_all();
    }
    void ClientMarkContentCorruptResultCheckRequest(int gameId) override
    {
        {
            // Announced before the send and in a scope of its own. During the send the same thread
            // can dispatch a corrupt report, which locks this mutex again, so it must be free by
            // then.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_checking = true;
            m_changed.notify_all();
        }
        // Answers from inside the callback, on the repair window's thread.
        const int target = m_answerTo ? m_answerTo.load() : gameId;
        const int result = kivgamerepair::SendRepairResult(target, 1, "repair fail");
        std::lock_guard<std::mutex> lock(m_mutex);
        // Added once the send is over, with its result, so a report handled during the send is
        // listed ahead of this line.
        m_lines.push_back("check " + std::to_string(gameId) + " " + std::to_string(result));
        m_changed.notify_all();
    }
    // Check requests answer game `gameId` instead of the game that asked.
    void answerTo(int gameId) { m_answerTo = gameId; }
    void waitUntilChecking()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, kDeadline, [this] { return m_checking; });
    }
    std::vector<std::string> waitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, kDeadline, [&] { return m_lines.size() >= count; });
        return m_lines;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
    bool m_checking = false;
    // 0 means that the asking game gets the answer. Atomic because the test thread sets it while
    // the window thread may read it.
    std::atomic_int m_answerTo{0};
};

// Stops the process and returns once the kernel reports it stopped.
void stop(qint64 pid)
{
    ::kill(static_cast<pid_t>(pid), SIGSTOP);
    // The signal takes effect some time after kill() returns, so the state is polled; going on at
    // once could let the game answer one more message.
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    for (;;) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process that is gone has no such file, and there is nothing left to wait for.
        if (!stat.open(QIODevice::ReadOnly))
            return;
        const QByteArray text = stat.readAll();
        // The state letter follows the command name, which stands in parentheses and may contain
        // some itself, hence the last one. In "12 (a) b) T 1" that is index 8, and index 10 holds
        // the T.
        if (text.at(text.lastIndexOf(')') + 2) == 'T' || std::chrono::steady_clock::now() > end)
            return;
        std::this_thread::yield();
    }
}

// Gives each test its own runtime directory and callback objects. The objects are members, so they
// are destroyed only after TearDown has detached them and stopped the servers.
class ChannelTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        // Must come before the first server or game: the games inherit the environment, and both
        // sides have to use the same directory to find each other.
        qputenv("ZORVA_RUNTIME_DIR", QFile::encodeName(path(QStringLiteral("run"))));
    }
    void TearDown() override
    {
        // Detached before the servers stop, so that a message still on its way finds no object to
        // call.
        kivipc::SetServerCallback(nullptr);
        kivgamerepair::SetServerCallback(nullptr);
        kivipc::ServerStop();
        kivgamerepair::ServerStop();
    }
    void startServers()
    {
        // Set ahead of the start, so that a message arriving as soon as the window name is live
        // already finds its callback.
        kivipc::SetServerCallback(&callback);
        kivgamerepair::SetServerCallback(&repair);
        ASSERT_EQ(kivipc::ServerStart(), 0);
        ASSERT_EQ(kivgamerepair::ServerStart(), 0);
    }

    RecordingCallback callback;
    RepairCallback repair;
};

// The limit counts UTF-16 units, not characters or bytes. The last case swaps one of the 59
// three-byte characters for one outside the basic plane: 1 + 58 + 2 + 3 = 64 units, so the name is
// empty although it still has 63 characters.
TEST(ChannelNames, FollowTheFixedPatternsAndEmptyPastSixtyThreeUnits)
{
    EXPECT_EQ(kivipc::ServerWindowName(), "VOSK_ZG_Main");
    EXPECT_EQ(kivipc::ClientWindowName("k", 3), "VOSK_ZG_clientZGpk_i3");
    EXPECT_EQ(kivgamerepair::ServerWindowName(), "GAMEREPAIR_ZG_Main");
    EXPECT_EQ(kivgamerepair::ClientWindowName(101), "GAMEREPAIR_ZG_CLIENT_GAMEREPAIR_ZG__i101");

    // "p" + key + "_i0": 59 CJK characters make 63 units, 60 make 64.
    std::string key;
    for (int i = 0; i < 59; ++i)
        key += "\xE6\xB8\xB8";
    EXPECT_EQ(kivipc::ClientWindowName(key, 0), "VOSK_ZG_clientZGp" + key + "_i0");
    EXPECT_EQ(kivipc::ClientWindowName(key + "\xE6\xB8\xB8", 0), "");
    // A character outside the basic plane takes two units.
    EXPECT_EQ(kivipc::ClientWindowName(key.substr(3) + "\xF0\x9F\x98\x80", 0), "");
}

// Looks at the raw blocks through a plain bus window instead of the server, whose dispatcher would
// see the payload already unscrambled.
TEST_F(ChannelTest, BlocksKeepAPlainHeaderAndAScrambledPayload)
{
    struct Block
    {
        std::vector<std::uint8_t> bytes;
        zg_hwnd sender;
    };
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<Block> blocks;
    // The window procedure is a plain function pointer and cannot capture, so it reaches this
    // test's locals through a static object.
    static std::function<void(const zg_msg *)> record;
    record = [&](const zg_msg *msg) {
        const auto *data = reinterpret_cast<const zg_copydata *>(msg->lParam);
        const auto *bytes = static_cast<const std::uint8_t *>(data->lpData);
        std::lock_guard<std::mutex> lock(mutex);
        blocks.push_back({{bytes, bytes + data->cbData}, msg->senderWindow});
        arrived.notify_all();
    };
    // A bare bus window under the server's name sees the blocks as they travel.
    std::promise<zg_hwnd> created;
    // The window is created on the thread that then runs its message loop; the promise hands the
    // handle to the test thread once the name is live.
    std::thread server([&] {
        zg_window_spec spec = {};
        spec.kind = ZG_WINDOW_MESSAGE;
        spec.className = "VOSK_ZG_Main";
        spec.title = "VOSK_ZG_Main";
        spec.proc = [](void *, const zg_msg *msg) -> zg_lresult {
            if (msg->message == ZG_WM_COPYDATA)
                record(msg);
            return zgbus_def_window_proc(msg);
        };
        created.set_value(zgbus_create_window(&spec));
        zg_msg msg;
        while (zgbus_get_message(&msg, -1) > 0)
            zgbus_dispatch_message(&msg);
    });
    const zg_hwnd window = created.get_future().get();
    ASSERT_NE(window, 0u);

    ChannelGame game({"--main", "key"});
    ASSERT_FALSE(game.ready().isEmpty());
    // No payload, one within the 496-byte table, and one a single byte longer than the table, so
    // that its last byte needs the wrap-around.
    for (const int size : {0, 268, 497}) {
        game.command(QStringLiteral("raw 20 %1").arg(size));
        EXPECT_EQ(game.waitForLine("sent raw"), "sent raw 0");
    }
    // Ends the server thread's message loop; without it join() would not return.
    zgbus_post_message(window, ZG_WM_QUIT, 0, 0);
    server.join();

    ASSERT_EQ(blocks.size(), 3u);
    // XOR with zero leaves the table itself, so the scrambled zeros serve as the key stream for
    // the comparison below.
    std::vector<std::uint8_t> zeros(497, 0);
    kivipc::Scramble(zeros.data(), 497);
    EXPECT_EQ(zeros[496], zeros[0]) << "the table starts again at byte 496";
    for (const Block &block : blocks) {
        ASSERT_GE(block.bytes.size(), 12u);
        // The header is three int32 words, 12 bytes; what remains is the payload.
        const int size = int(block.bytes.size()) - 12;
        SCOPED_TRACE(size);
        std::int32_t header[3];
        std::memcpy(header, block.bytes.data(), 12);
        EXPECT_EQ(header[0], size);
        EXPECT_EQ(header[1], 20);
        EXPECT_EQ(header[2], 0);
        EXPECT_NE(block.sender, 0u);
        // The game's raw payload holds i modulo 256 at byte i. Byte 496 is therefore 240 before
        // scrambling and, at block offset 508, arrives as 240 XOR the table's first byte.
        for (int i = 0; i < size; ++i)
            ASSERT_EQ(block.bytes[size_t(12 + i)], std::uint8_t(i) ^ zeros[size_t(i % 496)]) << i;
    }
}

TEST_F(ChannelTest, MainDispatcherCallsTheCallbackByIdAndPayload)
{
    startServers();
    ChannelGame game({"--main", "key"});
    ASSERT_FALSE(game.ready().isEmpty());
    struct Case
    {
        const char *command;
        const char *call; // "" for none
    };
    // For ticket requests, code 0 is the plain kind; 101 and 103 give indexes 0 and 2, and 100
    // gives -1. Message 10 needs a 256-byte text and a 4-byte index, so 259 bytes are ignored and
    // 260 are not. The index bytes are read little-endian: 0x03020100 is 50462976. The ids further
    // down make no call.
    const Case cases[] = {
        {"ticket 0", "ticket key 0"},
        {"ticket 101", "qr key 0"},
        {"ticket 103", "qr key 2"},
        {"ticket 50", "qr key 0"},
        {"ticket 100", "qr key -1"},
        {"raw 10 259", ""},
        // The raw payload's byte i is i: an empty key, index bytes 00 01 02 03.
        {"raw 10 260", "ping  50462976"},
        {"switch 45", "switch 45"},
        {"web 101 \"zorvagames://open?x=\"1\"\"", "web 101 \"zorvagames://open?x=\"1\"\""},
        {"raw 14 512", ""},
        {"raw 9 268", ""},
        {"raw 11 264", ""},
        {"raw 1 0", ""},
        {"raw 77 16", ""},
    };
    LogCapture log;
    size_t expected = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        game.command(c.command);
        // The result is 0 for the ignored blocks too: the sender learns that a block was
        // delivered, not whether it was used. "ticket 101" is expected back as "sent ticket 0".
        ASSERT_EQ(game.waitForLine("sent"), "sent " + QString(c.command).section(' ', 0, 0) + " 0");
        if (*c.call)
            ++expected;
    }
    // A later call proves the ignored blocks before it were handled and dropped.
    game.command("switch 46");
    ++expected;
    const auto lines = callback.waitFor(expected);
    std::vector<std::string> calls;
    for (const Case &c : cases)
        if (*c.call)
            calls.push_back(c.call);
    calls.push_back("switch 46");
    // Compares the whole list, so an extra call from an ignored block or a changed order fails as
    // well.
    EXPECT_EQ(lines, calls);
    // The pid must be that of the game process, although the callback runs inside this one.
    EXPECT_EQ(callback.lastSenderPid(), game.pid());
    EXPECT_EQ(log.count("switch game from launcher=45"), 1);
}

TEST_F(ChannelTest, PingsTicketsAndRepairResultsMakeTheRoundTrip)
{
    startServers();
    ChannelGame game({"--main", "key", "--repair", "101"});
    ASSERT_FALSE(game.ready().isEmpty());

    // SendPing reports nothing, so the proof is in two places: the game prints the ping, and its
    // reply comes back through the callback.
    kivipc::SendPing("key", 0);
    EXPECT_TRUE(game.waitForLine("main 9").contains("key=key index=0"));
    EXPECT_EQ(callback.waitFor(1), std::vector<std::string>{"ping key 0"});

    // No ticket before the game asked for one.
    EXPECT_EQ(kivipc::SendTicket(0, "key", "early"), kivipc::SS_NO_CLIENT_WINDOW);
    // The wait for the second line, after the ping's, shows that the server has handled the
    // request; a ticket sent earlier might still be turned down.
    game.command("ticket 0");
    callback.waitFor(2);
    const std::string ticket(600, 't');
    EXPECT_EQ(kivipc::SendTicket(0, "key", ticket), 0);
    // The 600-byte ticket arrives as 511 bytes, which with the NUL fill its 512-byte field. The
    // sender is the server's window and the pid is this process, since the server runs here.
    EXPECT_EQ(game.waitForLine("main 14"),
              QStringLiteral("main 14 length=512 sender=%1 pid=%2 ticket=%3")
                  .arg(zgbus_find_window(ZG_WINDOW_MESSAGE, "VOSK_ZG_Main", "VOSK_ZG_Main"))
                  .arg(::getpid())
                  .arg(QString(511, 't')));

    // answerTo() was not called, so the reply goes to game 101 itself; the 0 in the recorded line
    // is the result of that send.
    game.command("check");
    EXPECT_TRUE(game.waitForLine("repair 11").endsWith("game=101 failed=1 text=repair fail"));
    EXPECT_EQ(repair.waitFor(1), std::vector<std::string>{"check 101 0"});
    // A text longer than its 256-byte field arrives as its first 255 bytes.
    EXPECT_EQ(kivgamerepair::SendRepairResult(101, 0, std::string(300, 'r')), 0);
    EXPECT_TRUE(game.waitForLine("repair 11").endsWith("failed=0 text=" + QString(255, 'r')));
    game.command("corrupt {\"type\":1}");
    EXPECT_EQ(repair.waitFor(2).back(), "corrupt 101 {\"type\":1}");

    // The game ends; another takes its name and never asked.
    game.quit();
    // The new game gets index 0 again and so the same window name. Its refusal below shows that a
    // request belongs to the window that made it and not to whoever holds the name later.
    ChannelGame other({"--main", "key"});
    ASSERT_TRUE(other.ready().endsWith("main=0:0"));
    EXPECT_EQ(kivipc::SendTicket(0, "key", "secret"), kivipc::SS_NO_CLIENT_WINDOW);
    other.command("ticket 0");
    callback.waitFor(3);
    EXPECT_EQ(kivipc::SendTicket(0, "key", "mine"), 0);
    EXPECT_TRUE(other.waitForLine("main 14").endsWith("ticket=mine"));
    // lines() also covers lines already read, so the count of one shows that the refused ticket
    // did not arrive either.
    EXPECT_TRUE(other.lines("main 14").size() == 1);
}

// A callback that blocks in a send must not stop the repair window from serving others; the order
// of the recorded lines shows that it does not.
TEST_F(ChannelTest, RepairServerHandlesRequestsWhileItsCallbackWaitsInASend)
{
    startServers();
    ChannelGame asking({"--repair", "101"});
    ChannelGame stopped({"--repair", "102"});
    ASSERT_FALSE(asking.ready().isEmpty());
    ASSERT_FALSE(stopped.ready().isEmpty());
    // The answer goes to a stopped game, so the callback waits in its send until it resumes.
    repair.answerTo(102);
    // Stopped before the check request goes out; a running game 102 would answer at once and the
    // callback would not be held in its send.
    stop(stopped.pid());
    asking.command("check");
    repair.waitUntilChecking();
    asking.command("corrupt {\"type\":2}");
    // Only the report is listed, since the check line is added when the send ends. Once game 102
    // resumes, the send completes with 0, provided that it does so within the 5000 ms time-out.
    EXPECT_EQ(repair.waitFor(1), std::vector<std::string>{"corrupt 101 {\"type\":2}"});
    ::kill(static_cast<pid_t>(stopped.pid()), SIGCONT);
    EXPECT_EQ(repair.waitFor(2).back(), "check 101 0");
    EXPECT_TRUE(stopped.waitForLine("repair 11").endsWith("game=102 failed=1 text=repair fail"));
}

// Called directly: the bus has checked the sending window before a dispatcher runs.
TEST_F(ChannelTest, DispatchersIgnoreShortPayloadsAndCallNothingWithoutACallback)
{
    // Made-up handles: the servers are not started here, and the dispatchers run on the test
    // thread.
    const zg_hwnd sender = 1;
    const zg_hwnd own = 2;
    std::vector<std::uint8_t> payload(512, 0);
    const std::int32_t gameId = 101;
    std::memcpy(payload.data(), &gameId, 4);
    payload[8] = 'x'; // the report's text, its NUL beyond a 9-byte payload

    kivgamerepair::SetServerCallback(&repair);
    struct Case
    {
        int id;
        int length;
        const char *call; // "" for none
    };
    // A report needs the 8 bytes before its text and at least one byte of text; with 9 bytes the
    // text is "x", ended by the length and not by a NUL. A check needs the 4-byte game id, so 3
    // bytes are ignored.
    const Case cases[] = {
        {9, 8, ""},
        {9, 9, "corrupt 101 x"},
        {10, 3, ""},
        // No repair window of game 101 to answer: the look-up's 7.
        {10, 4, "check 101 7"},
    };
    std::vector<std::string> calls;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " of " << c.length << " bytes");
        kivgamerepair::ServerMessageProc(sender, own, c.id, 0, payload.data(), c.length);
        if (*c.call)
            calls.push_back(c.call);
        // The dispatcher has already returned, so the wait ends at once; for an ignored payload it
        // compares with the unchanged list.
        EXPECT_EQ(repair.waitFor(calls.size()), calls);
    }

    kivgamerepair::SetServerCallback(nullptr);
    LogCapture log;
    // The payload is long enough for each of these messages, so it is the missing callback that
    // keeps them quiet, in the log as well.
    for (const int id : {10, 13, 15, 16})
        kivipc::ServerMessageProc(sender, own, id, 0, payload.data(), int(payload.size()));
    for (const int id : {9, 10})
        kivgamerepair::ServerMessageProc(sender, own, id, 0, payload.data(), int(payload.size()));
    EXPECT_TRUE(callback.lines().empty());
    EXPECT_EQ(repair.waitFor(calls.size()), calls);
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(ChannelTest, BlocksWithoutOrWithAForeignSendingWindowAreRefused)
{
    startServers();
    ChannelGame game({"--main", "key"});
    ASSERT_FALSE(game.ready().isEmpty());
    const zg_hwnd server = zgbus_find_window(ZG_WINDOW_MESSAGE, "VOSK_ZG_Main", "VOSK_ZG_Main");
    LogCapture log;
    // The third argument is the sending window. With 0 the send itself succeeds, and it is the
    // server that drops the block and logs it.
    game.command("raw 15 256 0");
    EXPECT_EQ(game.waitForLine("sent"), "sent raw 0");
    // Here the game names a window owned by the test process; the bus refuses that, and the sender
    // gets 2.
    game.command(QStringLiteral("raw 15 256 %1").arg(server));
    EXPECT_EQ(game.waitForLine("sent"), "sent raw 2");
    game.command("switch 7");
    // Message 15 with 256 bytes is a well-formed switch request, so a block let through by mistake
    // would stand in this list ahead of "switch 7".
    EXPECT_EQ(callback.waitFor(1), std::vector<std::string>{"switch 7"});
    EXPECT_EQ(log.count("without a sending window dropped"), 1);
}

TEST_F(ChannelTest, ResultsOfLookUpSendAndRegistration)
{
    zg_hwnd server = 0;
    zg_hwnd client = 0;
    // With neither window present, the missing client is what gets reported.
    EXPECT_EQ(kivipc::FindWindows("key", 0, &server, &client), kivipc::SS_NO_CLIENT_WINDOW);
    ChannelGame game({"--main", "key"});
    ASSERT_FALSE(game.ready().isEmpty());
    EXPECT_EQ(kivipc::FindWindows("key", 0, &server, &client), kivipc::SS_NO_SERVER_WINDOW);
    startServers();
    EXPECT_EQ(kivipc::FindWindows("key", 0, &server, &client), kivipc::SS_OK);

    // The client window belongs to the game, so this process may not send in its name.
    EXPECT_EQ(kivipc::Send(client, client, 20, nullptr, 0), kivipc::SS_FOREIGN_SENDER);
    EXPECT_EQ(kivipc::Send(server, 0, 20, nullptr, 0), kivipc::SS_NO_TARGET);
    // The server window lives in this very process, which is refused as a target.
    EXPECT_EQ(kivipc::Send(0, server, 20, nullptr, 0), kivipc::SS_OWN_PROCESS);
    EXPECT_EQ(kivipc::Send(server, client, 20, nullptr, 0), kivipc::SS_OK);

    EXPECT_EQ(kivipc::Register("VOSK_ZG_Main", &kivipc::ServerMessageProc),
              kivipc::SS_ALREADY_EXISTS);
    EXPECT_EQ(kivipc::Register(kivipc::ClientWindowName("key", 0), &kivipc::ServerMessageProc),
              kivipc::SS_ALREADY_EXISTS) << "held by another process";

    // A hung game costs the time-out: one log line on the main channel, none on the repair one.
    ChannelGame repairGame({"--repair", "5"});
    ASSERT_FALSE(repairGame.ready().isEmpty());
    zg_hwnd repairServer = 0;
    zg_hwnd repairClient = 0;
    ASSERT_EQ(kivgamerepair::FindWindows(5, &repairServer, &repairClient), 0);
    // A stopped process keeps its windows but handles no messages, so the sends below find their
    // targets and run into the time-outs: 1000 ms on the main channel and 5000 ms on the repair
    // one.
    stop(game.pid());
    stop(repairGame.pid());
    LogCapture log;
    EXPECT_EQ(kivipc::Send(server, client, 20, nullptr, 0), kivipc::SS_TIMEOUT);
    EXPECT_EQ(kivgamerepair::Send(repairServer, repairClient, 20, nullptr, 0), kivipc::SS_TIMEOUT);
    // One capture spans both sends, so a count of one also shows that the repair channel did not
    // write this line.
    EXPECT_EQ(log.count("[ipc] send message to game time out"), 1);
    ::kill(static_cast<pid_t>(game.pid()), SIGCONT);
    ::kill(static_cast<pid_t>(repairGame.pid()), SIGCONT);
}

TEST_F(ChannelTest, TenGamesRacingForOneKeyGetTenIndexes)
{
    std::vector<std::unique_ptr<ChannelGame>> games;
    // All ten processes are started before the first "ready" is awaited, so that their searches
    // for a free index can overlap.
    for (int i = 0; i < 10; ++i)
        games.push_back(std::make_unique<ChannelGame>(QStringList{"--main", "race"}));
    std::set<QString> indexes;
    for (auto &game : games) {
        const QString ready = game->ready();
        ASSERT_TRUE(ready.contains(" main=0:")) << ready.toStdString();
        // The part after the last colon is the index; a set keeps one copy of each, so two games
        // with the same index would leave fewer than ten.
        indexes.insert(ready.section(':', -1));
    }
    EXPECT_EQ(indexes.size(), 10u);
}

// Goes through three states of the name: free, held by a live process, and left behind by a killed
// one. Only the live holder keeps a server from starting.
TEST_F(ChannelTest, ServerStartTakesOverOnlyWhatItCan)
{
    {
        // A free name: started at once, with no take-over and no message 1.
        LogCapture log;
        EXPECT_EQ(kivipc::ServerStart(), kivipc::SS_OK);
        EXPECT_EQ(kivgamerepair::ServerStart(), kivipc::SS_OK);
        EXPECT_EQ(log.count("SS_ALREADY_EXISTS"), 0);
        EXPECT_EQ(log.count("[message]"), 0);
        kivipc::ServerStop();
        kivgamerepair::ServerStop();
    }
    {
        // Held by a live game: the take-over fails with its codes and the holder hears message 1.
        ChannelGame holder({"--hold-main", "--hold-repair"});
        ASSERT_TRUE(holder.ready().endsWith("holdmain=0 holdrepair=0"));
        LogCapture log;
        EXPECT_EQ(kivipc::ServerStart(), kivipc::SS_ALREADY_EXISTS);
        EXPECT_TRUE(log.contains("[message]DestroyWindow ret 0, last error 5"));
        EXPECT_FALSE(log.contains("UnregisterClass")) << "no call stands behind such a line";
        EXPECT_TRUE(log.contains("[message]SS_ALREADY_EXISTS"));
        // The space after the 1 matters: the prefix "main 1" would also match a line for message
        // 14.
        EXPECT_TRUE(holder.waitForLine("main 1 ").startsWith("main 1 length=0 sender=0"));

        LogCapture repairLog;
        EXPECT_EQ(kivgamerepair::ServerStart(), kivipc::SS_ALREADY_EXISTS);
        EXPECT_TRUE(holder.waitForLine("repair 1 ").startsWith("repair 1 length=0 sender=0"));
        EXPECT_EQ(repairLog.lines().size(), 0u);
    }
    {
        // Held by a process killed outright: the stale name is taken.
        ChannelGame killed({"--hold-main"});
        ASSERT_FALSE(killed.ready().isEmpty());
        killed.kill();
        EXPECT_EQ(kivipc::ServerStart(), kivipc::SS_OK);
    }
    // Stopping has to release the name at once; otherwise the registration that follows would give
    // 5.
    kivipc::ServerStop();
    EXPECT_EQ(kivipc::Register("VOSK_ZG_Main", &kivipc::ServerMessageProc), kivipc::SS_OK)
        << "free again after the stop";
}

// Holds the window thread inside a switch callback, clears the callback from a second thread, and
// checks that the dispatch ended before the clearing did.
TEST_F(ChannelTest, ClearingTheCallbackWaitsForTheDispatchInProgress)
{
    std::atomic_bool cleared{false};
    callback.blockSwitches(&cleared);
    startServers();
    ChannelGame game({"--main", "key"});
    ASSERT_FALSE(game.ready().isEmpty());
    game.command("switch 9");
    callback.waitUntilEntered();

    // Needs its own thread: clearing waits for the callback to leave, and the callback leaves only
    // after release(), so both calls on one thread would deadlock.
    std::thread clearer([&] {
        kivipc::SetServerCallback(nullptr);
        cleared = true;
    });
    callback.release();
    clearer.join();
    EXPECT_FALSE(callback.clearedWhenLeaving());
    // Read without a wait: the clearing has returned, so the dispatch is over and its line is
    // already recorded.
    EXPECT_EQ(callback.lines(), std::vector<std::string>{"switch 9"});

}

// A ticket request is kept only until its ticket goes out, one per sending window and only while
// that window lives; its key is read to the field's width, and no log line shows more of a
// sender's text than a short escaped prefix.
TEST_F(ChannelTest, TicketRequestsAreBoundedAndAnsweredOnce)
{
    startServers();
    ChannelGame game({"--main", "key"});
    ASSERT_FALSE(game.ready().isEmpty());
    game.command("ticket 0");
    callback.waitFor(1);
    EXPECT_EQ(kivipc::SendTicket(0, "key", "first"), 0);
    EXPECT_TRUE(game.waitForLine("main 14").endsWith("ticket=first"));
    EXPECT_EQ(kivipc::SendTicket(0, "key", "unasked"), kivipc::SS_NO_CLIENT_WINDOW)
        << "the request was answered";
    game.command("ticket 0");
    callback.waitFor(2);
    EXPECT_EQ(kivipc::SendTicket(0, "key", "second"), 0);

    // A flood of requests with the largest keys a block can carry, from windows that are gone.
    LogCapture log;
    // Four bytes of code, then a key that runs on to the final NUL, far beyond the 256-byte field.
    std::vector<std::uint8_t> payload(64 * 1024, 'k');
    payload.back() = 0;
    const std::int32_t code = 0;
    std::memcpy(payload.data(), &code, 4);
    const zg_hwnd gone = 0x7fff0000;
    for (int i = 0; i < 1000; ++i) {
        // The first letter cycles through a to z, so that neighbouring requests carry different
        // keys.
        payload[4] = std::uint8_t('a' + i % 26);
        // 1000 requests come from 300 made-up handles. Without the check for living windows, 300
        // entries would remain instead of one.
        kivipc::ServerMessageProc(gone + zg_hwnd(i % 300), 2, 13, 0, payload.data(), int(payload.size()));
    }
    EXPECT_EQ(kivipc::detail::ticketRequestCount(), 1u);
    game.command("ticket 0");
    game.command("ticket 0");
    // Two answered requests, 1000 from the loop and two more from the game make 1004 calls: the
    // callback hears each request, even when only one is kept.
    const std::vector<std::string> lines = callback.waitFor(1004);
    EXPECT_EQ(kivipc::detail::ticketRequestCount(), 1u) << "the stale windows' requests went";
    // Entry 2 is the loop's first request, after the two earlier tickets: letter a and 255 k,
    // which is the full field width of 256 bytes. The 0 is its code.
    EXPECT_EQ(lines[2], "ticket a" + std::string(255, 'k') + " 0");
    EXPECT_EQ(kivipc::SendTicket(0, "key", "third"), 0);

    // Two control bytes and 253 letters before the NUL: long enough to be cut in the log, with
    // bytes that must be escaped there.
    std::vector<std::uint8_t> gameId(256, 'g');
    gameId[0] = 1;
    gameId[1] = '\n';
    gameId[255] = 0;
    kivipc::ServerMessageProc(gone, 2, 15, 0, gameId.data(), int(gameId.size()));
    // The callback gets all 255 bytes unescaped; shortening and escaping apply to the log only.
    EXPECT_EQ(callback.waitFor(1005).back(), "switch " + std::string(gameId.begin(), gameId.end() - 1));
    for (const auto &line : log.lines())
        EXPECT_LT(line.text.size(), 80u) << line.text;
    // The 32-byte prefix is the two control bytes, written as four characters each, and 30
    // letters. With the 26 characters in front and the three dots that makes 67, under the limit
    // of 80 checked above.
    EXPECT_EQ(log.count("switch game from launcher=\\x01\\x0a" + std::string(30, 'g') + "..."), 1)
        << log.text();
}

} // namespace kivipctest
