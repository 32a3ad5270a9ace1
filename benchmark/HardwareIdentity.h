// The machine's hardware identity, the recommended setting level and the scores line.
#pragma once

#include <string>

namespace benchmark {

struct HardwareIdentity
{
    std::string scores;
    std::string diskId; // trimmed
    std::string gpu;    // "vendor|device|name" of the main adapter; empty without one
    std::string cpu;    // the processor's brand string
    std::string memory; // installed memory in MB, decimal
    bool match = false;
    std::string computed; // 32 lowercase hexadecimal digits
};

// "v3_" followed by "&DiskId=", "&cpu=", "&gpu=" and "&mem=" with their values, each only when
// its value is not empty.
std::string identityText(const HardwareIdentity &identity);
// The MD5 digest of `text` as 32 lowercase hexadecimal digits.
std::string md5Hex(const std::string &text);
// Blanks, tabs, CR and LF cut from both ends.
std::string trimmedSerial(const std::string &serial);

struct Scores
{
    float cpu = 0;
    int cores = 0;
    float gpu = 0;
    int videoMemoryMb = 0;
    float memory = 0;
    int physicalMemoryMb = 0;
};

// "cpu:%d|%d,gpu:%d|%d,mem:%d|%d", the scores truncated.
std::string scoresLine(const Scores &scores);
// 0 to 3: 0 unless memory, video memory, cores and the CPU and GPU scores all pass their minimums;
// then by the total of the three scores.
int recommendedLevel(const Scores &scores);

} // namespace benchmark
