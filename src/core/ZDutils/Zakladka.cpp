/*
 * Keeps a dataset's row across a refresh or a scan, and turns names and statements into the upper
 * case a server expects. TZakladka settles its key fields first, then stores their values together
 * with a bookmark; Przywroc searches by the values and takes the bookmark when that finds nothing.
 * The destructor restores as well unless Przywroc has already run. The upper-casing routines close
 * the dataset they change, so they belong before its opening.
 */
#include "core/ZDutils/Zakladka.h"

#include "core/ZDutils/Baza.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace ZDutils {

// ---- TZakladka -------------------------------------------------------------------------

TZakladka::TZakladka(db::DataSet *ds, bool brakujacePola, const QString &polaKlucza)
    : m_ds(ds), m_brakujace(brakujacePola)
{
    // The key fields have to be known before Zapamietaj reads their values; in the other order
    // just the bookmark would be kept.
    SetPolaKlucza(polaKlucza);
    Zapamietaj();
}

TZakladka::~TZakladka()
{
    if (!m_wykonano) {
        try {
            Przywroc();
        } catch (...) {
            // Only the position (or view) shown is lost; the rows are unchanged, and a destructor must not raise.
        }
    }
}

QString TZakladka::DolaczPole(const QString &lista, const QString &nazwa)
{
    return lista.isEmpty() ? nazwa : lista + QLatin1Char(';') + nazwa;
}

QString TZakladka::ZweryfikujPolaKlucza(const QString &lista) const
{
    try {
        if (!m_ds)
            return {};
        QString wynik;
        for (const QString &n : lista.split(QLatin1Char(';'))) {
            const QString t = n.trimmed();
            if (t.isEmpty())
                continue;
            // An unknown field is dropped from the list when m_brakujace is set; otherwise it
            // makes the whole list useless and the result is empty.
            if (m_ds->findField(t))
                wynik = DolaczPole(wynik, t);
            else if (!m_brakujace)
                return {};
        }
        return wynik;
    } catch (...) {
        ObsluzBladLog(QString(), QString(), QStringLiteral("TZakladka.ZweryfikujPolaKlucza"), true);
        return {};
    }
}

// Takes the primary index, else the first unique one whose fields exist. When the dataset is not a
// table or no index serves, it returns false and leaves m_pola as it was.
bool TZakladka::PolaKluczaZIndeksu()
{
    auto *t = qobject_cast<db::Table *>(m_ds.data());
    if (!t)
        return false;
    // Switched off during the search so that an index counts with its complete set of fields: part
    // of a unique key could match several rows. The caller's setting is put back below.
    const bool brak = m_brakujace;
    m_brakujace = false;
    QString znalezione;
    for (int pass = 0; pass < 2 && znalezione.isEmpty(); ++pass) {
        for (const db::IndexDef &d : t->indexDefs()) {
            if (pass == 0 ? !d.primary : !d.unique)
                continue;
            const QString l = ZweryfikujPolaKlucza(d.fields.join(QLatin1Char(';')));
            if (!l.isEmpty()) {
                znalezione = l;
                break;
            }
        }
    }
    m_brakujace = brak;
    if (znalezione.isEmpty())
        return false;
    m_pola = znalezione;
    return true;
}

void TZakladka::SetPolaKlucza(const QString &lista)
{
    try {
        if (lista.isEmpty() && qobject_cast<db::Table *>(m_ds.data())) {
            if (!PolaKluczaZIndeksu())
                m_pola.clear();
            return;
        }
        if (lista == QLatin1String("*")) {
            if (PolaKluczaZIndeksu())
                return;
            QString wszystkie;
            if (m_ds)
                for (const auto &f : m_ds->fieldList())
                    if (db::isSimpleType(f->dataType()))
                        wszystkie = DolaczPole(wszystkie, f->fieldName());
            m_pola = wszystkie;
            return;
        }
        // The stored values belong to the former fields, so after a change of the list Zapamietaj
        // has to run again before Przywroc.
        if (lista != m_pola)
            m_pola = ZweryfikujPolaKlucza(lista);
    } catch (...) {
        m_pola.clear();
        m_wartosci = QVariant();
        ObsluzBladLog(QString(), QString(), QStringLiteral("TZakladka.SetPolaKlucza"), true);
    }
}

bool TZakladka::Zapamietaj()
{
    try {
        if (!m_ds)
            return false;
        // Taken even when key fields exist, because Przywroc falls back to it when the keys find
        // nothing or when reading their values below fails.
        m_zakladka = m_ds->getBookmark();
        if (!m_pola.isEmpty()) {
            m_wartosci = QVariant();
            const QStringList pola = m_pola.split(QLatin1Char(';'));
            // One key field is stored as a plain value, several as a list in the order of m_pola;
            // locate receives names and values in that same order.
            if (pola.size() == 1) {
                m_wartosci = m_ds->fieldByName(pola[0]).value();
            } else {
                QVariantList l;
                for (const QString &p : pola)
                    l << m_ds->fieldByName(p).value();
                m_wartosci = l;
            }
        }
        return true;
    } catch (...) {
        m_pola.clear();
        m_wartosci = QVariant();
        ObsluzBladLog(QString(), QString(), QStringLiteral("TZakladka.Zapamietaj"), true);
        return false;
    }
}

bool TZakladka::Przywroc()
{
    // Set before the attempt, so that the destructor does not repeat a restore that failed or move
    // a dataset the caller has positioned since.
    m_wykonano = true;
    try {
        bool ok = false;
        if (!m_pola.isEmpty() && m_ds)
            ok = m_ds->locate(m_pola, m_wartosci, 0);
        if (!ok)
            ok = IdzDoZakladki(m_ds, m_zakladka);
        m_przywrocono = ok;
    } catch (...) {
        m_przywrocono = false;
        m_pola.clear();
        m_wartosci = QVariant();
        ObsluzBladLog(QString(), QString(), QStringLiteral("TZakladka.Przywroc"), true);
    }
    return m_przywrocono;
}

// ---- plain routines ------------------------------------------------------------------

bool IdzDoZakladki(db::DataSet *ds, const db::Bookmark &zakladka)
{
    if (!ds || zakladka.isNull())
        return false;
    try {
        if (!ds->bookmarkValid(zakladka))
            return false;
    } catch (...) {
        return false;
    }
    try {
        ds->gotoBookmark(zakladka);
        return true;
    } catch (...) {
        return false;
    }
}

QString SqlDuzymiLiterami(const QString &sql)
{
    // Quoted texts keep their letters: upper-casing them would change what the
    // statement selects.
    QString out;
    out.reserve(sql.size());
    QChar cudzyslow;
    for (const QChar c : sql) {
        if (!cudzyslow.isNull()) {
            out += c;
            // A doubled quote closes the text and opens it again at once, so its letters stay too:
            // select 'Ab''c' from t becomes SELECT 'Ab''c' FROM T.
            if (c == cudzyslow)
                cudzyslow = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            cudzyslow = c;
            out += c;
            continue;
        }
        out += c.toUpper();
    }
    return out;
}

void ZamienTableNameNaDuzeLitery(db::DataSet *ds)
{
    auto *t = qobject_cast<db::Table *>(ds);
    if (!t || !NaSerwerze(t))
        return;
    try {
        t->close();
        const QString n = t->tableName();
        // The file extension is cut off at the last dot, so "Okres.DB" becomes "OKRES"; a name
        // without a dot is just upper-cased.
        const qsizetype kropka = n.lastIndexOf(QLatin1Char('.'));
        t->setTableName((kropka >= 0 ? n.left(kropka) : n).toUpper());
        for (const auto &f : t->fieldList())
            if (f->dataType() == db::FieldType::AutoInc)
                f->setReadOnly(true);
    } catch (...) {
        ObsluzBladLog(QString(), QString(), QStringLiteral("ZDutils.ZamienTableNameNaDuzeLitery(TTable)"), true);
    }
}

void ZamienSqlNaDuzeLitery(db::DataSet *ds)
{
    auto *q = qobject_cast<db::Query *>(ds);
    if (!q || !q->requestLive() || !NaSerwerze(q))
        return;
    try {
        q->close();
        // Copied before setSql replaces the text, since parameters and macros are built anew from
        // it. Macro values go back first because they can bring in parameters of their own; then
        // the parameters are matched by name, and those no longer in the text are dropped.
        const db::Params params = q->params();
        const db::Macros macros = q->macros();
        const QString nowy = SqlDuzymiLiterami(q->sqlText());
        if (nowy == q->sqlText())
            return;
        q->setSql(nowy);
        for (int i = 0; i < macros.count(); ++i)
            if (db::Macro *m = q->macros().findMacro(macros[i].name))
                m->value = macros[i].value;
        q->setSql(q->sql());   // parameters introduced by the macros
        for (const db::Param &p : params)
            if (db::Param *np = q->params().findParam(p.name()))
                *np = p;
    } catch (...) {
        ObsluzBladLog(QString(), QString(), QStringLiteral("ZDutils.ZamienSqlNaDuzeLitery"), true);
    }
}

void ZamienNaDuzeLitery(db::DataSet *ds)
{
    if (qobject_cast<db::Table *>(ds))
        ZamienTableNameNaDuzeLitery(ds);
    else if (qobject_cast<db::Query *>(ds))
        ZamienSqlNaDuzeLitery(ds);
}

namespace {
std::function<void(const QString &)> &zatrzymanie()
{
    // A local static is created on first use, so the handler can be set during start-up whatever
    // the order in which other files' globals are built.
    static std::function<void(const QString &)> f;
    return f;
}
} // namespace

void UstawZatrzymanieProgramu(std::function<void(const QString &)> zatrzymaj)
{
    zatrzymanie() = std::move(zatrzymaj);
}

void BladKrytycznyKonfiguracji(const QString &komunikat)
{
    if (zatrzymanie())
        zatrzymanie()(komunikat);
    // Without the program's stop (tests, tools): the same message, then the
    // silent abort unwinds to the caller's clean-up.
    KomunikatX(komunikat + QStringLiteral("\r\n\r\n Program zakończy teraz pracę!"), KomunikatFlaga::Ostrzezenie);
    throw EAbort();
}

} // namespace ZDutils
