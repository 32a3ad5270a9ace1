// ndb: a thin object layer over the library's keyed SQLite database (SQLCipher, reached through a
// private binding, so the game's own SQLite is never touched).
//
// The classes pass SQLite's result codes through unchanged (0 OK, 21 MISUSE, 100 ROW, 101 DONE,
// 26 NOTADB for a wrong key, seen at the first statement); a missing connection, statement or SQL
// text gives 21, null or 0. They never throw and never log. Texts and bytes the getters return
// belong to SQLite: a statement's until its next step or finalisation, a table's until it is
// filled again or destroyed.
#pragma once

#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

namespace ndb {

class SQLiteStatement;
class SQLiteResultTable;

class SQLiteDB
{
public:
    using RowCallback = int (*)(void *argument, int columns, char **values, char **names);

    SQLiteDB() = default;
    // Interrupts and closes the connection.
    virtual ~SQLiteDB();
    SQLiteDB(const SQLiteDB &) = delete;
    SQLiteDB &operator=(const SQLiteDB &) = delete;

    // Closes a held connection first (false, and that connection kept, when it will not close),
    // then opens `path` with `flags` and, when a key is given, keys it (re-keys when keying
    // reports an error). False for a null path, a failed open or key, or when SQLCipher cannot
    // be loaded.
    bool Open(const char *path, const void *key, std::int32_t key_length, std::int32_t flags);
    // True when closed or none was open; false, connection kept, while statements are prepared.
    bool Close();
    bool IsOpen() const { return m_db != nullptr; }

    // Finalises what `statement` held, then prepares `sql` into it (a negative length: the whole
    // text and its terminator).
    int Prepare(SQLiteStatement &statement, const char *sql, int length);
    // Runs `sql` and keeps its whole result in `table`.
    int Query(const char *sql, SQLiteResultTable &table);
    // Runs one or more statements; `callback` (may be null) sees each result row.
    int Exec(const char *sql, RowCallback callback, void *argument);

    // The connection's last result; 0 and "" when closed.
    int GetErrorCode() const;
    const char *GetErrorMessage() const;

private:
    bool CloseConnection();

    sqlite3 *m_db = nullptr;
};

class SQLiteStatement
{
public:
    using Destructor = void (*)(void *);

    SQLiteStatement() = default;
    virtual ~SQLiteStatement();
    SQLiteStatement(const SQLiteStatement &) = delete;
    SQLiteStatement &operator=(const SQLiteStatement &) = delete;

    // One step: 100 for a row, 101 at the end.
    int Step();
    // Parameters count from 1. A null destructor: the caller keeps the bytes alive until the
    // statement is finished.
    int BindText(int index, const char *text, int length, Destructor destructor);
    int BindBlob(int index, const void *data, int length, Destructor destructor);
    int BindInt64(int index, std::int64_t value);
    // Columns count from 0.
    const char *GetText(int column) const;
    const void *GetBlob(int column) const;
    int GetBytes(int column) const;
    std::int64_t GetInt64(int column) const;

    // True after construction, finalisation and a step that answered 101.
    bool IsDone() const { return m_done; }

private:
    friend class SQLiteDB;
    void Finalize();

    bool m_done = true;
    sqlite3_stmt *m_statement = nullptr;
};

class SQLiteResultTable
{
public:
    SQLiteResultTable() = default;
    virtual ~SQLiteResultTable();
    SQLiteResultTable(const SQLiteResultTable &) = delete;
    SQLiteResultTable &operator=(const SQLiteResultTable &) = delete;

    // Null for SQL NULL, without a result, or outside the rows and columns.
    const char *GetValue(int row, int column) const;
    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_columns; }
    // True when the table holds no result.
    bool IsNull() const { return m_result == nullptr; }

private:
    friend class SQLiteDB;
    void Free();

    int m_rows = 0;
    int m_columns = 0;
    char **m_result = nullptr;
    char **m_data = nullptr;
};

} // namespace ndb
