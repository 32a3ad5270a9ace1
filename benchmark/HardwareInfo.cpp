#include "HardwareInfo.h"

#include "SystemInfoLayer.h"

#include <cpuid.h>
#include <x86intrin.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace benchmark {
namespace {

HardwareLog &hardwareLog()
{
    static HardwareLog log;
    return log;
}

void hardwareLine(const char *format, ...) __attribute__((format(printf, 1, 2)));
void hardwareLine(const char *format, ...)
{
    const HardwareLog &log = hardwareLog();
    if (!log)
        return;
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    log(line);
}

void readIdentification(CpuRecord &record)
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    __cpuid(0, eax, ebx, ecx, edx);
    std::memcpy(record.identification, &ebx, 4);
    std::memcpy(record.identification + 4, &edx, 4);
    std::memcpy(record.identification + 8, &ecx, 4);
    hardwareLine("CPU Vendor: %s\n", record.vendor());

    __cpuid(1, eax, ebx, ecx, edx);
    record.version = eax;
    if (__get_cpuid_max(0x80000000, nullptr) >= 0x80000004) {
        char *brand = record.identification + 16;
        for (unsigned leaf = 0x80000002; leaf <= 0x80000004; ++leaf, brand += 16) {
            __cpuid(leaf, eax, ebx, ecx, edx);
            const unsigned registers[4] = {eax, ebx, ecx, edx};
            std::memcpy(brand, registers, 16);
        }
    }
    hardwareLine("CPU Version: 0x%08x\n", record.version);
    hardwareLine("CPU Model: %s\n", record.brand());
}

void readTopology(CpuRecord &record)
{
    const auto topology = platform::SystemInfoLayer::instance()->cpuTopology();
    if (!topology)
        return;
    // Sums wrap as the 32-bit counters they stand for.
    std::uint32_t l2Total = 0, l2FirstTwo = 0, l3Total = 0;
    int l2Seen = 0;
    for (const platform::CpuCore &core : topology->cores) {
        ++record.cores;
        record.logicalProcessors += int(core.logicalProcessors.size());
    }
    for (const platform::CpuCache &cache : topology->caches) {
        const auto size = std::uint32_t(cache.sizeBytes);
        if (cache.level == 2) {
            l2Total += size;
            if (l2Seen++ < 2)
                l2FirstTwo += size;
        } else if (cache.level == 3) {
            l3Total += size;
        }
    }
    record.packages = topology->packageCount;
    record.l2Total = std::int32_t(l2Total);
    record.l2FirstTwo = std::int32_t(l2FirstTwo);
    record.l3Total = std::int32_t(l3Total);
    record.valid = true;
    hardwareLine("CPU Package / Core / LogicalProcessor : %d %d %d\n", record.packages, record.cores,
            record.logicalProcessors);
    hardwareLine("CPU L2 / L3 Cache Size : %d %d\n", record.l2Total >> 10, record.l3Total >> 10);
}

// The longest prefix of `text` of at most `room` bytes that does not split a UTF-8 character.
std::size_t utf8Prefix(const std::string &text, std::size_t room)
{
    if (text.size() <= room)
        return text.size();
    std::size_t length = room;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return length;
}

// Words as text, each word's high byte first, up to the first zero byte.
std::string identifyText(const platform::IdentifyWords &words, int firstWord, int wordCount)
{
    std::string text;
    for (int i = firstWord; i < firstWord + wordCount; ++i) {
        text += char(words[i] >> 8);
        text += char(words[i] & 0xFF);
    }
    return text.substr(0, text.find('\0'));
}

// The number that ends `text` after `prefix`, when that is all it holds.
std::optional<int> numberAfter(const std::string &text, const std::string &prefix)
{
    if (text.size() <= prefix.size() || text.size() > prefix.size() + 3
        || text.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    int number = 0;
    for (std::size_t i = prefix.size(); i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

} // namespace

void setHardwareLog(HardwareLog log)
{
    hardwareLog() = std::move(log);
}

std::uint32_t ProcessorTimeStampCounter::read()
{
    return std::uint32_t(__rdtsc());
}

std::uint32_t measureCpuSpeed(const PerformanceCounter &counter, TimeStampCounter &tsc)
{
    const std::int64_t ticksPerMs = counter.frequency() / 1000;
    const std::int64_t start = counter.now();
    std::int64_t last = start;
    while (last - start <= ticksPerMs)
        last = counter.now();
    const std::uint32_t first = tsc.read();
    std::int64_t now = last;
    while (now - last <= 500 * ticksPerMs)
        now = counter.now();
    const std::uint32_t second = tsc.read();
    return (second - first) / 500000;
}

std::uint32_t measureCpuSpeed()
{
    ProcessorTimeStampCounter tsc;
    return measureCpuSpeed(MonotonicCounter(), tsc);
}

void readCpuRecord(CpuRecord &record, const PerformanceCounter &counter, TimeStampCounter &tsc)
{
    record = CpuRecord();
    readIdentification(record);
    record.speed = measureCpuSpeed(counter, tsc);
    hardwareLine("CPU Speed : %d\n", int(record.speed));
    readTopology(record);
}

void readCpuRecord(CpuRecord &record)
{
    ProcessorTimeStampCounter tsc;
    readCpuRecord(record, MonotonicCounter(), tsc);
}

float cpuScore(const CpuRecord &record)
{
    if (!record.valid)
        return 80.0f;
    float score = float(record.speed) / 2000.0f;
    score *= 100.0f;
    score *= record.logicalProcessors == 1 ? 0.5f : 1.0f;
    const std::uint32_t cache = std::uint32_t(record.l2FirstTwo) + std::uint32_t(record.l3Total);
    return score * (float(cache) / 2048.0f / 1024.0f);
}

std::int32_t physicalMemoryMb()
{
    const auto memory = platform::SystemInfoLayer::instance()->memory();
    const auto megabytes = std::int32_t(std::uint32_t(memory ? memory->totalBytes >> 20 : 0));
    hardwareLine("Mem Size : %d MB\n", megabytes);
    return megabytes;
}

int vendorIndex(std::uint32_t vendorId)
{
    switch (vendorId) {
    case 0x10DE:
        return Nvidia;
    case 0x1002:
        return Amd;
    case 0x5333:
        return S3;
    case 0x8086:
        return Intel;
    default:
        return OtherVendor;
    }
}

const char *vendorName(int vendorIndex)
{
    static const char *const kNames[] = {"NVIDIA", "AMD", "S3", "INTEL", "OTHER"};
    return vendorIndex >= 0 && vendorIndex <= OtherVendor ? kNames[vendorIndex] : kNames[OtherVendor];
}

void listDisplayAdapters(DisplayAdapterList &list)
{
    list = DisplayAdapterList();
    const QList<platform::GraphicsCard> cards
        = platform::SystemInfoLayer::instance()->graphicsCards().value_or(QList<platform::GraphicsCard>());
    for (int index = 0; index < cards.size(); ++index) {
        const platform::GraphicsCard &card = cards[index];
        hardwareLine("EnumDisplayDevices : %d\n", index);
        if (!card.isPci || card.vendorId == 0) {
            hardwareLine("unknown card\n");
            continue;
        }
        const int vendor = vendorIndex(std::uint32_t(card.vendorId));
        hardwareLine("  vender=%04X  device=%04X\n", unsigned(card.vendorId), unsigned(card.deviceId));
        hardwareLine("  vender=%s\n", vendorName(vendor));
        const std::string name = card.name.toStdString();
        hardwareLine("Adapter : %s\n", name.c_str());
        const auto videoMemoryMb = std::uint32_t(card.videoMemoryBytes >> 20);
        if (card.videoMemoryBytes > 0)
            hardwareLine("MemorySize : %u MB\n", videoMemoryMb);
        if (list.count == DisplayAdapterList::kMaxAdapters)
            continue;
        DisplayAdapter &adapter = list.adapters[list.count++];
        adapter.vendorId = std::uint32_t(card.vendorId);
        adapter.deviceId = std::uint32_t(card.deviceId);
        adapter.vendorIndex = vendor;
        std::memcpy(adapter.name, name.data(), utf8Prefix(name, sizeof adapter.name - 1));
        adapter.videoMemoryMb = videoMemoryMb;
    }
    hardwareLine("EnumDisplayDevices failed: %d\n", int(cards.size()));

    for (int index = 0; index < list.count; ++index) {
        const std::uint32_t memory = list.adapters[index].videoMemoryMb;
        if (memory > 0 && (list.mainIndex < 0 || memory > list.adapters[list.mainIndex].videoMemoryMb))
            list.mainIndex = index;
    }
    if (const DisplayAdapter *main = list.mainAdapter())
        hardwareLine("Main Device : %d %s\n", list.mainIndex, vendorName(main->vendorIndex));
}

LinuxDiskIdentifySource::LinuxDiskIdentifySource(std::string root)
    : m_root(root.empty() || root.back() != '/' ? root + '/' : root)
    , m_drives(m_root)
{}

std::optional<int> LinuxDiskIdentifySource::driveIndex(const std::string &devicePath) const
{
    if (const auto drive = numberAfter(devicePath, R"(\\.\PhysicalDrive)"))
        return drive;
    const auto host = numberAfter(devicePath, R"(\\.\SCSI)");
    if (!host)
        return std::nullopt;
    // A SCSI disk's device link ends in its address "host:channel:target:lun".
    const std::vector<std::string> drives = m_drives.drives();
    for (std::size_t drive = 0; drive < drives.size(); ++drive) {
        std::error_code error;
        const std::string address
            = std::filesystem::read_symlink(m_root + "sys/block/" + drives[drive] + "/device", error)
                  .filename()
                  .string();
        if (!error && address.compare(0, std::to_string(*host).size() + 1,
                                      std::to_string(*host) + ":") == 0)
            return int(drive);
    }
    return std::nullopt;
}

std::optional<platform::IdentifyWords>
LinuxDiskIdentifySource::identify(const std::string &devicePath) const
{
    const auto drive = driveIndex(devicePath);
    if (!drive)
        return std::nullopt;
    if (auto words = m_drives.kernelIdentify(*drive))
        return words;
    return m_drives.ataIdentify(*drive);
}

bool readDiskSerial(const DiskIdentifySource &source, const std::string &devicePath,
                    std::string &serial, std::string &model)
{
    serial.clear();
    model.clear();
    const auto words = source.identify(devicePath);
    if (!words)
        return false;
    serial = identifyText(*words, 10, 10); // identify bytes 20 to 39
    model = identifyText(*words, 27, 20);  // identify bytes 54 to 93
    return true;
}

const char *const kDiskPaths[4]
    = {R"(\\.\PhysicalDrive0)", R"(\\.\SCSI0)", R"(\\.\PhysicalDrive1)", R"(\\.\SCSI1)"};

std::string firstDiskSerial(const DiskIdentifySource &source)
{
    std::string serial;
    std::string model;
    for (const char *path : kDiskPaths) {
        readDiskSerial(source, path, serial, model);
        if (!serial.empty())
            break;
    }
    return serial;
}

std::string firstDiskSerial()
{
    return firstDiskSerial(LinuxDiskIdentifySource());
}

} // namespace benchmark
