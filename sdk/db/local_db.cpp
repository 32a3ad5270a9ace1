#include "local_db.h"

#include "file_util.h"
#include "init_parameters.h"
#include "storage_host.h"
#include "string_util.h"
#include "time_util.h"

#include "KeyFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

constexpr int kOpenFlags = 65542; // read-write, create, serialised
constexpr int kRow = 100;
constexpr int kDone = 101;
constexpr std::size_t kPieceSize = 8;
constexpr std::size_t kPieceCount = 16;
constexpr std::array<std::size_t, 4> kKeyPieces = {5, 11, 2, 14};
constexpr const char kKeyFileName[] = "tolv-db.key";

constexpr const char *kSchema[] = {
    "create table if not exists config(id text primary key,value text)",
    "create table if not exists user_info(id text primary key,detail text)",
    "create table if not exists event_info(id text primary key, detail text)",
    "create table if not exists login_record(id text primary key)",
    "create table if not exists image_cache(id text primary key, ts integer, file blob)",
};

std::string DataPath()
{
    StorageHost *host = CurrentStorageHost();
    return host ? host->DataPath() : std::string();
}

// Sixteen pieces of letters and digits from the system's random source (bytes that would bias
// the choice of character are drawn again).
bool MakeKeyPieces(std::string &pieces)
{
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr unsigned kLetters = sizeof kAlphabet - 1;
    constexpr unsigned kUnbiased = 256 - 256 % kLetters;
    pieces.clear();
    while (pieces.size() < kPieceSize * kPieceCount) {
        std::array<unsigned char, 64> random{};
        const ssize_t got = ::getrandom(random.data(), random.size(), 0);
        if (got <= 0)
            return false;
        for (ssize_t i = 0; i < got && pieces.size() < kPieceSize * kPieceCount; ++i) {
            if (random[std::size_t(i)] < kUnbiased)
                pieces.push_back(kAlphabet[random[std::size_t(i)] % kLetters]);
        }
    }
    return true;
}

// True for a file of exactly the pieces' size. A read error (a folder in the file's place) is
// a failed read, never an exception.
bool ReadKeyPieces(const std::string &path, std::string &pieces)
{
    pieces.clear();
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "rb"),
                                                                &std::fclose);
    if (!file)
        return false;
    std::array<char, kPieceSize * kPieceCount + 1> buffer{};
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
    pieces.assign(buffer.data(), got);
    return got == kPieceSize * kPieceCount;
}

} // namespace

LocalDb &LocalDb::GetInstance()
{
    static LocalDb instance;
    return instance;
}

LocalDb::~LocalDb() = default;

std::string GetDbKeyFilePath()
{
    const std::string folder = DataPath();
    return folder.empty() ? std::string() : folder + kKeyFileName;
}

std::string BuildDbKey(bool *replaced)
{
    if (replaced)
        *replaced = false;
    const std::string path = GetDbKeyFilePath();
    if (path.empty())
        return {};
    std::string pieces;
    if (!ReadKeyPieces(path, pieces)) {
        // A key file of another size is damaged (a complete one is linked into place whole):
        // it makes way for a new key, and what it enciphered cannot be read any more.
        std::error_code error;
        const bool damaged = std::filesystem::exists(path, error);
        if (damaged && !qbase::DeleteFile(path))
            return {};
        std::string made;
        if (!MakeKeyPieces(made) || !platform::createKey(path, made.data(), made.size())
            || !ReadKeyPieces(path, pieces))
            return {};
        if (replaced)
            *replaced = damaged;
    }
    std::string key;
    for (std::size_t piece : kKeyPieces)
        key.append(pieces, piece * kPieceSize, kPieceSize);
    return key;
}

std::string GetLocalDbPath()
{
    std::string folder;
    if (!qbase::FilePathApartDirectory(DataPath(), folder))
        return {};
    return folder + GetInitParameters().game_id + "-64-tolv.db";
}

bool DeleteLocalDbFile()
{
    return qbase::DeleteFile(GetLocalDbPath());
}

bool LocalDb::Open()
{
    return OpenKeyed() && CreateTables();
}

bool LocalDb::OpenKeyed()
{
    const std::string path = GetLocalDbPath();
    bool replaced = false;
    const std::string key = BuildDbKey(&replaced);
    if (path.empty() || key.empty())
        return false;
    if (replaced)
        DeleteLocalDbFile();
    // The player's own: made (or narrowed) before the store writes anything into it; its
    // journals take its mode.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || ::fchmod(fd, 0600) != 0) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return m_db.Open(path.c_str(), key.data(), std::int32_t(key.size()), kOpenFlags)
           && m_db.IsOpen();
}

bool LocalDb::CreateTables()
{
    for (const char *statement : kSchema) {
        if (m_db.Exec(statement, nullptr, nullptr) != 0)
            return false;
    }
    return true;
}

bool LocalDb::Close()
{
    return m_db.Close();
}

bool LocalDb::CloseAndDeleteFile()
{
    Close();
    return DeleteLocalDbFile();
}

std::string LocalDb::GetLastError() const
{
    std::lock_guard<std::mutex> lock(m_errorLock);
    return m_lastError;
}

void LocalDb::RecordError()
{
    const std::string text =
        qbase::StringPrintf("db err [%d] [%s]", m_db.GetErrorCode(), m_db.GetErrorMessage());
    std::lock_guard<std::mutex> lock(m_errorLock);
    m_lastError = text;
}

bool LocalDb::Prepare(ndb::SQLiteStatement &statement, const char *head, const char *table,
                      const char *tail)
{
    const std::string sql = std::string(head) + table + tail;
    if (m_db.Prepare(statement, sql.c_str(), -1) != 0) {
        RecordError();
        return false;
    }
    return true;
}

bool LocalDb::BindTexts(ndb::SQLiteStatement &statement,
                        std::initializer_list<const std::string *> texts)
{
    int index = 1;
    for (const std::string *text : texts) {
        if (statement.BindText(index++, text->data(), int(text->size()), nullptr) != 0) {
            RecordError();
            return false;
        }
    }
    return true;
}

bool LocalDb::Write(const char *head, const char *table, const char *tail,
                    std::initializer_list<const std::string *> texts)
{
    ndb::SQLiteStatement statement;
    return Prepare(statement, head, table, tail) && BindTexts(statement, texts)
           && statement.Step() == kDone;
}

bool LocalDb::ReadText(const char *table, const std::string &id, std::string &value)
{
    ndb::SQLiteStatement statement;
    if (!Prepare(statement, "select * from ", table, " where id=?") || !BindTexts(statement, {&id}))
        return false;
    const int step = statement.Step();
    if (step != kRow && step != kDone) {
        RecordError();
        return false;
    }
    const char *text = step == kRow ? statement.GetText(1) : nullptr;
    value = text ? text : "";
    return true;
}

bool LocalDb::SaveUser(const std::string &id, const std::string &detail)
{
    return Write("replace into ", "user_info", "(id,detail) values(?,?)", {&id, &detail});
}

bool LocalDb::LoadUser(const std::string &id, std::pair<std::string, std::string> &user)
{
    ndb::SQLiteStatement statement;
    if (!Prepare(statement, "select * from ", "user_info", " where id=?")
        || !BindTexts(statement, {&id}))
        return false;
    const int step = statement.Step();
    if (step == kRow) {
        const char *stored = statement.GetText(0);
        const char *detail = statement.GetText(1);
        user = {stored ? stored : "", detail ? detail : ""};
        return true;
    }
    if (step == kDone)
        return true;
    RecordError();
    return false;
}

bool LocalDb::LoadUsers(std::vector<std::pair<std::string, std::string>> &users)
{
    ndb::SQLiteStatement statement;
    if (!Prepare(statement, "select id,detail from ", "user_info", ""))
        return false;
    int step;
    while ((step = statement.Step()) == kRow) {
        const char *id = statement.GetText(0);
        const char *detail = statement.GetText(1);
        users.emplace_back(id ? id : "", detail ? detail : "");
    }
    if (step != kDone) {
        RecordError();
        return false;
    }
    return true;
}

bool LocalDb::DeleteUser(const std::string &id)
{
    return Write("delete from ", "user_info", " where id=?", {&id});
}

bool LocalDb::SaveEvent(const std::string &id, const std::string &detail)
{
    return Write("replace into ", "event_info", "(id,detail) values(?,?)", {&id, &detail});
}

bool LocalDb::LoadEvent(const std::string &id, std::string &detail)
{
    return ReadText("event_info", id, detail);
}

bool LocalDb::SaveConfig(const std::string &id, const std::string &value)
{
    return Write("replace into ", "config", "(id,value) values(?,?)", {&id, &value});
}

bool LocalDb::LoadConfig(const std::string &id, std::string &value)
{
    return ReadText("config", id, value);
}

bool LocalDb::SaveImage(const std::string &id, const std::string &bytes)
{
    ndb::SQLiteStatement statement;
    if (!Prepare(statement, "replace into ", "image_cache", "(id,ts,file) values(?,?,?)")
        || !BindTexts(statement, {&id}))
        return false;
    const std::int64_t now = qbase::CurrentClock().UnixMicroseconds() / 1000000;
    if (statement.BindInt64(2, now) != 0
        || statement.BindBlob(3, bytes.data(), int(bytes.size()), nullptr) != 0) {
        RecordError();
        return false;
    }
    return statement.Step() == kDone;
}

bool LocalDb::LoadImage(const std::string &id, std::int64_t &time, std::string &bytes)
{
    ndb::SQLiteStatement statement;
    if (!Prepare(statement, "select * from ", "image_cache", " where id=?")
        || !BindTexts(statement, {&id}))
        return false;
    const int step = statement.Step();
    if (step != kRow && step != kDone) {
        RecordError();
        return false;
    }
    time = 0;
    bytes.clear();
    const int size = step == kRow ? statement.GetBytes(2) : 0;
    const void *blob = step == kRow ? statement.GetBlob(2) : nullptr;
    if (blob && size > 0) {
        time = statement.GetInt64(1);
        bytes.assign(static_cast<const char *>(blob), std::size_t(size));
    }
    return true;
}
