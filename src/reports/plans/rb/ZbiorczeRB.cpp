// The reports of TdtmSprawJB_RB summed from other reports: collective reports
// of a unit, group reports, the summary Rb-34. Every statement takes its
// values as bound parameters; the table names come from the family's fixed list.
#include "reports/plans/rb/dmSprawJB_RB.h"

#include "core/ZDutils/Zaokraglenia.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/SqlSprawozdan.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/TransakcjaSprawozdan.h"
#include "reports/framework/WylaczoneKontrolki.h"
#include "reports/plans/rb/RodzinaRB.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"
#include "platform/ui/DialogService.h"

#include <cmath>

namespace {

// Shown by ReopenCollectiveReport when an approved collective that was not yet sent has its
// approval withdrawn; kKorekta is shown instead when a sent one gets a correcting version.
const QString kWstrzymane = QStringLiteral("Sprawozdanie zbiorcze zostało otwarte");
const QString kKorekta = QStringLiteral("Dokonano korekty sprawozdania zbiorczego. ");

// Gate of the two methods that sum into memRB3xZbior: another type is refused before the table is
// touched, so its earlier rows stay.
bool rb3x(const QString &typ)
{
    return typ == QLatin1String("RB30") || typ == QLatin1String("RB31") || typ == QLatin1String("RB32")
        || typ == QLatin1String("RB33") || typ == QLatin1String("RB34");
}

// The types summed without R5. The answer has to steer both the SELECT and the column list given
// to dopiszSumy, since the two are matched by position.
bool bezR5(const QString &typ)
{
    return typ == QLatin1String("RB32") || typ == QLatin1String("RB34");
}

// An amount of a sum, to the cent; an empty sum stays empty.
QVariant kwota(const QVariant &v)
{
    // SUM over nothing but NULLs is NULL in SQL. Converting that to a double would give 0.00, and
    // the row would no longer tell "no amount" from "zero".
    return v.isNull() ? QVariant() : QVariant(ZDutils::RoundXPL(2, v.toDouble()));
}

// Appends the statement's rows to the summation table: the columns in the
// order of `kolumny` into the fields of their names (the amounts R1, R4, R5
// to the cent), then the fields of `stale`; the table ends on its first row.
void dopiszSumy(db::MemTable &mem, db::Statement &s, const QStringList &kolumny,
                const QList<QPair<QString, QVariant>> &stale = {})
{
    // The amounts are recognised by field name, so a further amount column is copied unrounded
    // until its name is added here.
    static const QStringList kwoty{QStringLiteral("R1"), QStringLiteral("R4"), QStringLiteral("R5")};
    // Values are taken by position: s.value(i) goes to the field named kolumny[i], so the list
    // must keep the order of the SELECT. Rows are appended after those present, which is why the
    // callers run pusta first.
    while (s.next()) {
        mem.append();
        for (int i = 0; i < kolumny.size(); ++i)
            mem.fieldByName(kolumny.at(i)).setValue(kwoty.contains(kolumny.at(i)) ? kwota(s.value(i)) : s.value(i));
        // Written after the selected columns, so a field named in both ends with the fixed value.
        for (const auto &[pole, wartosc] : stale)
            mem.fieldByName(pole).setValue(wartosc);
        mem.post();
    }
    mem.first();
}

// A classification code read as a whole number; 0 when it is not one.
qint64 liczbaKodu(const QString &kod)
{
    // The whole trimmed text has to be a number: " 2010 " gives 2010, while "75x" and an empty
    // text give 0 and so add nothing to the control number of SumPartialRb34.
    bool ok = false;
    const qint64 n = kod.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// Leaves the table open and without rows whatever state it was in. A row still being edited is
// cancelled first, so that a half-entered record is not carried into the new summation.
void pusta(db::MemTable &m)
{
    if (!m.active())
        m.open();
    if (m.isEditing())
        m.cancel();
    m.emptyTable();
}

} // namespace

// ---- collective reports of a unit ----------------------------------------------------------------------

bool TdtmSprawJB_RB::CollectiveMembersApproved(int podtyp)
{
    // False has two meanings here: a member is not approved, or the check failed. Clearing the
    // error first lets the caller tell them apart, as just the second one sets it.
    wyczyscBlad();
    try {
        db::Database &baza = *BazaSprawozdan();
        // The members of a collective are the plan rows whose IVAL4 holds the collective's PODTYP.
        db::Statement czlonkowie(baza, QStringLiteral("SELECT PODTYP FROM JBSPRAWPLAN WHERE IVAL4=:IVAL4"));
        czlonkowie.bind(QStringLiteral("IVAL4"), podtyp);
        czlonkowie.exec();
        // The subtypes are collected before the header statement runs, which is then prepared once
        // and executed again for each member.
        QVector<int> podtypy;
        while (czlonkowie.next())
            podtypy << czlonkowie.value(0).toInt();
        db::Statement data(baza, QStringLiteral("SELECT S.DATAZAK FROM JBSPRAWOZD S, JBSPRAWAKT A "
                                                "WHERE A.PODTYP=:PODTYP AND S.IDSPRAW=A.IDSPRAW"));
        for (int p : podtypy) {
            data.bind(QStringLiteral("PODTYP"), p);
            data.exec();
            // A member with no current report yields no row and counts as not approved. If there
            // is no member at all, the loop does not run and the result is true.
            const bool zatwierdzony = data.next() && NaglowkiSprawozdan::Zatwierdzona(data.value(0).toDate());
            // Ends the read before the early return and before the statement is bound to the next
            // subtype.
            data.reset();
            if (!zatwierdzony)
                return false;
        }
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

// True means that nothing stands in the way: there was no collective, it was already open, its
// approval was withdrawn, or a correcting version was made. False comes from an exception, with
// its text kept as this module's error.
bool TdtmSprawJB_RB::ReopenCollectiveReport(int podtyp)
{
    using namespace SqlSprawozdan;
    wyczyscBlad();
    try {
        db::Database &baza = *BazaSprawozdan();
        const QVariant id =
            wartosc(baza, QStringLiteral("SELECT IDSPRAW FROM JBSPRAWAKT WHERE PODTYP=:PODTYP"), {{QStringLiteral("PODTYP"), podtyp}});
        // No current report under this subtype means the collective has not been made yet, so
        // there is nothing to reopen.
        if (id.isNull() || !id.isValid())
            return true;
        const int idSpraw = id.toInt();
        db::Statement h(baza, QStringLiteral("SELECT TYPSPR, ID_JB, ID_JST, ROK, OKRES, OKRES2, PODTYP, DATAZAK, "
                                             "DATAWYSLANIA FROM JBSPRAWOZD WHERE IDSPRAW=:IDSPRAW"));
        h.bind(QStringLiteral("IDSPRAW"), idSpraw);
        h.exec();
        if (!h.next())
            return true;
        const QString typ = h.value(0).toString().trimmed();
        // The key is built from the stored header and not from the session, so the period, unit
        // and subtype are those of the collective itself. OtworzPlan, the plan lookup and
        // UtworzWersje below all work from it.
        const KluczSprawozdania klucz{
            .ID_JST = h.value(2).toInt(),
            .ID_JB = h.value(1).toInt(),
            .okres = OkresSprawozdawczy(Rok{h.value(3).toString()}, KodOkresu{h.value(4).toString()}, h.value(5).toInt()),
            .TYPSPR = typ,
            .PODTYP = h.value(6).toInt(),
            .CZAST = 0};
        // Both dates go through the same test: DATAZAK tells whether the report is approved,
        // DATAWYSLANIA whether it was sent. They are read before the reset, as is everything else
        // needed from the row.
        const bool zatwierdzony = NaglowkiSprawozdan::Zatwierdzona(h.value(7).toDate());
        const bool wyslany = NaglowkiSprawozdan::Zatwierdzona(h.value(8).toDate());
        h.reset();
        if (!zatwierdzony)
            return true;
        // An approved report that was not sent is reopened in place under the same IDSPRAW. Once
        // sent, it is left as it stands and a new version is created instead.
        if (!wyslany) {
            Naglowki().cofnijZatwierdzenie(idSpraw);
            ui::dialogs().messageDialog(ui::DialogKind::Information, kWstrzymane, ui::Button::Ok);
            return true;
        }
        // The correcting version starts from the collective's own last rows,
        // loaded by a module of its own: this one holds the member's report.
        const KontekstSesji kontekst = Kontekst();
        // The module gets a pointer to kontekst, which is declared first and therefore outlives
        // it. The order below matters: the plan is opened, its row located, the rows loaded, and
        // only then is the version created from them.
        TdtmSprawJB_RB zbiorczy(nullptr, &kontekst);
        // The second module keeps its own error text. Each failure is rethrown with that text, so
        // that the catch below stores it in this module, where the caller looks for it.
        if (!zbiorczy.OtworzPlan(klucz))
            throw EDatabaseError(zbiorczy.OstatniBlad());
        // Moves the plan to the collective's own row. Type and subtype are both matched, because
        // the plan may list several reports of one type.
        if (!zbiorczy.rxqrJBSprawPlan->locate(QStringLiteral("TYPSPR;PODTYP"), QVariantList{typ, klucz.PODTYP}))
            throw EAbstractError(
                QStringLiteral("Nie znaleziono pozycji sprawozdania zbiorczego (podtyp %1) w wykazie sprawozdań.").arg(podtyp));
        if (!zbiorczy.Wczytaj(typ, idSpraw))
            throw EDatabaseError(zbiorczy.OstatniBlad());
        // A result of zero or less is a failure and may come without an error text, hence the
        // substitute message.
        if (zbiorczy.UtworzWersje(idSpraw, klucz) <= 0)
            throw EDatabaseError(zbiorczy.OstatniBlad().isEmpty()
                                     ? QStringLiteral("Nie utworzono korekty sprawozdania zbiorczego.")
                                     : zbiorczy.OstatniBlad());
        ui::dialogs().messageDialog(ui::DialogKind::Information, kKorekta, ui::Button::Ok);
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

// Fills memRB3xZbior with the sums of the collective's members. Rows are grouped by unit, year,
// quarter, KOD, PAR and PAR4, so members that differ in DZIAL or ROZDZIAL are merged. With R1 of
// 100.10 and 50.25 under the same KOD, PAR and PAR4 the table gets one row with 150.35.
bool TdtmSprawJB_RB::SumCollectiveRb3x(const QString &typ, int podtyp)
{
    wyczyscBlad();
    if (!rb3x(typ)) {
        ustawBlad(QStringLiteral("Sumowanie sprawozdania zbiorczego nie dotyczy sprawozdania typu %1.").arg(typ));
        return false;
    }
    const bool r5 = !bezR5(typ);
    // Declared outside the try block, so it is still in force while the catch block cancels an
    // unfinished row.
    WylaczoneKontrolki wk(*memRB3xZbior);
    try {
        pusta(*memRB3xZbior);
        // The join with JBSPRAWAKT limits the sum to the reports listed there, and the plan's
        // IVAL4 picks the members. No period is bound: year and quarter are grouping columns, so
        // different quarters stay in separate rows.
        const QString sql =
            QStringLiteral("SELECT db.ID_JST, db.ROK, db.KWARTAL, db.KOD, db.PAR, db.PAR4, SUM(db.R1) R1, SUM(db.R4) R4")
            + (r5 ? QStringLiteral(", SUM(db.R5) R5") : QString()) + QStringLiteral(" FROM ") + RodzinaRB::TabelaWierszy(typ)
            + QStringLiteral(" db JOIN JBSPRAWAKT a ON db.IDSPRAW = a.IDSPRAW "
                             "JOIN JBSPRAWPLAN p ON p.PODTYP = a.PODTYP "
                             "WHERE p.IVAL4 = :PODTYP "
                             "GROUP BY db.ID_JST, db.ROK, db.KWARTAL, db.KOD, db.PAR, db.PAR4 "
                             "ORDER BY db.ID_JST, db.ROK, db.KWARTAL, db.KOD, db.PAR, db.PAR4");
        db::Statement s(*BazaSprawozdan(), sql);
        s.bind(QStringLiteral("PODTYP"), podtyp);
        s.exec();
        // Same order as the SELECT above. R5 comes last in both, so it can be left out without
        // shifting the other columns.
        QStringList kolumny{QStringLiteral("ID_JST"), QStringLiteral("ROK"), QStringLiteral("KWARTAL"), QStringLiteral("KOD"),
                            QStringLiteral("PAR"),    QStringLiteral("PAR4"), QStringLiteral("R1"),      QStringLiteral("R4")};
        if (r5)
            kolumny << QStringLiteral("R5");
        dopiszSumy(*memRB3xZbior, s, kolumny);
        return true;
    } catch (const std::exception &e) {
        // A value refused in the middle of a row leaves the table in edit mode. The open row is
        // dropped, while rows posted before it remain, so the table is not to be used after false.
        if (memRB3xZbior->isEditing())
            memRB3xZbior->cancel();
        ustawBlad(e);
        return false;
    }
}

// ---- group reports -----------------------------------------------------------------------------------

bool TdtmSprawJB_RB::GenerateGroupTotal(const QString &typ)
{
    // Sums the group's reports into the same table as SumCollectiveRb3x, but chooses them by the
    // session's period and the current plan row. DZIAL and ROZDZIAL are kept as grouping columns
    // here.
    wyczyscBlad();
    if (!rb3x(typ)) {
        ustawBlad(QStringLiteral("Sumowanie sprawozdania grupy nie dotyczy sprawozdania typu %1.").arg(typ));
        return false;
    }
    const bool r5 = !bezR5(typ);
    WylaczoneKontrolki wk(*memRB3xZbior);
    try {
        pusta(*memRB3xZbior);
        // The plan's current row decides what is summed, so the caller has to stand on the right
        // position before the call.
        db::Query &plan = *rxqrJBSprawPlan;
        if (!plan.active() || plan.isEmpty())
            throw EAbstractError(QStringLiteral("Brak pozycji sprawozdania w wykazie sprawozdań."));
        const QVariant VAL1 = plan.fieldByName(QStringLiteral("VAL1")).value();
        const QString DZIAL = plan.fieldByName(QStringLiteral("DZIAL")).asString().trimmed();
        const QVariant ROZDZIAL = plan.fieldByName(QStringLiteral("ROZDZIAL")).value();
        // The Rb-34 position with section "0" is picked by symbol alone, because its rows are not
        // tied to one section and chapter.
        const bool sumaryczne34 = typ == QLatin1String("RB34") && DZIAL == QLatin1String("0");

        // The extra condition by type. Rb-34 with DZIAL "0" filters by SYMBOL; any other Rb-34
        // position filters by section and chapter and leaves out symbol '0', the one
        // SumPartialRb34 gives its summed rows; Rb-33 filters by section, chapter and RODZ; the
        // rest by section and chapter.
        QString wybor;
        if (sumaryczne34)
            wybor = QStringLiteral(" AND db.SYMBOL = :VAL1");
        else if (typ == QLatin1String("RB34"))
            wybor = QStringLiteral(" AND db.SYMBOL <> '0' AND db.DZIAL = :DZIAL AND db.ROZDZIAL = :ROZDZIAL");
        else
            wybor = QStringLiteral(" AND db.DZIAL = :DZIAL AND db.ROZDZIAL = :ROZDZIAL");
        // The funds of Rb-33 are kept apart by their symbol.
        if (typ == QLatin1String("RB33"))
            wybor += QStringLiteral(" AND db.RODZ = :VAL1");

        // The session's unit serves as the group in the key below. In the plan, IVAL4 of -1 marks
        // a collective, while its components hold the collective's PODTYP there. The LEFT JOIN and
        // the NULL test in the statement keep reports that have no plan row or no IVAL4.
        const KontekstSesji k = Kontekst();
        const KluczSprawozdania grupa{.ID_JST = k.ID_JST, .ID_JB = k.ID_JB, .okres = k.okres(), .TYPSPR = typ};
        // A member's collective report sums its components, which count
        // themselves: the collective is left out.
        const QString sql =
            QStringLiteral("SELECT db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4, db.KOD, SUM(db.R1) AS R1, SUM(db.R4) AS R4")
            + (r5 ? QStringLiteral(", SUM(db.R5) AS R5") : QString()) + QStringLiteral(" FROM ")
            + RodzinaRB::TabelaWierszy(typ)
            + QStringLiteral(" db JOIN JBSPRAWAKT a ON a.IDSPRAW = db.IDSPRAW "
                             "LEFT JOIN JBSPRAWPLAN p ON p.PODTYP = a.PODTYP "
                             "WHERE db.ROK = :ROK AND db.KWARTAL = :KWARTAL AND db.ID_JST = :ID_JST "
                             "AND (p.IVAL4 IS NULL OR p.IVAL4 <> -1)")
            + wybor + QStringLiteral(" AND ") + SumyGrupowe::WarunekWersji(QStringLiteral("db.IDSPRAW"))
            + QStringLiteral(" GROUP BY db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4, db.KOD "
                             "ORDER BY db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4, db.KOD");
        db::Statement s(*BazaSprawozdan(), sql);
        s.bind(QStringLiteral("ROK"), k.ROK);
        s.bind(QStringLiteral("KWARTAL"), k.OKRES);
        s.bind(QStringLiteral("ID_JST"), k.ID_JST);
        // VAL1 occurs in the text for Rb-33 and for Rb-34 with section "0" alone, so the text
        // itself is asked whether it has the parameter.
        if (s.indexOf(QStringLiteral("VAL1")) >= 0)
            s.bind(QStringLiteral("VAL1"), VAL1);
        // Wherever wybor names :DZIAL it names :ROZDZIAL too, so one test covers both. A new
        // branch with just one of them would break this.
        if (s.indexOf(QStringLiteral("DZIAL")) >= 0) {
            s.bind(QStringLiteral("DZIAL"), DZIAL);
            s.bind(QStringLiteral("ROZDZIAL"), ROZDZIAL);
        }
        // Goes with WarunekWersji in the statement text: the condition and this call must be given
        // together, with the key of the same group.
        SumyGrupowe::Wiaz(s, grupa);
        s.exec();
        QStringList kolumny{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"), QStringLiteral("PAR4"),
                            QStringLiteral("KOD"),   QStringLiteral("R1"),       QStringLiteral("R4")};
        if (r5)
            kolumny << QStringLiteral("R5");
        // ID_JST, ROK and KWARTAL are not selected. The WHERE clause holds them to the session's
        // values, so these are written into each row as constants.
        dopiszSumy(*memRB3xZbior, s, kolumny,
                   {{QStringLiteral("ID_JST"), k.ID_JST}, {QStringLiteral("ROK"), k.ROK}, {QStringLiteral("KWARTAL"), k.OKRES}});
        return true;
    } catch (const std::exception &e) {
        if (memRB3xZbior->isEditing())
            memRB3xZbior->cancel();
        ustawBlad(e);
        return false;
    }
}

// Replaces the rows of the loaded Rb-50 report with the sums of the members' rows, then counts the
// members and tells the user the result. The rows in memory are not refreshed. `liczniki` may be
// null and is filled just before the message, so an earlier failure leaves it untouched.
bool TdtmSprawJB_RB::BuildCollectiveRb50(SumyGrupowe::Liczniki *liczniki)
{
    using namespace SqlSprawozdan;
    wyczyscBlad();
    try {
        if (!MemSprawozd->active() || MemSprawozd->isEmpty())
            throw EAbstractError(QStringLiteral("Brak wczytanego nagłówka sprawozdania."));
        auto f = [this](const char *n) { return MemSprawozd->fieldByName(QString::fromLatin1(n)).value(); };
        const int idSpraw = f("IDSPRAW").toInt();
        // Checked before the transaction starts, on the header as loaded in MemSprawozd, so an
        // approved report keeps its rows.
        if (NaglowkiSprawozdan::Zatwierdzona(f("DATAZAK").toDate()))
            throw EAbstractError(QStringLiteral("Sprawozdanie jest zatwierdzone; nie można zapisać zmian."));
        db::Query &plan = *rxqrJBSprawPlan;
        if (!plan.active() || plan.isEmpty())
            throw EAbstractError(QStringLiteral("Brak pozycji sprawozdania w wykazie sprawozdań."));
        // The budget part comes from the plan row and the rest of the key from the loaded header,
        // so both have to belong to the same report.
        const QVariant czesc = plan.fieldByName(QStringLiteral("VAL1")).value();
        const KluczSprawozdania grupa{
            .ID_JST = f("ID_JST").toInt(),
            .ID_JB = f("ID_JB").toInt(),
            .okres = OkresSprawozdawczy(Rok{f("ROK").toString()}, KodOkresu{f("OKRES").toString()}, f("OKRES2").toInt()),
            .TYPSPR = QStringLiteral("RB50")};
        db::Database &baza = *BazaSprawozdan();

        {
            // Deleting, summing and inserting belong to one transaction. An exception leaves this
            // block before zatwierdz is reached.
            TransakcjaSprawozdan t(&baza);
            // The rebuild is a save of the version: a workstation that loaded
            // its rows before is refused when it saves them (the caller loads
            // the rebuilt rows again).
            NaglowkiSprawozdan(baza).zapiszZmiane(idSpraw, std::nullopt);
            // The sums below read this same table. Deleting first means that the report's previous
            // result cannot be added to its new one, and that a repeated rebuild does not double
            // the rows.
            wykonaj(baza, QStringLiteral("DELETE FROM JBRB50 WHERE IDSPRAW=:IDSPRAW"), {{QStringLiteral("IDSPRAW"), idSpraw}});
            // The unit's identification codes for the period, in the order that kodyObs repeats
            // below.
            const QVariantList obs = pierwszyWiersz(
                baza,
                QStringLiteral("SELECT REGON, REGON_2, WK, PK, GK, GT, PT FROM JBOBS WHERE ID_JB=:ID_JB AND ID_JST=:ID_JST "
                               "AND ROK=:ROK AND OKRES=:OKRES"),
                kluczOkresu(grupa));
            // The detail rows of the members' current reports of the budget part.
            db::Statement sumy(baza, QStringLiteral("SELECT S.ROK, S.KWARTAL, S.CZESC, S.SYMBOL, S.KODN, MIN(S.KOD) AS KOD, "
                                                    "S.DZIAL, S.ROZDZIAL, S.PAR, S.PAR4, SUM(S.KW1) AS SKW1, "
                                                    "SUM(S.KW2) AS SKW2 FROM JBRB50 S "
                                                    "WHERE S.ROK = :ROK AND S.KWARTAL = :KWARTAL AND S.ID_JST = :ID_JST "
                                                    "AND S.CZESC = :CZESC AND S.STATUS = '0' AND ")
                                         + SumyGrupowe::WarunekWersji(QStringLiteral("S.IDSPRAW"))
                                         + QStringLiteral(" GROUP BY S.ROK, S.KWARTAL, S.CZESC, S.SYMBOL, S.KODN, S.DZIAL, "
                                                          "S.ROZDZIAL, S.PAR, S.PAR4"));
            // KOD is not a grouping column: rows with the same KODN and classification but
            // different KOD are merged, and MIN picks the code that is stored. Members' rows take
            // part with STATUS '0', and the inserted sums get that status as well.
            sumy.bind(QStringLiteral("ROK"), grupa.okres.ROK);
            sumy.bind(QStringLiteral("KWARTAL"), grupa.okres.OKRES);
            sumy.bind(QStringLiteral("ID_JST"), grupa.ID_JST);
            sumy.bind(QStringLiteral("CZESC"), czesc);
            SumyGrupowe::Wiaz(sumy, grupa);
            sumy.exec();
            // All sums are fetched before the first insert, so the new rows go into JBRB50 when
            // the reading of it is over.
            const std::vector<QVector<QVariant>> wiersze = sumy.rows();

            // One prepared insert serves all rows; its parameter names decide below which values
            // are used.
            db::Statement wstaw(baza, TabeleSprawozdan::TekstWstawiania(QStringLiteral("JBRB50")));
            const QStringList kodyObs{QStringLiteral("REGON"), QStringLiteral("REGON_2"), QStringLiteral("WK"),
                                      QStringLiteral("PK"),    QStringLiteral("GK"),      QStringLiteral("GT"),
                                      QStringLiteral("PT")};
            for (const QVector<QVariant> &w : wiersze) {
                // Drops the values of the previous row, so none of them can slip into this one.
                wstaw.clearBindings();
                QHash<QString, QVariant> v{
                    {QStringLiteral("IDSPRAW"), idSpraw},      {QStringLiteral("ID_JB"), grupa.ID_JB},
                    {QStringLiteral("ID_JST"), grupa.ID_JST},  {QStringLiteral("ROK"), w.at(0)},
                    {QStringLiteral("KWARTAL"), w.at(1)},      {QStringLiteral("DAT_SKW"), f("DAT_SKW")},
                    {QStringLiteral("CZESC"), w.at(2)},        {QStringLiteral("SYMBOL"), w.at(3)},
                    {QStringLiteral("KODN"), w.at(4)},         {QStringLiteral("KOD"), w.at(5)},
                    {QStringLiteral("DZIAL"), w.at(6)},        {QStringLiteral("ROZDZIAL"), w.at(7)},
                    {QStringLiteral("PAR"), w.at(8)},          {QStringLiteral("PAR4"), w.at(9)},
                    {QStringLiteral("STATUS"), QStringLiteral("0")}, {QStringLiteral("KW1"), kwota(w.at(10))},
                    {QStringLiteral("KW2"), kwota(w.at(11))}};
                // QList::value gives an empty QVariant past the end, so a code that JBOBS did not
                // supply is stored empty and the insert still goes through.
                for (int i = 0; i < kodyObs.size(); ++i)
                    v.insert(kodyObs.at(i), obs.value(i));
                // Values are matched to parameters by name in upper case. A parameter without an
                // entry in v gets an empty value, so a column added to the insert text also needs
                // an entry above.
                const QStringList &nazwy = wstaw.parameterNames();
                for (int i = 0; i < nazwy.size(); ++i)
                    wstaw.bind(i, v.value(nazwy.at(i).toUpper()));
                wstaw.exec();
            }
            t.zatwierdz();
        }

        // The counts: the group's members, those without a current Rb-50
        // report of the budget part, and those whose report is not approved.
        SumyGrupowe::Liczniki l;
        // DISTINCT counts a unit once even if several group rows name it. The group's own unit is
        // left out, and rows without an ID_JST are accepted for any ID_JST.
        l.jednostek = wartosc(baza,
                              QStringLiteral("SELECT COUNT(DISTINCT g.ID_JB) FROM JBGRUPS g WHERE g.ID_GRUPY = :ID_GRUPY "
                                             "AND g.ROK = :ROK AND g.OKRES = :OKRES AND (g.ID_JST = :ID_JST OR g.ID_JST IS NULL) "
                                             "AND g.ID_JB <> :ID_GRUPY"),
                              {{QStringLiteral("ID_GRUPY"), grupa.ID_JB},
                               {QStringLiteral("ROK"), grupa.okres.ROK},
                               {QStringLiteral("OKRES"), grupa.okres.OKRES},
                               {QStringLiteral("ID_JST"), grupa.ID_JST}})
                          .toInt();
        // The LEFT JOIN keeps a current report whose header is missing; its DATAZAK is then NULL.
        db::Statement wersje(baza, QStringLiteral("SELECT a.ID_JB, h.DATAZAK FROM JBSPRAWAKT a "
                                                  "JOIN JBSPRAWPLAN p ON p.PODTYP = a.PODTYP "
                                                  "LEFT JOIN JBSPRAWOZD h ON h.IDSPRAW = a.IDSPRAW "
                                                  "WHERE p.VAL1 = :CZESC AND a.WERSJA > -1 AND ")
                                       + SumyGrupowe::WarunekWersji(QStringLiteral("a.IDSPRAW")));
        wersje.bind(QStringLiteral("CZESC"), czesc);
        SumyGrupowe::Wiaz(wersje, grupa);
        wersje.exec();
        // Units, not reports, are counted, hence the duplicate checks. A unit is open as soon as
        // one of its reports is not approved. With 5 members and rows for units 11, 11 and 12, one
        // of those for 11 unapproved, the result is 3 missing and 1 unfinished.
        QVector<int> zgloszone;
        QVector<int> otwarte;
        while (wersje.next()) {
            const int idJb = wersje.value(0).toInt();
            if (!zgloszone.contains(idJb))
                zgloszone << idJb;
            if (!NaglowkiSprawozdan::Zatwierdzona(wersje.value(1).toDate()) && !otwarte.contains(idJb))
                otwarte << idJb;
        }
        // A unit without a report is counted as missing and not as unfinished, since it has no row
        // in the loop above.
        l.brakujacych = l.jednostek - int(zgloszone.size());
        l.niezakonczonych = int(otwarte.size());
        if (liczniki)
            *liczniki = l;
        ui::dialogs().messageDialog(ui::DialogKind::Information,
                                    QStringLiteral("Ilość sprawozdań - %1, brakujących - %2, nie zakończonych - %3")
                                        .arg(l.jednostek)
                                        .arg(l.brakujacych)
                                        .arg(l.niezakonczonych),
                                    ui::Button::Ok);
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

// ---- the summary Rb-34 ---------------------------------------------------------------------------------

bool TdtmSprawJB_RB::SumPartialRb34(const QString &ROK, const QString &OKRES, int ID_JB)
{
    // Builds the summary in MemRB34 in three steps: the classification rows G and M, the rows of
    // the other codes, then the control and total rows worked out from the first two. The third
    // step changes rows already present and adds none.
    wyczyscBlad();
    db::MemTable &m = *MemRB34;
    WylaczoneKontrolki wk(m);
    try {
        pusta(m);
        db::Database &baza = *BazaSprawozdan();
        // Shared by both statements. Rows with symbol '0' are summary rows and are left out, so an
        // earlier summary is not summed again. The explicit NULL test is needed because a
        // comparison with NULL is not true in SQL.
        const QString zrodlo = QStringLiteral(" FROM JBRB34 q INNER JOIN JBSPRAWAKT s ON q.IDSPRAW = s.IDSPRAW "
                                              "WHERE s.ROK = :ROK AND s.OKRES = :OKRES AND s.ID_JB = :ID_JB "
                                              "AND s.TYPSPR = 'RB34' AND (q.SYMBOL <> '0' OR q.SYMBOL IS NULL) ");
        auto pole = [&m](const char *n) -> db::Field & { return m.fieldByName(QString::fromLatin1(n)); };
        {
            db::Statement s(baza, QStringLiteral("SELECT SUM(q.R1) AS R1, SUM(q.R4) AS R4, q.CZESC, q.KOD, q.DZIAL, "
                                                 "q.ROZDZIAL, q.PAR, q.PAR4")
                                      + zrodlo
                                      + QStringLiteral("AND (q.KOD = 'G' OR q.KOD = 'M') "
                                                       "GROUP BY q.CZESC, q.SYMBOL, q.KOD, q.DZIAL, q.ROZDZIAL, q.PAR, q.PAR4 "
                                                       "ORDER BY q.KOD, q.CZESC, q.DZIAL, q.ROZDZIAL, q.PAR, q.PAR4"));
            s.bind(QStringLiteral("ROK"), ROK);
            s.bind(QStringLiteral("OKRES"), OKRES);
            s.bind(QStringLiteral("ID_JB"), ID_JB);
            s.exec();
            // The sort by CZESC, DZIAL and ROZDZIAL within KOD is kept in the table, and the
            // control number below depends on it.
            while (s.next()) {
                m.append();
                pole("R1").setValue(kwota(s.value(0)));
                pole("R4").setValue(kwota(s.value(1)));
                pole("CZESC").setValue(s.value(2));
                pole("SYMBOL").setValue(QStringLiteral("0"));
                pole("KOD").setValue(s.value(3));
                pole("DZIAL").setValue(s.value(4));
                pole("ROZDZIAL").setValue(s.value(5));
                pole("PAR").setValue(s.value(6));
                pole("PAR4").setValue(s.value(7));
                m.post();
            }
        }
        {
            // The other codes are summed by KOD and PAR alone, so section and chapter are set to
            // "0", while CZESC and PAR4 are not set. The control and total rows of the partial
            // reports arrive here too and serve as the rows that are overwritten below.
            db::Statement s(baza, QStringLiteral("SELECT SUM(q.R1) AS R1, SUM(q.R4) AS R4, q.KOD, q.PAR") + zrodlo
                                      + QStringLiteral("AND (q.KOD <> 'G' AND q.KOD <> 'M') GROUP BY q.KOD, q.PAR "
                                                       "ORDER BY q.KOD, q.PAR"));
            s.bind(QStringLiteral("ROK"), ROK);
            s.bind(QStringLiteral("OKRES"), OKRES);
            s.bind(QStringLiteral("ID_JB"), ID_JB);
            s.exec();
            while (s.next()) {
                m.append();
                pole("R1").setValue(kwota(s.value(0)));
                pole("R4").setValue(kwota(s.value(1)));
                pole("SYMBOL").setValue(QStringLiteral("0"));
                pole("KOD").setValue(s.value(2));
                pole("DZIAL").setValue(QStringLiteral("0"));
                pole("ROZDZIAL").setValue(QStringLiteral("0"));
                pole("PAR").setValue(s.value(3));
                m.post();
            }
        }

        // The control rows: the control number and the sums of the
        // classification rows (in cents), their total with the row 150.
        auto wierszKodu = [&m](const QString &kod, const QString &par = {}) -> int {
            for (int r = 0; r < m.recordCount(); ++r)
                if (m.rowValue(r, m.fieldByName(QStringLiteral("KOD")).index()).toString() == kod
                    && (par.isNull() || m.rowValue(r, m.fieldByName(QStringLiteral("PAR")).index()).toString().trimmed() == par))
                    return r;
            return -1;
        };
        // Whole cents keep the additions exact, as a sum of doubles could drift. llround takes the
        // nearest cent: 12.34 becomes 1234 even if the product falls slightly short. An empty
        // amount counts as 0.
        auto grosze = [&m](int r, const char *n) -> qint64 {
            const QVariant v = m.rowValue(r, m.fieldByName(QString::fromLatin1(n)).index());
            return v.isNull() ? 0 : std::llround(v.toDouble() * 100.0);
        };
        // Rows are indexed from 0 by rowValue but from 1 by setRecNo, hence r + 1. This moves the
        // table's current row, which is why the method goes back to the first one at its end.
        auto ustaw = [&m](int r, const QVariantMap &wartosci) {
            m.setRecNo(r + 1);
            m.edit();
            for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it)
                m.fieldByName(it.key()).setValue(it.value());
            m.post();
        };
        // Example for G: rows with 100.00 and 50.50 in R1 give row H 150.50. If row K with PAR 150
        // holds 10.00, row L gets 160.50.
        auto kontrolne = [&](const QString &kodWierszy, const QString &kodKontroli, const QString &kodDodatku,
                             const QString &kodRazem) {
            const int kol = m.fieldByName(QStringLiteral("KOD")).index();
            const int kolDzial = m.fieldByName(QStringLiteral("DZIAL")).index();
            const int kolRozdzial = m.fieldByName(QStringLiteral("ROZDZIAL")).index();
            const int kolPar = m.fieldByName(QStringLiteral("PAR")).index();
            const int kolPar4 = m.fieldByName(QStringLiteral("PAR4")).index();
            qint64 liczba = 0, r1 = 0, r4 = 0;
            QString poprzedni;
            for (int r = 0; r < m.recordCount(); ++r) {
                if (m.rowValue(r, kol).toString() != kodWierszy)
                    continue;
                const QString rozdzial = m.rowValue(r, kolRozdzial).toString();
                // Section and chapter count once per run of equal chapters, while PAR with PAR4
                // counts in each row. Rows 750/75011 with 201+0 and 236+0 give 750 + 75011 + 2010
                // + 2360 = 80131. A chapter that returns after another one is counted again, so
                // the row order matters.
                if (rozdzial != poprzedni) {
                    liczba += liczbaKodu(m.rowValue(r, kolDzial).toString()) + liczbaKodu(rozdzial);
                    poprzedni = rozdzial;
                }
                // The two parts are joined as text before conversion: "201" and "0" make 2010, not
                // 201.
                liczba += liczbaKodu(m.rowValue(r, kolPar).toString().trimmed() + m.rowValue(r, kolPar4).toString().trimmed());
                r1 += grosze(r, "R1");
                r4 += grosze(r, "R4");
            }
            // Must come before the row 150 is added, because the control row holds the sums of the
            // classification rows alone.
            if (const int h = wierszKodu(kodKontroli); h >= 0)
                ustaw(h, {{QStringLiteral("PAR"), QString::number(liczba)},
                          {QStringLiteral("R1"), double(r1) / 100.0},
                          {QStringLiteral("R4"), double(r4) / 100.0}});
            // A missing row 150 adds nothing, and the total is then equal to the control sums.
            if (const int d = wierszKodu(kodDodatku, QStringLiteral("150")); d >= 0) {
                r1 += grosze(d, "R1");
                r4 += grosze(d, "R4");
            }
            // Amounts alone are replaced; PAR of the total row stays as it was read.
            if (const int razem = wierszKodu(kodRazem); razem >= 0)
                ustaw(razem, {{QStringLiteral("R1"), double(r1) / 100.0}, {QStringLiteral("R4"), double(r4) / 100.0}});
        };
        // The two sets use separate codes and start from zero sums, so neither call affects the
        // result of the other.
        kontrolne(QStringLiteral("G"), QStringLiteral("H"), QStringLiteral("K"), QStringLiteral("L"));
        kontrolne(QStringLiteral("M"), QStringLiteral("N"), QStringLiteral("P"), QStringLiteral("S"));
        m.first();
        return true;
    } catch (const std::exception &e) {
        // Covers both the appended rows and the edits made by ustaw. Rows already posted stay in
        // the table after a failure.
        if (m.isEditing())
            m.cancel();
        ustawBlad(e);
        return false;
    }
}
