#include "core/uMACAddress.h"

#include <QFileInfo>
#include <QNetworkInterface>
#include <algorithm>

namespace uMACAddress {

namespace {

std::function<QString()> &zrodlo()
{
    static std::function<QString()> z;
    return z;
}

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
        kandydaci.append({(k.fizyczna ? 0 : 2) + (lokalnieAdministrowany(a) ? 1 : 0), k.nazwa, a});
    }
    if (kandydaci.isEmpty())
        return {};
    const auto najlepszy = std::min_element(kandydaci.begin(), kandydaci.end(), [](const Kandydat &x, const Kandydat &y) {
        return x.ranga != y.ranga ? x.ranga < y.ranga : x.nazwa < y.nazwa;
    });
    return najlepszy->adres;
}

QString PodajAdresMAC()
{
    if (zrodlo())
        return zrodlo()();
    QList<KartaSieciowa> karty;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        KartaSieciowa k;
        k.nazwa = i.name();
        k.adres = i.hardwareAddress();
        k.petla = i.flags().testFlag(QNetworkInterface::IsLoopBack) || i.type() == QNetworkInterface::Loopback;
        k.fizyczna = QFileInfo::exists(QStringLiteral("/sys/class/net/%1/device").arg(i.name()));
        karty << k;
    }
    return WybierzAdres(karty);
}

void UstawZrodloAdresu(std::function<QString()> z)
{
    zrodlo() = std::move(z);
}

} // namespace uMACAddress
