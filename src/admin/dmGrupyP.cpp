/*
 * Keeps the dictionary of paragraph groups (S_GRPAR) and the assignment of paragraph versions to
 * them (GRUPYPAR). One shared module object, created and released through the dmGrupyP functions,
 * holds the flow, the period and the filter date that the queries use. The writing methods run
 * inside TransakcjaJB, so leaving early undoes a transaction they started themselves. Saving or
 * deleting a group reports errors to the user and returns 0 or false, while the plain queries and
 * the single assignments let exceptions reach the caller. The statutory groups are loaded from a
 * data file matched line by line with a built-in table.
 */
#include "admin/dmGrupyP.h"

#include <optional>

#include "admin/ModulWspolny.h"
#include "admin/TransakcjaJB.h"
#include "core/Konfiguracja.h"
#include "core/StanSesji.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/dmMainJB.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/ui/BusyCursor.h"
#include "reports/framework/druk/SzablonyWydrukow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

using namespace ZDutils;

namespace {

// Gives the data module's database or, if the module or its database is absent, the session's. It
// throws instead of returning null, so callers can use the reference at once.
db::Database &baza()
{
    db::Database *b = nullptr;
    if (TdtmMainJB *m = dmMainJB::dtmMainJB())
        b = m->DB_JB.get();
    if (!b)
        b = StanSesji().DB_JB;
    if (!b)
        throw EDatabaseError(QStringLiteral("Brak połączenia z bazą danych"));
    return *b;
}

ModulWspolny<TdtmGrupyP> &wspolny()
{
    // Created on first use and shared by the create, release and access functions, which must all
    // work on the same holder.
    static ModulWspolny<TdtmGrupyP> m;
    return m;
}

// NULL reads as 0, which the callers treat as no rows or no identifier.
int liczba(const QVariant &v)
{
    return v.isNull() ? 0 : v.toInt();
}

// Any flow other than "W", an empty one included, leads to S_PARD. The result is one of two fixed
// names, which is why it can be inserted into SQL text where a bound parameter cannot stand.
QString tabelaParagrafow(const QString &przeplyw)
{
    return przeplyw == QLatin1String("W") ? QStringLiteral("S_PARW") : QStringLiteral("S_PARD");
}

// One group to be loaded: its flow, code, name and the fourth digits it accepts. The name holds
// Polish letters and is read as UTF-8; the other texts are plain ASCII.
struct GrupaUstawowa {
    const char *przeplyw;
    const char *kod;
    const char *nazwa;
    const char *cyfry;
};

// The statutory groups in the order of the data file's lines.
const GrupaUstawowa grupyUstawowe[] = {
    {"W", "B000", "Wydatki bieżące", "0123456789"},
    {"W", "B100", "wydatki jednostek budżetowych,", "0123456789"},
    {"W", "B110", "wynagrodzenia i składki od nich naliczane,", "0123456789"},
    {"W", "B120", "wydatki związane z realizacją ich statutowych zadań;", "0123456789"},
    {"W", "B200", "dotacje i subwencje", "0123456789"},
    {"W", "B300", "świadczenia na rzecz osób fizycznych;", "0123456789"},
    {"W", "B400", "wydatki na programy finansowane z udziałem środków, o których mowa w art. 5 ust. 1 pkt 2 i 3", "123456789"},
    {"W", "B500", "wypłaty z tytułu poręczeń i gwarancji ", "0123456789"},
    {"W", "B600", "obsługa długu ", "0123456789"},
    {"W", "M000", "Wydatki majątkowe", "0123456789"},
    {"W", "M100", "inwestycje i zakupy inwestycyjne", "0123456789"},
    {"W", "M110", "na programy finansowane z udziałem środków, o których mowa w art. 5 ust. 1 pkt 2 i 3,", "123456789"},
    {"W", "M120", "zakup i objęcie akcji i udziałów oraz wniesienie wkładów do spółek prawa handlowego.", "0123456789"},
    {"D", "DB00", "Dochody bieżące", "0123456789"},
    {"D", "DM00", "Dochody majątkowe", "0123456789"},
    {"D", "DM10", "z dotacji i środków na finansow. wydatków na realizację zadań finansowanych z udziałem środków z art. 5 ust. 1 pkt 2 i 3",
     "89"},
};

// Limits in characters, tested by ZapiszGrupe before anything is written. The code is measured
// after trimming, the name as it was entered.
constexpr int maksKodu = 5;
constexpr int maksNazwy = 256;

} // namespace

namespace dmGrupyP {

bool CreateDmGrupyP()
{
    return wspolny().Utworz(QStringLiteral("Błąd w trakcie tworzenia modułu dostępu do danych grup paragrafów dla opisówek."));
}

void FreeDmGrupyP()
{
    wspolny().Zwolnij(QStringLiteral("Błąd w trakcie zamykania modułu dostępu do danych grup paragrafów dla opisówek."));
}

TdtmGrupyP *dtmGrupyP()
{
    return wspolny().modul();
}

// Cuts a data line into fields that start every five characters and takes three characters from
// each. "401, 411, 412" is read at 0, 5 and 10 and gives 401, 411 and 412; the two characters
// between the codes are never looked at. A blank field is skipped, and a single character left at
// the end is not read.
QStringList KodyWiersza(const QString &linia)
{
    QStringList kody;
    // Position p (from 1) is read while p is smaller than the line's length.
    for (int i = 0; i + 1 < linia.size(); i += 5) {
        const QString kod = linia.mid(i, 3).trimmed();
        if (!kod.isEmpty())
            kody << kod;
    }
    return kody;
}

// Joins the ticked digits in ascending order: with only 8 and 9 set the result is "89". No digit
// gives an empty text, which ZapiszGrupe rejects.
QString Par4G(const std::array<bool, 10> &cyfry)
{
    QString s;
    for (int n = 0; n < 10; ++n)
        if (cyfry[std::size_t(n)])
            s += QChar(u'0' + n);
    return s;
}

} // namespace dmGrupyP

TdtmGrupyP::TdtmGrupyP(QObject *owner) : ui::DataModule(owner)
{
    setObjectName(QStringLiteral("dtmGrupyP"));
    // The period is copied once, here; a later change of the session's period does not reach these
    // fields by itself.
    const auto &okres = StanSesji().okres;
    PoczatekOkresu = okres.poczatek();
    KoniecOkresu = okres.koniec();
}

TdtmGrupyP::~TdtmGrupyP() = default;

QList<QVariantMap> TdtmGrupyP::Grupy() const
{
    // Without a chosen flow the list is empty and the database is not asked.
    if (Przeplyw.isEmpty())
        return {};
    return db::selectMaps(baza(), QStringLiteral("SELECT * FROM S_GRPAR WHERE PRZEPLYW = ? ORDER BY PRZEPLYW, KOD_GRPAR"), {Przeplyw});
}

// Mode 1 lists the paragraph versions valid at some time in the period, mode 2 those valid on
// DataFiltru. Any other mode, or a mode whose dates are not valid, lists every version.
QList<QVariantMap> TdtmGrupyP::Paragrafy(int tryb) const
{
    const QString sql = QStringLiteral("SELECT * FROM %1 P").arg(tabelaParagrafow(Przeplyw));
    const QString porzadek = QStringLiteral(" ORDER BY P.PAR, P.HIST");
    // Two ranges overlap when each starts no later than the other ends, and a NULL bound is open.
    // Hence the crossed binding: the period's end goes against DPOCZ and its start against DKON.
    // For January to March, a version starting on 15 March is listed and one that ended on 31
    // December before is not.
    const QString warunek = QStringLiteral(" WHERE (P.DPOCZ IS NULL OR P.DPOCZ <= ?) AND (P.DKON IS NULL OR P.DKON >= ?)");
    if (tryb == 1 && PoczatekOkresu.isValid() && KoniecOkresu.isValid())
        return db::selectMaps(baza(), sql + warunek + porzadek, {KoniecOkresu, PoczatekOkresu});
    // A single day is a range whose start and end are equal, so the same date is bound twice.
    if (tryb == 2 && DataFiltru.isValid())
        return db::selectMaps(baza(), sql + warunek + porzadek, {DataFiltru, DataFiltru});
    return db::selectMaps(baza(), sql + porzadek);
}

// Joins both paragraph dictionaries whatever the group's flow, so the caller must choose between
// the _D and _W columns. The outer joins keep an assignment in the list even if neither dictionary
// has its version; its names and dates are then NULL.
QList<QVariantMap> TdtmGrupyP::Przypisania(int idGrupy) const
{
    return db::selectMaps(baza(),
                          QStringLiteral("SELECT GP.*, SD.NAZWA AS NAZWA_D, SW.NAZWA AS NAZWA_W, SD.DPOCZ AS DPOCZ_D, SD.DKON AS DKON_D, "
                                         "SW.DPOCZ AS DPOCZ_W, SW.DKON AS DKON_W FROM GRUPYPAR GP "
                                         "LEFT OUTER JOIN S_PARD SD ON SD.PAR = GP.PAR AND SD.HIST = GP.HIST "
                                         "LEFT OUTER JOIN S_PARW SW ON SW.PAR = GP.PAR AND SW.HIST = GP.HIST "
                                         "WHERE GP.ID_GRPAR = ? ORDER BY GP.PAR, GP.HIST"),
                          {idGrupy});
}

// The exact opposite of the overlap test in Paragrafy: a version that touches the period on its
// first or last day is still active. Without a valid period nothing counts as inactive.
bool TdtmGrupyP::NieaktywnyWOkresie(const QVariant &dpocz, const QVariant &dkon) const
{
    if (!PoczatekOkresu.isValid() || !KoniecOkresu.isValid())
        return false;
    return (!dpocz.isNull() && dpocz.toDate() > KoniecOkresu) || (!dkon.isNull() && dkon.toDate() < PoczatekOkresu);
}

// Checks the group, then inserts it or, when ID_GRPAR is above zero, updates it. Returns the
// group's identifier, or 0 when the data were rejected or the saving failed; in both cases the
// user has already seen a message.
int TdtmGrupyP::ZapiszGrupe(QVariantMap grupa, const std::array<bool, 10> &cyfry)
{
    const QString par4g = dmGrupyP::Par4G(cyfry);
    if (par4g.isEmpty()) {
        KomunikatX(QStringLiteral("Proszę zaznaczyć przynajmniej jedną 4-tą cyfrę paragrafu, inaczej żadne kwoty z pozycji "
                                  "sprawozdań nie będą uwzględnianie dla danej grupy paragrafów."),
                   KomunikatFlaga::Ostrzezenie | KomunikatFlaga::Ok);
        return 0;
    }
    const QString kod = grupa.value(QStringLiteral("KOD_GRPAR")).toString().trimmed();
    if (kod.isEmpty()) {
        KomunikatX(QStringLiteral("Proszę wprowadzić KOD."), KomunikatFlaga::Blad | KomunikatFlaga::Ok);
        return 0;
    }
    if (kod.size() > maksKodu) {
        KomunikatX(QStringLiteral("Kod grupy może mieć najwyżej %1 znaków.").arg(maksKodu), KomunikatFlaga::Blad | KomunikatFlaga::Ok);
        return 0;
    }
    const QString nazwa = grupa.value(QStringLiteral("NAZWA")).toString();
    if (nazwa.size() > maksNazwy) {
        KomunikatX(QStringLiteral("Nazwa grupy może mieć najwyżej %1 znaków.").arg(maksNazwy), KomunikatFlaga::Blad | KomunikatFlaga::Ok);
        return 0;
    }
    QString przeplyw = grupa.value(QStringLiteral("PRZEPLYW")).toString().trimmed();
    // A group without its own flow takes the one the module is set to.
    if (przeplyw.isEmpty())
        przeplyw = Przeplyw;
    const int id = liczba(grupa.value(QStringLiteral("ID_GRPAR")));

    db::Database &b = baza();
    int ile = 0;
    try {
        // The code must be unique within its flow only. Excluding the group's own identifier lets
        // an existing group keep its code; a new group has 0 here, which excludes no numbered row.
        ile = liczba(db::scalar(b, QStringLiteral("SELECT COUNT(*) AS SOM FROM S_GRPAR WHERE PRZEPLYW = ? AND KOD_GRPAR = ? AND ID_GRPAR <> ?"),
                                {przeplyw, kod, id}));
    } catch (...) {
        ObsluzBladKomunikat(QStringLiteral("TdtmGrupyP.tblSGrParBeforePost"), QStringLiteral("Błąd w trakcie modyfikacji/dodawania wierszy."));
        return 0;
    }
    try {
        TransakcjaJB t(b);
        if (ile > 0) {
            KomunikatX(QStringLiteral("Proszę wprowadzić unikalny KOD.\r\n(Kod \"%1\" już jest wprowadzony dla danego typu danych).").arg(kod),
                       KomunikatFlaga::Blad | KomunikatFlaga::Ok);
            return 0;
        }
        // The order must follow the column list below: five texts, then the ten digit flags. The
        // digits are stored twice, joined in PAR4G and as T or N in PAR4_0 to PAR4_9, and both
        // forms come from the same array, so they agree.
        QVariantList wartosci{przeplyw, kod, nazwa, grupa.value(QStringLiteral("UWAGI")).toString(), par4g};
        for (std::size_t n = 0; n < 10; ++n)
            wartosci << QString(cyfry[n] ? QStringLiteral("T") : QStringLiteral("N"));
        const QString kolumny = QStringLiteral("PRZEPLYW, KOD_GRPAR, NAZWA, UWAGI, PAR4G, PAR4_0, PAR4_1, PAR4_2, PAR4_3, PAR4_4, "
                                               "PAR4_5, PAR4_6, PAR4_7, PAR4_8, PAR4_9");
        int wynik = id;
        if (id > 0) {
            QStringList set;
            // Builds the assignments from the same column list as the INSERT, so one order of
            // values serves both. The identifier is appended afterwards because its placeholder
            // comes last, in WHERE.
            for (const QString &k : kolumny.split(QStringLiteral(", ")))
                set << k + QStringLiteral(" = ?");
            wartosci << id;
            db::execute(b, QStringLiteral("UPDATE S_GRPAR SET %1 WHERE ID_GRPAR = ?").arg(set.join(QStringLiteral(", "))), wartosci);
        } else {
            db::execute(b, QStringLiteral("INSERT INTO S_GRPAR (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(kolumny), wartosci);
            // The INSERT does not return the new identifier, so it is looked up by flow and code,
            // inside the same transaction and before the commit.
            wynik = liczba(db::scalar(b, QStringLiteral("SELECT MAX(ID_GRPAR) FROM S_GRPAR WHERE PRZEPLYW = ? AND KOD_GRPAR = ?"), {przeplyw, kod}));
        }
        t.commit();
        return wynik;
    } catch (...) {
        // The transaction object lived inside the try block, so its own transaction has been
        // rolled back before this message appears.
        ObsluzBladKomunikat(QStringLiteral("TdtmGrupyP.qrySGrParAfterPost"), QStringLiteral("Błąd w trakcie zapisu danych."));
        return 0;
    }
}

// Deletes a group together with its assignments, asking first only when there are some. False
// means the user declined or the deletion failed.
bool TdtmGrupyP::UsunGrupe(int idGrupy)
{
    db::Database &b = baza();
    int ile = 0;
    QString kod;
    try {
        ile = liczba(db::scalar(b, QStringLiteral("SELECT COUNT(*) AS SOM FROM GRUPYPAR WHERE ID_GRPAR = ?"), {idGrupy}));
        kod = db::scalar(b, QStringLiteral("SELECT KOD_GRPAR FROM S_GRPAR WHERE ID_GRPAR = ?"), {idGrupy}).toString().trimmed();
    } catch (...) {
        ObsluzBladKomunikat(QStringLiteral("TdtmGrupyP.qrySGrParBeforeDelete, try-except nr 1"), QStringLiteral("Błąd w trakcie usuwania wierszy."));
        return false;
    }
    // The question starts on the second button, so a hasty Enter does not delete the assignments.
    if (ile > 0
        && KomunikatX(QStringLiteral("Dla grupy \"%1\" istnieją przypisane paragrafy!\r\nUsunąć WSZYSTKIE przypisania paragrafów dla tej grupy?").arg(kod),
                      KomunikatFlaga::Ostrzezenie | KomunikatFlaga::TakNie | KomunikatFlaga::Domyslny2)
               != KomunikatWynik::Tak)
        return false;
    ui::BusyCursor kursor;
    // Held in an optional so that the handlers can end it early: reset() rolls back before the
    // error message opens, instead of keeping the transaction open while the user reads it.
    std::optional<TransakcjaJB> t;
    try {
        t.emplace(b);
        // The assignments go first, so that no row of GRUPYPAR ever points to a group already
        // deleted.
        db::execute(b, QStringLiteral("DELETE FROM GRUPYPAR WHERE ID_GRPAR = ?"), {idGrupy});
        db::execute(b, QStringLiteral("DELETE FROM S_GRPAR WHERE ID_GRPAR = ?"), {idGrupy});
    } catch (...) {
        t.reset();
        ObsluzBladKomunikat(QStringLiteral("TdtmGrupyP.qrySGrParBeforeDelete, try-except nr 2"), QStringLiteral("Błąd w trakcie usuwania wierszy."));
        return false;
    }
    // The group and its assignments go together, or neither.
    try {
        // Has its own handler so that a failed commit is reported under a different name. A commit
        // that throws leaves the transaction marked as unfinished, so reset() still attempts the
        // rollback.
        t->commit();
        return true;
    } catch (...) {
        t.reset();
        ObsluzBladKomunikat(QStringLiteral("TdtmGrupyP.qrySGrParAfterDelete"), QStringLiteral("Błąd w trakcie usuwania danych."));
        return false;
    }
}

// Adds one paragraph version to a group. Returns false when that exact assignment exists; another
// HIST of the same paragraph counts as a different one. Database errors go to the caller after the
// rollback.
bool TdtmGrupyP::DodajPrzypisanie(const QString &par, int hist, int idGrupy)
{
    db::Database &b = baza();
    TransakcjaJB t(b);
    if (liczba(db::scalar(b, QStringLiteral("SELECT COUNT(*) FROM GRUPYPAR WHERE PAR = ? AND HIST = ? AND ID_GRPAR = ?"), {par, hist, idGrupy})) > 0)
        return false;
    db::execute(b, QStringLiteral("INSERT INTO GRUPYPAR (PAR, HIST, ID_GRPAR) VALUES (?, ?, ?)"), {par, hist, idGrupy});
    t.commit();
    return true;
}

// Removes just the given version of the paragraph; removing an assignment that does not exist
// changes nothing and raises no error.
void TdtmGrupyP::UsunPrzypisanie(const QString &par, int idGrupy, int hist)
{
    db::Database &b = baza();
    TransakcjaJB t(b);
    db::execute(b, QStringLiteral("DELETE FROM GRUPYPAR WHERE PAR = ? AND ID_GRPAR = ? AND HIST = ?"), {par, idGrupy, hist});
    t.commit();
}

// Searches the main folder first and then the print template folders; the first file found wins.
// An empty result means there is nothing to load.
QString TdtmGrupyP::PlikDanychUstawowych()
{
    const QString nazwa = QString::fromLatin1(dmGrupyP::PlikGrupUstawowych);
    QStringList foldery{Konfiguracja().PathMain};
    foldery << SzablonyWydrukow::Foldery();
    for (const QString &f : std::as_const(foldery)) {
        // An empty path would mean the current directory to QDir, and a chance file there could be
        // taken.
        if (f.isEmpty())
            continue;
        const QString p = QDir(f).filePath(nazwa);
        if (QFileInfo(p).isFile())
            return p;
    }
    return {};
}

// The offer needs both the data file and a settings entry other than "OK". DopiszGrupyUstawowe
// writes that entry after its commit, which ends the offer.
bool TdtmGrupyP::OfertaGrupUstawowych()
{
    return !PlikDanychUstawowych().isEmpty()
           && Konfiguracja().Ini.czytaj(QStringLiteral("Settings"), QString::fromLatin1(dmGrupyP::WpisGrupUstawowych)).trimmed()
                  != QLatin1String("OK");
}

// Picks the highest HIST valid within the period and, if none is, the highest of all. If version 1
// ended in 2020 and version 2 began in 2021, a period in 2020 gives 1. Returns -1 for a paragraph
// missing from the flow's dictionary.
int TdtmGrupyP::WersjaParagrafu(const QString &przeplyw, const QString &par) const
{
    db::Database &b = baza();
    const QString tabela = tabelaParagrafow(przeplyw);
    if (PoczatekOkresu.isValid() && KoniecOkresu.isValid()) {
        const QVariant w = db::scalar(b, QStringLiteral("SELECT MAX(P.HIST) FROM %1 P WHERE P.PAR = ? AND "
                                                        "(((P.DPOCZ IS NULL) OR (P.DPOCZ <= ?)) AND ((P.DKON IS NULL) OR (P.DKON >= ?)))")
                                             .arg(tabela),
                                      {par, KoniecOkresu, PoczatekOkresu});
        // MAX over no rows still returns one row, holding NULL, so NULL is the sign that no
        // version matched.
        if (!w.isNull())
            return w.toInt();
    }
    const QVariant w = db::scalar(b, QStringLiteral("SELECT MAX(P.HIST) FROM %1 P WHERE P.PAR = ?").arg(tabela), {par});
    return w.isNull() ? -1 : w.toInt();
}

// Adds the statutory groups and their paragraphs after the user agrees. Groups already present are
// reported and kept, so true means the run was completed, not that each group was added. False
// means a refusal or an error.
bool TdtmGrupyP::DopiszGrupyUstawowe(const QString &plik)
{
    if (KomunikatX(QStringLiteral("Czy dodać do słownika grupy paragrafów wynikające z ustawy z dnia 27 sierpnia 2009 r. o finansach "
                                  "publicznych (Dz. U. z dnia 24 września 2009 r.)?\r\n\r\n(Operacja dodania grup jest jednorazowa i nie "
                                  "będzie mogła być powtórzona)"),
                   KomunikatFlaga::Potwierdzenie | KomunikatFlaga::TakNie | KomunikatFlaga::Domyslny2)
        != KomunikatWynik::Tak)
        return false;
    try {
        QFile f(plik);
        if (!f.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Nie można odczytać pliku %1").arg(QDir::toNativeSeparators(plik)));
        QStringList linie = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // Files with Windows line ends leave a carriage return on each line, which would count
        // towards the length that KodyWiersza tests.
        for (QString &l : linie)
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);

        db::Database &b = baza();
        ui::BusyCursor kursor;
        TransakcjaJB t(b);
        int k = 0;
        for (const GrupaUstawowa &g : grupyUstawowe) {
            const QString przeplyw = QString::fromLatin1(g.przeplyw);
            const QString kod = QString::fromLatin1(g.kod);
            const QVariant jest = db::scalar(b, QStringLiteral("SELECT MIN(ID_GRPAR) FROM S_GRPAR WHERE PRZEPLYW = ? AND KOD_GRPAR = ?"),
                                             {przeplyw, kod});
            // An existing group keeps its name and digits, but it is not skipped yet: if it has no
            // assignments, it still receives the paragraphs below.
            if (!jest.isNull()) {
                kursor.restore();
                KomunikatX(QStringLiteral("Grupa o kodzie ") + kod + QStringLiteral(" już istnieje!"),
                           KomunikatFlaga::Ostrzezenie | KomunikatFlaga::Ok);
            } else {
                const QString cyfry = QString::fromLatin1(g.cyfry);
                QVariantList w{przeplyw, kod, QString::fromUtf8(g.nazwa), cyfry};
                // Turns the digit string into the ten flags: "89" gives N for 0 to 7 and T for 8
                // and 9.
                for (int n = 0; n < 10; ++n)
                    w << QString(cyfry.contains(QChar(u'0' + n)) ? QStringLiteral("T") : QStringLiteral("N"));
                db::execute(b, QStringLiteral("INSERT INTO S_GRPAR (PRZEPLYW, KOD_GRPAR, NAZWA, PAR4G, PAR4_0, PAR4_1, PAR4_2, PAR4_3, "
                                              "PAR4_4, PAR4_5, PAR4_6, PAR4_7, PAR4_8, PAR4_9) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            w);
            }
            // Read again because the group may have been inserted just now; the same query serves
            // new and existing groups.
            const int id = liczba(db::scalar(b, QStringLiteral("SELECT MIN(ID_GRPAR) FROM S_GRPAR WHERE PRZEPLYW = ? AND KOD_GRPAR = ?"),
                                             {przeplyw, kod}));
            // A file shorter than the table gives the remaining groups an empty line, so they are
            // created without paragraphs.
            const QString linia = k < linie.size() ? linie.at(k) : QString();
            // Must advance before either continue below, or a skipped group would shift the lines
            // of all the groups after it.
            ++k;
            if (id == 0)
                continue;
            // A group with any assignment is left as it is, so paragraphs the user has arranged
            // are not mixed with those from the file.
            if (liczba(db::scalar(b, QStringLiteral("SELECT COUNT(*) FROM GRUPYPAR WHERE ID_GRPAR = ?"), {id})) > 0) {
                kursor.restore();
                KomunikatX(QStringLiteral("Dla grupy o kodzie ") + kod + QStringLiteral(" już istnieją wpisy!"),
                           KomunikatFlaga::Ostrzezenie | KomunikatFlaga::Ok);
                continue;
            }
            // Since the group is known to be empty at this point, repeats can come only from the
            // line itself, and a set for this one group is enough to catch them.
            QSet<QString> dodane;
            for (const QString &par : dmGrupyP::KodyWiersza(linia)) {
                const int hist = WersjaParagrafu(przeplyw, par);
                if (hist < 0 || dodane.contains(par))
                    continue;   // not in the dictionary, or listed twice
                dodane.insert(par);
                db::execute(b, QStringLiteral("INSERT INTO GRUPYPAR (PAR, HIST, ID_GRPAR) VALUES (?, ?, ?)"), {par, hist, id});
            }
        }
        t.commit();
        // Written only after the commit, so a run that failed earlier can be offered again.
        Konfiguracja().Ini.zapisz(QStringLiteral("Settings"), QString::fromLatin1(dmGrupyP::WpisGrupUstawowych), QStringLiteral("OK"));
        kursor.restore();
        KomunikatX(QStringLiteral("Dodano do słownika grupy paragrafów\r\nwynikające z ustawy z dnia 27 sierpnia 2009 r.\r\no finansach "
                                  "publicznych (Dz. U. z dnia 24 września 2009 r.)"),
                   KomunikatFlaga::Informacja | KomunikatFlaga::Ok);
        return true;
    } catch (...) {
        // Unwinding has already rolled back the run's own transaction, so groups inserted before a
        // failure in the loop do not remain.
        ObsluzBladKontekst(QStringLiteral("TdtmGrupyP.DopiszGrupyUstawowe"));
        return false;
    }
}
