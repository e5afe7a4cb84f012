/*
 * Signs a report's stored XML, keeps the signatures in the database, and later verifies or deletes
 * them. Single signing runs from the report header through the XML parts, the PIN choice, the
 * duplicate and card checks and the certificate check to the signature rows; a batch does the PIN
 * and session steps once and then signs report by report. The signing layer's session and the wait
 * window's callbacks are shared by the whole program, so a session has to be opened before signing
 * and ended afterwards. Verification goes the other way: it rebuilds a package from the stored XML
 * and signature and hands the result to the wait window.
 */
#include "dispatch/PodpisSprawozdania.h"

#include "core/TProfile.h"
#include "core/schema/SchemaCatalogue.h"
#include "core/schema/WersjaBazy.h"
#include "dispatch/PaczkaXml.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/TransakcjaSprawozdan.h"

#include <QXmlStreamReader>

namespace wysylka {

namespace {

QString tekstPamieci(const QVariant &v)
{
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());   // server memos come as UTF-8 bytes
    return v.toString();
}

// Strips trailing spaces only, as left by fixed-width columns: "Jan  " becomes "Jan", while
// leading spaces stay. Callers that need a bare code, such as "D", add trimmed().
QString bezDopelnieniaWartosci(const QVariant &v)
{
    QString s = tekstPamieci(v);
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// An empty or unreadable value gives an invalid QDate, which is how a missing date reaches the
// header's fields.
QDate dataWiersza(const QVariant &v)
{
    return MomentWartosci(v).date();
}

// The column order is a contract with podpisZWiersza, which reads by position, so a new column
// belongs at the end or the indexes must move with it. Both joins are LEFT, so a signature without
// a verification or XML row is still returned. Users append their own WHERE on alias P.
const QString kSelectPodpisow = QStringLiteral(
    "SELECT P.ID_EPODPIS, P.IDSPRAW, P.TYP, P.NAZWA, P.ROLA, P.PODPISUJACY, P.DATA_WAZNOSCI, P.CZY_KWALIFIKOWANY, "
    "P.ZUPOWAZNIENIA, P.ID_SPRAWXML, P.WYSTAWCA, W.NAZWA, P.DANE, X.TYPPODPISU FROM JBSPRAWOZDEPODPIS P "
    "LEFT JOIN S_EPODPIS_WERYFIKAC W ON W.ID_WERYFIKACJA=P.ID_WERYFIKACJA "
    "LEFT JOIN JBSPRAWOZDXML X ON X.ID_SPRAWXML=P.ID_SPRAWXML");

EPodpis podpisZWiersza(const QVariantList &r)
{
    EPodpis p;
    p.idEPodpis = r[0].toInt();
    p.idSpraw = r[1].toInt();
    p.typ = bezDopelnieniaWartosci(r[2]).trimmed();
    p.nazwa = bezDopelnieniaWartosci(r[3]);
    p.rola = bezDopelnieniaWartosci(r[4]);
    p.podpisujacy = bezDopelnieniaWartosci(r[5]);
    p.dataPodpisu = MomentWartosci(r[6]);
    // A flag counts as set only for exactly 1; NULL converts to 0 and reads as false.
    p.kwalifikowany = r[7].toInt() == 1;
    p.zUpowaznienia = r[8].toInt() == 1;
    p.idSprawXml = r[9].toInt();
    p.wystawca = bezDopelnieniaWartosci(r[10]);
    p.nazwaWeryfikacji = bezDopelnieniaWartosci(r[11]);
    p.dane = tekstPamieci(r[12]);
    // With no XML row joined the value is NULL, converts to 0, and the signature counts as
    // current. Types 10 and 11 give true, 0 and 1 give false.
    p.wczesniejszaWersja = r[13].toInt() >= kXmlWczesniejszejWersji;
    return p;
}

} // namespace

// Turns the different forms a date can arrive in into one QDateTime. Null or unreadable input
// gives an invalid moment, not an exception, so callers test isValid(). A plain date becomes the
// start of that day.
QDateTime MomentWartosci(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    const QString s = v.toString().trimmed();
    QDateTime m = QDateTime::fromString(s, Qt::ISODate);
    // Text the ISO reading refuses is tried again on its first 19 characters, the length of
    // "yyyy-MM-dd HH:mm:ss", so anything after the seconds is dropped.
    if (!m.isValid())
        m = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The last attempt keeps only the ten characters of the date; if these are no date either,
    // startOfDay() of an invalid date stays invalid.
    if (!m.isValid())
        m = QDate::fromString(s.left(10), Qt::ISODate).startOfDay();
    return m;
}

// Both questions to the user are replaceable callbacks set to the real dialogs here. The card
// check captures this, so the callback is bound to this very object and must not be called after
// it is gone.
TdtmPodpis::TdtmPodpis(db::Database &baza, QString plikIni) : m_baza(baza), m_plikIni(std::move(plikIni))
{
    podajPin = [](const QList<podpis::ProfilPodpisu> &profile) { return ZapytajOPin(profile); };
    sprawdzKarte = [this](const WyborPodpisu &w) { return SprawdzKarte(w); };
}

// One instance for the program, created on first use. Its callbacks may be unset, so each one is
// tested before it is called.
OknoSprawdzania &oknoSprawdzania()
{
    static OknoSprawdzania okno;
    return okno;
}

namespace {

void pokazOczekiwanie(int n)
{
    if (oknoSprawdzania().pokazOczekiwanie)
        oknoSprawdzania().pokazOczekiwanie(n);
}

void odpowiedz(int n, const podpis::WynikWeryfikacji &w)
{
    if (oknoSprawdzania().odpowiedz)
        oknoSprawdzania().odpowiedz(n, w);
}

} // namespace

// The profiles are passed on in their given order, because the answer comes back as an index into
// that same list.
std::optional<WyborPodpisu> ZapytajOPin(const QList<podpis::ProfilPodpisu> &profile)
{
    ui::PinRequest pytanie;
    for (const podpis::ProfilPodpisu &p : profile)
        pytanie.profiles << ui::SigningProfile{p.nazwa, p.podpisujacy, p.rola};
    const std::optional<ui::PinAnswer> odpowiedz = ui::dialogs().signingPin(pytanie);
    if (!odpowiedz)
        return std::nullopt;
    return WyborPodpisu::Z(profile, *odpowiedz);
}

WyborPodpisu WyborPodpisu::Z(const QList<podpis::ProfilPodpisu> &profile, const ui::PinAnswer &odpowiedz)
{
    WyborPodpisu w;
    // With two profiles, indexes 0 and 1 choose one; -1 or 2 leaves the profile, name and role at
    // their defaults while the PIN and the authorisation tick are still taken over.
    if (odpowiedz.profile >= 0 && odpowiedz.profile < profile.size()) {
        w.profil = profile[odpowiedz.profile];
        w.nazwa = w.profil.podpisujacy;
        w.rola = w.profil.rola;
    }
    w.pin = odpowiedz.pin;
    w.zUpowaznienia = odpowiedz.byAuthorisation;
    return w;
}

NaglowekPodpisu TdtmPodpis::Naglowek(int idSpraw) const
{
    const QList<QVariantList> r = db::selectRows(
        m_baza, QStringLiteral("SELECT IDSPRAW, ID_JB, TYPSPR, ROK, OKRES, WERSJA, DAT_SKW, DATAZAK FROM JBSPRAWOZD WHERE IDSPRAW=?"),
        {idSpraw});
    NaglowekPodpisu n;
    // An unknown report comes back with idSpraw still 0, which PodpiszSprawozdanie takes as "not
    // found".
    if (r.isEmpty())
        return n;
    n.idSpraw = r[0][0].toInt();
    n.idJb = r[0][1].toInt();
    n.typ = bezDopelnieniaWartosci(r[0][2]).trimmed();
    n.rok = bezDopelnieniaWartosci(r[0][3]).trimmed();
    n.okres = bezDopelnieniaWartosci(r[0][4]).trimmed();
    // A NULL version becomes -1, so that it stays distinct from a stored version 0.
    n.wersja = r[0][5].isNull() ? -1 : r[0][5].toInt();
    n.datSkw = dataWiersza(r[0][6]);
    n.dataZak = dataWiersza(r[0][7]);
    return n;
}

QList<EPodpis> TdtmPodpis::Podpisy(int idSpraw, const QString &czesc) const
{
    QString sql = kSelectPodpisow + QStringLiteral(" WHERE P.IDSPRAW=?");
    QVariantList w{idSpraw};
    // With a part given, signatures without a part are listed as well, since they cover the whole
    // report; those of the other part are left out.
    if (!czesc.isEmpty()) {
        sql += QStringLiteral(" AND (P.TYP IS NULL OR P.TYP='' OR P.TYP=?)");
        w << czesc;
    }
    // The key comes last so that signatures of the same day and name keep a fixed order.
    sql += QStringLiteral(" ORDER BY P.DATA_WAZNOSCI, P.NAZWA, P.ID_EPODPIS");
    QList<EPodpis> lista;
    for (const QVariantList &r : db::selectRows(m_baza, sql, w))
        lista << podpisZWiersza(r);
    return lista;
}

// Rows of other kinds (1, 10, 11) are left out. Once a row has been raised to 10 it is no longer
// found here, so the next signing makes a fresh XML instead of signing the replaced version.
QList<EXml> TdtmPodpis::XmlRaportu(int idSpraw, const QString &czesc) const
{
    QString sql = QStringLiteral("SELECT ID_SPRAWXML, TYP, WYEKSPORTOWANY_XML, XMLELEMENTID, TYPPODPISU FROM JBSPRAWOZDXML "
                                 "WHERE IDSPRAW=? AND (TYPPODPISU IS NULL OR TYPPODPISU=0)");
    QVariantList w{idSpraw};
    if (czesc.isEmpty())
        sql += QStringLiteral(" AND (TYP IS NULL OR TYP='')");
    else {
        sql += QStringLiteral(" AND TYP=?");
        w << czesc;
    }
    // Callers use the first row, so the lowest key is the one reused when a part has several.
    sql += QStringLiteral(" ORDER BY ID_SPRAWXML");
    QList<EXml> lista;
    for (const QVariantList &r : db::selectRows(m_baza, sql, w)) {
        EXml x;
        x.idSprawXml = r[0].toInt();
        x.typ = bezDopelnieniaWartosci(r[1]).trimmed();
        x.xml = tekstPamieci(r[2]);
        x.idElementu = bezDopelnieniaWartosci(r[3]).trimmed();
        x.typPodpisu = r[4].toInt();
        lista << x;
    }
    return lista;
}

// The generator comes from the column's declaration in the schema catalogue for the current
// database version. If the table or column is not found, or names no generator, the common one is
// used.
int TdtmPodpis::nowyKlucz(const QString &tabela, const QString &kolumna)
{
    QString generator = QStringLiteral("EPODPISY_GEN");
    if (const auto t = SchemaCatalogue().tableAt(tabela, WersjaBazy()))
        if (const auto *c = t->column(kolumna); c && !c->generator.isEmpty())
            generator = c->generator;
    return int(m_baza.generatorNext(generator));
}

int TdtmPodpis::EksportujXml(int idSpraw, const QString &czesc)
{
    ui::BusyCursor klepsydra;
    const TdtmArchX eksport(m_baza, QString());
    // The XML is built before the transaction opens, so a report that cannot be exported fails
    // with nothing written and no row held meanwhile.
    const XmlSprawozdania x = eksport.XmlJednegoSprawozdania(idSpraw, czesc);
    TransakcjaSprawozdan t(&m_baza);
    // The report's header row is taken first, so that two workstations
    // exporting one report follow each other: the later finds the earlier's
    // XML row and replaces its text, or (on the server) is refused in words.
    m_baza.execute(QStringLiteral("UPDATE JBSPRAWOZD SET ZMIANA=ZMIANA WHERE IDSPRAW=?"), {idSpraw});
    // This read must follow the UPDATE of the header row: done earlier, two exports could both see
    // no XML row and both insert one.
    const QList<EXml> jest = XmlRaportu(idSpraw, czesc);
    int id = 0;
    if (!jest.isEmpty()) {
        id = jest.first().idSprawXml;
        m_baza.execute(QStringLiteral("UPDATE JBSPRAWOZDXML SET WYEKSPORTOWANY_XML=?, XMLELEMENTID=? WHERE ID_SPRAWXML=?"),
                       {x.xml, x.idElementu, id});
    } else {
        id = nowyKlucz(QStringLiteral("JBSPRAWOZDXML"), QStringLiteral("ID_SPRAWXML"));
        // A whole report stores NULL as its part, which XmlRaportu matches when called with an
        // empty part.
        m_baza.execute(QStringLiteral("INSERT INTO JBSPRAWOZDXML (ID_SPRAWXML, IDSPRAW, TYP, CZY_EPODPISANE, WYEKSPORTOWANY_XML, "
                                      "XMLELEMENTID, TYPPODPISU) VALUES (?, ?, ?, 0, ?, ?, 0)"),
                       {id, idSpraw, czesc.isEmpty() ? QVariant() : QVariant(czesc), x.xml, x.idElementu});
    }
    t.zatwierdz();
    return id;
}

TdtmPodpis::Czesc TdtmPodpis::xmlDoPodpisu(int idSpraw, const QString &czesc)
{
    QList<EXml> x = XmlRaportu(idSpraw, czesc);
    // The stored XML is reused, so that every signer signs the same document.
    if (x.isEmpty() || x.first().xml.trimmed().isEmpty() || x.first().idElementu.isEmpty()) {
        EksportujXml(idSpraw, czesc);
        x = XmlRaportu(idSpraw, czesc);
    }
    // The exception is turned into an error box by czesciDoPodpisu, so signing ends before a PIN
    // is asked for.
    if (x.isEmpty() || x.first().xml.trimmed().isEmpty())
        throw Exception(QStringLiteral("Nie udało się przygotować XML sprawozdania do podpisu."));
    return Czesc{czesc, x.first().xml, x.first().idElementu, x.first().idSprawXml};
}

// The profiles are read from the ini file at each question, so changes to it take effect without a
// restart. With no callback set, the result is the same as a cancelled dialog.
std::optional<WyborPodpisu> TdtmPodpis::zapytajOPin()
{
    const QList<podpis::ProfilPodpisu> profile = podpis::CzytajProfile(m_plikIni);
    if (!podajPin)
        return std::nullopt;
    return podajPin(profile);
}

QString TdtmPodpis::WytnijPodpis(const QByteArray &odpowiedz)
{
    static const QByteArray poczatek("<Podpisz>");
    static const QByteArray koniec("</Podpisz>");
    const qsizetype p = odpowiedz.indexOf(poczatek);
    if (p < 0)
        return {};
    // The end tag is searched for only after the start tag, so a stray earlier one cannot match.
    // For "x<Podpisz>ab</Podpisz>" the start is at 1, the content begins at 10, the end tag is at
    // 12, and two bytes, "ab", are cut out.
    const qsizetype od = p + poczatek.size();
    const qsizetype k = odpowiedz.indexOf(koniec, od);
    if (k < 0)
        return {};
    return QString::fromUtf8(odpowiedz.mid(od, k - od));
}

// SprawdzKarte depends on this text: it signs the element whose Id is "Sprawozdanie" and puts the
// signature before the closing PaczkaSprawozdan tag. Change them together.
QByteArray TdtmPodpis::PaczkaTestowa()
{
    return QByteArrayLiteral("<PaczkaSprawozdan><Sprawozdanie Id=\"Sprawozdanie\">x</Sprawozdanie></PaczkaSprawozdan>");
}

// Works in two phases: first every part is signed in memory, then all signatures are written in
// one transaction. If part "W" fails after "D" was signed, nothing of either is stored.
bool TdtmPodpis::podpiszCzesci(int idSpraw, const QList<Czesc> &czesci, const WyborPodpisu &w)
{
    podpis::Podpisywacz &p = podpis::podpisywacz();
    ui::BusyCursor klepsydra;
    QStringList podpisy;
    for (const Czesc &c : czesci) {
        const std::optional<QByteArray> odp = p.PodpisFragmentu(w.profil, w.pin, c.xml.toUtf8(), c.idElementu);
        if (!odp) {
            // The ordinary pointer is brought back before the message box, which waits for the
            // user while this function is still running.
            klepsydra.restore();
            QString opis = p.OpisBledu();
            if (opis.isEmpty())
                opis = QStringLiteral("Podpisanie sprawozdania nie powiodło się.");
            ui::dialogs().messageDialog(ui::DialogKind::Error, opis);
            return false;
        }
        const QString element = WytnijPodpis(*odp);
        // An answer without its signature element stores nothing (for an
        // Rb-50 report neither part).
        if (element.trimmed().isEmpty())
            return false;
        podpisy << element;
    }
    // Qualified: the signer's certificate carries the qualified-certificate
    // statement (decided before the transaction opens).
    QList<bool> kwalifikowany;
    for (const QString &e : std::as_const(podpisy))
        kwalifikowany << podpis::PodpisKwalifikowany(e.toUtf8());
    TransakcjaSprawozdan t(&m_baza);
    // The signing date: the column holds the day.
    const QDate chwila = teraz().date();
    // The three lists run in parallel: each part has added exactly one signature and one qualified
    // flag, so index i means the same part in all of them. The rows are written in the order of
    // the parts, "D" before "W", and UsunPodpis relies on that when it looks for a twin with a
    // higher key.
    for (int i = 0; i < czesci.size(); ++i) {
        const int id = nowyKlucz(QStringLiteral("JBSPRAWOZDEPODPIS"), QStringLiteral("ID_EPODPIS"));
        // The signer's name and role are values of the statement, whatever they hold.
        m_baza.execute(QStringLiteral("INSERT INTO JBSPRAWOZDEPODPIS (ID_EPODPIS, IDSPRAW, TYP, DANE, ROLA, PODPISUJACY, "
                                      "DATA_WAZNOSCI, CZY_KWALIFIKOWANY, ID_SPRAWXML, ZUPOWAZNIENIA) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {id, idSpraw, czesci[i].czesc.isEmpty() ? QVariant() : QVariant(czesci[i].czesc), podpisy[i], w.rola,
                        w.nazwa, chwila, kwalifikowany[i] ? 1 : 0, czesci[i].idSprawXml, w.zUpowaznienia ? 1 : 0});
    }
    m_baza.execute(QStringLiteral("UPDATE JBSPRAWOZDXML SET CZY_EPODPISANE=1 WHERE IDSPRAW=?"), {idSpraw});
    t.zatwierdz();
    return true;
}

// The checks run from cheap to costly: header, approval, XML, PIN, duplicate, card, certificate.
// Each refusal returns false before any signature row is written, though an XML exported on the
// way stays stored for the next attempt.
bool TdtmPodpis::PodpiszSprawozdanie(int idSpraw, bool rb50)
{
    const NaglowekPodpisu n = Naglowek(idSpraw);
    if (n.idSpraw == 0) {
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Nie znaleziono sprawozdania o identyfikatorze %1.").arg(idSpraw));
        return false;
    }
    if (!NaglowkiSprawozdan::Zatwierdzona(n.dataZak)) {
        ui::dialogs().messageDialog(ui::DialogKind::Warning, QStringLiteral("Podpisać można tylko zatwierdzone sprawozdanie."));
        return false;
    }
    const std::optional<QList<Czesc>> czesci = czesciDoPodpisu(idSpraw, rb50);
    if (!czesci)
        return false;

    std::optional<WyborPodpisu> w = zapytajOPin();
    if (!w)
        return false;

    // One signature per person: the signatures of both parts count.
    const QString pytanie = QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDEPODPIS WHERE IDSPRAW=? AND PODPISUJACY=?");
    // Captures by reference and compares the name given at the call, since the signer's name can
    // change after the card check.
    auto podpisal = [&](const QString &kto) { return db::scalar(m_baza, pytanie, {idSpraw, kto}).toInt() > 0; };
    const QString duplikat = QStringLiteral("Sprawozdanie zostało już podpisane przez tą osobę i nie można drugi raz dodać "
                                            "tego samego podpisu użytkownika.");
    if (podpisal(w->nazwa)) {
        ui::dialogs().messageDialog(ui::DialogKind::Confirmation, duplikat, ui::Button::Ok);
        return false;
    }
    // There are three outcomes: no value stops the signing, an empty name means the check was
    // declined and the profile's name stays, and any other text is the card holder's name, which
    // replaces it.
    const std::optional<QString> kto = sprawdzenieKarty(*w);
    if (!kto)
        return false;
    if (!kto->isEmpty()) {
        w->nazwa = *kto;
        // The duplicate test is repeated because the holder may differ from the profile's name: a
        // profile "A" without signatures passes the first test, but its card may belong to "B",
        // who has already signed.
        if (podpisal(w->nazwa)) {
            ui::dialogs().messageDialog(ui::DialogKind::Confirmation, duplikat, ui::Button::Ok);
            return false;
        }
    }
    // The key opened once for the report's parts, so that its certificate
    // is judged before anything is signed.
    podpis::Podpisywacz &p = podpis::podpisywacz();
    // Ends the session whenever the function is left, be it by a refused certificate, a failed
    // signing, success or an exception.
    struct Sesja {
        podpis::Podpisywacz &p;
        ~Sesja() { p.ZakonczSesje(); }
    };
    if (!p.PodpisFragmentuInit(w->profil, w->pin)) {
        // The error text is fetched before the session is ended, while it still describes the
        // failed opening.
        const QString opis = p.OpisBledu();
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    opis.isEmpty() ? QStringLiteral("Podpisanie sprawozdania nie powiodło się.") : opis);
        p.ZakonczSesje();
        return false;
    }
    const Sesja sesja{p};
    if (!CertyfikatPrzyjety())
        return false;
    return podpiszCzesci(idSpraw, *czesci, *w);
}

// Needs the session to be open already, because the certificate is taken from it. The callers end
// the session when this returns false.
bool TdtmPodpis::CertyfikatPrzyjety()
{
    const std::optional<podpis::CertyfikatKlucza> c = podpis::podpisywacz().CertyfikatSesji();
    if (!c)
        return true;
    const QDate dzis = teraz().date();
    // Both end days count as valid: a certificate valid until 31 May passes on that day and is
    // expired on 1 June. A missing date sets no limit on its side.
    const bool wygasl = c->waznyDo.isValid() && dzis > c->waznyDo;
    const bool jeszczeNie = c->waznyOd.isValid() && dzis < c->waznyOd;
    if (!wygasl && !jeszczeNie)
        return true;
    const QString od = c->waznyOd.toString(QStringLiteral("yyyy-MM-dd")), do_ = c->waznyDo.toString(QStringLiteral("yyyy-MM-dd"));
    // The two texts number their places differently: %2 is the end date in the first and the start
    // date in the second, so the argument order differs too. All values go into one arg() call, so
    // a "%1" inside the owner's name is not replaced again.
    const QString t = (wygasl ? QStringLiteral("Certyfikat podpisu „%1” stracił ważność %2 (był ważny od %3 do %2).")
                                    .arg(c->wlasciciel, do_, od)
                              : QStringLiteral("Certyfikat podpisu „%1” będzie ważny dopiero od %2 (ważny od %2 do %3).")
                                    .arg(c->wlasciciel, od, do_))
        + QStringLiteral(" Podpis złożony tym certyfikatem nie będzie ważnym podpisem sprawozdania. Czy mimo to podpisać?");
    // Only an explicit Yes goes on; any other result counts as a refusal.
    return ui::dialogs().messageDialog(ui::DialogKind::Warning, t, ui::Button::Yes | ui::Button::No) == ui::Button::Yes;
}

std::optional<QString> TdtmPodpis::sprawdzenieKarty(const WyborPodpisu &w)
{
    if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation, QStringLiteral("Czy sprawdzić kartę?"),
                                    ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return QString();
    // Without a callback the name is empty, which counts as a failed check, not as a declined one.
    const QString kto = sprawdzKarte ? sprawdzKarte(w) : QString();
    if (kto.isEmpty()) {
        ui::dialogs().messageDialog(ui::DialogKind::Confirmation, QStringLiteral("Karta nie została zweryfikowana, nie można podpisać"),
                                    ui::Button::Ok);
        return std::nullopt;
    }
    return kto;
}

std::optional<WyborPodpisu> TdtmPodpis::PodajPIN()
{
    std::optional<WyborPodpisu> w = zapytajOPin();
    if (!w)
        return std::nullopt;
    // Tests whether there is a value, not whether the name is empty: a declined check returns an
    // empty name and lets the batch go on.
    if (!sprawdzenieKarty(*w))
        return std::nullopt;
    return w;
}

// On success the session stays open for the PodpiszSprawozdanieWSesji calls that follow; those do
// not end it themselves.
bool TdtmPodpis::RozpocznijSesje(const WyborPodpisu &wybor)
{
    podpis::Podpisywacz &p = podpis::podpisywacz();
    if (p.PodpisFragmentuInit(wybor.profil, wybor.pin)) {
        if (CertyfikatPrzyjety())
            return true;
        p.ZakonczSesje();
        return false;
    }
    // The wait window is closed, where there is one, before the error box appears.
    if (oknoSprawdzania().zamknij)
        oknoSprawdzania().zamknij();
    QString opis = p.OpisBledu();
    if (opis.isEmpty())
        opis = QStringLiteral("Nie udało się rozpocząć podpisywania.");
    ui::dialogs().messageDialog(ui::DialogKind::Error, opis);
    return false;
}

// The type is trimmed because it may come padded from the database. An unknown type gives false
// and is then signed as a whole.
bool TdtmPodpis::WCzesciach(const QString &typ)
{
    const OpisTypuSprawozdania *o = TypySprawozdan::Opis(typ.trimmed());
    return o && !o->czesciPodpisu.isEmpty();
}

std::optional<QList<TdtmPodpis::Czesc>> TdtmPodpis::czesciDoPodpisu(int idSpraw, bool rb50)
{
    try {
        // A braced list is evaluated from left to right, so "D" is prepared before "W". Each
        // export commits on its own: if "W" fails, the XML of "D" remains stored, but nothing is
        // signed.
        if (rb50)
            return QList<Czesc>{xmlDoPodpisu(idSpraw, QStringLiteral("D")), xmlDoPodpisu(idSpraw, QStringLiteral("W"))};
        return QList<Czesc>{xmlDoPodpisu(idSpraw, QString())};
    } catch (const Exception &e) {
        // Never sign a missing XML.
        ui::dialogs().messageDialog(ui::DialogKind::Error, e.message());
        return std::nullopt;
    }
}

bool TdtmPodpis::PodpiszSprawozdanieWSesji(int idSpraw, const WyborPodpisu &wybor, const QString &typ)
{
    const std::optional<QList<Czesc>> czesci = czesciDoPodpisu(idSpraw, WCzesciach(typ));
    if (!czesci)
        return false;
    return podpiszCzesci(idSpraw, *czesci, wybor);
}

void TdtmPodpis::UsunPodpis(int idEPodpis)
{
    TransakcjaSprawozdan t(&m_baza);
    // A signature of part "D" of an Rb-50 report goes with its "W" twin (the
    // same signer's next signature of part "W"): a signer never keeps half
    // of a signature.
    const QList<QVariantList> r = db::selectRows(
        m_baza, QStringLiteral("SELECT IDSPRAW, TYP, PODPISUJACY FROM JBSPRAWOZDEPODPIS WHERE ID_EPODPIS=?"), {idEPodpis});
    if (!r.isEmpty() && bezDopelnieniaWartosci(r[0][1]).trimmed() == QLatin1String("D")) {
        // The smallest higher key picks the matching pair when a signer has several. With D 10, W
        // 11, D 14, W 15, deleting 14 also removes 15 and leaves 10 and 11 alone. The signer's
        // name is passed on as read, without trimming.
        const QVariant blizniak = db::scalar(
            m_baza,
            QStringLiteral("SELECT MIN(ID_EPODPIS) FROM JBSPRAWOZDEPODPIS WHERE IDSPRAW=? AND TYP=? AND PODPISUJACY=? AND ID_EPODPIS>?"),
            {r[0][0], QStringLiteral("W"), r[0][2], idEPodpis});
        // MIN over no rows is NULL, so a "D" signature without a twin is deleted alone.
        if (!blizniak.isNull() && blizniak.toInt() > 0)
            m_baza.execute(QStringLiteral("DELETE FROM JBSPRAWOZDEPODPIS WHERE ID_EPODPIS=?"), {blizniak.toInt()});
    }
    m_baza.execute(QStringLiteral("DELETE FROM JBSPRAWOZDEPODPIS WHERE ID_EPODPIS=?"), {idEPodpis});
    t.zatwierdz();
}

void TdtmPodpis::UsunPodpisy(int idSpraw)
{
    TransakcjaSprawozdan t(&m_baza);
    // The signatures go first because they refer to the XML rows, by ID_SPRAWXML, that are deleted
    // next.
    m_baza.execute(QStringLiteral("DELETE FROM JBSPRAWOZDEPODPIS WHERE IDSPRAW=?"), {idSpraw});
    m_baza.execute(QStringLiteral("DELETE FROM JBSPRAWOZDXML WHERE IDSPRAW=?"), {idSpraw});
    t.zatwierdz();
}

namespace {

// The ids the references of a signature element name ("#id", without the "#").
QStringList IdentyfikatoryReferencji(const QString &podpis)
{
    QStringList idy;
    QXmlStreamReader r(podpis);
    // The signature is a fragment cut out of its document, so its prefix may be declared outside
    // it. With namespace processing off an undeclared prefix is no error, and names are compared
    // with their prefix, as in "ds:Reference".
    r.setNamespaceProcessing(false);
    // Malformed text ends the loop quietly, and the ids found up to that point are still returned.
    while (!r.atEnd() && !r.hasError()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView n = r.qualifiedName();
        if (n != QLatin1String("Reference") && !n.endsWith(QLatin1String(":Reference")))
            continue;
        const QString uri = r.attributes().value(QLatin1String("URI")).toString();
        // "#abc" yields "abc"; an empty URI, a lone "#" or an outside address names no element
        // here and is skipped.
        if (uri.startsWith(u'#') && uri.size() > 1)
            idy << uri.mid(1);
    }
    return idy;
}

} // namespace

// Empty only by its own decision when the signature row does not exist, which WeryfikujPodpis
// reports as not found. If no XML is found, the signing layer still gets the signature, with an
// empty XML.
QByteArray TdtmPodpis::PaczkaWeryfikacji(int idEPodpis) const
{
    const QList<QVariantList> r = db::selectRows(
        m_baza, kSelectPodpisow + QStringLiteral(" WHERE P.ID_EPODPIS=?"), {idEPodpis});
    if (r.isEmpty())
        return {};
    const EPodpis p = podpisZWiersza(r[0]);
    QString xml;
    const QList<QVariantList> x = db::selectRows(
        m_baza, QStringLiteral("SELECT WYEKSPORTOWANY_XML, TYPPODPISU, IDSPRAW FROM JBSPRAWOZDXML WHERE ID_SPRAWXML=?"),
        {p.idSprawXml});
    if (!x.isEmpty())
        xml = tekstPamieci(x[0][0]);
    // A detached signature was received with the whole package file; it is
    // checked on the report element it names, as that element was received
    // and stored with the report (the one whose rows were read), never on
    // whatever else of that file carries the same id.
    // Of an earlier version (a later load kept it), that version's element:
    // the last one stored before the package.
    if (!x.isEmpty() && x[0][1].toInt() % kXmlWczesniejszejWersji == 1) {
        xml.clear();
        // Gives the kind of the element row belonging to the same version: 1 leads to 0, the
        // current report's XML, and 11 to 10, the replaced version's.
        const int wlasny = x[0][1].toInt() - 1;
        for (const QString &id : IdentyfikatoryReferencji(p.dane)) {
            const QList<QVariantList> r = db::selectRows(
                m_baza,
                QStringLiteral("SELECT WYEKSPORTOWANY_XML FROM JBSPRAWOZDXML WHERE IDSPRAW=? AND XMLELEMENTID=? "
                               "AND COALESCE(TYPPODPISU,0)=? AND ID_SPRAWXML<? ORDER BY ID_SPRAWXML DESC"),
                {x[0][2], id, wlasny, p.idSprawXml});
            // Rows come newest first, so the first is the last stored before the package: for
            // package 30 and candidates 21, 25 and 34, it is 25. The first reference that finds a
            // row decides, and later ones are not tried.
            if (!r.isEmpty()) {
                xml = tekstPamieci(r[0][0]);
                break;
            }
        }
    }
    return podpis::PaczkaWeryfikacji(xml, p.dane);
}

// An unknown key gives false, the same answer as for a current signature.
bool TdtmPodpis::CzyWczesniejszejWersji(int idEPodpis) const
{
    const QList<QVariantList> r = db::selectRows(m_baza, kSelectPodpisow + QStringLiteral(" WHERE P.ID_EPODPIS=?"), {idEPodpis});
    return !r.isEmpty() && podpisZWiersza(r[0]).wczesniejszaWersja;
}

void TdtmPodpis::WeryfikujPodpis(int idEPodpis)
{
    pokazOczekiwanie(idEPodpis);
    const QByteArray paczka = PaczkaWeryfikacji(idEPodpis);
    podpis::WynikWeryfikacji w;
    if (paczka.isEmpty())
        w.opis = QStringLiteral("Nie znaleziono podpisu.");
    else {
        // The signing object is shared, so the folder is set again from this module's ini file
        // before each verification.
        podpis::podpisywacz().UstawFolderZaufanych(podpis::FolderZaufanych(m_plikIni));
        w = podpis::podpisywacz().Weryfikuj(paczka);
        // The remark is added to whatever the verification said, on a new line, or stands alone
        // when there was no text; the result itself is not altered.
        if (CzyWczesniejszejWersji(idEPodpis))
            w.opis = w.opis.isEmpty() ? QString::fromUtf8(kOpisWczesniejszejWersji)
                                      : w.opis + QLatin1Char('\n') + QString::fromUtf8(kOpisWczesniejszejWersji);
    }
    odpowiedz(idEPodpis, w);
}

// Signs and verifies in one go, so it tests the card, the PIN and the certificate together without
// touching the database.
QString TdtmPodpis::SprawdzKarte(const WyborPodpisu &wybor)
{
    pokazOczekiwanie(0);
    podpis::Podpisywacz &p = podpis::podpisywacz();
    const std::optional<QByteArray> odp =
        p.PodpisFragmentu(wybor.profil, wybor.pin, PaczkaTestowa(), QStringLiteral("Sprawozdanie"));
    podpis::WynikWeryfikacji w;
    const QString element = odp ? WytnijPodpis(*odp) : QString();
    if (!odp)
        w.opis = p.OpisBledu().isEmpty() ? QStringLiteral("Podpisanie pakietu testowego nie powiodło się.") : p.OpisBledu();
    else if (element.isEmpty())
        w.opis = QStringLiteral("Odpowiedź biblioteki podpisu nie zawiera podpisu.");
    else {
        QByteArray paczka = PaczkaTestowa();
        // The signature goes in just before the closing tag, beside the signed element and not
        // inside it, so the signed content is unchanged.
        paczka.insert(paczka.lastIndexOf("</PaczkaSprawozdan>"), element.toUtf8());
        p.UstawFolderZaufanych(podpis::FolderZaufanych(m_plikIni));
        w = p.Weryfikuj(paczka);
    }
    // Failures are sent to the window too, so the user sees the reason there before closing it.
    odpowiedz(0, w);
    // The result is the holder's name kept by the window, not read from the verification here.
    // Without a window it is empty, and sprawdzenieKarty then refuses to sign.
    return oknoSprawdzania().czekajNaZamkniecie ? oknoSprawdzania().czekajNaZamkniecie() : QString();
}

} // namespace wysylka
