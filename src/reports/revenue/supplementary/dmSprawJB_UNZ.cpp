/*
 * Loads, saves, creates and sums the rows of Rb-UN and Rb-UZ. One memory table, MemUNZ, holds
 * whichever report is open, and the type decides the database table and the number of amounts. The
 * module prepares that table once, with hooks that react to typing and posting; loading and the
 * group fill hold those hooks back while they write. The rows of a new report go to the database
 * from the dictionary of positions, not into MemUNZ. The group fill changes only memory, so its
 * sums are stored by the next save. The declarations at the end describe both types to the rest of
 * the program.
 */
#include "reports/revenue/supplementary/dmSprawJB_UNZ.h"

#include "reports/framework/OpisTypuSprawozdania.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "reports/framework/DodatkiSprawozdania.h"
#include "reports/framework/SumyGrupowe.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/WierszeSprawozdania.h"
#include "reports/framework/ZakresSum.h"
#include "reports/framework/drzewo/PozycjeSlownika.h"
#include "reports/framework/drzewo/SumyDrzewa.h"
#include "reports/framework/drzewo/WidokZaokraglony.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/formularz/wiersz/ModulJednegoWiersza.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"

#include <QScopedValueRollback>
#include <cmath>

namespace {

db::MemTable &tabelaModuluUNZ(TdtmSprawJB &modul, const char *nazwa)
{
    // Looked up by name because the family's methods receive the base module, which does not have
    // the MemUNZ member.
    return *modul.Pamiec(QString::fromLatin1(nazwa));
}

// Amounts are summed in ten-thousandths (the currency of the reports).
constexpr double kSkala = 10000.0;

qint64 jednostki(const QVariant &v)
{
    // Whole units add up without the drift of binary fractions: 12.34 becomes 123400. Rounding,
    // and not truncation, is needed because the product may land just below the whole number. Null
    // counts as 0.
    return v.isNull() ? 0 : std::llround(v.toDouble() * kSkala);
}

} // namespace

// ---- the family --------------------------------------------------------------------------------------

QVector<db::FieldDef> RodzinaUNZ::PolaUNZ()
{
    // The layout of JBUZ serves both types, since the same memory tables are reused for either
    // report; LP is added on top of it.
    QVector<db::FieldDef> pola = TabeleSprawozdan::PolaPamieci(QStringLiteral("JBUZ"));
    pola << db::FieldDef{QStringLiteral("LP"), db::FieldType::Integer};
    return pola;
}

QStringList RodzinaUNZ::PolaKwot(const QString &typ)
{
    QStringList pola;
    // Any type other than "UZ" gets KWOTA1 to KWOTA6, an unknown one included, so this method does
    // not validate the type; TabelaTypu does.
    for (int i = 1; i <= (typ == QLatin1String("UZ") ? 7 : 6); ++i)
        pola << QStringLiteral("KWOTA%1").arg(i);
    return pola;
}

QString RodzinaUNZ::TabelaTypu(const QString &typ)
{
    // "UZ" gives "JBUZ". The empty result for another type is the signal on which loading, saving
    // and creating rows throw. It also keeps the table name placed in the SQL of the group fill to
    // these two.
    if (typ == QLatin1String("UN") || typ == QLatin1String("UZ"))
        return QStringLiteral("JB") + typ;
    return {};
}

QVector<RodzinaSprawozdan::Tabela> RodzinaUNZ::UkladPamieci() const
{
    using FT = db::FieldType;
    // The rounded copy has the same fields as MemUNZ. The columns of MemS_UNZpoz are filled by
    // position in UtworzPozycjeUNZ, so their order must agree with the order of the dictionary's
    // values.
    return {{QStringLiteral("MemUNZ"), PolaUNZ(), QStringLiteral("SrcUNZ")},
            {QStringLiteral("MemUNZR"), PolaUNZ(), QStringLiteral("SrcUNZR")},
            {QStringLiteral("MemS_UNZpoz"),
             {{QStringLiteral("ID_S_POZ"), FT::Integer},
              {QStringLiteral("KOLEJ"), FT::Integer},
              {QStringLiteral("KOD"), FT::String, 5},
              {QStringLiteral("PARENT"), FT::String, 5},
              {QStringLiteral("NAZWA"), FT::String, 255}},
             QStringLiteral("SrcS_UNZpoz")}};
}

void RodzinaUNZ::Wczytaj(TdtmSprawJB &modul, const QString &typ, int IDSPRAW)
{
    // Checked before anything is touched, so an unknown type leaves the rows already in memory as
    // they were.
    if (TabelaTypu(typ).isEmpty())
        throw EAbstractError(QStringLiteral("Nieznany typ sprawozdania uzupełniającego \"%1\".").arg(typ));
    // Stays in force to the end of the method, so it covers the remarks as well as the rows.
    BezKontroliLiczb bezKontroli;
    {
        // Loaded rows are the version as stored: no sums, no checks.
        db::MemTable &unz = tabelaModuluUNZ(modul, "MemUNZ");
        // The list of Rb-UZ is used for either type: przygotujPola hooks all seven amounts, so all
        // seven have to be held. The inner block brings the hooks back before the remarks are
        // read.
        drzewo::WstrzymaneZdarzenia wstrzymane(unz, PolaKwot(QStringLiteral("UZ")));
        modul.Wiersze().wczytaj(IDSPRAW, unz, typ);
    }
    modul.Dodatki().wczytajUwagi(IDSPRAW, *modul.MemUwagi);
}

void RodzinaUNZ::Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz)
{
    // The rows and the remarks record: the module's one transaction.
    const QString t = TabelaTypu(klucz.TYPSPR);
    // The type in the key decides the table here, not the type set on the module.
    if (t.isEmpty())
        throw EAbstractError(QStringLiteral("Nieznany typ sprawozdania uzupełniającego \"%1\".").arg(klucz.TYPSPR));
    // DodajDoSumyKwot below adds to this total. Without the reset, saving a report worth 100 twice
    // would leave 200.
    if (LiczSume)
        modul.SumaKwot = 0;
    const WierszeSprawozdania::Zapis zapis{.kod = klucz.TYPSPR,
                                           .IDSPRAW = IDSPRAW,
                                           .klucz = klucz,
                                           .tekstWstawiania = TabeleSprawozdan::TekstWstawiania(t),
                                           .tekstUsuwania = TabeleSprawozdan::TekstUsuwania(t),
                                           .LiczSume = LiczSume};
    modul.DodajDoSumyKwot(modul.Wiersze().zapiszWiersze(zapis, tabelaModuluUNZ(modul, "MemUNZ")));
    modul.Dodatki().zapiszUwagi(IDSPRAW, klucz, *modul.MemUwagi);
}

void RodzinaUNZ::WstrzymajKontrolki(TdtmSprawJB &modul)
{
    // Only the editable rows and the remarks are paused; MemUNZR is not included. WznowKontrolki
    // has to follow for the same two tables.
    tabelaModuluUNZ(modul, "MemUNZ").disableControls();
    modul.MemUwagi->disableControls();
}

void RodzinaUNZ::WznowKontrolki(TdtmSprawJB &modul)
{
    tabelaModuluUNZ(modul, "MemUNZ").enableControls();
    modul.MemUwagi->enableControls();
}

// ---- the module ----------------------------------------------------------------------------------------

TdtmSprawJB_UNZ::TdtmSprawJB_UNZ(QObject *owner, const KontekstSesji *kontekst)
    : TdtmSprawJB(owner, std::make_unique<RodzinaUNZ>(), kontekst),
      MemUNZ(Pamiec(QStringLiteral("MemUNZ"))),
      MemUNZR(Pamiec(QStringLiteral("MemUNZR"))),
      MemS_UNZpoz(Pamiec(QStringLiteral("MemS_UNZpoz"))),
      SrcUNZ(Zrodlo(MemUNZ)),
      SrcUNZR(Zrodlo(MemUNZR)),
      SrcS_UNZpoz(Zrodlo(MemS_UNZpoz))
{
    setObjectName(QStringLiteral("dtmSprawJB_UNZ"));
    // Needs the table pointers, which the initializer list has set by now.
    przygotujPola();
}

void TdtmSprawJB_UNZ::przygotujPola()
{
    // All seven amounts are prepared whatever the type, because the module outlives one report and
    // its type can change later.
    const QStringList kwoty = RodzinaUNZ::PolaKwot(QStringLiteral("UZ"));
    for (db::MemTable *m : {MemUNZ, MemUNZR}) {
        m->createTable();
        // Rows are kept in KOLEJ order, whatever order they arrive in.
        m->setIndexFieldNames(QStringLiteral("KOLEJ"));
        const bool zaokraglona = m == MemUNZR;
        for (const QString &n : kwoty) {
            db::Field &f = m->fieldByName(n);
            // The rounded copy shows whole numbers (its seventh amount keeps no format of its own).
            if (zaokraglona && n != QLatin1String("KWOTA7")) {
                f.setDisplayFormat(QStringLiteral("### ### ### ##0"));
                f.setEditFormat(QStringLiteral("#0"));
            }
            // The copy refuses edits, so it needs no handling of cleared amounts.
            if (zaokraglona)
                continue;
            // A cleared amount is 0, never empty.
            f.onChange = [](db::Field &pole) {
                // If setting 0 raises onChange again, the value is no longer null and the second
                // call does nothing.
                if (pole.isNull())
                    pole.setAsFloat(0);
            };
        }
    }
    // The amounts typed within what the form's cells hold.
    ZakresSum::Ogranicz(*MemUNZ, kwoty, ZakresSum::GranicaFormularza);
    // Every posted amount refreshes the parent sums, unless they are held.
    MemUNZ->afterPost = [this](db::DataSet &) {
        // The module computes no parent sums itself; it only calls the function installed from
        // outside. That function may be unset, hence the second test.
        if (!SumyWstrzymane && PoZapisieWiersza)
            PoZapisieWiersza();
    };
    // The rounded copy is for viewing only.
    MemUNZR->beforeEdit = &drzewo::WidokZaokraglony::OdmowEdycji;
    MemUNZR->beforeInsert = &drzewo::WidokZaokraglony::OdmowEdycji;
    MemS_UNZpoz->createTable();
    MemS_UNZpoz->setIndexFieldNames(QStringLiteral("KOLEJ"));
}

void TdtmSprawJB_UNZ::UtworzPozycjeUNZ(const QString &typ, int IDSPRAW, const KluczSprawozdania &klucz)
{
    // The new report's rows are created in the database from the positions valid for its type and
    // period. MemUNZ is not touched, so the rows have to be loaded afterwards to be seen.
    const QString t = RodzinaUNZ::TabelaTypu(typ);
    db::Database *baza = BazaSprawozdan();
    if (!baza)
        throw EDatabaseError(QStringLiteral("Brak bazy danych sprawozdań."));
    if (t.isEmpty())
        throw EAbstractError(QStringLiteral("Nieznany typ sprawozdania uzupełniającego \"%1\".").arg(typ));
    const drzewo::SlownikPozycji s = drzewo::SlownikPozycji::Unzpoz();
    // Read once and used twice, for the dictionary in memory and for the new rows, so the two
    // cannot disagree.
    const QVector<QVariantList> pozycje = drzewo::PozycjeOkresu(*baza, s, typ, klucz.okres);
    {
        drzewo::WstrzymaneZdarzenia wstrzymane(*MemS_UNZpoz);
        // Without emptying, the positions of a report created earlier would stay beside the new
        // ones.
        MemS_UNZpoz->emptyTable();
        std::vector<QVector<QVariant>> wiersze;
        // Each position is copied, not moved, because the same list is still needed for
        // UtworzWiersze below.
        for (const QVariantList &p : pozycje)
            wiersze.emplace_back(p.begin(), p.end());
        MemS_UNZpoz->appendRows(std::move(wiersze));
    }
    drzewo::UtworzWiersze(*baza, {.tabela = t,
                                  .IDSPRAW = IDSPRAW,
                                  .klucz = klucz,
                                  .kolumnyPozycji = s.kolumny,
                                  .pozycje = pozycje,
                                  .stale = {}});
}

bool TdtmSprawJB_UNZ::SumujJBwGrupie(const TparSumujJBwGrupie &par)
{
    // The fill replaces the amounts of every row with the sums over the group's members. It reads
    // and adds everything first and writes only then, so a stop or an error during the reading
    // leaves the rows unchanged. It returns true only when all rows are written.
    static const QString kKontekst = QStringLiteral("TdtmSprawJB_UNZ.SumujJBwGrupie");
    // A pending edit first; a row that cannot be posted stops the fill.
    try {
        if (MemUNZ->isEditing())
            MemUNZ->post();
    } catch (const EAbort &) {
        // An abort ends quietly; any other error is reported before the fill gives up.
        return false;
    } catch (const std::exception &) {
        ZDutils::ObsluzBladKontekst(kKontekst);
        return false;
    }

    // The switches come back whatever happens below.
    QScopedValueRollback<bool> sumy(SumyWstrzymane, true);
    BezKontroliLiczb bezKontroli;
    // The progress is told the end on every path once it was told the beginning.
    struct Postep {
        // A reference, not a copy, so the parameters must live as long as this object, which they
        // do during the call.
        const PostepSumowaniaUNZ &p;
        bool rozpoczety = false;
        void poczatek(const QString &komentarz, int wiersze)
        {
            // Set before the callback runs, so that a callback failing halfway through opening the
            // display is still followed by the end.
            rozpoczety = true;
            if (p.poczatek)
                p.poczatek(komentarz, wiersze);
        }
        void wierszePozycji(int n) const
        {
            if (p.wierszePozycji)
                p.wierszePozycji(n);
        }
        // A missing callback counts as permission to go on; only one that returns false stops the
        // fill.
        bool krokPozycji() const { return !p.krokPozycji || p.krokPozycji(); }
        bool krok() const { return !p.krok || p.krok(); }
        ~Postep()
        {
            if (!rozpoczety || !p.koniec)
                return;
            try {
                p.koniec();
            } catch (...) {
                // Ending the progress display, in a destructor that must not raise; the sums are done.
            }
        }
    } postep{par.postep};

    // Fixes the type for the whole fill: the amounts, the table and both queries must speak of the
    // same report.
    const QString typ = m_typ;
    const QStringList kwoty = RodzinaUNZ::PolaKwot(typ);
    try {
        db::Database *baza = BazaSprawozdan();
        if (!baza)
            throw EDatabaseError(QStringLiteral("Brak bazy danych sprawozdań."));
        // The table is one of the program's own, never a text from outside.
        if (par.tabela.compare(RodzinaUNZ::TabelaTypu(typ), Qt::CaseInsensitive) != 0)
            throw EAbstractError(QStringLiteral("Tabela %1 nie jest tabelą sprawozdania %2.").arg(par.tabela, typ));

        postep.poczatek(QStringLiteral("Sumowanie kwot z JB wchodzących w skład grupy..."), MemUNZ->recordCount());

        // The multipliers of the positions valid at any time of the period (an empty bound is open).
        const OkresSprawozdawczy okres(Rok{par.ROK}, KodOkresu{par.KWARTAL});
        QHash<QString, double> mnozniki;
        {
            db::Statement st(*baza, QStringLiteral("SELECT S.KOD, S.MNOZNIKSUM FROM S_UNZPOZ S WHERE S.TYPSPR = :TYPSPR AND "
                                                   "((S.DPOCZ IS NULL) OR (S.DPOCZ <= :DKON)) AND "
                                                   "((S.DKON IS NULL) OR (S.DKON >= :DPOCZ))"));
            st.bind(QStringLiteral("TYPSPR"), typ);
            st.bind(QStringLiteral("DPOCZ"), okres.poczatek());
            st.bind(QStringLiteral("DKON"), okres.koniec());
            st.exec();
            while (st.next()) {
                // Codes are trimmed and put in capitals here, in the members' rows and in MemUNZ
                // alike. Otherwise padding or letter case would make a position miss its members.
                const QString kod = st.value(0).toString().trimmed().toUpper();
                // The first row read for a code wins. A null multiplier is stored as 0, and the
                // code still counts as present, so its position is summed.
                if (!mnozniki.contains(kod))
                    mnozniki.insert(kod, st.value(1).isNull() ? 0.0 : st.value(1).toDouble());
            }
        }

        // The members' rows of every position: the current versions of their reports.
        QHash<QString, QVector<QVector<qint64>>> czlonkowie;
        {
            // Built from the same list that is used to read the result: value 0 is the code and
            // amount i is value i + 1.
            QStringList kolumny;
            for (const QString &k : kwoty)
                kolumny << QStringLiteral("B.") + k;
            // The group's own report is excluded by ID_GRUPY; otherwise each fill would add the
            // previous sums to the new ones.
            db::Statement st(*baza, QStringLiteral("SELECT B.KOD, %1 FROM %2 B WHERE B.ID_JST = :ID_JST AND B.ROK = :ROK AND "
                                                   "B.KWARTAL = :KWARTAL AND B.ID_JB <> :ID_GRUPY AND ")
                                            .arg(kolumny.join(QStringLiteral(", ")), RodzinaUNZ::TabelaTypu(typ))
                                        + SumyGrupowe::WarunekWersji(QStringLiteral("B.IDSPRAW")));
            st.bind(QStringLiteral("ID_JST"), par.ID_JST);
            st.bind(QStringLiteral("ROK"), par.ROK);
            st.bind(QStringLiteral("KWARTAL"), par.KWARTAL);
            st.bind(QStringLiteral("ID_GRUPY"), par.ID_GRUPY);
            // The version condition brings its own parameters into the statement, so they have to
            // be bound before exec as well.
            SumyGrupowe::Wiaz(st, KluczSprawozdania{.ID_JST = par.ID_JST,
                                                    .ID_JB = par.ID_GRUPY,
                                                    .okres = okres,
                                                    .TYPSPR = typ,
                                                    .PODTYP = 0,
                                                    .CZAST = 0});
            st.exec();
            while (st.next()) {
                QVector<qint64> w;
                for (int i = 0; i < kwoty.size(); ++i)
                    w << jednostki(st.value(i + 1));
                // Each member row stays separate instead of being added at once, because the
                // absolute values and the progress steps both work row by row.
                czlonkowie[st.value(0).toString().trimmed().toUpper()] << w;
            }
        }

        // Every row's sums first; the rows change only when all are known.
        const int pKod = MemUNZ->fieldByName(QStringLiteral("KOD")).index();
        const int n = MemUNZ->recordCount();
        // Every row starts from zeros. A position without members, or one whose code has no
        // multiplier, is therefore written as 0 and loses what was typed there.
        QVector<QVector<qint64>> sumyWierszy(n, QVector<qint64>(kwoty.size()));
        for (int r = 0; r < n; ++r) {
            const QString kod = MemUNZ->rowValue(r, pKod).toString().trimmed().toUpper();
            const auto m = mnozniki.constFind(kod);
            if (m != mnozniki.constEnd()) {
                // The multiplier is not used as a factor, only compared. With 999 or -999 the
                // members' 5.00 and -3.00 give 8.00; with any other value, 0 included, they give
                // 2.00.
                const bool wartosciBezwzgledne = std::llround(std::fabs(*m)) == 999;
                // A code without member rows yields an empty list, and the reference keeps that
                // temporary alive until the end of the block.
                const QVector<QVector<qint64>> &wiersze = czlonkowie.value(kod);
                postep.wierszePozycji(int(wiersze.size()));
                for (const QVector<qint64> &w : wiersze) {
                    for (int i = 0; i < kwoty.size(); ++i)
                        sumyWierszy[r][i] += wartosciBezwzgledne ? std::llabs(w.at(i)) : w.at(i);
                    // Asked after every member row, so a long position can be stopped in the
                    // middle.
                    if (!postep.krokPozycji())
                        throw EAbort();
                }
            }
            // Stepped also for rows skipped above, so the steps add up to the record count
            // announced at the beginning.
            if (!postep.krok())
                throw EAbort();
        }

        // Without this each post would raise the hooks for a row whose neighbours still hold old
        // amounts.
        drzewo::WstrzymaneZdarzenia wstrzymane(*MemUNZ, kwoty);
        // The limit set for typed amounts is lifted, since a sum over many members may exceed what
        // one cell accepts.
        ZakresSum::BezZakresu bezZakresu(*MemUNZ);
        const db::Bookmark miejsce = MemUNZ->getBookmark();
        // The bookmarks are gathered before the first change, so that entry r keeps pointing at
        // the row summed as r even if editing and posting shift the current record.
        QVector<db::Bookmark> zakladki;
        for (int r = 0; r < n; ++r) {
            MemUNZ->setRecNo(r + 1);
            zakladki << MemUNZ->getBookmark();
        }
        for (int r = 0; r < n; ++r) {
            MemUNZ->gotoBookmark(zakladki.at(r));
            MemUNZ->edit();
            // Back from ten-thousandths: members with 10.25 and 0.50 gave 102500 + 5000 = 107500,
            // which is written as 10.75.
            for (int i = 0; i < kwoty.size(); ++i)
                MemUNZ->fieldByName(kwoty.at(i)).setAsFloat(double(sumyWierszy.at(r).at(i)) / kSkala);
            MemUNZ->post();
        }
        // Returns to the row the user was on before the fill.
        if (MemUNZ->bookmarkValid(miejsce))
            MemUNZ->gotoBookmark(miejsce);
        return true;
    } catch (const std::exception &) {
        // Only the row being edited is undone. The guards made inside the try block have already
        // ended here, so the hooks are back, while SumyWstrzymane is still set.
        if (MemUNZ->isEditing())
            MemUNZ->cancel();
        ZDutils::ObsluzBladKomunikat(kKontekst, QStringLiteral("Błąd w trakcie wprowadzania w sprawozdanie sum kwot\r\n"
                                                               "pochodzących z jednostek budżetowych wchodzących w skład grupy"));
        return false;
    }
}

namespace {

QVector<OpisTypuSprawozdania::OdczytPaczki::Sekcja> sekcjeUZ()
{
    // Every section of the package is read into the one table JBUZ. The column lists go in pairs,
    // the name in the package followed by the field it fills: "PLZ" goes to KWOTA2. The first
    // section gives no list.
    const QString t = QStringLiteral("JBUZ");
    QVector<OpisTypuSprawozdania::OdczytPaczki::Sekcja> s{
        {.element = QStringLiteral("TytulyDluzne"), .tabela = t},
        {.element = QStringLiteral("StrukturaWalutowa"), .tabela = t,
         .kolumny = {QStringLiteral("O"), QStringLiteral("KWOTA1"), QStringLiteral("PLZ"), QStringLiteral("KWOTA2"),
                     QStringLiteral("EUR"), QStringLiteral("KWOTA3"), QStringLiteral("USD"), QStringLiteral("KWOTA4"),
                     QStringLiteral("CHF"), QStringLiteral("KWOTA5"), QStringLiteral("PWA"), QStringLiteral("KWOTA6"),
                     QStringLiteral("PWASA"), QStringLiteral("KWOTA7"), QStringLiteral("Uwagi"),
                     QStringLiteral("UWAGI")}}};
    // The term structures share one layout: the total goes to KWOTA1 and the three term ranges to
    // KWOTA2 to KWOTA4, as on pages C1 to C4.
    const QStringList terminowa = {QStringLiteral("KWL"), QStringLiteral("KWOTA1"), QStringLiteral("K01"),
                                    QStringLiteral("KWOTA2"), QStringLiteral("K15"), QStringLiteral("KWOTA3"),
                                    QStringLiteral("KP5"), QStringLiteral("KWOTA4"), QStringLiteral("Uwagi"),
                                    QStringLiteral("UWAGI")};
    // Gives the elements StrukturaTerminowaC1 to StrukturaTerminowaC4, which differ only in name.
    for (const char *c : {"C1", "C2", "C3", "C4"})
        s.append({.element = QStringLiteral("StrukturaTerminowa") + QLatin1String(c), .tabela = t, .kolumny = terminowa});
    return s;
}

} // namespace

void ZadeklarujTypyUNZ()
{
    // The layout needs no module, so a temporary family object is enough whenever a caller asks
    // for it.
    const auto uklad = [] { return RodzinaUNZ().UkladPamieci(); };
    // Both types name the family UNZ and the main table MemUNZ, but store their rows in different
    // database tables. The group sum of Rb-UN goes by the code, adds KWOTA1 alone and follows
    // KOLEJ, in line with the single amount its page shows.
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("UN"),
        .rodzina = QStringLiteral("UNZ"),
        .tabelaGlowna = QStringLiteral("MemUNZ"),
        .tabeleWierszy = {QStringLiteral("JBUN")},
        .kodyWierszy = {{.kod = QStringLiteral("UN"), .tabela = QStringLiteral("JBUN"), .wgKolej = true}},
        .uklad = uklad,
        .pierwszaLp = 2,
        .weryfikacjaCalosci = true,
        .symbol = QStringLiteral("Rb-UN"),
        .tytul = QStringLiteral("Sprawozdanie uzupełniające o stanie należności"),
        .szablony = {{.plik = QStringLiteral("jb_UN.frf")}, {.plik = QStringLiteral("jb_UN_epodpis.frf")}},
        .otwieracz = QStringLiteral("UN.OtworzSprawozdanie"),
        .czlonyArchiwum = {{.tabela = QStringLiteral("JBUN"), .kod = QStringLiteral("UN"), .plik = QStringLiteral("6"), .miejsce = 9}},
        .etapArchiwum = OpisTypuSprawozdania::EtapArchiwum::Sprawozdania,
        .kolejnoscArchiwum = 12,
        .zrodlaBufora = {{QStringLiteral("UN"), QStringLiteral("JBUN")}},
        .archiwum = OpisTypuSprawozdania::Archiwum::Sprawozdan,
        .paczka = {.element = QStringLiteral("Rb-UN"), .tabele = {QStringLiteral("JBUN")}},
        .tabeleKopii = {{QStringLiteral("JBUN")}},
        // The receivables' positions give the debt titles' codes.
        .odczytPaczki = {.wiersze = OpisTypuSprawozdania::OdczytPaczki::Wiersze::Kody,
                         .staryUklad = true,
                         .sekcje = {{.element = QStringLiteral("Naleznosci"), .tabela = QStringLiteral("JBUN")}},
                         .informacje = OpisTypuSprawozdania::OdczytPaczki::Informacje::UwagiKodow},
        .sumaGrupowa = {.krok = OpisTypuSprawozdania::SumaGrupowa::Krok::Wiersze, .kolejnosc = 18,
                        .strony = {{.tabela = QStringLiteral("JBUN"), .klucze = {{QStringLiteral("KOD"), 5}},
                                    .kwoty = {QStringLiteral("KWOTA1")}, .zOpisem = true, .opis = QStringLiteral("db.NAZWA"),
                                    .porzadek = QStringLiteral("db.KOLEJ")}}},
        .przycisk = QStringLiteral("klawiszRbUN"),
    });
    // Where both types carry an order number, Rb-UZ follows directly after Rb-UN: 13 after 12 in
    // the archive and 19 after 18 in the group sums. Its group sum works by sections and gives
    // only their titles here, where Rb-UN names a table, keys and amounts.
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("UZ"),
        .rodzina = QStringLiteral("UNZ"),
        .tabelaGlowna = QStringLiteral("MemUNZ"),
        .tabeleWierszy = {QStringLiteral("JBUZ")},
        .kodyWierszy = {{.kod = QStringLiteral("UZ"), .tabela = QStringLiteral("JBUZ"), .wgKolej = true}},
        .uklad = uklad,
        .pierwszaLp = 2,
        .weryfikacjaCalosci = true,
        .symbol = QStringLiteral("Rb-UZ"),
        .tytul = QStringLiteral("Sprawozdanie uzupełniające o stanie zobowiązań wg tytułów dłużnych"),
        .szablony = {{.plik = QStringLiteral("jb_UZ.frf")}, {.plik = QStringLiteral("jb_UZ_epodpis.frf")}, {.plik = QStringLiteral("jb_UZ2013.frf")}, {.plik = QStringLiteral("jb_UZ2013_epodpis.frf")}},
        .otwieracz = QStringLiteral("UZ.OtworzSprawozdanie"),
        .czlonyArchiwum = {{.tabela = QStringLiteral("JBUZ"), .kod = QStringLiteral("UZ"), .plik = QStringLiteral("7"), .miejsce = 10}},
        .etapArchiwum = OpisTypuSprawozdania::EtapArchiwum::Sprawozdania,
        .kolejnoscArchiwum = 13,
        .zrodlaBufora = {{QStringLiteral("UZ"), QStringLiteral("JBUZ")}},
        .archiwum = OpisTypuSprawozdania::Archiwum::Sprawozdan,
        .paczka = {.element = QStringLiteral("Rb-UZ"), .tabele = {QStringLiteral("JBUZ")}},
        .tabeleKopii = {{QStringLiteral("JBUZ")}},
        // The debt titles by code, the currency structure and the four term structures.
        .odczytPaczki = {.wiersze = OpisTypuSprawozdania::OdczytPaczki::Wiersze::Kody,
                         .staryUklad = true,
                         .sekcje = sekcjeUZ(), .informacje = OpisTypuSprawozdania::OdczytPaczki::Informacje::UwagiKodow},
        .sumaGrupowa = {.krok = OpisTypuSprawozdania::SumaGrupowa::Krok::Sekcje, .kolejnosc = 19,
                        .strony = {{.tytul = QStringLiteral("A. Zobowiązania z tytułu papierów wartościowych wg wartości księgowej")},
                                   {.tytul = QStringLiteral("B. Struktura walutowa zobowiązań z tytułu zaciągniętych kredytów, "
                                                            "pożyczek oraz wyemitowanych papierów wartościowych wg w. nominalnej")},
                                   {.tytul = QStringLiteral("C. wg terminu zapadalności - stan na koniec okresu sprawozdawczego "
                                                            "(wg w. nominalnej)")}}},
        .przycisk = QStringLiteral("klawiszRbUZ"),
    });
}
