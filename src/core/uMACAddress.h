#pragma once
// This workstation's network adapter address, the name of its own section in
// the program's INI file and of its folder registrations in the database.
#include <QList>
#include <QString>
#include <functional>

namespace uMACAddress {

// One adapter as the system reports it.
struct KartaSieciowa {
    QString nazwa;        // interface name ("enp3s0")
    QString adres;        // hardware address as reported ("52:54:00:12:34:56")
    bool petla = false;   // loopback
    bool fizyczna = false; // backed by a device (not a bridge, tunnel or virtual pair)
};

// 12 upper-case hexadecimal digits of this workstation's adapter, or "" when
// it has none. The choice among several adapters is stable: adapters backed
// by a device before virtual ones, globally assigned addresses before locally
// administered ones, then by interface name; loopback, empty and all-zero
// addresses never count.
QString PodajAdresMAC();

// The adapters the system lists (every link, up or down), read from the C
// library's interface list.
QList<KartaSieciowa> KartySieciowe();

// The same choice over a given list.
QString WybierzAdres(const QList<KartaSieciowa> &karty);
// "52:54:00:12:34:56" → "525400123456"; "" when the text is not a 6-byte address.
QString NormalizujAdres(const QString &adres);
// "" and "000000000000" mean no address.
bool JestAdresem(const QString &adres);

// Replaces the system as the source of the address (tests); nullptr: the system.
void UstawZrodloAdresu(std::function<QString()> zrodlo);

} // namespace uMACAddress
