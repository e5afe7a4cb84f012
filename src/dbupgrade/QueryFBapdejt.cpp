/*
 * Adds, moves, fills and drops a single table column by running ALTER and UPDATE statements built
 * from the object's fields. Each operation goes through one wrapper, which reads the table's
 * columns, tells the operation's lambda whether the column is among them, turns an error into a
 * report and a false answer, and closes the query. Adding a column that already exists becomes a
 * move followed by a fill. The table and column names must be set before an operation, since they
 * go into the SQL text as they stand.
 */
#include "dbupgrade/QueryFBapdejt.h"

#include "core/ZDutils/Baza.h"

#include "core/ZDutils/ObslugaBledow.h"
#include "dbupgrade/SqlAktualizacji.h"
#include "dbupgrade/dmMMutils.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

const QRegularExpression &wymaganaKolumna()
{
    // The blanks before NOT belong to the match, so removing it from "INTEGER NOT NULL" leaves
    // "INTEGER".
    static const QRegularExpression re(QStringLiteral("\\s+NOT\\s+NULL\\b"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

TQueryFBapdejt::TQueryFBapdejt(QObject *owner, bool drugaBaza) : db::Query(owner)
{
    try {
        setDatabase(ZDutils::BazaSesji(drugaBaza));
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TQueryJST.Create"), QStringLiteral("Błąd w trakcie tworzenia procedur dostępu do danych."),
                            true, QString(), true);
        throw;
    }
}

TQueryFBapdejt::TQueryFBapdejt(db::Database &baza, QObject *owner) : db::Query(owner, &baza)
{
}

TQueryFBapdejt::~TQueryFBapdejt() = default;

void TQueryFBapdejt::UstawSQL(const QString &tekst)
{
    // A text that differs only in letter case counts as unchanged, and an open query then stays
    // open.
    if (tekst.toUpper() == sqlText().toUpper())
        return;
    if (active())
        close();
    setSql(tekst);
}

void TQueryFBapdejt::setTabela(const QString &tabela)
{
    if (tabela.compare(m_tabela, Qt::CaseInsensitive) != 0)
        m_tabela = tabela;
}

void TQueryFBapdejt::setPole(const QString &pole)
{
    if (pole.compare(m_pole, Qt::CaseInsensitive) != 0)
        m_pole = pole;
}

bool TQueryFBapdejt::serwer() const
{
    return database() && database()->isServer();
}

QStringList TQueryFBapdejt::kolumny()
{
    // The columns of the table, upper case; a missing table fails here.
    const QStringList out = database()->structure().columnNames(m_tabela);
    // An empty column list is the sign of a missing table; raising here keeps an operation from
    // taking it for a missing column.
    if (out.isEmpty())
        throw EDatabaseError(QStringLiteral("Brak tabeli %1.").arg(m_tabela));
    return out;
}

void TQueryFBapdejt::polecenie(const QString &sql)
{
    // Through the upgrade's statement helper: on the server a change of
    // structure is committed on its own.
    close();
    aktualizacja::Wykonaj(*database(), sql);
}

void TQueryFBapdejt::zakoncz()
{
    try {
        close();
    } catch (...) {
        // Ending the query: a close that fails leaves nothing to undo.
    }
    clearSql();
}

void TQueryFBapdejt::zglosBlad(const QString &operacja)
{
    ZDutils::ObsluzBlad(KontekstBledu, KomunikatBledu, DolaczTekstWyjatku, QStringLiteral("TQueryFBapdejt.") + operacja, true);
}

bool TQueryFBapdejt::naKolumnach(const QString &operacja, const std::function<bool(const QStringList &, bool)> &krok)
{
    // A nested operation catches and reports its own error in its own call, so the outer one sees
    // just a false answer and the failure is reported once.
    bool wynik = false;
    try {
        const QStringList pola = kolumny();
        const bool jest = std::any_of(pola.begin(), pola.end(), [this](const QString &p) {
            return p.compare(m_pole, Qt::CaseInsensitive) == 0;
        });
        wynik = krok(pola, jest);
    } catch (...) {
        zglosBlad(operacja);
        wynik = false;
    }
    zakoncz();
    return wynik;
}

bool TQueryFBapdejt::DodajPole()
{
    return naKolumnach(QStringLiteral("DodajPole"), [this](const QStringList &pola, bool jest) {
        if (jest) {
            zakoncz();
            return PrzesunPole() && WstawWartosc();
        }
        // A required column is added without the constraint, filled, and
        // only then made required: a table with rows refuses a required
        // column that has no values.
        QString typ = TypPola;
        const bool wymagana = typ.contains(wymaganaKolumna());
        typ.remove(wymaganaKolumna());
        if (!serwer())
            typ = dmMMutils::TypLokalny(typ);
        polecenie(QStringLiteral("alter table %1 add %2 %3").arg(m_tabela, m_pole, typ.trimmed()));
        // No WHERE is needed: the column has just been added, so there are no older values to
        // keep.
        if (!WartoscDomyslna.isEmpty())
            polecenie(QStringLiteral("update %1 set %2 = %3").arg(m_tabela, m_pole, WartoscDomyslna));
        if (wymagana) {
            db::Database &baza = *database();
            // Rows still empty, for instance without a WartoscDomyslna, end the operation here,
            // and the column stays in the table without the constraint. A table with no rows
            // passes.
            if (aktualizacja::JestWiersz(baza, QStringLiteral("select 1 from %1 where %2 is null").arg(m_tabela, m_pole)))
                throw EDatabaseError(QStringLiteral("Kolumna %1 tabeli %2 ma puste wartości i nie może być wymagana.").arg(m_pole, m_tabela));
            if (serwer())
                polecenie(QStringLiteral("alter table %1 alter %2 set not null").arg(m_tabela, m_pole));
            else
                dmMMutils::ZmienDefinicjeKolumny(baza, m_tabela, m_pole,
                                                 m_pole.toUpper() + QLatin1Char(' ') + typ.trimmed() + QStringLiteral(" NOT NULL"));
        }
        if (Pozycja > 0) {
            if (!serwer())
                return false;
            // A position beyond the last column means the last one.
            const int n = std::min(Pozycja, int(pola.size()) + 1);
            // The column list was read before the add, hence the extra one: with 26 old columns, a
            // Pozycja of 27 or of 40 gives 27.
            polecenie(QStringLiteral("alter table %1 alter column %2 position %3").arg(m_tabela, m_pole).arg(n));
        }
        return true;
    });
}

bool TQueryFBapdejt::PrzesunPole()
{
    if (Pozycja <= 0)
        return true;
    if (!serwer())
        return false;
    return naKolumnach(QStringLiteral("PrzesunPole"), [this](const QStringList &pola, bool jest) {
        if (!jest)
            return false;
        // A position beyond the last column means the last one.
        const int n = std::min(Pozycja, int(pola.size()));
        // The list counts from 0 and positions from 1, so position 5 is looked up at index 4. A
        // column already in place gets no ALTER, which on the server would also commit an open
        // transaction.
        if (pola.value(n - 1).compare(m_pole, Qt::CaseInsensitive) != 0)
            polecenie(QStringLiteral("alter table %1 alter column %2 position %3").arg(m_tabela, m_pole).arg(n));
        return true;
    });
}

bool TQueryFBapdejt::WstawWartosc()
{
    if (WartoscDomyslna.isEmpty())
        return true;
    return naKolumnach(QStringLiteral("WstawWartosc"), [this](const QStringList &, bool jest) {
        // A missing column is no failure here: nothing is written and the answer is true.
        if (jest)
            polecenie(QStringLiteral("update %1 set %2 = %3 where %2 is null").arg(m_tabela, m_pole, WartoscDomyslna));
        return true;
    });
}

bool TQueryFBapdejt::UsunPole()
{
    return naKolumnach(QStringLiteral("UsunPole"), [this](const QStringList &, bool jest) {
        // A column already gone counts as dropped, so a repeated run answers true and leaves the
        // table alone.
        if (jest)
            polecenie(QStringLiteral("alter table %1 drop %2").arg(m_tabela, m_pole));
        return true;
    });
}
