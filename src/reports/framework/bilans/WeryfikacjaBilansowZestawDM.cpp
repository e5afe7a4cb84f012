/*
 * Runs the verification over the delivered statements of one JST and period, and supplies the list
 * of missing statements and those with findings to the window and the printout. One query builder
 * serves the pass, the list and the print data, so its columns and parameters must stay in step
 * with the code that uses them by position. The list is kept in a memory table filtered by the
 * chosen type, while the print data is read from the database for that same type. The list shows
 * the counts stored in the database, so it must be opened after the pass to show its outcome.
 */
#include "reports/framework/bilans/WeryfikacjaBilansowZestawDM.h"

#include "core/ZDutils/ObslugaBledow.h"
#include "core/uOkresy.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/FieldType.h"
#include "platform/db/Statement.h"
#include "reports/framework/weryfikacja/bladDMJB.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

const QString kKontekstProcesu = QStringLiteral("TdmWeryfikacjaBilansowZestaw.ProcesWeryfikacji");

QString tekstWartosci(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// The summary's types as the SQL list of their codes ('' for none: no row).
QString typyZestawienia()
{
    QStringList kody;
    // The codes are written into the query text, not bound, so the number of parameters does not
    // depend on the number of types. A code must not contain an apostrophe.
    for (const QString &typ : TdmWeryfikacjaBilansowZestaw::Typy())
        kody << QLatin1Char('\'') + typ + QLatin1Char('\'');
    return kody.isEmpty() ? QStringLiteral("''") : kody.join(QStringLiteral(", "));
}

} // namespace

TdmWeryfikacjaBilansowZestaw::TdmWeryfikacjaBilansowZestaw(db::Database &baza, const OkresSprawozdawczy &okres, int idJst,
                                                           QString plikSkryptu)
    : m_baza(baza), m_okres(okres), m_idJst(idJst), m_plikSkryptu(std::move(plikSkryptu)),
      m_dataKon(uOkresy::KoniecOkresu(okres.ROK, okres.OKRES)), m_filtr(Typy().value(0)),
      m_wynik(std::make_unique<db::MemTable>())
{
    m_wynik->setObjectName(QStringLiteral("qryJBSprawozdWynik"));
    // The function reads m_filtr at each call, so changing the type takes a refresh and no new
    // filter. It holds `this`, so the object has to stay at its address.
    m_wynik->setOnFilterRecord([this](db::DataSet &ds, bool &przyjmij) {
        przyjmij = ds.fieldByName(QStringLiteral("TYPSPR")).asString().trimmed() == m_filtr;
    });
}

TdmWeryfikacjaBilansowZestaw::~TdmWeryfikacjaBilansowZestaw() = default;

QStringList TdmWeryfikacjaBilansowZestaw::Typy()
{
    // Types with an order number of 0 or less stay out, and a repeated code counts once, with its
    // first descriptor. The stable sort keeps the declaration order for equal numbers: orders 2,
    // 0, 1 give the third type, then the first.
    QVector<const OpisTypuSprawozdania *> opisy;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (o.zestawienieWeryfikacji.kolejnosc > 0
            && std::none_of(opisy.cbegin(), opisy.cend(), [&o](const auto *p) { return p->kod == o.kod; }))
            opisy << &o;
    std::stable_sort(opisy.begin(), opisy.end(), [](const auto *a, const auto *b) {
        return a->zestawienieWeryfikacji.kolejnosc < b->zestawienieWeryfikacji.kolejnosc;
    });
    QStringList typy;
    for (const OpisTypuSprawozdania *o : opisy)
        typy << o->kod;
    return typy;
}

QString TdmWeryfikacjaBilansowZestaw::Stan(int wersja, const QDate &dataZak)
{
    // The version decides first, so a missing statement is "Brak" whatever its date. A null date
    // is invalid and gives "Otwarte", as does 1999-01-01 itself; 1999-01-02 gives "Zatwierdzone".
    if (wersja < 0)
        return QStringLiteral("Brak");
    if (dataZak.isValid() && dataZak > QDate(1999, 1, 1))
        return QStringLiteral("Zatwierdzone");
    return QStringLiteral("Otwarte");
}

// `wynik` chooses the rows: true gives missing statements and those with a count other than 0 (a
// NULL count is taken as 0), false gives the delivered ones for the pass. `zBledami` joins the
// findings and adds one more parameter, the type, at the end. The joins to the type names and to
// S_JSTWYK are outer, so a statement without a match there keeps its row, with NULL in NAZWAS or
// TYPJST.
QString TdmWeryfikacjaBilansowZestaw::zapytanie(bool wynik, bool zBledami) const
{
    // Column positions matter: the pass reads 3, 4 and 10 to 12, and OtworzWynik reads 1, 2, 13
    // and 14, counted from 0. A new column belongs after DATAZAK, or those numbers must change
    // too.
    return QStringLiteral(
               "SELECT J.NAZWA, J.REGON, J.REGON_2, S.ID_JB, S.ID_JST, J.TYP_JB, T.NAZWAS, S.COUNTB, S.COUNTI, S.COUNTO, "
               "S.IDSPRAW, S.TYPSPR, W.TYPJST, S.WERSJA, S.DATAZAK ")
        + (zBledami ? QStringLiteral(", B.* ") : QString())
        + QStringLiteral(
               "FROM JBSPRAWOZD S "
               "INNER JOIN JBOBS J ON J.ID_JB = S.ID_JB AND J.ID_JST = S.ID_JST AND J.ROK = S.ROK AND J.OKRES = S.OKRES "
               "AND J.OKRES2 = S.OKRES2 "
               "LEFT JOIN S_TYPSPR T ON T.TYPSPR = S.TYPSPR "
               "LEFT JOIN S_JSTWYK W ON W.ID_JST = S.ID_JST AND W.DATA_ROZ <= ? AND W.DATA_ZAK >= ? ")
        + (zBledami ? QStringLiteral("LEFT JOIN JBBLEDY B ON B.IDSPRAW = S.IDSPRAW ") : QString())
        + QStringLiteral(
               "WHERE S.IDSPRAW IN (SELECT A.IDSPRAW FROM JBSPRAWAKT A) AND S.ID_JST = ? AND S.ROK = ? AND S.OKRES = ? "
               "AND S.OKRES2 = ? AND S.TYPSPR IN (")
        + typyZestawienia()
        + QStringLiteral(") AND (J.TYP_JB IS NULL OR J.TYP_JB <> 'G') AND ")
        + (wynik ? QStringLiteral("(S.WERSJA = -1 OR COALESCE(S.COUNTB, 0) <> 0 OR COALESCE(S.COUNTI, 0) <> 0 "
                                  "OR COALESCE(S.COUNTO, 0) <> 0) ")
                 : QStringLiteral("S.WERSJA > -1 "))
        + (zBledami ? QStringLiteral("AND S.TYPSPR = ? ORDER BY J.NAZWA, S.ID_JB, S.TYPSPR, B.POLE, B.IDBL")
                    : QStringLiteral("ORDER BY J.NAZWA, S.ID_JB, S.TYPSPR"));
}

QVariantList TdmWeryfikacjaBilansowZestaw::parametry() const
{
    // In the order of the question marks in zapytanie: the period's end date twice, for the two
    // bounds of the S_JSTWYK validity, then the JST and the three parts of the period.
    return {m_dataKon, m_dataKon, m_idJst, m_okres.ROK, m_okres.OKRES, m_okres.OKRES2};
}

bool TdmWeryfikacjaBilansowZestaw::MaDane(const SprawozdanieDoWeryfikacji &s)
{
    const QString tabela = TabeleSprawozdan::TabelaTypu(s.TYPSPR);
    // A table name cannot be bound as a parameter, so it must look like a plain upper-case
    // identifier and exist before it enters the query text. Otherwise the exception ends the whole
    // pass, which reports it.
    static const QRegularExpression nazwa(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    if (!nazwa.match(tabela).hasMatch() || !m_baza.tableExists(tabela))
        throw EDatabaseError(QStringLiteral("Brak tabeli sprawozdania typu %1.").arg(s.TYPSPR));
    db::Statement q(m_baza, QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW = ?").arg(tabela));
    q.bind(0, s.IDSPRAW);
    QVector<db::FieldDef> kolumny;
    const auto wiersze = q.exec().rows(&kolumny);
    QList<int> kwoty;
    for (int i = 0; i < kolumny.size(); ++i) {
        const db::FieldType t = kolumny.at(i).type;
        // Only these types count as amounts. Integer columns are left out because the row's own
        // IDSPRAW would otherwise make each statement look filled.
        if (t == db::FieldType::Float || t == db::FieldType::Currency || t == db::FieldType::BCD)
            kwoty << i;
    }
    // Each value is tested by itself, so 5 and -5 do not cancel out. An amount of 0.004 rounds to
    // 0.00 and does not count, while 0.01 does. No rows, or no amount columns, give false.
    for (const QVector<QVariant> &w : wiersze)
        for (int i : kwoty)
            if (!w.at(i).isNull() && db::Currency::fromDouble(w.at(i).toDouble()).roundedToCents() != db::Currency())
                return true;
    return false;
}

TdmWeryfikacjaBilansowZestaw::Weryfikator TdmWeryfikacjaBilansowZestaw::WeryfikatorModulu() const
{
    // The returned function holds a copy of the path and not `this`, so it does not depend on the
    // lifetime of this object. It asks for the module at each call.
    const QString plik = m_plikSkryptu;
    return [plik](const SprawozdanieDoWeryfikacji &s, QString &blad) {
        TDataModule1JB *modul = bladDMJB::DataModule1JB();
        if (!modul) {
            blad = QStringLiteral("Brak modułu weryfikacji.");
            return false;
        }
        if (modul->SprawdzFormularz(s.IDSPRAW, s.TYPSPR, s.TYPJST, QStringLiteral("JST"), plik, s.ID_JST, s.ID_JB))
            return true;
        // False with findings only is a finished run; a failed run says why.
        blad = modul->OstatniBlad();
        return blad.isEmpty();
    };
}

bool TdmWeryfikacjaBilansowZestaw::ProcesWeryfikacji(const PostepWeryfikacji &postep, const Weryfikator &weryfikuj)
{
    try {
        if (postep.komentarz)
            postep.komentarz(QStringLiteral("Weryfikacja sprawozdań finansowych..."));
        // The module gets the period and the step callback before the first statement. Without a
        // module the pass still goes on, since `weryfikuj` may be a function that does not use it.
        if (TDataModule1JB *modul = bladDMJB::DataModule1JB()) {
            modul->UstawOkres(m_okres);
            modul->UstawPostep(postep.krokSilnika);
        }
        // The whole list is read before any verification starts, which gives the bar its maximum
        // and keeps the loop independent of changes made to the tables meanwhile.
        const QList<QVariantList> lista = db::selectRows(m_baza, zapytanie(false), parametry());
        if (postep.ustawMax)
            postep.ustawMax(int(lista.size()));
        if (postep.pokazPaski)
            postep.pokazPaski();
        for (const QVariantList &w : lista) {
            if (postep.przerwano && postep.przerwano())
                return false;
            const SprawozdanieDoWeryfikacji s{w.at(10).toInt(), tekstWartosci(w.at(11)), tekstWartosci(w.at(12)), w.at(4).toInt(),
                                              w.at(3).toInt()};
            // A statement without amounts skips the verification but still steps the bar below, so
            // the steps add up to the maximum.
            if (MaDane(s)) {
                QString blad;
                if (!weryfikuj(s, blad)) {
                    // A failure with a text is thrown to the handler below and shown there; one
                    // without a text ends the pass silently, as a stop by the user does.
                    if (!blad.isEmpty())
                        throw EAbstractError(blad);
                    return false;
                }
            }
            // Asked after each statement, so a stop at the very last one also makes the pass
            // return false.
            if (postep.krok && !postep.krok())
                return false;
        }
        return true;
    } catch (...) {
        ZDutils::ObsluzBladKomunikat(kKontekstProcesu,
                                     QStringLiteral("Błąd procedury weryfikacji błędów sprawozdań bilansowych."));
        return false;
    }
}

bool TdmWeryfikacjaBilansowZestaw::OtworzWynik()
{
    try {
        // The query runs before the old table is closed, so a failure in reading leaves the
        // previous list in place.
        db::Statement q(m_baza, zapytanie(true));
        q.bindAll(parametry());
        QVector<db::FieldDef> kolumny;
        auto wiersze = q.exec().rows(&kolumny);
        // The same table is filled again: the window's grids stay bound to it.
        db::MemTable &wynik = *m_wynik;
        wynik.close();
        wynik.clearFields();
        wynik.addFieldDefs(kolumny);
        // The computed fields follow all the query's columns, so each row must get its values in
        // the same order: STAN, then REGONpelny. REGON "123456789" with REGON_2 "00012" gives the
        // 14 characters "12345678900012"; a NULL part adds nothing.
        wynik.addField(QStringLiteral("STAN"), db::FieldType::String, 20);
        wynik.addField(QStringLiteral("REGONpelny"), db::FieldType::String, 14);
        wynik.createTable();
        for (QVector<QVariant> &w : wiersze)
            w << Stan(w.at(13).toInt(), w.at(14).toDate()) << tekstWartosci(w.at(1)) + tekstWartosci(w.at(2));
        wynik.setFiltered(true);
        wynik.appendRows(std::move(wiersze));
        wynik.first();
        return true;
    } catch (...) {
        ZDutils::ObsluzBladKomunikat(QStringLiteral("TdmWeryfikacjaBilansowZestaw.Zestawienie"),
                                     QStringLiteral("Błąd procedury podglądu wydruku weryfikacji błędów sprawozdań bilansowych."));
        return false;
    }
}

druk::ZbiorDanych TdmWeryfikacjaBilansowZestaw::DaneWydruku() const
{
    db::Statement q(m_baza, zapytanie(true, true));
    // The type is added last because its condition is the last parameter in the query text. A
    // report with three findings gives three rows that repeat its unit and counts. Exceptions are
    // not caught here and pass to the caller, the preview, which reports them.
    q.bindAll(parametry() << m_filtr);
    QVector<db::FieldDef> kolumny;
    auto wiersze = q.exec().rows(&kolumny);
    QStringList nazwy;
    for (const db::FieldDef &k : kolumny)
        nazwy << k.name.toUpper();
    druk::ZbiorDanych z(nazwy);
    for (auto &w : wiersze)
        z.dodajWiersz(std::move(w));
    return z;
}

bool TdmWeryfikacjaBilansowZestaw::UstawFiltr(const QString &typ)
{
    try {
        // The type is stored even while the table is closed and then applies once it is opened. It
        // also selects what DaneWydruku reads, so the printout follows the tab.
        m_filtr = typ;
        if (m_wynik && m_wynik->active()) {
            // The filter function is the same object as before, so the refresh is what makes the
            // rows follow the new type.
            m_wynik->refresh();
            m_wynik->first();
        }
        return true;
    } catch (...) {
        ZDutils::ObsluzBladKomunikat(QStringLiteral("WeryfikacjaBilansowUstawFiltracjeWyniku"),
                                     QStringLiteral("Błąd procedury filtrowania wyniku weryfikacji błędów sprawozdań bilansowych."));
        return false;
    }
}
