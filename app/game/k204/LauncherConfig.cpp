#include "LauncherConfig.h"

#include <QCryptographicHash>

#include <mutex>

namespace {

// The device hash of the process; empty until first computed. Read by the web request threads.
std::mutex deviceHashMutex;
std::string deviceHash;

bool hasUsableIpv4(const AdapterInfo &adapter)
{
    for (const QHostAddress &address : adapter.addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol
            && address != QHostAddress(QHostAddress::AnyIPv4))
            return true;
    }
    return false;
}

} // namespace

std::vector<AdapterInfo> systemAdapters()
{
    std::vector<AdapterInfo> adapters;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        AdapterInfo adapter{interface.type(), interface.hardwareAddress(), {}};
        for (const QNetworkAddressEntry &entry : interface.addressEntries())
            adapter.addresses.append(entry.ip());
        adapters.push_back(adapter);
    }
    return adapters;
}

std::string md5Text(const std::string &text)
{
    const QByteArray bytes(text.c_str()); // up to the first zero byte
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper().toStdString();
}

std::string macAddressHash(const std::vector<AdapterInfo> &adapters)
{
    for (const AdapterInfo &adapter : adapters) {
        const bool ethernetOrWifi = adapter.type == QNetworkInterface::Ethernet
                                    || adapter.type == QNetworkInterface::Wifi;
        if (ethernetOrWifi && hasUsableIpv4(adapter)) {
            QString digits = adapter.hardwareAddress;
            return md5Text(digits.remove(QLatin1Char(':')).toUpper().toStdString());
        }
    }
    return md5Text({});
}

std::string getMacAddressText()
{
    std::lock_guard<std::mutex> lock(deviceHashMutex);
    if (deviceHash.empty())
        deviceHash = macAddressHash(systemAdapters());
    return deviceHash;
}
