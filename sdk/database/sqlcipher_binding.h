// The private binding to SQLCipher (internal to ndb).
//
// The library cannot link SQLCipher the ordinary way: its sqlite3_* names are the system
// SQLite's, so in a game that loaded libsqlite3 first the calls would go there. It is loaded by
// the absolute path found at configure time with RTLD_DEEPBIND, so its own calls stay inside it,
// and the functions ndb uses are looked up into one table.
#pragma once

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <string>

namespace ndb::detail {

struct SqliteApi
{
    decltype(&sqlite3_open_v2) open_v2;
    decltype(&sqlite3_close) close;
    decltype(&sqlite3_interrupt) interrupt;
    decltype(&sqlite3_key_v2) key_v2;
    decltype(&sqlite3_rekey_v2) rekey_v2;
    decltype(&sqlite3_exec) exec;
    decltype(&sqlite3_errcode) errcode;
    decltype(&sqlite3_errmsg) errmsg;
    decltype(&sqlite3_prepare_v2) prepare_v2;
    decltype(&sqlite3_finalize) finalize;
    decltype(&sqlite3_step) step;
    decltype(&sqlite3_bind_text) bind_text;
    decltype(&sqlite3_bind_blob) bind_blob;
    decltype(&sqlite3_bind_int64) bind_int64;
    decltype(&sqlite3_column_text) column_text;
    decltype(&sqlite3_column_blob) column_blob;
    decltype(&sqlite3_column_bytes) column_bytes;
    decltype(&sqlite3_column_int64) column_int64;
    decltype(&sqlite3_get_table) get_table;
    decltype(&sqlite3_free_table) free_table;
};

// The table of the library at `path`; null when it cannot be loaded or lacks a function (it is
// then unloaded again).
const SqliteApi *LoadSqlite(const std::string &path);

// The table of the configured SQLCipher, loaded once per process and never unloaded.
const SqliteApi *Sqlite();

} // namespace ndb::detail
