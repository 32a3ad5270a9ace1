/*
 * Loads the system SQLite with its symbols globally visible, and reports how that library answers
 * a first statement on a given file.
 */
#include "SystemSqlite.h"

#include <dlfcn.h>
#include <sqlite3.h>

SystemSqlite::SystemSqlite()
    : m_library(::dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_GLOBAL))
{}

int SystemSqlite::firstStatement(const std::string &path) const
{
    const auto get = [this](const char *name) { return ::dlsym(m_library, name); };
    const auto open = reinterpret_cast<decltype(&sqlite3_open_v2)>(get("sqlite3_open_v2"));
    const auto prepare = reinterpret_cast<decltype(&sqlite3_prepare_v2)>(get("sqlite3_prepare_v2"));
    const auto finalize = reinterpret_cast<decltype(&sqlite3_finalize)>(get("sqlite3_finalize"));
    const auto close = reinterpret_cast<decltype(&sqlite3_close)>(get("sqlite3_close"));
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    open(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Preparing is enough, without a step: compiling the query makes SQLite read the schema from
    // the file, so an encrypted one already fails here.
    const int result =
        prepare(db, "SELECT count(*) FROM sqlite_master", -1, &statement, nullptr);
    finalize(statement);
    close(db);
    return result;
}
