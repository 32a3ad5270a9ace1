// The process's logger read back in tests: its records go to a pipe, and the test reads the
// deciphered lines without their prefix ("[ERROR]text\r\n") as they are written.
#pragma once

#include <string>
#include <vector>

class LogPipe
{
public:
    // Points the process's logger at the pipe (made once per process) with `level` (6 or more).
    explicit LogPipe(int level = 16);
    // Logging stops; the pipe stays for the process.
    ~LogPipe();
    LogPipe(const LogPipe &) = delete;
    LogPipe &operator=(const LogPipe &) = delete;

    // The lines logged since the last read: a marker line is logged and the lines before it are
    // returned, so every line logged before this call is included.
    std::vector<std::string> lines();

private:
    std::string readRecord();
};
