// The K204 title's device hash: the MD5 of a network adapter's hardware address, which the
// client's web requests also send as their "vsk-mac" header.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QNetworkInterface>
#include <QString>

#include <string>
#include <vector>

// One network adapter, as the device hash looks at it.
struct AdapterInfo
{
    QNetworkInterface::InterfaceType type = QNetworkInterface::Unknown;
    QString hardwareAddress; // "AA:BB:CC:DD:EE:FF"
    QList<QHostAddress> addresses;
};

// The system's adapters, in the system's order.
std::vector<AdapterInfo> systemAdapters();

// 32 upper-case hex digits of the MD5 of `text` (up to its first zero byte).
std::string md5Text(const std::string &text);

// md5Text of the twelve upper-case hex digits of the hardware address of the first Ethernet or
// Wi-Fi adapter that has an IPv4 address other than 0.0.0.0; md5Text("") when none has.
std::string macAddressHash(const std::vector<AdapterInfo> &adapters);

// The process's device hash, computed from the system's adapters on first use. Any thread.
std::string getMacAddressText();
