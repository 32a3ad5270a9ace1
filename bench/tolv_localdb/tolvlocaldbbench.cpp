// The library's local database (SQLCipher through the private binding) against Debian's
// unkeyed SQLite, running the same statements.
//
// Prints: the mean time of LocalDb::Open (key file read, SQLCipher's key derivation at the
// first statement, five "create table if not exists"); the mean time of one SaveConfig +
// LoadConfig pair through RunDbTask (a hop to the database thread and a wait for each); and the
// same two statements on the system SQLite, once on the calling thread and once through the
// same database-thread hop. Files go to a temporary folder that is removed afterwards.
//
//   tolv_localdb [pairs] [opens]      (defaults 1000 and 20)
#include "global_service.h"
#include "init_parameters.h"
#include "storage_host.h"
#include "tolv_data_storage.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Keeps fractions of a microsecond, which an integer duration cast would cut off.
double micros(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// The storage host for this bench: database work goes to the service's database thread and blocks
// the caller until it is done, while work for a UI thread is dropped with false, as the bench has
// none.
class BenchHost : public StorageHost
{
public:
    explicit BenchHost(std::string folder)
        : m_folder(std::move(folder))
    {}
    bool RunOnDbThread(std::function<bool()> operation) override
    {
        return GlobalService::GetInstance().RunAndWait(GlobalService::kDb, operation);
    }
    bool PostToUiThread(std::function<void()>) override { return false; }
    std::string DataPath() override { return m_folder; }

private:
    std::string m_folder;
};

// The same statements as LocalDb's SaveConfig and LoadConfig, on the system SQLite.
class PlainStore
{
public:
    explicit PlainStore(const std::string &file)
    {
        // The full mutex mode lets one connection be used from several threads; main uses this one
        // first on its own thread and then on the database thread.
        sqlite3_open_v2(file.c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
        // Created here so the timed pairs contain only the save and the load.
        sqlite3_exec(m_db, "create table if not exists config(id text primary key,value text)",
                     nullptr, nullptr, nullptr);
    }
    ~PlainStore() { sqlite3_close(m_db); }
    // Prepares, runs and finalizes the statement on every call, so compiling the SQL is part of
    // the measured time. With no surrounding transaction, each save commits by itself.
    bool save(const std::string &id, const std::string &value)
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_db, "replace into config(id,value) values(?,?)", -1, &statement,
                           nullptr);
        // A null destructor means SQLite does not copy the text, so `id` and `value` must stay
        // unchanged until the statement is finalized.
        sqlite3_bind_text(statement, 1, id.data(), int(id.size()), nullptr);
        sqlite3_bind_text(statement, 2, value.data(), int(value.size()), nullptr);
        const bool done = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_finalize(statement);
        return done;
    }
    // An id with no row counts as success and yields an empty value; false is left for a real
    // failure of the step.
    bool load(const std::string &id, std::string &value)
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_db, "select * from config where id=?", -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, id.data(), int(id.size()), nullptr);
        const int step = sqlite3_step(statement);
        // Column 1 is `value`, since the table is declared as id, value.
        const auto *text = step == SQLITE_ROW ? sqlite3_column_text(statement, 1) : nullptr;
        // Copied before the finalize below, which frees the text SQLite returned.
        value = text ? reinterpret_cast<const char *>(text) : "";
        sqlite3_finalize(statement);
        return step == SQLITE_ROW || step == SQLITE_DONE;
    }

private:
    sqlite3 *m_db = nullptr;
};

// Calls `pair` with 0 to pairs - 1 and returns the mean time. Building the id and comparing the
// value read are timed too, equally for all three variants. The first failure ends the program, so
// no mean is printed from partly failed work.
template<typename Pair>
double perPairMicros(int pairs, Pair pair)
{
    const auto start = Clock::now();
    for (int i = 0; i < pairs; ++i) {
        if (!pair(i)) {
            std::fprintf(stderr, "a statement failed at pair %d\n", i);
            std::exit(1);
        }
    }
    return micros(Clock::now() - start) / pairs;
}

} // namespace

int main(int argc, char **argv)
{
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int opens = argc > 2 ? std::atoi(argv[2]) : 20;
    // The process id keeps the files of runs going on at the same time apart.
    const fs::path folder = fs::temp_directory_path() / ("tolv_localdb." + std::to_string(::getpid()));
    fs::create_directories(folder);
    BenchHost host(folder.string() + "/");
    // The host, the game id and the service's threads are put in place before the first use of
    // LocalDb.
    InstallStorageHost(&host);
    ModifyInitParameters([](InitParameters &p) { p.game_id = "bench"; });
    GlobalService::GetInstance().Start();
    LocalDb &db = LocalDb::GetInstance();

    double openTotal = 0;
    for (int i = 0; i < opens; ++i) {
        // Closing comes before the clock starts, so each round times a full open and nothing of
        // the close. The last open stays in place for the pairs below.
        db.Close();
        const auto start = Clock::now();
        if (!db.Open()) {
            std::fprintf(stderr, "LocalDb::Open failed: %s\n", db.GetLastError().c_str());
            return 1;
        }
        openTotal += micros(Clock::now() - start);
    }
    const std::string value(64, 'v');
    const double keyed = perPairMicros(pairs, [&](int i) {
        // The ids cycle through key0 to key49, so pair 50 writes key0 again. With 1000 pairs, the
        // first 50 add rows and the other 950 replace them.
        const std::string id = "key" + std::to_string(i % 50);
        std::string read;
        // The save must finish before the load starts, and the comparison proves that the pair
        // really went through the database. Capturing locals by reference relies on RunDbTask
        // waiting for the task.
        return RunDbTask([&](LocalDb &d) { return d.SaveConfig(id, value); })
               && RunDbTask([&](LocalDb &d) { return d.LoadConfig(id, read); }) && read == value;
    });
    db.Close();

    PlainStore plain((folder / "plain.db").string());
    const double plainHere = perPairMicros(pairs, [&](int i) {
        const std::string id = "key" + std::to_string(i % 50);
        std::string read;
        return plain.save(id, value) && plain.load(id, read) && read == value;
    });
    GlobalService &service = GlobalService::GetInstance();
    // Uses the same store and ids as the run above, so its rows already exist. The difference from
    // `plainHere` is mainly the two thread hops, and the difference from `keyed` mainly the keyed
    // library and its binding.
    const double plainHop = perPairMicros(pairs, [&](int i) {
        const std::string id = "key" + std::to_string(i % 50);
        std::string read;
        return service.RunAndWait(GlobalService::kDb, [&] { return plain.save(id, value); })
               && service.RunAndWait(GlobalService::kDb, [&] { return plain.load(id, read); })
               && read == value;
    });

    std::printf("LocalDb::Open (SQLCipher 3, key derivation, five tables): %.0f us mean of %d\n",
                openTotal / opens, opens);
    std::printf("SaveConfig + LoadConfig through RunDbTask (SQLCipher):   %.1f us per pair (%d)\n",
                keyed, pairs);
    std::printf("same statements, system SQLite %s, calling thread:    %.1f us per pair\n",
                sqlite3_libversion(), plainHere);
    std::printf("same statements, system SQLite, database-thread hop:     %.1f us per pair\n",
                plainHop);
    // The service stops before the host is taken away, because the host is a local object that
    // database work may go through; the files are removed last.
    GlobalService::GetInstance().Stop();
    InstallStorageHost(nullptr);
    fs::remove_all(folder);
    return 0;
}
