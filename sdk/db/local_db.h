// The library's local keyed database: one SQLCipher file per game in the data folder, with the
// tables config, user_info, event_info, login_record and image_cache, and one operation per
// statement. Operations report failure by their result; the text of the last recorded failure
// ("db err [code] [message]") is kept for the stored-records layer to log.
//
// The key joins four of sixteen eight-character pieces that are made per user on first use in
// the data folder's key file (mode 0600); a file is readable only with the key it was written
// with.
#pragma once

#include "sqlite_db.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class LocalDb
{
public:
    static LocalDb &GetInstance();
    virtual ~LocalDb();

    // OpenKeyed, then CreateTables.
    bool Open();
    bool OpenKeyed();
    bool CreateTables();
    // True when nothing was open or it closed.
    bool Close();
    // Close (result ignored), then delete the file; whether it was deleted.
    bool CloseAndDeleteFile();
    std::string GetLastError() const;

    bool SaveUser(const std::string &id, const std::string &detail);
    bool LoadUser(const std::string &id, std::pair<std::string, std::string> &user);
    bool LoadUsers(std::vector<std::pair<std::string, std::string>> &users);
    bool DeleteUser(const std::string &id);
    bool SaveEvent(const std::string &id, const std::string &detail);
    bool LoadEvent(const std::string &id, std::string &detail);
    bool SaveConfig(const std::string &id, const std::string &value);
    bool LoadConfig(const std::string &id, std::string &value);
    bool SaveImage(const std::string &id, const std::string &bytes);
    bool LoadImage(const std::string &id, std::int64_t &time, std::string &bytes);

private:
    LocalDb() = default;

    void RecordError();
    bool Prepare(ndb::SQLiteStatement &statement, const char *head, const char *table,
                 const char *tail);
    bool BindTexts(ndb::SQLiteStatement &statement, std::initializer_list<const std::string *> texts);
    bool Write(const char *head, const char *table, const char *tail,
               std::initializer_list<const std::string *> texts);
    // One-row read of column 1 into `value` ("" without a row or for NULL).
    bool ReadText(const char *table, const std::string &id, std::string &value);

    ndb::SQLiteDB m_db;
    mutable std::mutex m_errorLock;
    std::string m_lastError; // guarded by m_errorLock
};

// The database file: data folder cut after its last separator, then "<game id>-64-tolv.db";
// empty when the data folder has no separator after its first character.
std::string GetLocalDbPath();
bool DeleteLocalDbFile();
// The 32-character key; empty when the key file cannot be made or read. A key file of the
// wrong size is replaced by a new key, and `replaced` (when given) says so.
std::string BuildDbKey(bool *replaced = nullptr);
// The key file in the data folder.
std::string GetDbKeyFilePath();
