// The system SQLite, loaded globally (as a game may have it) by constructing one object before
// the keyed database is opened.
#pragma once

#include <string>

class SystemSqlite
{
public:
    SystemSqlite();
    bool loaded() const { return m_library != nullptr; }
    // The result code of the first statement on `path` as the system SQLite sees it.
    int firstStatement(const std::string &path) const;

private:
    void *m_library;
};
