// Stand-in for the system's adapter list (GetAdaptersInfo): the network interfaces that sit on a
// device (so not the loopback, bridges, tunnels or other virtual interfaces of the kernel), in
// interface-index order, with their link-layer address and a description made of the interface
// name and its driver. Filters by description or address are the callers'. No Qt, no logging.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct NetworkAdapter
{
    int index = 0;                      // the interface index
    std::string name;                   // "enp3s0"
    std::vector<unsigned char> address; // the link-layer address (six bytes for Ethernet)
    std::string description;            // name, a blank and the driver: "enp3s0 r8169"
};

class AdapterSource
{
public:
    virtual ~AdapterSource() = default;
    // Empty when the system cannot list its interfaces.
    virtual std::vector<NetworkAdapter> adapters() const = 0;
};

// The interfaces of getifaddrs; whether one sits on a device, and its driver, come from the
// sysfs tree at `sysRoot` ("/sys" but for fixture trees in tests).
class LinuxAdapterSource : public AdapterSource
{
public:
    explicit LinuxAdapterSource(std::string sysRoot = "/sys");
    std::vector<NetworkAdapter> adapters() const override;

private:
    std::string m_sysRoot;
};

} // namespace platform
