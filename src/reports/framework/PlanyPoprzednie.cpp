/*
 * Finds the earlier report of the same year that a new report can take its plan from, and copies
 * that plan into the current period's version. przepiszPlan drives the copy: it picks the search
 * by report type, resolves the target with cel, replaces the target's rows through kopiujTabele
 * and, for the types that have one, runs a classification check on the copied rows. Reports,
 * registry and plan rows go through m_baza, the classification dictionaries through m_slowniki.
 * The write steps depend on their order and share one transaction, committed at the end of the
 * full path.
 */
#include "reports/framework/PlanyPoprzednie.h"

#include "core/uTypySpr.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/RodzajeTypow.h"
#include "reports/framework/SqlSprawozdan.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/TransakcjaSprawozdan.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QSet>

using namespace SqlSprawozdan;

namespace {

const QString kDrugaLiniaOstrzezenia =
    QStringLiteral("W przepisywanym planie wystąpiły rekordy z podziałką klasyfikacyjną niewłaściwą dla aktualnego okresu");

bool jestKwota(db::FieldType t)
{
    // Integer columns do not count as amounts, so kopiujTabele does not zero them; they are
    // written only when listed by name.
    return t == db::FieldType::Float || t == db::FieldType::BCD || t == db::FieldType::Currency;
}

QStringList kolumnyTabeli(const QString &tabela)
{
    // IDD and JESTU are left out, so neither can be copied by name or fall inside a column range.
    // Names are upper-cased because the callers compare them with upper-case literals.
    QStringList k;
    for (const db::FieldDef &f : TabeleSprawozdan::PolaPamieci(tabela))
        if (f.name != QLatin1String("IDD") && f.name != QLatin1String("JESTU"))
            k << f.name.toUpper();
    return k;
}

QString tekst(const QVariant &v)
{
    // Null and blank text both come out as an empty string, so callers need only test isEmpty(),
    // and padding around a code is gone before it is compared or bound.
    return v.isNull() ? QString() : v.toString().trimmed();
}

// The columns of a table from `od` to `do_` in their stored order.
QStringList kolumnyOdDo(const QString &tabela, const QString &od, const QString &do_)
{
    const QStringList k = kolumnyTabeli(tabela);
    // Both ends are included: with `od` at 2 and `do_` at 6 the result is mid(2, 5). A name not
    // found gives -1, so an unknown start or end yields an empty list, as does an end before the
    // start.
    const int a = k.indexOf(od), b = k.indexOf(do_);
    return a < 0 || b < a ? QStringList() : k.mid(a, b - a + 1);
}

} // namespace

// ---- the earlier report -------------------------------------------------------------------------

PlanyPoprzednie::Znalezione PlanyPoprzednie::znajdzPoprzednie(const KluczSprawozdania &k)
{
    const QString &typ = k.TYPSPR;
    // These three types are found straight from the registry by the report's own key, leaving out
    // versions of -1; other types are matched through their plan rows.
    if (typ == QLatin1String("D") || typ == QLatin1String("W") || typ == QLatin1String("F")) {
        db::Statement st(m_baza,
                         QStringLiteral("SELECT A.IDSPRAW, O.NUMER, A.OKRES AS OKRES FROM JBSPRAWAKT A, S_OKRESNR O "
                                        "WHERE A.OKRES=O.OKRES AND A.ROK=:ROK AND O.NUMER< (SELECT NUMER FROM "
                                        "S_OKRESNR WHERE OKRES=:OKRES) AND A.TYPSPR=:TYPSPR AND A.PODTYP=:PODTYP AND "
                                        "A.WERSJA<>-1 AND A.ID_JST=:ID_JST AND A.ID_JB=:ID_JB AND A.CZAST=:CZAST "
                                        "ORDER BY O.NUMER"));
        wiaz(st, kluczSprawozdania(k));
        Znalezione z;
        // Rows come in ascending NUMER and each overwrites the one before, so the latest earlier
        // period wins: with periods 1 and 2 found, z ends up holding 2. PODTYP stays 0 on this
        // path.
        for (const QVariantList &w : st.exec().rows()) {
            z.jest = true;
            z.IDSPRAW = w.at(0).toInt();
            z.OKRES = tekst(w.at(2));
        }
        return z;
    }
    if (const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ); opis && opis->poprzedniWgPlanu)
        return poprzedniWgPlanu(k);
    return {};
}

PlanyPoprzednie::Znalezione PlanyPoprzednie::poprzedniWgPlanu(const KluczSprawozdania &k)
{
    // The row is read by position further down: DZIAL 0, ROZDZIAL 1, VAL1 2, VAL2 3, VAL3 4, IVAL4
    // 5. A change to this column list must be carried into the zgodne calls and plan.at(5).
    const QVariantList plan = pierwszyWiersz(
        m_baza,
        QStringLiteral("SELECT DZIAL, ROZDZIAL, VAL1, VAL2, VAL3, IVAL4 FROM JBSPRAWPLAN WHERE TYPSPR=:TYPSPR AND "
                       "PODTYP=:PODTYP AND ID_JST=:ID_JST AND ID_JB=:ID_JB"),
        kluczSprawozdania(k));
    if (plan.isEmpty())
        return {};
    // Conditions and parameters grow together. A plan with DZIAL 801 and a blank ROZDZIAL gives
    // "A.DZIAL=:DZIAL AND (A.ROZDZIAL IS NULL OR A.ROZDZIAL='')", with a parameter added for DZIAL
    // alone.
    QStringList warunki;
    Parametry p = kluczSprawozdania(k);
    // An empty value matches an empty one (NULL or blank).
    auto zgodne = [&](const char *kolumna, int i) {
        const QString nazwa = QString::fromLatin1(kolumna);
        const QString wartosc = tekst(plan.at(i));
        if (wartosc.isEmpty()) {
            warunki << QStringLiteral("(A.%1 IS NULL OR A.%1='')").arg(nazwa);
        } else {
            warunki << QStringLiteral("A.%1=:%1").arg(nazwa);
            p.append({nazwa, wartosc});
        }
    };
    // The kind of plan decides which columns must agree. Every branch that goes on to the query
    // adds at least one condition, which the SQL needs because the joined text stands between two
    // ANDs.
    const OpisTypuSprawozdania::Plan rodzajPlanu = TypySprawozdan::PlanTypu(k.TYPSPR);
    if (rodzajPlanu == OpisTypuSprawozdania::Plan::Klasyfikacja) {
        // A unit's row tied to a collective statement by -1 never takes an earlier plan.
        if (!plan.at(5).isNull() && plan.at(5).toInt() == -1)
            return {};
        zgodne("DZIAL", 0);
        zgodne("ROZDZIAL", 1);
        zgodne("VAL1", 2);
        zgodne("VAL2", 3);
    } else if (rodzajPlanu == OpisTypuSprawozdania::Plan::DochodyWlasne) {
        zgodne("DZIAL", 0);
        zgodne("ROZDZIAL", 1);
    } else {
        zgodne("VAL3", 4);
    }
    // The strict comparison of NUMER keeps the current period's own plan row out. When the current
    // OKRES is not in S_OKRESNR, the subquery is NULL and no row matches.
    db::Statement st(m_baza,
                     QStringLiteral("SELECT A.PODTYP, O.NUMER, A.KWARTAL FROM JBSPRAWPLAN A, S_OKRESNR O WHERE "
                                    "A.KWARTAL=O.OKRES AND A.ROK=:ROK AND O.NUMER< (SELECT NUMER FROM S_OKRESNR "
                                    "WHERE OKRES=:OKRES) AND A.TYPSPR=:TYPSPR AND %1 AND A.ID_JST=:ID_JST AND "
                                    "A.ID_JB=:ID_JB ORDER BY O.NUMER")
                         .arg(warunki.join(QStringLiteral(" AND "))));
    wiaz(st, p);
    const auto wiersze = st.exec().rows();
    db::Statement rej(m_baza, QStringLiteral("SELECT IDSPRAW, WERSJA, OKRES FROM JBSPRAWAKT WHERE PODTYP=:PODTYP"));
    // Walks from the latest period back. If periods 1, 2 and 3 have matching plans and the report
    // of 3 stands at version -1, it is passed over and 2 is tried next. If 3 has no registry row
    // at all, the walk ends there with IDSPRAW 0 and does not fall back to 2.
    for (auto it = wiersze.rbegin(); it != wiersze.rend(); ++it) {
        const int podtyp = it->at(0).toInt();
        rej.bind(0, podtyp);
        const auto r = rej.exec().rows();
        if (r.empty())
            return {true, QString(), 0, podtyp};
        if (r.front().at(1).toInt() >= 0)
            return {true, tekst(r.front().at(2)), r.front().at(0).toInt(), podtyp};
    }
    return {};
}

// ---- copying the plan -----------------------------------------------------------------------------

int PlanyPoprzednie::cel(const KluczSprawozdania &k)
{
    const QVariantList rej = pierwszyWiersz(
        m_baza,
        QStringLiteral(" SELECT IDSPRAW,WERSJA FROM JBSPRAWAKT WHERE OKRES=:OKRES AND ROK=:ROK AND OKRES2=:OKRES2 AND "
                       "CZAST=:CZAST AND TYPSPR=:TYPSPR AND PODTYP=:PODTYP AND ID_JST=:ID_JST AND ID_JB=:ID_JB "),
        kluczSprawozdania(k));
    if (rej.isEmpty())
        return 0;
    // Version -1 means registered only, so it is made version 0 before rows are written to it. The
    // IDSPRAW returned is the one read before this step.
    if (rej.at(1).toInt() == -1)
        NaglowkiSprawozdan(m_baza).aktywujWersjePierwotna(k);
    return rej.at(0).toInt();
}

int PlanyPoprzednie::kopiujTabele(const QString &tabela, const QStringList &kopiowane, int zrodlo, int celId,
                                  const KluczSprawozdania &k, const QString &warunek)
{
    // `zrodlo` and `celId` must differ: the target's rows are deleted before the INSERT reads the
    // source from the same table, so equal numbers would destroy the source.
    const Parametry id{{QStringLiteral("IDSPRAW"), celId}};
    wykonaj(m_baza, QStringLiteral("DELETE FROM %1 WHERE IDSPRAW=:IDSPRAW").arg(tabela), id);

    const QStringList kolumny = kolumnyTabeli(tabela);
    QStringList wstaw{QStringLiteral("IDSPRAW")}, wybierz{QString::number(celId)};
    for (const QString &c : kopiowane) {
        // A name the table lacks is skipped, so the same list can be used for tables with
        // different columns.
        if (kolumny.contains(c)) {
            wstaw << c;
            wybierz << c;
        }
    }
    // Must follow the loop above, as the test on `wstaw` keeps a copied amount from being listed
    // twice. With target 77, R1 copied and R2 another amount, the INSERT lists IDSPRAW,R1,R2 and
    // the SELECT gives 77,R1,0.
    for (const db::FieldDef &f : TabeleSprawozdan::PolaPamieci(tabela)) {
        const QString c = f.name.toUpper();
        if (jestKwota(f.type) && !wstaw.contains(c)) {
            wstaw << c;
            wybierz << QStringLiteral("0");
        }
    }
    for (const auto &[c, v] : {std::pair{QStringLiteral("ID_JST"), k.ID_JST}, std::pair{QStringLiteral("ID_JB"), k.ID_JB}}) {
        if (kolumny.contains(c) && !wstaw.contains(c)) {
            wstaw << c;
            wybierz << QString::number(v);
        }
    }
    // Both identifiers and the unit's numbers are keys from the database, not user text.
    wykonaj(m_baza, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE IDSPRAW=%4%5")
                        .arg(tabela, wstaw.join(QLatin1Char(',')), wybierz.join(QLatin1Char(',')),
                             QString::number(zrodlo), warunek.isEmpty() ? QString() : QStringLiteral(" AND ") + warunek));

    // The period, the unit's codes of the period and the target's report date.
    Parametry wartosci = id;
    QStringList ustaw;
    // Adds an assignment and its parameter together, and only for a column the table has, so the
    // SET list and the bound values stay in step.
    auto ustawKolumne = [&](const QString &c, const QVariant &v) {
        if (kolumny.contains(c)) {
            ustaw << QStringLiteral("%1=:%1").arg(c);
            wartosci.append({c, v});
        }
    };
    ustawKolumne(QStringLiteral("ROK"), k.okres.ROK);
    ustawKolumne(QStringLiteral("KWARTAL"), k.okres.OKRES);
    const QVariantList kody = pierwszyWiersz(
        m_baza,
        QStringLiteral("SELECT REGON,REGON_2,WK,PK,GK,GT,PT FROM JBOBS WHERE ROK=:ROK AND OKRES=:OKRES AND "
                       "OKRES2=:OKRES2 AND ID_JST=:ID_JST AND ID_JB=:ID_JB"),
        kluczOkresu(k));
    // The order must match the SELECT above, since names and values are paired by index. With no
    // JBOBS row, value(i) gives an empty QVariant rather than reading past the end.
    const QStringList nazwyKodow{QStringLiteral("REGON"), QStringLiteral("REGON_2"), QStringLiteral("WK"),
                                 QStringLiteral("PK"),    QStringLiteral("GK"),      QStringLiteral("GT"),
                                 QStringLiteral("PT")};
    for (int i = 0; i < nazwyKodow.size(); ++i)
        ustawKolumne(nazwyKodow.at(i), kody.value(i));
    // `id` holds the target's number, so the date comes from the target's own header and not from
    // the source.
    if (kolumny.contains(QStringLiteral("DAT_SKW"))) {
        ustawKolumne(QStringLiteral("DAT_SKW"),
                     wartosc(m_baza, QStringLiteral("SELECT DAT_SKW FROM JBSPRAWOZD WHERE IDSPRAW=:IDSPRAW"), id));
    }
    if (!ustaw.isEmpty())
        wykonaj(m_baza, QStringLiteral("UPDATE %1 SET %2 WHERE IDSPRAW=:IDSPRAW").arg(tabela, ustaw.join(QLatin1Char(','))),
                wartosci);
    // The old rows were deleted first, so this count is the number of rows just copied.
    return wartosc(m_baza, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW=:IDSPRAW").arg(tabela), id).toInt();
}

PlanyPoprzednie::Wynik PlanyPoprzednie::przepiszPlan(const KluczSprawozdania &k)
{
    const QString &typ = k.TYPSPR;
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ);
    // The Rb types by their plan: a financial plan's classification, an
    // own-revenue account, a budget part (Rb-50, Rb-27ZZ).
    const bool wgPlanu = opis && opis->poprzedniWgPlanu;
    // rb50zz is the remainder: a type searched by its plan lands there unless its plan is of one
    // of the other two kinds.
    const bool rb3x = wgPlanu && opis->plan == OpisTypuSprawozdania::Plan::Klasyfikacja,
               rb34 = wgPlanu && opis->plan == OpisTypuSprawozdania::Plan::DochodyWlasne,
               rb50zz = wgPlanu && !rb3x && !rb34,
               dw = opis && opis->czastkowy;
    if (!rb3x && !rb34 && !rb50zz && !dw)
        return {};
    const Znalezione zrodlo = rb3x || rb34 || rb50zz ? poprzedniWgPlanu(k) : znajdzPoprzednie(k);
    // The IDSPRAW test also stops a plan row without a registry row, which the search reports as
    // found but with IDSPRAW 0.
    if (!zrodlo.jest || zrodlo.IDSPRAW <= 0)
        return {};

    // Opened before cel, because that call may already change the target's version; the change is
    // then committed together with the rows.
    TransakcjaSprawozdan t(&m_baza);
    KluczSprawozdania kc = k;
    // Only partial reports keep their CZAST; for the others the target is looked up as part 0,
    // whatever the caller's key holds.
    if (!dw)
        kc.CZAST = 0;
    const int celId = cel(kc);
    if (celId <= 0)
        return {};
    // The copy is a save of the target version: its count of saves goes up
    // first, as a save of rows does.
    NaglowkiSprawozdan(m_baza).zapiszZmiane(celId, std::nullopt);

    Wynik w;
    w.skopiowano = true;
    QString naglowekOstrzezenia;
    const QStringList kw{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"),
                         QStringLiteral("PAR4"),  QStringLiteral("STATUS"),   QStringLiteral("R1")};
    const QStringList sumy{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("APAR"),
                           QStringLiteral("STATUS"), QStringLiteral("AR1")};
    if (dw) {
        // The rows, then their chapter sums.
        w.wiersze = kopiujTabele(opis->tabeleWierszy.value(0), kw, zrodlo.IDSPRAW, celId, kc);
        kopiujTabele(opis->tabeleWierszy.value(1), sumy, zrodlo.IDSPRAW, celId, kc);
        // The check reads the target's rows, so it has to come after the copy. The count is that
        // of the row table; the sums do not enter it.
        if (w.wiersze > 0) {
            w.bledaKlasyfikacja =
                typ == QLatin1String("D") ? blednaKlasyfikacjaD(celId) : blednaKlasyfikacjaW(celId);
            naglowekOstrzezenia = QStringLiteral("Sprawozdanie o ") + opis->oCzym;
        }
    } else if (rb3x) {
        // The NULL test in the filter is needed: in SQL, NULL NOT IN ('W','Z') is not true, so
        // rows without a KOD would be lost.
        w.wiersze = kopiujTabele(QStringLiteral("JB") + typ,
                                 {QStringLiteral("RODZ"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"),
                                  QStringLiteral("KOD"), QStringLiteral("PAR"), QStringLiteral("PAR4"),
                                  QStringLiteral("R1")},
                                 zrodlo.IDSPRAW, celId, kc, QStringLiteral("(KOD IS NULL OR KOD NOT IN ('W','Z'))"));
        if (w.wiersze > 0) {
            w.bledaKlasyfikacja = blednaKlasyfikacjaRB3x(celId, typ);
            naglowekOstrzezenia = QStringLiteral("Sprawozdanie ") + typ;
        }
    } else if (rb34) {
        w.wiersze = kopiujTabele(QStringLiteral("JBRB34"),
                                 {QStringLiteral("CZESC"), QStringLiteral("SYMBOL"), QStringLiteral("STATUS"),
                                  QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("KOD"),
                                  QStringLiteral("PAR"), QStringLiteral("PAR4"), QStringLiteral("R1")},
                                 zrodlo.IDSPRAW, celId, kc);
    } else {
        const OpisTypuSprawozdania::KopiaPoprzedniego &kopia = opis->kopiaPoprzedniego;
        const QString tabela = opis->tabeleWierszy.value(0);
        // The copied columns are the stored run from CZESC through kopia.doKolumny plus those in
        // kopia.dalsze, so the table's column order affects what is copied.
        const QStringList kopiowane = kolumnyOdDo(tabela, QStringLiteral("CZESC"), kopia.doKolumny) + kopia.dalsze;
        w.wiersze = kopiujTabele(tabela, kopiowane, zrodlo.IDSPRAW, celId, kc);
        if (w.wiersze > 0 && kopia.klasyfikacjaPlanu) {
            w.bledaKlasyfikacja = blednaKlasyfikacjaRB50(celId);
            naglowekOstrzezenia = QStringLiteral("Sprawozdanie ") + typ;
        }
    }
    // An empty copy leaves NODATA as it was.
    if (w.wiersze > 0)
        wykonaj(m_baza, QStringLiteral("UPDATE JBSPRAWOZD SET NODATA='N' WHERE IDSPRAW=:IDSPRAW"),
                {{QStringLiteral("IDSPRAW"), celId}});
    // A failed check only sets the text; the commit below still follows.
    if (w.bledaKlasyfikacja)
        w.ostrzezenie = naglowekOstrzezenia + QStringLiteral("\r\n") + kDrugaLiniaOstrzezenia;
    t.zatwierdz();
    return w;
}

// ---- classification checks ------------------------------------------------------------------------

bool PlanyPoprzednie::wszystkieWazne(const QString &sql, int IDSPRAW, const QString &slownikPar,
                                     const QString &wzorGpw, bool bezDzialu)
{
    // Without the dictionaries there is nothing to check against.
    for (const QString &slownik : {QStringLiteral("S_DZIAL"), QStringLiteral("S_ROZDZ"), slownikPar})
        if (!m_slowniki.tableExists(slownik))
            return true;
    db::Statement wiersze(m_baza, sql);
    wiaz(wiersze, {{QStringLiteral("IDSPRAW"), IDSPRAW}});
    // Every lookup uses the one day m_dkon, and both ends of an entry's validity count: for 30
    // June, an entry ending on 30 June is valid and one ending on 31 May is not.
    const Parametry dzien{{QStringLiteral("DKON"), m_dkon}};
    db::Statement dzial(m_slowniki,
                        QStringLiteral("SELECT COUNT(*) FROM S_DZIAL WHERE DZIAL=:DZIAL AND DPOCZ<=:DKON AND DKON>=:DKON"));
    db::Statement rozdzial(m_slowniki, QStringLiteral("SELECT COUNT(*) FROM S_ROZDZ WHERE DZIAL=:DZIAL AND "
                                                      "ROZDZIAL=:ROZDZIAL AND DPOCZ<=:DKON AND DKON>=:DKON"));
    // A table name cannot be a bound parameter, so it is put into the text; the callers here pass
    // fixed names.
    db::Statement paragraf(m_slowniki, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PAR=:PAR AND GPW LIKE :GPW AND "
                                                      "DPOCZ<=:DKON AND DKON>=:DKON")
                                           .arg(slownikPar));
    auto jest = [&](db::Statement &st, const Parametry &p) {
        wiaz(st, p + dzien);
        return st.scalar().toInt() > 0;
    };
    // Each distinct triple is looked up once. The first invalid one ends the method, so a triple
    // already in the set is known to have passed.
    QSet<QString> sprawdzone;
    for (const QVariantList &w : wiersze.exec().rows()) {
        const QString dz = tekst(w.value(0)), rz = tekst(w.value(1)), par = tekst(w.value(2));
        const QString klucz = dz + QLatin1Char('|') + rz + QLatin1Char('|') + par;
        if (sprawdzone.contains(klucz))
            continue;
        sprawdzone.insert(klucz);
        // A code longer than the dictionary's (a doubled paragraph's "_n") is not in it.
        if (par.size() > 3 || (!bezDzialu && (dz.size() > 3 || rz.size() > 5)))
            return false;
        // The chapter is looked up together with its section, so one that exists only under
        // another section fails. With bezDzialu only the paragraph is checked.
        if (!bezDzialu) {
            if (!jest(dzial, {{QStringLiteral("DZIAL"), dz}}))
                return false;
            if (!jest(rozdzial, {{QStringLiteral("DZIAL"), dz}, {QStringLiteral("ROZDZIAL"), rz}}))
                return false;
        }
        if (!jest(paragraf, {{QStringLiteral("PAR"), par}, {QStringLiteral("GPW"), wzorGpw}}))
            return false;
    }
    return true;
}

bool PlanyPoprzednie::blednaKlasyfikacjaD(int IDSPRAW)
{
    // True means a fault was found, the reverse of wszystkieWazne. The pattern accepts a paragraph
    // whose GPW contains m_typJst anywhere.
    return !wszystkieWazne(QStringLiteral("SELECT DZIAL, ROZDZIAL, PAR FROM JBD2 WHERE IDSPRAW=:IDSPRAW AND STATUS='0'"),
                           IDSPRAW, QStringLiteral("S_PARD"), QLatin1Char('%') + m_typJst + QLatin1Char('%'));
}

bool PlanyPoprzednie::blednaKlasyfikacjaW(int IDSPRAW)
{
    return !wszystkieWazne(QStringLiteral("SELECT DZIAL, ROZDZIAL, PAR FROM JBW2 WHERE IDSPRAW=:IDSPRAW AND STATUS='0'"),
                           IDSPRAW, QStringLiteral("S_PARW"), QLatin1Char('%') + m_typJst + QLatin1Char('%'));
}

bool PlanyPoprzednie::blednaKlasyfikacjaRB3x(int IDSPRAW, const QString &typ)
{
    const QString tabela = QStringLiteral("JB") + typ;
    // Rows of KOD G are checked against S_PARD and rows of KOD M against S_PARW, paragraphs only.
    // The second query runs only when the first finds no fault.
    return !wszystkieWazne(QStringLiteral("SELECT DZIAL, ROZDZIAL, PAR FROM %1 WHERE IDSPRAW=:IDSPRAW AND KOD='G'").arg(tabela),
                           IDSPRAW, QStringLiteral("S_PARD"), QStringLiteral("%S%"), true)
        || !wszystkieWazne(QStringLiteral("SELECT DZIAL, ROZDZIAL, PAR FROM %1 WHERE IDSPRAW=:IDSPRAW AND KOD='M'").arg(tabela),
                           IDSPRAW, QStringLiteral("S_PARW"), QStringLiteral("%S%"), true);
}

bool PlanyPoprzednie::blednaKlasyfikacjaRB50(int IDSPRAW)
{
    // The pattern % accepts any GPW that is not NULL, so the unit's type plays no part here, while
    // section and chapter are checked as well.
    return !wszystkieWazne(QStringLiteral("SELECT DZIAL, ROZDZIAL, PAR FROM JBRB50 WHERE IDSPRAW=:IDSPRAW AND "
                                          "SYMBOL='D' AND STATUS='0'"),
                           IDSPRAW, QStringLiteral("S_PARD"), QStringLiteral("%"))
        || !wszystkieWazne(QStringLiteral("SELECT DZIAL, ROZDZIAL, PAR FROM JBRB50 WHERE IDSPRAW=:IDSPRAW AND SYMBOL='W'"),
                           IDSPRAW, QStringLiteral("S_PARW"), QStringLiteral("%"));
}

QString PlanyPoprzednie::nazwaCzastki(db::Database &slowniki, int CZAST)
{
    // Static because it needs only the dictionaries, so a caller can ask without a period end or
    // unit type.
    return tekst(wartosc(slowniki, QStringLiteral("SELECT NAZWA FROM S_SPRCZAST WHERE CZAST=:CZAST"),
                         {{QStringLiteral("CZAST"), CZAST}}));
}
