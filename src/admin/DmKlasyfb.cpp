/*
 * Keeps the budget classification tables: chapters, revenue and expenditure paragraphs with their
 * dated versions, and the user's paragraph groups. A save builds the GPW text, checks the codes
 * and dates against the stored versions, and then updates one version or inserts a new one. Group
 * editing works on a list in memory: paragraphs are loaded into it, added or marked as removed
 * there, and written back in one go. The writing methods open their own transaction and commit it
 * as their last database step, so an exception on the way skips the commit.
 */
#include "admin/DmKlasyfb.h"

#include "admin/TransakcjaJB.h"
#include "admin/WspolneAdmin.h"
#include "core/StanSesji.h"
#include "core/dmMainJB.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QSet>

namespace {

using admin::bazaGlowna;
using admin::dataLubNull;
using admin::tekst;
using admin::tekstLubNull;

// Takes a Roman numeral alone or followed by a space and more text, or an Arabic digit; anything
// else gives 0. The space keeps "I" from matching "II" or "III": "III kw" fails for "I " and "II "
// and matches "III ", giving 3.
int numerKwartalu(const QString &kwartal)
{
    const QString k = kwartal.trimmed();
    static const char *const rzymskie[] = {"I", "II", "III", "IV"};
    for (int i = 0; i < 4; ++i)
        if (k == QLatin1String(rzymskie[i]) || k.startsWith(QLatin1String(rzymskie[i]) + QLatin1Char(' '))
            || k == QString::number(i + 1))
            return i + 1;
    return 0;
}

// An empty text passes, so callers test the length as well.
bool cyfry(const QString &s)
{
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

ParagrafGrupy paragraf(const QVariantMap &w)
{
    ParagrafGrupy p;
    p.PAR = tekst(w.value("PAR"));
    p.HIST = w.value("HIST").toInt();
    p.NAZWA = tekst(w.value("NAZWA"));
    p.UWAGI = w.value("UWAGI").toString();
    p.DPOCZ = w.value("DPOCZ").toDate();
    p.DKON = w.value("DKON").toDate();
    // The group stays unset for a NULL column; Dostepne relies on this to tell a free paragraph
    // from one held by a group.
    if (!w.value("ID_GRPPAR").isNull())
        p.ID_GrpPar = w.value("ID_GRPPAR").toInt();
    return p;
}

// A table name can't be bound as a query parameter and is pasted into the SQL, so it is picked
// here from fixed names. An unknown type gives an empty text, which callers must test before
// building a query.
QString tabelaTypu(const QString &typ)
{
    if (typ == QLatin1String("D"))
        return QStringLiteral("S_PARD");
    if (typ == QLatin1String("W"))
        return QStringLiteral("S_PARW");
    return {};
}

} // namespace

namespace DmKlasyfb {

QDate PoczatekKwartalu(const QString &rok, const QString &kwartal)
{
    const int k = numerKwartalu(kwartal);
    bool ok = false;
    const int r = rok.trimmed().toInt(&ok);
    if (!ok || k == 0)
        return {};
    // Quarters start in months 1, 4, 7 and 10: for k = 3, 3 * 3 - 2 = 7, so 1 July.
    return QDate(r, 3 * k - 2, 1);
}

QDate KoniecKwartalu(const QString &rok, const QString &kwartal)
{
    const QDate p = PoczatekKwartalu(rok, kwartal);
    // Going to the next quarter's first day and back by one avoids month lengths and carries over
    // the year: quarter 4 starts on 1 October, plus three months is 1 January, less a day is 31
    // December.
    return p.isValid() ? p.addMonths(3).addDays(-1) : QDate();
}

QString KwartalDaty(const QDate &d)
{
    // Integer division groups the months by three: August gives (8 - 1) / 3 + 1 = 3.
    return d.isValid() ? QString::number((d.month() - 1) / 3 + 1) : QString();
}

QString RokDaty(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy")) : QString();
}

// An invalid date means an open end on that side, so a range with neither date overlaps any other
// range. Both ends count as inside: a range ending on 30 June and one starting on 30 June overlap,
// while one starting on 1 July does not.
bool OkresyNachodza(const QDate &od1, const QDate &do1, const QDate &od2, const QDate &do2)
{
    // Two closed ranges share a day when each starts before the other ends.
    const bool pierwszyPrzedKoncemDrugiego = !od1.isValid() || !do2.isValid() || od1 <= do2;
    const bool drugiPrzedKoncemPierwszego = !od2.isValid() || !do1.isValid() || od2 <= do1;
    return pierwszyPrzedKoncemDrugiego && drugiPrzedKoncemPierwszego;
}

// The letters always come out in the order G, P, W, Z, M, S, so equal flags give equal text: IsS
// and IsP together give "PS". FlagiZGPW reads the letters back in any order.
QString ZbudujGPW(const FlagiGPW &f)
{
    QString s;
    if (f.IsG)
        s += QLatin1Char('G');
    if (f.IsP)
        s += QLatin1Char('P');
    if (f.IsW)
        s += QLatin1Char('W');
    if (f.IsZ)
        s += QLatin1Char('Z');
    if (f.IsM)
        s += QLatin1Char('M');
    if (f.IsS)
        s += QLatin1Char('S');
    return s;
}

FlagiGPW FlagiZGPW(const QString &gpw)
{
    FlagiGPW f;
    f.IsG = gpw.contains(QLatin1Char('G'));
    f.IsP = gpw.contains(QLatin1Char('P'));
    f.IsW = gpw.contains(QLatin1Char('W'));
    f.IsZ = gpw.contains(QLatin1Char('Z'));
    f.IsM = gpw.contains(QLatin1Char('M'));
    f.IsS = gpw.contains(QLatin1Char('S'));
    return f;
}

} // namespace DmKlasyfb

// Without a given connection the main one is used. Having neither throws here, which lets the
// methods dereference m_baza without testing it.
TdtmKlasyFb::TdtmKlasyFb(db::Database *baza) : m_baza(baza ? baza : bazaGlowna())
{
    if (!m_baza)
        throw EDatabaseError(QStringLiteral("Brak połączenia z bazą danych"));
}

QString TdtmKlasyFb::Tabela(RodzajKlasyfikacji r)
{
    switch (r) {
    case RodzajKlasyfikacji::Rozdzialy: return QStringLiteral("S_ROZDZ");
    case RodzajKlasyfikacji::ParagrafyDochodow: return QStringLiteral("S_PARD");
    case RodzajKlasyfikacji::ParagrafyWydatkow: return QStringLiteral("S_PARW");
    }
    return {};
}

QList<QVariantMap> TdtmKlasyFb::Dzialy() const
{
    return db::selectMaps(*m_baza, QStringLiteral("SELECT * FROM S_DZIAL ORDER BY DZIAL, HISTORIA"));
}

QList<QVariantMap> TdtmKlasyFb::Rozdzialy(const QString &dzial) const
{
    return db::selectMaps(*m_baza, QStringLiteral("SELECT * FROM S_ROZDZ WHERE DZIAL = ? ORDER BY DZIAL, ROZDZIAL, HIST"), {dzial});
}

// Meant for the two paragraph kinds: the sorting is by PAR, while chapters are keyed by DZIAL and
// ROZDZIAL.
QList<QVariantMap> TdtmKlasyFb::Paragrafy(RodzajKlasyfikacji r) const
{
    return db::selectMaps(*m_baza, QStringLiteral("SELECT * FROM %1 ORDER BY PAR, HIST").arg(Tabela(r)));
}

QList<QVariantMap> TdtmKlasyFb::CzwarteCyfry(bool wydatki) const
{
    return db::selectMaps(*m_baza, QStringLiteral("SELECT * FROM %1 ORDER BY PAR4").arg(wydatki ? "S_PARW4" : "S_PARD4"));
}

QList<QVariantMap> TdtmKlasyFb::GrupyWydatkow() const
{
    return db::selectMaps(*m_baza, QStringLiteral("SELECT * FROM S_GPARW ORDER BY GRUPA"));
}

QList<QVariantMap> TdtmKlasyFb::GrupyUzytkownika() const
{
    return db::selectMaps(*m_baza, QStringLiteral("SELECT * FROM S_GRPPAR ORDER BY ID_GRPPAR"));
}

QList<QVariantMap> TdtmKlasyFb::ParagrafyGrupy(int idGrupy, const QString &typ) const
{
    const QString t = tabelaTypu(typ);
    if (t.isEmpty())
        return {};
    return db::selectMaps(*m_baza, QStringLiteral("SELECT * FROM %1 WHERE ID_GRPPAR = ? ORDER BY PAR, HIST").arg(t), {idGrupy});
}

// Throws at the first broken rule, naming the field at fault where there is one, and returns
// quietly when the entry may be saved. The edited version's HIST is passed in for an update and
// left empty for a new entry, which is then compared with all stored versions of its code.
void TdtmKlasyFb::sprawdz(RodzajKlasyfikacji r, const QVariantMap &w, std::optional<int> edytowanyHist) const
{
    using Pole = EOdmowaZapisu::Pole;
    const bool rozdzial = r == RodzajKlasyfikacji::Rozdzialy;
    const QString kod = tekst(w.value(rozdzial ? "ROZDZIAL" : "PAR"));
    if (rozdzial && (kod.size() < 5 || !cyfry(kod)))
        throw EOdmowaZapisu(QStringLiteral("Poprawny identyfikator rozdziału składa się z pięciu cyfr!"), QString(), Pole::Kod);
    if (!rozdzial && (kod.size() < 3 || !cyfry(kod)))
        throw EOdmowaZapisu(QStringLiteral("Poprawny identyfikator paragrafu składa się z trzech cyfr!"), QString(), Pole::Kod);
    // A missing date passes this check, as it stands for an open end; a period of a single day is
    // allowed too.
    const QDate od = w.value("DPOCZ").toDate();
    const QDate doDnia = w.value("DKON").toDate();
    if (doDnia.isValid() && od.isValid() && doDnia < od)
        throw EOdmowaZapisu(QStringLiteral("Bląd zakresu daty początkowej i daty końcowej!"), QStringLiteral("Popraw dane"), Pole::DataOd);

    // A chapter's versions are looked up by DZIAL and ROZDZIAL together, so the same chapter code
    // under another DZIAL does not count.
    const QList<QVariantMap> wersje =
        rozdzial ? db::selectMaps(*m_baza, QStringLiteral("SELECT HIST, DPOCZ, DKON FROM S_ROZDZ WHERE DZIAL = ? AND ROZDZIAL = ?"),
                                  {tekst(w.value("DZIAL")), kod})
                 : db::selectMaps(*m_baza, QStringLiteral("SELECT HIST, DPOCZ, DKON FROM %1 WHERE PAR = ?").arg(Tabela(r)), {kod});
    for (const QVariantMap &v : wersje) {
        // The stored row of the edited version would nearly always overlap its own new dates, so
        // it is left out.
        if (edytowanyHist && v.value("HIST").toInt() == *edytowanyHist)
            continue;
        // A stored version without DKON blocks any new period that reaches its DPOCZ or later; it
        // has to be closed before its successor can be added.
        if (DmKlasyfb::OkresyNachodza(od, doDnia, v.value("DPOCZ").toDate(), v.value("DKON").toDate()))
            throw EOdmowaZapisu(rozdzial ? QStringLiteral("Różne wpisy dla tego samego rozdziału nie mogą mieć tego pokrywających się "
                                                          "okresów obowiązywania!")
                                         : QStringLiteral("Różne wpisy dla tego samego paragrafu nie mogą mieć pokrywających się "
                                                          "okresów obowiązywania!"),
                                QString(), Pole::Brak);
    }
}

// Returns the HIST under which the entry is stored: the given one for an update, the one just
// found for a new entry.
int TdtmKlasyFb::Zapisz(RodzajKlasyfikacji r, const QVariantMap &wejscie, const std::optional<FlagiGPW> &flagi,
                        std::optional<int> edytowanyHist)
{
    QVariantMap w = wejscie;
    const bool rozdzial = r == RodzajKlasyfikacji::Rozdzialy;
    const bool wydatki = r == RodzajKlasyfikacji::ParagrafyWydatkow;
    // Given flags replace any GPW text in the input; without them the input's own text is kept.
    // Chapters have no GPW column.
    if (!rozdzial && flagi)
        w.insert("GPW", DmKlasyfb::ZbudujGPW(*flagi));
    // Checked before a transaction is opened, so a refusal leaves nothing begun.
    sprawdz(r, w, edytowanyHist);

    const QString nazwa = tekst(w.value("NAZWA"));
    const QVariant od = dataLubNull(w.value("DPOCZ").toDate());
    const QVariant doDnia = dataLubNull(w.value("DKON").toDate());
    const QVariant uwagi = tekstLubNull(w.value("UWAGI").toString());
    const QVariant gpw = tekstLubNull(tekst(w.value("GPW")));
    const QVariant grupa = tekstLubNull(tekst(w.value("GRUPA")));

    // The code and HIST serve as the key in WHERE and are not among the updated columns, so an
    // edit changes a version's data but never its identity.
    if (edytowanyHist) {
        TransakcjaJB t(*m_baza);
        if (rozdzial)
            db::execute(*m_baza, QStringLiteral("UPDATE S_ROZDZ SET NAZWA = ?, DPOCZ = ?, DKON = ?, UWAGI = ? "
                                                "WHERE DZIAL = ? AND ROZDZIAL = ? AND HIST = ?"),
                        {tekstLubNull(nazwa), od, doDnia, uwagi, tekst(w.value("DZIAL")), tekst(w.value("ROZDZIAL")), *edytowanyHist});
        else if (wydatki)
            db::execute(*m_baza, QStringLiteral("UPDATE S_PARW SET NAZWA = ?, GPW = ?, DPOCZ = ?, DKON = ?, UWAGI = ?, GRUPA = ? "
                                                "WHERE PAR = ? AND HIST = ?"),
                        {tekstLubNull(nazwa), gpw, od, doDnia, uwagi, grupa, tekst(w.value("PAR")), *edytowanyHist});
        else
            db::execute(*m_baza, QStringLiteral("UPDATE S_PARD SET NAZWA = ?, GPW = ?, DPOCZ = ?, DKON = ?, UWAGI = ? "
                                                "WHERE PAR = ? AND HIST = ?"),
                        {tekstLubNull(nazwa), gpw, od, doDnia, uwagi, tekst(w.value("PAR")), *edytowanyHist});
        t.commit();
        return *edytowanyHist;
    }

    // A new version: the lowest free number, found by the database refusing a taken key.
    for (int hist = 0;; ++hist) {
        // Each attempt has its own transaction object inside the try block, so a failed one is
        // destroyed before the handler runs and the next number starts afresh. With HIST 0 and 1
        // taken, two inserts are refused and the third stores 2. A number freed by deletion is
        // used again, so HIST order need not follow the dates.
        try {
            TransakcjaJB t(*m_baza);
            if (rozdzial)
                db::execute(*m_baza, QStringLiteral("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON, UWAGI) "
                                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                            {tekst(w.value("DZIAL")), tekst(w.value("ROZDZIAL")), hist, tekstLubNull(nazwa), od, doDnia, uwagi});
            else if (wydatki)
                db::execute(*m_baza, QStringLiteral("INSERT INTO S_PARW (PAR, HIST, NAZWA, GPW, DPOCZ, DKON, UWAGI, GRUPA) "
                                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {tekst(w.value("PAR")), hist, tekstLubNull(nazwa), gpw, od, doDnia, uwagi, grupa});
            else
                db::execute(*m_baza, QStringLiteral("INSERT INTO S_PARD (PAR, HIST, NAZWA, GPW, DPOCZ, DKON, UWAGI) "
                                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                            {tekst(w.value("PAR")), hist, tekstLubNull(nazwa), gpw, od, doDnia, uwagi});
            t.commit();
            return hist;
        } catch (const EDBEngineError &e) {
            // Only a taken key leads to the next number; any other database error would repeat for
            // all of them, so it goes to the caller.
            if (!e.isKeyViolation())
                throw;
            // The highest allowed number is itself tried before giving up, and this limit is what
            // ends the loop when all are taken.
            if (hist >= DmKlasyfb::NajwyzszaHistoria)
                throw EOdmowaZapisu(QStringLiteral("Błąd !!!"), QString(), EOdmowaZapisu::Pole::Brak);
        }
    }
}

// Removes one version, so the others of the same code stay. A chapter needs DZIAL in the map as
// well, being identified by it.
void TdtmKlasyFb::Usun(RodzajKlasyfikacji r, const QVariantMap &w)
{
    TransakcjaJB t(*m_baza);
    if (r == RodzajKlasyfikacji::Rozdzialy)
        db::execute(*m_baza, QStringLiteral("DELETE FROM S_ROZDZ WHERE DZIAL = ? AND ROZDZIAL = ? AND HIST = ?"),
                    {tekst(w.value("DZIAL")), tekst(w.value("ROZDZIAL")), w.value("HIST").toInt()});
    else
        db::execute(*m_baza, QStringLiteral("DELETE FROM %1 WHERE PAR = ? AND HIST = ?").arg(Tabela(r)),
                    {tekst(w.value("PAR")), w.value("HIST").toInt()});
    t.commit();
}

// Stores a nameless group of type D at once, so that the caller has a number to attach paragraphs
// to. ZapiszGrupe fills in the name and type later, and UsunPustaGrupe can take the row back.
int TdtmKlasyFb::NowaGrupa()
{
    TransakcjaJB t(*m_baza);
    // The number is drawn before the insert because it is both the row's key and the result.
    const int id = int(m_baza->generatorNext(QStringLiteral("GEN_S_GRPPAR")));
    // The name is a null that still carries the text type.
    db::execute(*m_baza, QStringLiteral("INSERT INTO S_GRPPAR (ID_GRPPAR, NAZWA, TYP, PARENT) VALUES (?, ?, 'D', 0)"),
                {id, QVariant(QMetaType::fromType<QString>())});
    t.commit();
    return id;
}

void TdtmKlasyFb::ZapiszGrupe(int id, const QString &nazwa, const QString &typ, const QString &uwagi)
{
    TransakcjaJB t(*m_baza);
    db::execute(*m_baza, QStringLiteral("UPDATE S_GRPPAR SET NAZWA = ?, TYP = ?, UWAGI = ? WHERE ID_GRPPAR = ?"),
                {tekstLubNull(nazwa.trimmed()), typ, tekstLubNull(uwagi), id});
    t.commit();
}

// Deletes the group's row alone and leaves ID_GRPPAR in the paragraph tables as it is, so it suits
// a group that no paragraph points to; UsunGrupeUzytkownika releases the paragraphs too.
void TdtmKlasyFb::UsunPustaGrupe(int id)
{
    TransakcjaJB t(*m_baza);
    db::execute(*m_baza, QStringLiteral("DELETE FROM S_GRPPAR WHERE ID_GRPPAR = ?"), {id});
    t.commit();
}

void TdtmKlasyFb::UsunGrupeUzytkownika(int id)
{
    TransakcjaJB t(*m_baza);
    // Both tables are cleared whatever the group's type, in the same transaction as the delete, so
    // no paragraph is left pointing to the removed group.
    for (const char *tabela : {"S_PARD", "S_PARW"})
        db::execute(*m_baza, QStringLiteral("UPDATE %1 SET ID_GRPPAR = NULL WHERE ID_GRPPAR = ?").arg(QLatin1String(tabela)), {id});
    db::execute(*m_baza, QStringLiteral("DELETE FROM S_GRPPAR WHERE ID_GRPPAR = ?"), {id});
    t.commit();
}

// Needs one of the two paragraph kinds, as the row is found by PAR and HIST.
void TdtmKlasyFb::ZapiszUwagiParagrafu(RodzajKlasyfikacji r, const QString &par, int hist, const QString &uwagi)
{
    TransakcjaJB t(*m_baza);
    db::execute(*m_baza, QStringLiteral("UPDATE %1 SET UWAGI = ? WHERE PAR = ? AND HIST = ?").arg(Tabela(r)),
                {tekstLubNull(uwagi), par, hist});
    t.commit();
}

// Paragraphs of all groups are included with their group numbers, as Dostepne needs them to decide
// which may be offered.
QList<ParagrafGrupy> TdtmKlasyFb::WczytajWszystkieParagrafy(const QString &typ) const
{
    QList<ParagrafGrupy> l;
    const QString t = tabelaTypu(typ);
    if (t.isEmpty())
        return l;
    for (const QVariantMap &w : db::selectMaps(*m_baza, QStringLiteral("SELECT * FROM %1 ORDER BY PAR, HIST").arg(t)))
        l << paragraf(w);
    return l;
}

QList<ParagrafGrupy> TdtmKlasyFb::WczytajParagrafyGrupy(int idGrupy, const QString &typ) const
{
    QList<ParagrafGrupy> l;
    for (const QVariantMap &w : ParagrafyGrupy(idGrupy, typ)) {
        ParagrafGrupy p = paragraf(w);
        p.ID_GrpPar = idGrupy;
        l << p;
    }
    return l;
}

// Compares the paragraphs as stored (wszystkie) with the group's working list (memPar), and
// returns those that can still be added. Say group 7 holds 401 and group 8 holds 402: marking 401
// as removed in memPar brings it back here, though the table still gives it to 7, while 402 stays
// hidden.
QList<ParagrafGrupy> TdtmKlasyFb::Dostepne(const QList<ParagrafGrupy> &wszystkie, const QList<ParagrafGrupy> &memPar)
{
    // Keyed by code and version together, since one PAR may have several HIST rows that are chosen
    // separately. Entries marked as removed don't count as chosen.
    QSet<QPair<QString, int>> wybrane;
    for (const ParagrafGrupy &p : memPar)
        if (!p.bDel)
            wybrane.insert({p.PAR, p.HIST});
    QList<ParagrafGrupy> l;
    for (const ParagrafGrupy &p : wszystkie)
        if (!wybrane.contains({p.PAR, p.HIST}) && !p.ID_GrpPar)
            l << p;
        else if (p.ID_GrpPar && !wybrane.contains({p.PAR, p.HIST})) {
            // Taken by the group being edited and removed from it here: available again.
            for (const ParagrafGrupy &m : memPar)
                if (m.PAR == p.PAR && m.HIST == p.HIST && m.bDel && m.ID_GrpPar == p.ID_GrpPar) {
                    ParagrafGrupy wolny = p;
                    // The group is cleared in a copy, so the offered paragraph looks free while
                    // the stored state in wszystkie is unchanged.
                    wolny.ID_GrpPar.reset();
                    l << wolny;
                    break;
                }
        }
    return l;
}

// Keeps memPar at one entry per PAR and HIST, so saving never meets both a removal and an addition
// of the same paragraph. An entry without a code is ignored.
void TdtmKlasyFb::DodajParagrafDoGrupy(QList<ParagrafGrupy> &memPar, const ParagrafGrupy &p, int idGrupy)
{
    if (p.PAR.isEmpty())
        return;
    for (ParagrafGrupy &m : memPar)
        if (m.PAR == p.PAR && m.HIST == p.HIST) {
            // Adding back a paragraph marked as removed just lifts the mark, and adding one
            // already present changes nothing.
            m.bDel = false;
            return;
        }
    ParagrafGrupy n = p;
    n.ID_GrpPar = idGrupy;
    n.bDel = false;
    memPar << n;
}

// Writes the working list in one transaction, so the removals and additions take effect together.
// An unknown type returns before anything is written.
void TdtmKlasyFb::ZapiszParagrafyGrupy(int idGrupy, const QString &typ, const QList<ParagrafGrupy> &memPar)
{
    const QString t = tabelaTypu(typ);
    if (t.isEmpty())
        return;
    TransakcjaJB tr(*m_baza);
    for (const ParagrafGrupy &p : memPar) {
        // Both updates test the current owner. A removal clears the link only while the paragraph
        // belongs to this group, so an entry added and removed before saving leaves a free
        // paragraph free. An addition takes a paragraph that is free or already in this group; one
        // that another group has taken since loading matches no row and stays there.
        if (p.bDel)
            db::execute(*m_baza, QStringLiteral("UPDATE %1 SET ID_GRPPAR = NULL WHERE PAR = ? AND HIST = ? AND ID_GRPPAR = ?").arg(t),
                        {p.PAR, p.HIST, idGrupy});
        else
            db::execute(*m_baza,
                        QStringLiteral("UPDATE %1 SET ID_GRPPAR = ? WHERE PAR = ? AND HIST = ? AND (ID_GRPPAR IS NULL OR ID_GRPPAR = ?)")
                            .arg(t),
                        {idGrupy, p.PAR, p.HIST, idGrupy});
    }
    tr.commit();
}
