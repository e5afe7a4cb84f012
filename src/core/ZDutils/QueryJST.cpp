/*
 * Wraps a query and a table on the session's databases so that running, opening, counting and
 * writing answer with a value and hand failures to the error reporter. In TQueryJST the methods
 * taking a text pass it through UstawSQL first, and an empty text reuses the current statement. In
 * TTableJST the three write methods differ only in how they enter edit or insert state; zapisz
 * does the rest. BladOstatni, Otwarcie and ZapisDozwolony carry the outcome between calls.
 */
#include "core/ZDutils/QueryJST.h"

#include "core/ZDutils/Baza.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"

#include <QCoreApplication>

namespace ZDutils {

namespace {


} // namespace

// ---- TQueryJST -----------------------------------------------------------------------

TQueryJST::TQueryJST(QObject *owner, bool drugaBaza, const QString &sql)
    : db::Query(owner ? owner : QCoreApplication::instance())
{
    // The failure is reported and raised again, so no half-built object reaches the caller.
    try {
        setDatabase(BazaSesji(drugaBaza));
        if (!sql.isEmpty())
            setSql(sql);
    } catch (...) {
        ObsluzBlad(QStringLiteral("TQueryJST.Create"), QStringLiteral("Błąd w trakcie tworzenia procedur dostępu do danych."),
                   true, QString(), true);
        throw;
    }
}

TQueryJST::~TQueryJST()
{
    try {
        Zamknij();
    } catch (...) {
        // A destructor must not raise; what the close leaves is dropped with the connection.
    }
}

void TQueryJST::UstawSQL(const QString &tekst)
{
    // The comparison ignores letter case; an equal text leaves the statement alone, and an open
    // result stays open.
    if (tekst.toUpper() == sqlText().toUpper())
        return;
    // An open result belongs to the old statement, so it is closed before the text is replaced.
    if (active())
        close();
    setSql(tekst);
}

void TQueryJST::zglos(const QString &logText)
{
    // Context and message come from the owner's fields; logText only names the method that failed.
    ObsluzBlad(KontekstBledu, KomunikatBledu, DolaczTekstWyjatku, logText, true);
}

bool TQueryJST::UruchomSQL(const QString &tekst)
{
    if (!tekst.isEmpty())
        UstawSQL(tekst);
    try {
        UruchomZapytanie(this);
        BladOstatni = false;
    } catch (...) {
        BladOstatni = true;
        zglos(QStringLiteral("TQueryJST.UruchomSQL"));
    }
    return !BladOstatni;
}

bool TQueryJST::OtworzSQL(const QString &tekst)
{
    if (!tekst.isEmpty())
        UstawSQL(tekst);
    // Opening is tracked in Otwarcie, which OtworzTabele receives; BladOstatni keeps the value
    // left by an earlier call.
    return OtworzTabele(this, &Otwarcie);
}

bool TQueryJST::Otworz(bool najpierwZamknij)
{
    if (najpierwZamknij)
        Zamknij();
    return OtworzTabele(this, &Otwarcie);
}

void TQueryJST::Zamknij()
{
    ZamknijBezFiltra(this);
}

int TQueryJST::IloscRekordow(const QString &tekst)
{
    int wynik = -1;
    try {
        if (!tekst.isEmpty())
            UstawSQL(tekst);
        // Closing first forces the statement to run again, so the count does not come from an
        // older result. A result the caller had open is closed after the call.
        close();
        open();
        wynik = recordCount();
        BladOstatni = false;
    } catch (...) {
        BladOstatni = true;
        wynik = -1;
        zglos(QStringLiteral("TQueryJST.IloscRekordow"));
    }
    try {
        close();
    } catch (...) {
        // The count (or the failure, told above) is decided; a close that fails changes nothing of it.
    }
    return wynik;
}

bool TQueryJST::BrakRekordu(const QString &tekst)
{
    bool wynik = true;
    try {
        if (!tekst.isEmpty())
            UstawSQL(tekst);
        close();
        open();
        wynik = isEmpty();
        BladOstatni = false;
    } catch (...) {
        BladOstatni = true;
        // A failure also answers true, the same as an empty result; BladOstatni tells the two
        // apart.
        wynik = true;
        zglos(QStringLiteral("TQueryJST.BrakRekordu"));
    }
    try {
        close();
    } catch (...) {
        // The answer (or the failure, told above) is decided; a close that fails changes nothing of it.
    }
    return wynik;
}

// ---- TTableJST -----------------------------------------------------------------------

TTableJST::TTableJST(QObject *owner, const QString &nazwaTabeli)
    : db::Table(owner ? owner : QCoreApplication::instance())
{
    try {
        setDatabase(BazaSesji(false));
        if (!nazwaTabeli.isEmpty())
            setTableName(nazwaTabeli);
    } catch (...) {
        ObsluzBlad(QStringLiteral("TTableJST.Create"), QStringLiteral("Błąd w trakcie tworzenia procedur dostępu do danych."),
                   true, QString(), true);
        throw;
    }
}

TTableJST::~TTableJST() = default;

bool TTableJST::Otworz(bool najpierwZamknij)
{
    if (najpierwZamknij)
        Zamknij();
    return OtworzTabele(this, &Otwarcie);
}

void TTableJST::Zamknij()
{
    ZamknijBezFiltra(this);
}

// Common path of the writes: przygotuj puts the table into edit or insert state, UstawPola fills
// that record, post stores it. The answer is true only when post returned without an exception.
bool TTableJST::zapisz(const QString &kontekst, const std::function<void()> &przygotuj)
{
    // A failed write clears ZapisDozwolony below, so further writes are refused, without a report,
    // until the owner sets it again.
    if (!ZapisDozwolony)
        return false;
    bool wynik = false;
    try {
        przygotuj();
        if (UstawPola()) {
            post();
            wynik = true;
        }
    } catch (...) {
        ObsluzBlad(kontekst, QStringLiteral("Błąd w trakcie aktualizacji danych."), true, QString(), true);
        ZapisDozwolony = false;
        wynik = false;
    }
    // A record still in edit or insert state is posted (or, when that fails, given up).
    try {
        PostX(this, 0);
    } catch (...) {
        try {
            cancel();
        } catch (...) {
            // The record is given up either way; the failure of the post was told above.
        }
    }
    return wynik;
}

bool TTableJST::Dopisz()
{
    return zapisz(QStringLiteral("TTableJST.Dopisz"), [this] { append(); });
}

bool TTableJST::Wpisz()
{
    return zapisz(QStringLiteral("TTableJST.Wpisz"), [this] { edit(); });
}

bool TTableJST::WpiszDopisz(const QString &polaKlucza, const QVariant &wartosciKlucza)
{
    return zapisz(QStringLiteral("TTableJST.WpiszDopisz"), [&] {
        // The search runs inside zapisz, so a failing locate is reported and blocks later writes
        // just like a failing post.
        if (locate(polaKlucza, wartosciKlucza, 0))
            edit();
        else
            append();
    });
}

bool SprawozdPodpisyAppendEdit(db::DataSet *podpisy, const QVariant &idSpraw)
{
    try {
        if (podpisy->locate(QStringLiteral("IDSPRAW"), idSpraw, 0))
            podpisy->edit();
        else
            podpisy->append();
        // The record is left open: filling and posting it is up to the caller. The answer comes
        // from the table's actual state.
        return podpisy->isEditing();
    } catch (...) {
        ObsluzBladLog(QString(), QString(), QStringLiteral("ZDutils.SprawozdPodpisyAppendEdit"), true);
        return false;
    }
}

} // namespace ZDutils
