// Fake drives, adapters and monitors, installed as the host sources while a FakeHost lives.
#pragma once

#include "host_sources.h"

#include "DriveIdentify.h"
#include "NetworkAdapters.h"

#include <map>
#include <optional>
#include <string>

struct FakeDrive
{
    std::optional<platform::IdentifyWords> kernelIdentify;
    std::optional<std::string> descriptorSerial;
    std::optional<platform::IdentifyWords> ataIdentify;
};

class FakeDrives : public platform::DriveSource
{
public:
    std::map<int, FakeDrive> drives;

    std::optional<platform::IdentifyWords> kernelIdentify(int drive) const override
    {
        const auto found = drives.find(drive);
        return found == drives.end() ? std::nullopt : found->second.kernelIdentify;
    }
    std::optional<std::string> descriptorSerial(int drive) const override
    {
        const auto found = drives.find(drive);
        return found == drives.end() ? std::nullopt : found->second.descriptorSerial;
    }
    std::optional<platform::IdentifyWords> ataIdentify(int drive) const override
    {
        const auto found = drives.find(drive);
        return found == drives.end() ? std::nullopt : found->second.ataIdentify;
    }
};

class FakeAdapters : public platform::AdapterSource
{
public:
    std::vector<platform::NetworkAdapter> list;
    std::vector<platform::NetworkAdapter> adapters() const override { return list; }
};

class FakeMonitors : public MonitorSource
{
public:
    std::vector<MonitorInfo> list;
    std::map<std::uint64_t, std::uintptr_t> windows; // window -> monitor

    std::vector<MonitorInfo> monitors() const override { return list; }
    std::uintptr_t monitorOfWindow(std::uint64_t window) const override
    {
        const auto found = windows.find(window);
        return found == windows.end() ? 0 : found->second;
    }
};

class FakeHost
{
public:
    explicit FakeHost(std::string root = "/")
    {
        m_sources.drives = &drives;
        m_sources.adapters = &adapters;
        m_sources.monitors = &monitors;
        m_sources.root = std::move(root);
        SetHostSources(&m_sources);
    }
    ~FakeHost() { SetHostSources(nullptr); }
    FakeHost(const FakeHost &) = delete;
    FakeHost &operator=(const FakeHost &) = delete;

    FakeDrives drives;
    FakeAdapters adapters;
    FakeMonitors monitors;

private:
    HostSources m_sources;
};

// Identify words whose serial field (words 10 to 19) holds `serial`, high byte first.
inline platform::IdentifyWords identifyWithSerial(const std::string &serial)
{
    platform::IdentifyWords words{};
    std::string field = serial;
    field.resize(20, ' ');
    for (int i = 0; i < 10; ++i)
        words[10 + i] = static_cast<std::uint16_t>(static_cast<unsigned char>(field[2 * i]) << 8
                                                   | static_cast<unsigned char>(field[2 * i + 1]));
    return words;
}
