// The least forms of the system utilities that the core needs: the data folder, the machine
// identity, browser emulation. The library's system utilities replace them.
#pragma once

#include <string>

// The data-folder option when it names an existing folder, else GetDefaultDataPath; UTF-8,
// ending with "/".
std::string GetDataPath();
// $XDG_DATA_HOME/Orlimar/Tolv/ (created, mode 0700, when missing).
std::string GetDefaultDataPath();
// The lower-case hexadecimal MD5 of the system's machine id; false without one.
bool ReadMachineGuid(std::string &id, int level);
// Nothing to write on this platform: true.
bool SetBrowserEmulation();
