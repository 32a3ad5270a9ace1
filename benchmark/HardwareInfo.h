// The benchmark's hardware facts: processor identification, topology, clock speed and score;
// installed memory; the display adapters and the main one; a disk's identify serial. Every step
// writes information lines to the benchmark log through the hook the program sets.
#pragma once

#include "PerformanceCounter.h"

#include "DriveIdentify.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace benchmark {

// Receives each information line, "\n" included. Unset: the lines go nowhere.
using HardwareLog = std::function<void(const std::string &line)>;
void setHardwareLog(HardwareLog log);

struct CpuRecord
{
    // 0-11 the vendor text, 12-15 zero, 16-63 the brand string, 64 always zero.
    char identification[65] = {};
    std::uint32_t version = 0; // EAX of CPUID leaf 1
    std::uint32_t speed = 0;   // MHz
    std::int32_t packages = 0;
    std::int32_t logicalProcessors = 0;
    std::int32_t cores = 0;
    std::int32_t l2Total = 0;    // bytes, every level-2 cache
    std::int32_t l2FirstTwo = 0; // bytes, the first two level-2 caches listed
    std::int32_t l3Total = 0;    // bytes
    bool valid = false;          // the topology was read

    const char *vendor() const { return identification; }
    const char *brand() const { return identification + 16; }
};

// The low 32 bits of the time-stamp counter (RDTSC); tests give a fake.
class TimeStampCounter
{
public:
    virtual ~TimeStampCounter() = default;
    virtual std::uint32_t read() = 0;
};

class ProcessorTimeStampCounter : public TimeStampCounter
{
public:
    std::uint32_t read() override;
};

// The processor's clock in MHz: time-stamp cycles over 500 ms of the counter, after a 1 ms lead-in.
std::uint32_t measureCpuSpeed(const PerformanceCounter &counter, TimeStampCounter &tsc);
std::uint32_t measureCpuSpeed();

// Identification from CPUID, the speed from the counters given, the topology from
// platform::SystemInfoLayer. Always fills the identification; `valid` tells about the topology.
void readCpuRecord(CpuRecord &record, const PerformanceCounter &counter, TimeStampCounter &tsc);
void readCpuRecord(CpuRecord &record);

// 80 without topology; else speed / 2000 * 100, halved for a single logical processor, times the
// first two level-2 caches and all level-3 cache in units of 2 MiB.
float cpuScore(const CpuRecord &record);

// MemTotal in MB (0 when it cannot be read).
std::int32_t physicalMemoryMb();

enum VendorIndex { Nvidia = 0, Amd = 1, S3 = 2, Intel = 3, OtherVendor = 4 };
int vendorIndex(std::uint32_t vendorId);
const char *vendorName(int vendorIndex); // "NVIDIA", "AMD", "S3", "INTEL", "OTHER"

struct DisplayAdapter
{
    std::uint32_t vendorId = 0;
    std::uint32_t deviceId = 0;
    std::int32_t vendorIndex = 0;
    char name[256] = {}; // UTF-8, cut at a character boundary
    std::uint32_t videoMemoryMb = 0;
};

struct DisplayAdapterList
{
    static constexpr int kMaxAdapters = 4;
    std::int32_t count = 0;
    std::int32_t mainIndex = -1; // the largest video memory above 0 MB, the first among equals
    DisplayAdapter adapters[kMaxAdapters];

    const DisplayAdapter *mainAdapter() const
    {
        return mainIndex >= 0 ? &adapters[mainIndex] : nullptr;
    }
};

// The PCI graphics cards of platform::SystemInfoLayer, one record per card, at most 4.
void listDisplayAdapters(DisplayAdapterList &list);

// What a disk answers to IDENTIFY DEVICE, asked through a Windows device path
// ("\\.\PhysicalDrive0", "\\.\SCSI1"); nothing when the path names no disk or it does not answer.
class DiskIdentifySource
{
public:
    virtual ~DiskIdentifySource() = default;
    virtual std::optional<platform::IdentifyWords> identify(const std::string &devicePath) const = 0;
};

// PhysicalDriveN is drive N of the shared drive list; SCSIn the first of those drives behind SCSI
// host n. A drive answers with the kernel's identify data, else an ATA pass-through command.
class LinuxDiskIdentifySource : public DiskIdentifySource
{
public:
    explicit LinuxDiskIdentifySource(std::string root = "/");
    std::optional<platform::IdentifyWords> identify(const std::string &devicePath) const override;

    // The shared drive list's index for a device path; nothing for any other text.
    std::optional<int> driveIndex(const std::string &devicePath) const;

private:

    std::string m_root;
    platform::LinuxDriveSource m_drives;
};

// Fills `serial` (20 characters) and `model` (40 characters) from the identify data, padding
// blanks kept; both are empty when the disk does not answer.
bool readDiskSerial(const DiskIdentifySource &source, const std::string &devicePath,
                    std::string &serial, std::string &model);

// The paths the benchmark asks, in order.
extern const char *const kDiskPaths[4];

// The first non-empty serial over kDiskPaths, untrimmed; empty when no disk gives one.
std::string firstDiskSerial(const DiskIdentifySource &source);
std::string firstDiskSerial();

} // namespace benchmark
