// The library's machine key: a process-wide text read once with the machine identity reader at
// probe level 0, or again at level 1 when the alternate form is asked for. The reader (the
// system utilities' ReadMachineGuid) is installed by the core; without one the key is empty.
#pragma once

#include <string>

using MachineGuidReader = bool (*)(std::string &id, int level);

void SetMachineGuidReader(MachineGuidReader reader);

// The cached key; read at level 0 on first use.
std::string GetMachineIdDigest();
// Reads the key again at level 1 into the cache, so GetMachineIdDigest gives the alternate key
// from now on; the reader's result.
bool RefreshMachineId();
