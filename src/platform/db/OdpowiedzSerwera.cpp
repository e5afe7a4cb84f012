#include "platform/db/OdpowiedzSerwera.h"

#include "platform/db/KlientFirebird.h"
#include "platform/db/SqlExec_p.h"

#include <QByteArray>
#include <QList>
#include <cerrno>

namespace db {

namespace firebird {

namespace {

// The operating system's error number of an I/O failure as a remote server
// reports it, by its C library's description of the number (the embedded
// engine reports the number itself).
int numerBleduSystemu(const char *opis)
{
    static const struct {
        int numer;
        const char *opis;
    } opisy[] = {{ENOENT, "No such file or directory"}, {ENOTDIR, "Not a directory"},  {EACCES, "Permission denied"},
                 {EPERM, "Operation not permitted"},    {EROFS, "Read-only file system"}, {EEXIST, "File exists"}};
    for (const auto &o : opisy)
        if (qstrcmp(opis, o.opis) == 0)
            return o.numer;
    return 0;
}

} // namespace

OdpowiedzSerwera rodzajOdpowiedzi(const ISC_STATUS *status)
{
    QList<ISC_STATUS> kody;
    int bladSystemu = 0;   // of an I/O failure: the number, or its description read back
    for (const ISC_STATUS *p = status; *p != isc_arg_end;) {
        const ISC_STATUS rodzaj = *p++;
        if (rodzaj == isc_arg_cstring) {
            p += 2;
            continue;
        }
        if (rodzaj == isc_arg_gds)
            kody << *p;
        else if (rodzaj == isc_arg_unix && bladSystemu == 0)
            bladSystemu = int(*p);
        else if (rodzaj == isc_arg_interpreted && bladSystemu == 0 && !kody.isEmpty()
                 && (kody.last() == isc_io_open_err || kody.last() == isc_io_create_err))
            bladSystemu = numerBleduSystemu(reinterpret_cast<const char *>(*p));
        ++p;
    }
    if (kody.isEmpty())
        return OdpowiedzSerwera::Inna;
    if (kody.contains(isc_login))
        return OdpowiedzSerwera::OdmowaLogowania;
    if (kody.contains(isc_login_error))
        return OdpowiedzSerwera::NieudaneLogowanie;
    if (kody.first() == isc_network_error)
        return kody.contains(isc_net_lookup_err) || kody.contains(isc_host_unknown) ? OdpowiedzSerwera::NieznanySerwer
                                                                                    : OdpowiedzSerwera::SerwerNiedostepny;
    if (kody.first() == isc_io_error) {
        switch (bladSystemu) {
        case ENOENT:
        case ENOTDIR: return OdpowiedzSerwera::BrakPliku;
        case EACCES:
        case EPERM:
        case EROFS: return OdpowiedzSerwera::BrakUprawnien;
        case EEXIST: return OdpowiedzSerwera::PlikIstnieje;
        default: return OdpowiedzSerwera::Inna;
        }
    }
    return OdpowiedzSerwera::Inna;
}

} // namespace firebird

ProbaOtwarcia sprobujOtworzyc(const ConnectionSettings &s)
{
    QString brakKlienta;
    const firebird::Klient *k = firebird::klient(&brakKlienta);
    if (!k)
        return {OdpowiedzSerwera::Inna, brakKlienta};
    const QByteArray dpb = firebird::parametryPolaczenia(s);
    const QByteArray sciezka = s.path.toUtf8();
    ISC_STATUS_ARRAY st{};
    isc_db_handle baza = 0;
    {
        // The client library takes the signals that end the program for
        // itself when it connects: the program's handling comes back.
        const detail::ObslugaSygnalowProgramu obslugaProgramu;
        k->attach_database(st, 0, sciezka.constData(), &baza, ISC_SHORT(dpb.size()), dpb.constData());
    }
    detail::przywrocSygnalyProgramu();
    if (st[0] == 1 && st[1])
        return {firebird::rodzajOdpowiedzi(st), firebird::tekstStatusu(*k, st)};
    ISC_STATUS_ARRAY koniec{};
    k->detach_database(koniec, &baza);
    detail::przywrocSygnalyProgramu();
    return {OdpowiedzSerwera::Otwarta, {}};
}

} // namespace db
