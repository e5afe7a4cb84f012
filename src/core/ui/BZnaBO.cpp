/*
 * Fills PREV of the current rows from CURR of last year's rows. The constructor checks the form
 * and table; ImportPoprzedniegoRoku asks the user and prepares the dataset and form; kopiuj reads
 * last year's rows, matches them and posts row by row. The destructor gives the controls and the
 * focus back, so the object must outlive the copy but not the form's next use. Database, period
 * and unit come from the session state.
 */
#include "core/ui/BZnaBO.h"

#include "core/DopasowanieBO.h"
#include "core/PleaseWait.h"
#include "core/StanSesji.h"
#include "core/ZDutils/Dane.h"
#include "core/ui/Fokus.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ui/Kontrolki.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/ZDutils/Pomocnicze.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/FieldType.h"
#include "platform/db/Statement.h"

#include <QApplication>
#include <QRegularExpression>

namespace {

QString cudzyslow(const QString &t)
{
    return QLatin1Char('"') + t + QLatin1Char('"');
}

} // namespace

TBZnaBO::TBZnaBO(db::DataSet *wiersze, const QString &tabela, QWidget *formularz)
    : m_wiersze(wiersze), m_tabela(tabela.trimmed().toUpper()), m_formularz(formularz)
{
    // Remembered before the copy disables the controls; the QPointer becomes null if the widget is
    // destroyed meanwhile.
    m_aktywna = QApplication::focusWidget();
    if (!formularz)
        throw EAbstractError(QStringLiteral("Przepisanie z poprzedniego roku wymaga formularza sprawozdania."));
    // The table's name goes into the statement: only a plain name of an existing table.
    static const QRegularExpression nazwa(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    db::Database *baza = StanSesji().DBi_JB;
    // The name is tested after trimming and upper-casing, so " jbfj " is accepted as "JBFJ". The
    // test of the database is also what kopiuj relies on when it dereferences DBi_JB.
    if (!nazwa.match(m_tabela).hasMatch() || !baza || !baza->tableExists(m_tabela))
        throw EAbstractError(QStringLiteral("Nieznana tabela sprawozdania: %1.").arg(tabela));
}

// Exceptions are caught here because one leaving a destructor would end the program.
TBZnaBO::~TBZnaBO()
{
    try {
        // Null when the copy never started, for example after the user declined.
        if (m_stanKontrolek)
            ZDutils::EnableWszystkie(m_stanKontrolek);
        PleaseWait::PleaseWaitPokaz(false);
        // Comes after the controls are enabled, since a disabled widget cannot take the focus.
        if (m_aktywna)
            ZDutils::SetFocusX(m_aktywna);
    } catch (...) {
        ZDutils::ObsluzBladKomunikat(QStringLiteral("TBZnaBO.Destroy"), QStringLiteral("Błąd w trakcie zamykania importu."));
    }
}

// Does nothing by default; it is the hook for a form with further grids.
void TBZnaBO::PoImporcie(db::DataSet *)
{
}

void TBZnaBO::ImportPoprzedniegoRoku()
{
    if (!m_wiersze)
        return;
    // A pending edit is posted before the question; if that fails, nothing is copied and the
    // user's row is not lost to the loop.
    if (ZDutils::PostX(m_wiersze) & (ZDutils::PostWynik::Blad | ZDutils::PostWynik::BladZapisu))
        return;
    const QString tytul = m_formularz ? m_formularz->windowTitle() : QString();
    if (ZDutils::KomunikatX(QStringLiteral("Przepisać ") + cudzyslow(tytul) + QStringLiteral(" z poprzedniego roku?"), 0x828)
        != ZDutils::KomunikatWynik::Tak)
        return;
    // Taken before the loop moves the dataset; disabling its controls keeps the grid from
    // following every row.
    const db::Bookmark zakladka = m_wiersze->getBookmark();
    m_wiersze->disableControls();
    try {
        // Kept in a member rather than a local, because the controls must stay disabled after this
        // method returns.
        m_stanKontrolek = ZDutils::DisableWszystkie(m_formularz);
        // Gone before any message of the import, however it ends.
        const PleaseWait::Zakres czekanie(qMax(m_wiersze->recordCount(), 1), 0, 1, 0, true);
        kopiuj();
    } catch (...) {
        ZDutils::ObsluzBladLog(QString(), QStringLiteral("Import został zakończony z błędem."),
                               QStringLiteral("TBZnaBO.ImportPoprzedniegoRoku"), true);
    }
    // Whatever happened: the rows as stored, the form's further grids, the row the user was on.
    try {
        // The refresh comes before the bookmark is used, and it may have dropped the row, hence
        // the validity test below.
        if (m_wiersze->active())
            m_wiersze->refresh();
        PoImporcie(m_wiersze);
        if (m_wiersze->bookmarkValid(zakladka))
            m_wiersze->gotoBookmark(zakladka);
    } catch (...) {
        // Balances disableControls on the failing path too; otherwise the grid would stay frozen
        // after the exception.
        m_wiersze->enableControls();
        throw;
    }
    m_wiersze->enableControls();
}

void TBZnaBO::kopiuj()
{
    const TStanSesji &s = StanSesji();
    db::Database &baza = *s.DBi_JB;
    const QString tytul = m_formularz ? m_formularz->windowTitle() : QString();
    const QString rok = ZDutils::PoprzedniRok(s.okres.ROK);
    // Only the table name is put into the text; the values are bound. The same period code and
    // unit are read for the year before, and the join keeps just the rows whose IDSPRAW is in
    // JBSPRAWAKT. Ordering by IDD hands the matching its rows in a fixed order.
    const QList<QVariantList> poprzednie = db::selectRows(
        baza,
        QStringLiteral("select B.IDD, B.ID_S_SPRPO, B.NAZWA, B.CURR\r\nfrom ") + m_tabela
            + QStringLiteral(" B\r\n  inner join JBSPRAWAKT SA on (B.IDSPRAW = SA.IDSPRAW)\r\n"
                             "where B.ROK = ? and B.KWARTAL = ? and B.ID_JST = ? and B.ID_JB = ? order by B.IDD"),
        {rok, s.okres.OKRES, s.ID_JST, s.ID_JB});
    if (poprzednie.isEmpty()) {
        // The wait window is closed first so that it does not stand over the message.
        PleaseWait::PleaseWaitPokaz(false);
        ZDutils::KomunikatX(QStringLiteral("Nie znaleziono sprawozdania ") + cudzyslow(tytul) + QStringLiteral(" w poprzednim roku."), 0x1);
        return;
    }
    QList<DopasowanieBO::Wiersz> wiersze;
    for (const QVariantList &w : poprzednie)
        wiersze << DopasowanieBO::Wiersz{w.at(0).toInt(), w.at(1).toInt(), w.at(2).toString(), w.at(3)};
    // The whole dictionary is read once, keyed by ID_S_SPRPO, so the loop needs no query per row.
    QHash<int, DopasowanieBO::Pozycja> slownik;
    for (const QVariantList &p : db::selectRows(baza, QStringLiteral("select S.ID_S_SPRPO, S.DPOCZ, S.DKON, S.ZASTAP\r\nfrom S_SprPoz S")))
        slownik.insert(p.at(0).toInt(), DopasowanieBO::Pozycja{p.at(1).toDate(), p.at(2).toDate(), p.at(3).toInt()});
    // Both lists are moved in and must not be used afterwards. The dates are the current period's
    // first and last day shifted one year back.
    const DopasowanieBO dopasowanie(std::move(wiersze), std::move(slownik),
                                    ZDutils::TaSamaDataRokWczesniej(s.okres.poczatek()),
                                    ZDutils::TaSamaDataRokWczesniej(s.okres.koniec()));

    m_brakujace = 0;
    const int razem = m_wiersze->recordCount();
    for (m_wiersze->first(); !m_wiersze->eof(); m_wiersze->next()) {
        // The try stands inside the loop so that a failing row is counted and the next one still
        // gets its turn.
        try {
            const int i = dopasowanie.Znajdz(m_wiersze->fieldByName(QStringLiteral("ID_S_SPRPO")).asInteger(),
                                             m_wiersze->fieldByName(QStringLiteral("NAZWA")).asString());
            if (i < 0) {
                // The row is not edited, so it keeps the PREV it had.
                ++m_brakujace;
            } else {
                const QVariant curr = dopasowanie.wiersz(i).CURR;
                m_wiersze->edit();
                // An empty CURR clears PREV instead of writing zero; other values pass through
                // db::Currency first.
                m_wiersze->fieldByName(QStringLiteral("PREV"))
                    .setValue(curr.isNull() ? QVariant() : QVariant(db::Currency::fromDouble(curr.toDouble()).toDouble()));
                m_wiersze->post();
            }
        } catch (...) {
            // Drops the unfinished edit before the loop moves on; rows posted earlier keep their
            // new values.
            if (m_wiersze->state() != db::DataSetState::Browse)
                m_wiersze->cancel();
            ++m_brakujace;
        }
        // Steps for every row, matched or not, to agree with the row count given to the wait
        // window.
        PleaseWait::PleaseWaitKrok(false);
    }
    PleaseWait::PleaseWaitPokaz(false);
    QString tekst = QStringLiteral("Import został zakończony.");
    // With 3 rows missing out of 40 the text ends in "3 / 40"; rows that failed to post are among
    // the 3.
    if (m_brakujace > 0)
        tekst += QStringLiteral("\r\nIlość pozycji w bieżącym roku nie znalezionych w poprzednim roku: %1 / %2").arg(m_brakujace).arg(razem);
    ZDutils::KomunikatX(tekst, 0x14);
}
