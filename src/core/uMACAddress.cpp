/*
 * Chooses one adapter address from the kernel's link list. KartySieciowe turns the link-level
 * entries into KartaSieciowa records, and WybierzAdres normalises, filters and ranks them. A
 * source function installed through UstawZrodloAdresu replaces that whole path, and its text is
 * returned as it comes, not normalised. Nothing is cached, so each call of PodajAdresMAC asks
 * again.
 */
#include "core/uMACAddress.h"

#include <QFileInfo>
#include <algorithm>

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <net/if_arp.h>

namespace uMACAddress {

namespace {

// A function-local static is built on first use, so a source can be installed at any moment of
// start-up. An empty function means the system is asked.
std::function<QString()> &zrodlo()
{
    static std::function<QString()> z;
    return z;
}

// Tests bit 0x02 of the first byte: "52" is 0101 0010, so the bit is set; "00" has it clear.
bool lokalnieAdministrowany(const QString &adres12)
{
    bool ok = false;
    const int pierwszy = adres12.left(2).toInt(&ok, 16);
    return ok && (pierwszy & 0x02);
}

} // namespace

QString NormalizujAdres(const QString &adres)
{
    QString a = adres.trimmed().toUpper();
    a.remove(QLatin1Char(':'));
    a.remove(QLatin1Char('-'));
    // Separators are gone by now, so their positions do not matter: "5254-0012-3456" passes too.
    if (a.size() != 12)
        return {};
    for (const QChar c : a)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return {};
    return a;
}

bool JestAdresem(const QString &adres)
{
    return !adres.isEmpty() && adres != QLatin1String("000000000000");
}

QString WybierzAdres(const QList<KartaSieciowa> &karty)
{
    struct Kandydat {
        int ranga;
        QString nazwa;
        QString adres;
    };
    QList<Kandydat> kandydaci;
    for (const KartaSieciowa &k : karty) {
        if (k.petla)
            continue;
        const QString a = NormalizujAdres(k.adres);
        if (!JestAdresem(a))
            continue;
        // Device backing weighs 2 and outranks the address kind: 0 device and global, 1 device and
        // local, 2 virtual and global, 3 virtual and local.
        kandydaci.append({(k.fizyczna ? 0 : 2) + (lokalnieAdministrowany(a) ? 1 : 0), k.nazwa, a});
    }
    if (kandydaci.isEmpty())
        return {};
    // Names break ties as plain text, so "enp10s0" comes before "enp3s0".
    const auto najlepszy = std::min_element(kandydaci.begin(), kandydaci.end(), [](const Kandydat &x, const Kandydat &y) {
        return x.ranga != y.ranga ? x.ranga < y.ranga : x.nazwa < y.nazwa;
    });
    return najlepszy->adres;
}

QList<KartaSieciowa> KartySieciowe()
{
    QList<KartaSieciowa> karty;
    ifaddrs *lista = nullptr;
    if (getifaddrs(&lista) != 0)
        return karty;
    // Each link once, with its hardware address ("52:54:00:12:34:56", upper
    // case; empty for a link without one).
    for (const ifaddrs *i = lista; i; i = i->ifa_next) {
        // An interface is listed once per address and may have none; the AF_PACKET entry is the
        // one holding the hardware address.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_PACKET)
            continue;
        const auto *ll = reinterpret_cast<const sockaddr_ll *>(i->ifa_addr);
        KartaSieciowa k;
        k.nazwa = QString::fromLocal8Bit(i->ifa_name);
        QStringList bajty;
        // The reported length may exceed the array, so both limits apply.
        for (int b = 0; b < ll->sll_halen && b < int(sizeof ll->sll_addr); ++b)
            bajty << QStringLiteral("%1").arg(ll->sll_addr[b], 2, 16, QLatin1Char('0')).toUpper();
        k.adres = bajty.join(QLatin1Char(':'));
        k.petla = (i->ifa_flags & IFF_LOOPBACK) || ll->sll_hatype == ARPHRD_LOOPBACK;
        k.fizyczna = QFileInfo::exists(QStringLiteral("/sys/class/net/%1/device").arg(k.nazwa));
        karty << k;
    }
    freeifaddrs(lista);
    return karty;
}

QString PodajAdresMAC()
{
    if (zrodlo())
        return zrodlo()();
    return WybierzAdres(KartySieciowe());
}

void UstawZrodloAdresu(std::function<QString()> z)
{
    zrodlo() = std::move(z);
}

} // namespace uMACAddress
