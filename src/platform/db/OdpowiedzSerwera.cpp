/*
 * Asks a Firebird server two questions through its client library and turns the replies into
 * values a caller can branch on. One path attaches to a database, detaches at once and sorts a
 * refusal's status vector into an OdpowiedzSerwera kind. The other attaches to the service manager
 * and reads whether a user record came back. Both need the client library first and hand back its
 * load message when there is none, and both detach whatever they attached before returning.
 */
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
    // Zero means the description was not recognised, so the caller keeps looking in the later
    // entries of the vector.
    return 0;
}

} // namespace

OdpowiedzSerwera rodzajOdpowiedzi(const ISC_STATUS *status)
{
    QList<ISC_STATUS> kody;
    int bladSystemu = 0;   // of an I/O failure: the number, or its description read back
    // The vector is a run of clusters, each a tag and its argument, up to isc_arg_end. A cstring
    // tag has two arguments, a length and a pointer; stepping by one there would read the pointer
    // as the next tag.
    for (const ISC_STATUS *p = status; *p != isc_arg_end;) {
        const ISC_STATUS rodzaj = *p++;
        if (rodzaj == isc_arg_cstring) {
            p += 2;
            continue;
        }
        // Only the first non-zero system error is kept. A text counts only while the last code
        // read is an open or create failure: isc_io_error, isc_io_open_err and then "No such file
        // or directory" give ENOENT, hence BrakPliku.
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
    // Login codes are looked for anywhere in the vector and before its first code is judged, so
    // they win over a network or I/O code that leads it.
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
    // A failed call leaves isc_arg_gds (1) in the first slot and a non-zero code in the second;
    // after a success the second is 0.
    if (st[0] == 1 && st[1])
        return {firebird::rodzajOdpowiedzi(st), firebird::tekstStatusu(*k, st)};
    // The detach gets its own status vector and its result is not read: the database did open,
    // whatever happens on closing.
    ISC_STATUS_ARRAY koniec{};
    k->detach_database(koniec, &baza);
    detail::przywrocSygnalyProgramu();
    return {OdpowiedzSerwera::Otwarta, {}};
}

std::optional<bool> uzytkownikSerwera(const ConnectionSettings &s, const QString &uzytkownik, QString *blad)
{
    QString brakKlienta;
    const firebird::Klient *k = firebird::klient(&brakKlienta);
    if (!k) {
        if (blad)
            *blad = brakKlienta;
        return std::nullopt;
    }
    const qsizetype dwukropek = s.path.indexOf(QLatin1Char(':'));
    // A colon at index 1 is a drive letter and names no server; one further on ends the server's
    // name, so srv:/data/x.fdb gives srv:service_mgr and a bare path gives service_mgr.
    const QByteArray usluga = (dwukropek > 1 ? s.path.left(dwukropek + 1) : QString()).toUtf8() + "service_mgr";
    QByteArray spb;
    spb.append(char(isc_spb_version));
    spb.append(char(isc_spb_current_version));
    const auto dodaj = [&spb](char znacznik, const QByteArray &w) {
        spb.append(znacznik);
        // The length takes one byte here, so the value is cut to 255 bytes with it; otherwise the
        // two would disagree and the entries after it would be misread.
        spb.append(char(std::min<qsizetype>(w.size(), 255)));
        spb.append(w.left(255));
    };
    dodaj(char(isc_spb_user_name), s.userName.toUtf8());
    dodaj(char(isc_spb_password), s.password.toUtf8());
    ISC_STATUS_ARRAY st{};
    isc_svc_handle usl = 0;
    {
        const detail::ObslugaSygnalowProgramu obslugaProgramu;
        k->service_attach(st, 0, usluga.constData(), &usl, ISC_USHORT(spb.size()), spb.constData());
    }
    detail::przywrocSygnalyProgramu();
    if (st[0] == 1 && st[1]) {
        if (blad)
            *blad = firebird::tekstStatusu(*k, st);
        return std::nullopt;
    }
    // Stays empty unless the start and the query both succeed and the reply opens with the item
    // asked for, which keeps "could not tell" apart from "no such user".
    std::optional<bool> jest;
    const QByteArray nazwa = uzytkownik.toUtf8().left(255);
    QByteArray zadanie;
    zadanie.append(char(isc_action_svc_display_user));
    zadanie.append(char(isc_spb_sec_username));
    // Unlike in the attach block, the length takes two bytes, the low one first.
    zadanie.append(char(nazwa.size() & 0xff));
    zadanie.append(char(nazwa.size() >> 8));
    zadanie.append(nazwa);
    char odpowiedz[2048] = {};
    const char pytanie[] = {isc_info_svc_get_users};
    if (k->service_start(st, &usl, nullptr, ISC_USHORT(zadanie.size()), zadanie.data()) == 0
        && k->service_query(st, &usl, nullptr, 0, nullptr, ISC_USHORT(sizeof pytanie), pytanie, ISC_USHORT(sizeof odpowiedz),
                            odpowiedz)
               == 0
        && odpowiedz[0] == isc_info_svc_get_users) {
        // The users found: none, or that one.
        const int dlugosc = int(quint8(odpowiedz[1])) | (int(quint8(odpowiedz[2])) << 8);
        jest = dlugosc > 0;
    } else if (blad) {
        *blad = firebird::tekstStatusu(*k, st);
    }
    ISC_STATUS_ARRAY koniec{};
    k->service_detach(koniec, &usl);
    detail::przywrocSygnalyProgramu();
    return jest;
}

} // namespace db
