// ndb over the private SQLCipher binding, in a process that has the system SQLite loaded
// globally, as a game may.
#include "sqlcipher_binding.h"
#include "sqlite_db.h"

#include "Sandbox.h"
#include "SystemSqlite.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The sum is 2 (read-write) + 4 (create) + 65536 (serialised).
constexpr std::int32_t kLocalStoreFlags = 65542; // read-write, create, serialised

// The system SQLite, loaded globally before any test runs.
const SystemSqlite g_system;

// Gives the tests sandbox file paths and one way of opening a database with fixed flags.
class SqliteDb : public SandboxTest
{
protected:
    std::string file(const char *name = "123-64-tolv.db") const { return path(name).toStdString(); }
    bool open(ndb::SQLiteDB &db, const std::string &path, const std::string &key)
    {
        // An empty key is passed as a null pointer, which makes Open skip keying altogether and
        // leaves the file unencrypted.
        return db.Open(path.c_str(), key.empty() ? nullptr : key.data(), int(key.size()),
                       kLocalStoreFlags);
    }
};

// Writes a keyed file, then reads it with the right key, a wrong key and the system library, and
// finally checks that a file made without a key is readable by the system library.
TEST_F(SqliteDb, KeyedFileReopensOnlyWithItsKey)
{
    ASSERT_TRUE(g_system.loaded());
    const std::string key = "sixteen pieces of the local key";
    {
        // The block's end destroys the connection, so the next one starts from the file on disk
        // and not from an already keyed handle.
        ndb::SQLiteDB db;
        ASSERT_TRUE(open(db, file(), key));
        ASSERT_EQ(db.Exec("CREATE TABLE config(name TEXT PRIMARY KEY, value TEXT);"
                          "INSERT INTO config VALUES('device', '{\"id\":1}');",
                          nullptr, nullptr),
                  0);
    }
    {
        ndb::SQLiteDB db;
        ASSERT_TRUE(open(db, file(), key));
        ndb::SQLiteResultTable table;
        ASSERT_EQ(db.Query("SELECT value FROM config WHERE name='device'", table), 0);
        EXPECT_STREQ(table.GetValue(0, 0), "{\"id\":1}");
    }
    {
        ndb::SQLiteDB db;
        ASSERT_TRUE(open(db, file(), "another key")) << "a wrong key is not seen when keying";
        // This is the first statement to read the file, so the wrong key shows up here as 26
        // (NOTADB), although IF NOT EXISTS looks harmless.
        EXPECT_EQ(db.Exec("CREATE TABLE IF NOT EXISTS user_info(id TEXT)", nullptr, nullptr), 26);
        EXPECT_EQ(db.GetErrorCode(), 26);
        EXPECT_STRNE(db.GetErrorMessage(), "");
    }
    EXPECT_EQ(g_system.firstStatement(file()), SQLITE_NOTADB) << "the system SQLite cannot read it";

    ndb::SQLiteDB plain;
    ASSERT_TRUE(open(plain, file("plain.db"), ""));
    ASSERT_EQ(plain.Exec("CREATE TABLE t(x)", nullptr, nullptr), 0);
    // Closed explicitly, so that the system library opens the file with no other connection on it.
    ASSERT_TRUE(plain.Close());
    EXPECT_EQ(g_system.firstStatement(file("plain.db")), SQLITE_OK)
        << "without a key the file is plain SQLite";
}

// Reopens one object on a second file, then makes Open fail in two ways and checks that no
// connection is left behind.
TEST_F(SqliteDb, OpenClosesTheHeldConnectionFirst)
{
    ndb::SQLiteDB db;
    ASSERT_TRUE(open(db, file("first.db"), "k"));
    ASSERT_EQ(db.Exec("CREATE TABLE only_in_first(x)", nullptr, nullptr), 0);
    ASSERT_TRUE(open(db, file("second.db"), "k"));
    ndb::SQLiteResultTable table;
    // The new file has an empty schema. A row here would be only_in_first, meaning that the old
    // connection was still in use.
    ASSERT_EQ(db.Query("SELECT name FROM sqlite_master", table), 0);
    EXPECT_EQ(table.GetRowCount(), 0);

    EXPECT_FALSE(db.Open(nullptr, nullptr, 0, kLocalStoreFlags));
    EXPECT_FALSE(db.IsOpen()) << "closed first, even for a null path";
    EXPECT_EQ(db.GetErrorCode(), 0);
    EXPECT_STREQ(db.GetErrorMessage(), "");
    // The create flag makes a missing file but not missing folders, so SQLite itself fails here,
    // and Open must release the handle of the failed attempt.
    EXPECT_FALSE(
        db.Open(path("missing/folder/x.db").toStdString().c_str(), nullptr, 0, kLocalStoreFlags));
    EXPECT_FALSE(db.IsOpen());
}

TEST_F(SqliteDb, StatementsStepBindAndRead)
{
    ndb::SQLiteDB db;
    ASSERT_TRUE(open(db, file(), "k"));
    ASSERT_EQ(
        db.Exec("CREATE TABLE image_cache(url TEXT, data BLOB, expire INTEGER)", nullptr, nullptr),
        0);
    {
        // The insert is finalised at the end of this block; left alive, it would also hold the
        // connection open in the Close checks below.
        ndb::SQLiteStatement insert;
        ASSERT_EQ(db.Prepare(insert, "INSERT INTO image_cache VALUES(?, ?, ?)", -1), 0);
        // The explicit length keeps all three bytes; without it the string would end at the
        // leading zero byte and be empty.
        const std::string blob("\x00\x01\x02", 3);
        // With null destructors SQLite does not copy, so the literal and blob must stay unchanged
        // until Step has run.
        EXPECT_EQ(insert.BindText(1, "https://cdn/a.png", -1, nullptr), 0);
        EXPECT_EQ(insert.BindBlob(2, blob.data(), int(blob.size()), nullptr), 0);
        EXPECT_EQ(insert.BindInt64(3, 604800), 0);
        EXPECT_EQ(insert.Step(), 101);
        EXPECT_TRUE(insert.IsDone());
    }
    ndb::SQLiteStatement select;
    // The constant NULL column checks that SQL NULL reads back as a null pointer from both
    // getters.
    ASSERT_EQ(db.Prepare(select, "SELECT url, data, expire, NULL FROM image_cache", -1), 0);
    EXPECT_EQ(select.Step(), 100);
    EXPECT_FALSE(select.IsDone());
    EXPECT_STREQ(select.GetText(0), "https://cdn/a.png");
    ASSERT_EQ(select.GetBytes(1), 3);
    EXPECT_EQ(std::string(static_cast<const char *>(select.GetBlob(1)), 3),
              std::string("\x00\x01\x02", 3));
    EXPECT_EQ(select.GetInt64(2), 604800);
    EXPECT_EQ(select.GetText(3), nullptr);
    EXPECT_EQ(select.GetBlob(3), nullptr);

    // The refused close must leave the statement usable too, which the next Step proves by
    // reaching the end normally.
    EXPECT_FALSE(db.Close()) << "a prepared statement keeps the connection open";
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(select.Step(), 101);
    EXPECT_TRUE(select.IsDone());

    // Prepare finalises the old select before it compiles the faulty text, so afterwards no
    // statement is left and the Close below can succeed.
    EXPECT_NE(db.Prepare(select, "SELEKT", -1), 0);
    EXPECT_EQ(select.Step(), 21) << "a failed prepare leaves no statement";
    EXPECT_TRUE(db.Close());
}

// Calls on the closed database and the unprepared statement are answered by the wrappers' own null
// checks, with 21, null or 0.
TEST_F(SqliteDb, MisuseWithoutConnectionOrStatement)
{
    ndb::SQLiteDB closed;
    ndb::SQLiteStatement never;
    ndb::SQLiteResultTable table;
    EXPECT_EQ(closed.Prepare(never, "SELECT 1", -1), 21);
    EXPECT_EQ(closed.Query("SELECT 1", table), 21);
    EXPECT_EQ(closed.Exec("SELECT 1", nullptr, nullptr), 21);
    EXPECT_TRUE(closed.Close());
    EXPECT_EQ(never.Step(), 21);
    EXPECT_EQ(never.BindText(1, "x", 1, nullptr), 21);
    EXPECT_EQ(never.BindBlob(1, "x", 1, nullptr), 21);
    EXPECT_EQ(never.BindInt64(1, 1), 21);
    EXPECT_EQ(never.GetText(0), nullptr);
    EXPECT_EQ(never.GetBlob(0), nullptr);
    EXPECT_EQ(never.GetBytes(0), 0);
    EXPECT_EQ(never.GetInt64(0), 0);
    EXPECT_TRUE(never.IsDone());
    EXPECT_TRUE(table.IsNull());

    ndb::SQLiteDB db;
    ASSERT_TRUE(open(db, file(), "k"));
    // The connection is open this time, so 21 can only come from the check on the SQL text.
    EXPECT_EQ(db.Exec(nullptr, nullptr, nullptr), 21);
    EXPECT_EQ(db.Query(nullptr, table), 21);
}

TEST_F(SqliteDb, ResultTables)
{
    ndb::SQLiteDB db;
    ASSERT_TRUE(open(db, file(), "k"));
    ASSERT_EQ(db.Exec("CREATE TABLE user_info(id TEXT, json TEXT);"
                      "INSERT INTO user_info VALUES('u1', '{}'), ('u2', NULL);",
                      nullptr, nullptr),
              0);
    ndb::SQLiteResultTable table;
    ASSERT_EQ(db.Query("SELECT id, json FROM user_info ORDER BY id", table), 0);
    EXPECT_FALSE(table.IsNull());
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetColumnCount(), 2);
    // The four values lie in a row as u1, {}, u2, NULL, so (1, 0) is index 1 * 2 + 0 = 2.
    EXPECT_STREQ(table.GetValue(1, 0), "u2");
    EXPECT_EQ(table.GetValue(1, 1), nullptr) << "SQL NULL";
    EXPECT_EQ(table.GetValue(-1, 0), nullptr);
    // Without the column check this would be index 0 * 2 + 2 = 2 and wrongly return u2; row 2
    // below would be index 4, past the last value.
    EXPECT_EQ(table.GetValue(0, 2), nullptr);
    EXPECT_EQ(table.GetValue(2, 0), nullptr);

    // Reusing the table frees the earlier result first. A query without rows still stores a
    // result, so IsNull tells "no rows" apart from "never filled".
    ASSERT_EQ(db.Query("SELECT id FROM user_info WHERE id='none'", table), 0);
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_FALSE(table.IsNull());
    EXPECT_EQ(table.GetValue(0, 0), nullptr);

    int rows = 0;
    // The lambda captures nothing, so it converts to a plain function pointer and counts through
    // the argument instead. Returning 0 lets the query go on; another value would abort it.
    ASSERT_EQ(db.Exec(
                  "SELECT id FROM user_info",
                  [](void *count, int, char **, char **) {
                      ++*static_cast<int *>(count);
                      return 0;
                  },
                  &rows),
              0);
    EXPECT_EQ(rows, 2);
}

TEST(SqlcipherBinding, MissingLibraryOrFunctionGivesNoTable)
{
    // LoadSqlite is called directly because Sqlite() takes no path and keeps its first answer.
    EXPECT_NE(ndb::detail::LoadSqlite(ZG_SQLCIPHER_LIBRARY), nullptr);
    EXPECT_EQ(ndb::detail::LoadSqlite("/nonexistent/libsqlcipher.so.0"), nullptr);
    // The library itself loads, and the lookup then fails at the first key function, so this
    // covers the incomplete table and not the failed load.
    EXPECT_EQ(ndb::detail::LoadSqlite("libsqlite3.so.0"), nullptr)
        << "the system SQLite has no codec functions";
}

} // namespace
