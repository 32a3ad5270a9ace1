#include "NetworkAdapters.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace platform {

LinuxAdapterSource::LinuxAdapterSource(std::string sysRoot)
    : m_sysRoot(std::move(sysRoot))
{}

std::vector<NetworkAdapter> LinuxAdapterSource::adapters() const
{
    ifaddrs *list = nullptr;
    if (::getifaddrs(&list) != 0)
        return {};
    std::vector<NetworkAdapter> adapters;
    for (const ifaddrs *entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET || !entry->ifa_name)
            continue;
        const std::string device = m_sysRoot + "/class/net/" + entry->ifa_name + "/device";
        if (::access(device.c_str(), F_OK) != 0)
            continue;
        const auto *link = reinterpret_cast<const sockaddr_ll *>(entry->ifa_addr);
        NetworkAdapter adapter;
        adapter.index = link->sll_ifindex;
        adapter.name = entry->ifa_name;
        adapter.address.assign(link->sll_addr,
                               link->sll_addr
                                   + std::min<std::size_t>(link->sll_halen, sizeof link->sll_addr));
        adapter.description = adapter.name;
        char driver[PATH_MAX];
        const ssize_t length = ::readlink((device + "/driver").c_str(), driver, sizeof driver - 1);
        if (length > 0) {
            const std::string target(driver, std::size_t(length));
            adapter.description += ' ' + target.substr(target.rfind('/') + 1);
        }
        adapters.push_back(std::move(adapter));
    }
    ::freeifaddrs(list);
    std::stable_sort(
        adapters.begin(), adapters.end(),
        [](const NetworkAdapter &a, const NetworkAdapter &b) { return a.index < b.index; });
    return adapters;
}

} // namespace platform
