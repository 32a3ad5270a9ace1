/*
 * Wraps a connection, a prepared statement and a buffered result in objects that own their SQLite
 * handles and free them on destruction. Calls go through the table from Sqlite(), which Open
 * checks for null before a connection can exist; a non-null handle therefore implies a loaded
 * table, and the other methods test only their handle. SQLiteDB fills the private fields of the
 * other two classes as a friend.
 */
#include "sqlite_db.h"

#include "sqlcipher_binding.h"

#include <cstring>

namespace ndb {

using detail::Sqlite;

SQLiteDB::~SQLiteDB()
{
    CloseConnection();
}

bool SQLiteDB::CloseConnection()
{
    if (!m_db)
        return true;
    // Running statements are told to stop, which needs the handle still open, so this comes before
    // the close.
    Sqlite()->interrupt(m_db);
    // SQLite refuses to close while statements are unfinalised and leaves the connection usable,
    // so the handle is cleared only on success.
    if (Sqlite()->close(m_db) != SQLITE_OK)
        return false;
    m_db = nullptr;
    return true;
}

bool SQLiteDB::Open(const char *path, const void *key, std::int32_t key_length, std::int32_t flags)
{
    // A connection that will not close is kept, not lost: it still holds its file.
    if (!CloseConnection() || !path || !Sqlite())
        return false;
    // SQLite can hand back a handle even when opening fails; it has to be closed as well.
    if (Sqlite()->open_v2(path, &m_db, flags, nullptr) != SQLITE_OK) {
        CloseConnection();
        return false;
    }
    int result = SQLITE_OK;
    if (key) {
        result = Sqlite()->key_v2(m_db, "main", key, key_length);
        if (result != SQLITE_OK)
            result = Sqlite()->rekey_v2(m_db, "main", key, key_length);
    }
    return result == SQLITE_OK;
}

bool SQLiteDB::Close()
{
    // Unlike CloseConnection, this does not interrupt running work.
    if (!m_db)
        return true;
    if (Sqlite()->close(m_db) != SQLITE_OK)
        return false;
    m_db = nullptr;
    return true;
}

int SQLiteDB::Prepare(SQLiteStatement &statement, const char *sql, int length)
{
    // Done before the checks, so a misuse answer also leaves the statement empty.
    statement.Finalize();
    if (!m_db || !sql)
        return SQLITE_MISUSE;
    // The terminator is counted: "SELECT 1" gives 8 + 1 = 9.
    if (length < 0)
        length = int(std::strlen(sql)) + 1;
    // A compile error leaves a null handle. Text after the first SQL statement is ignored, as no
    // tail pointer is passed.
    return Sqlite()->prepare_v2(m_db, sql, length, &statement.m_statement, nullptr);
}

int SQLiteDB::Query(const char *sql, SQLiteResultTable &table)
{
    if (!m_db || !sql)
        return SQLITE_MISUSE;
    table.Free();
    const int result
        = Sqlite()->get_table(m_db, sql, &table.m_result, &table.m_rows, &table.m_columns, nullptr);
    // The array starts with the column names. With 2 columns and 2 rows it has 6 entries, m_data
    // starts at entry 2, and GetValue(1, 0) reads m_data[2], which is entry 4.
    if (result == SQLITE_OK)
        table.m_data = table.m_result + table.m_columns;
    return result;
}

int SQLiteDB::Exec(const char *sql, RowCallback callback, void *argument)
{
    if (!m_db || !sql)
        return SQLITE_MISUSE;
    return Sqlite()->exec(m_db, sql, callback, argument, nullptr);
}

int SQLiteDB::GetErrorCode() const
{
    return m_db ? Sqlite()->errcode(m_db) : 0;
}

const char *SQLiteDB::GetErrorMessage() const
{
    return m_db ? Sqlite()->errmsg(m_db) : "";
}

SQLiteStatement::~SQLiteStatement()
{
    Finalize();
}

void SQLiteStatement::Finalize()
{
    if (!m_statement)
        return;
    // sqlite3_finalize frees the statement whatever it answers (its answer repeats the last
    // step's error), so the handle is never used again.
    Sqlite()->finalize(m_statement);
    m_statement = nullptr;
    m_done = true;
}

int SQLiteStatement::Step()
{
    if (!m_statement)
        return SQLITE_MISUSE;
    const int result = Sqlite()->step(m_statement);
    // An error leaves this false just as a row does, so a loop must check the result as well as
    // IsDone.
    m_done = result == SQLITE_DONE;
    return result;
}

int SQLiteStatement::BindText(int index, const char *text, int length, Destructor destructor)
{
    return m_statement ? Sqlite()->bind_text(m_statement, index, text, length, destructor)
                       : SQLITE_MISUSE;
}

int SQLiteStatement::BindBlob(int index, const void *data, int length, Destructor destructor)
{
    return m_statement ? Sqlite()->bind_blob(m_statement, index, data, length, destructor)
                       : SQLITE_MISUSE;
}

int SQLiteStatement::BindInt64(int index, std::int64_t value)
{
    return m_statement ? Sqlite()->bind_int64(m_statement, index, value) : SQLITE_MISUSE;
}

const char *SQLiteStatement::GetText(int column) const
{
    return m_statement ? reinterpret_cast<const char *>(Sqlite()->column_text(m_statement, column))
                       : nullptr;
}

const void *SQLiteStatement::GetBlob(int column) const
{
    return m_statement ? Sqlite()->column_blob(m_statement, column) : nullptr;
}

int SQLiteStatement::GetBytes(int column) const
{
    return m_statement ? Sqlite()->column_bytes(m_statement, column) : 0;
}

std::int64_t SQLiteStatement::GetInt64(int column) const
{
    return m_statement ? Sqlite()->column_int64(m_statement, column) : 0;
}

SQLiteResultTable::~SQLiteResultTable()
{
    Free();
}

void SQLiteResultTable::Free()
{
    // The pointer to free is the one SQLite returned, not m_data, which points past the names.
    if (m_result)
        Sqlite()->free_table(m_result);
    m_result = nullptr;
    m_data = nullptr;
    m_rows = 0;
    m_columns = 0;
}

const char *SQLiteResultTable::GetValue(int row, int column) const
{
    if (!m_data || row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return nullptr;
    return m_data[row * m_columns + column];
}

} // namespace ndb
