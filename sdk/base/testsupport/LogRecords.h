// Reading the base library's log records back in tests.
#pragma once

#include <string>
#include <vector>

// The lines of a log file or stream: each record (Base64 + line feed) deciphered with `key`.
// A record that does not decipher gives the text "<undecipherable record>".
std::vector<std::string> decipherLogRecords(const std::string &records, const std::string &key);
std::vector<std::string> readLogFile(const std::string &path, const std::string &key);

// A 32-byte key for tests.
extern const std::string kTestLogKey;
