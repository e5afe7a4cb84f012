/*
 * Copies a report grid to the clipboard as tab-separated lines ended by CR LF. The base class
 * gathers the text and hands it over with a confirmation; the derived one walks the dataset and
 * fills that text. Its constructor and destructor bracket the walk: controls are disabled and the
 * current row's IDD kept, then the row is found again and the controls enabled. One copy method
 * picks its columns from the grid, while the 2010 ones pass a fixed column layout to a shared
 * routine.
 */
#include "reports/framework/formularz/TDoSchowka.h"

#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"
#include "platform/db/Field.h"
#include "platform/ui/ScreenCursor.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

const QString tab = QStringLiteral("\t");

// Called from the constructor's initializer list, so a grid without a dataset throws before the
// cursor is changed or the controls are disabled, and nothing has to be undone.
db::DataSet &daneSiatki(const UkladSiatki &s)
{
    if (!s.dane)
        throw EAbort(QStringLiteral("\"Siatka danych\" nie ma określonego źródła danych."));
    return *s.dane;
}

} // namespace

// Adds a line break only when the text does not already end with one, so two calls in a row leave
// no blank line.
void TDoSchowka::NowaLinia()
{
    if (!Tekst.endsWith(QLatin1String("\r\n")))
        Tekst += QLatin1String("\r\n");
}

// A tab is not doubled, so an empty value between two calls leaves no cell of its own: "A", empty,
// "B" gives A, one tab, B. Use it only where columns need not line up.
void TDoSchowka::Tabulator()
{
    if (!Tekst.endsWith(tab))
        Tekst += tab;
}

quint32 TDoSchowka::DoSchowka()
{
    if (QClipboard *schowek = QGuiApplication::clipboard()) {
        schowek->clear();
        schowek->setText(Tekst);
    }
    return ZDutils::KomunikatX(Potwierdzenie, ZDutils::KomunikatFlaga::Informacja | ZDutils::KomunikatFlaga::Ok);
}

TDoSchowkaDW::TDoSchowkaDW(const UkladSiatki &siatka, const QString &rok)
    : m_siatka(siatka), m_dane(daneSiatki(siatka)), m_rok(rok)
{
    ui::ScreenCursor::setShape(Qt::WaitCursor);
    // With no IDD field or no rows m_idd stays invalid, and the destructor then leaves the
    // position alone.
    if (const db::Field *idd = m_dane.findField(QStringLiteral("IDD")); idd && m_dane.active() && !m_dane.isEmpty())
        m_idd = idd->value();
    m_dane.disableControls();
}

TDoSchowkaDW::~TDoSchowkaDW()
{
    // The row is found again before the controls are enabled, so they come back on the restored
    // row and not on the end of the walk. A failure here is swallowed so that the two calls after
    // it still run.
    try {
        if (m_idd.isValid() && m_dane.active())
            m_dane.locate(QStringLiteral("IDD"), m_idd);
    } catch (...) {
        // Only the position (or view) shown is lost; the rows are unchanged, and a destructor must not raise.
    }
    m_dane.enableControls();
    ui::ScreenCursor::setShape(Qt::ArrowCursor);
}

// The comparison goes character by character and expects a two-digit year: "10" gives true, "09"
// and "08" give false, but a four-digit "2009" would count as later.
bool TDoSchowkaDW::JestPo2009() const { return m_rok.compare(QLatin1String("09")) > 0; }

// A field the grid has no column for counts as hidden, so a layout may name fields that a given
// grid lacks. The name must match in letter case too.
bool TDoSchowkaDW::KolumnaWidoczna(const QString &pole) const
{
    for (const KolumnaSiatki &k : m_siatka.kolumny)
        if (k.widoczna && k.pole == pole)
            return true;
    return false;
}

void TDoSchowkaDW::separator(const QString &s)
{
    if (s == tab)
        Tabulator();
    else
        Dodaj(s);
}

void TDoSchowkaDW::DodajPole(const QString &pole, const QString &sep)
{
    Dodaj(m_dane.fieldByName(pole).text());
    separator(sep);
}

void TDoSchowkaDW::DodajPoleJesliWidoczne(const QString &pole, const QString &sep)
{
    if (KolumnaWidoczna(pole))
        DodajPole(pole, sep);
}

// The header pass records the indexes of the amount columns in kwoty, and each row then reads
// exactly those, which keeps values under their titles. The clipboard is touched only after the
// last row, so an error on the way leaves its content as it was.
void TDoSchowkaDW::KopiujZGrida()
{
    try {
        Tekst.clear();
        QVector<int> kwoty;
        Dodaj(QStringLiteral("1 (Dział)\t2 (Rozdział)\t3 (Paragraf)"));
        for (int i = 4; i < m_siatka.kolumny.size(); ++i) {
            const KolumnaSiatki &k = m_siatka.kolumny[i];
            const db::Field *f = m_siatka.pole(i);
            // Testing f here is what allows the row loop to use pole(i) without a null check.
            if (k.widoczna && k.pole.startsWith(QLatin1Char('R')) && f && f->dataType() == db::FieldType::Float) {
                kwoty.append(i);
                Dodaj(tab + k.tytul);
            }
        }
        NowaLinia();
        const bool par4 = KolumnaWidoczna(QStringLiteral("PAR4"));
        for (m_dane.first(); !m_dane.eof(); m_dane.next()) {
            Dodaj(m_dane.fieldByName(QStringLiteral("DZIAL")).text() + tab
                  + m_dane.fieldByName(QStringLiteral("ROZDZIAL")).text() + tab
                  + m_dane.fieldByName(QStringLiteral("PAR")).text());
            // No tab before PAR4: both parts share the one paragraph column of the header, so
            // "201" and "0" come out as "2010".
            if (par4)
                Dodaj(m_dane.fieldByName(QStringLiteral("PAR4")).text());
            // The tab goes before each amount, so a line does not end with a stray one.
            for (int i : kwoty)
                Dodaj(tab + m_siatka.pole(i)->text());
            NowaLinia();
        }
        DoSchowka();
    } catch (...) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("TDoSchowkaDW.KopiujZGrida"));
    }
}

// Each visible column is followed by its tab, also when its value is empty:
// the values stay under their headers when pasted.
void TDoSchowkaDW::kopiuj2010(const QVector<Kolumna> &uklad, const QString &kontekst)
{
    // Header and rows must apply the same visibility test and the same tab rule, or the columns
    // shift against each other.
    try {
        Tekst.clear();
        const QString par = QStringLiteral("PAR");
        for (int i = 0; i < uklad.size(); ++i) {
            const QString pole = QString::fromLatin1(uklad[i].pole);
            // The last column is judged by its place in the layout, not by what is visible. If the
            // final column is hidden, the header and every row alike end with a tab.
            const bool ostatnia = i == uklad.size() - 1;
            if (KolumnaWidoczna(pole)) {
                Dodaj(uklad[i].naglowek);
                if (!ostatnia)
                    Dodaj(tab);
            }
        }
        NowaLinia();
        for (m_dane.first(); !m_dane.eof(); m_dane.next()) {
            for (int i = 0; i < uklad.size(); ++i) {
                const QString pole = QString::fromLatin1(uklad[i].pole);
                const bool ostatnia = i == uklad.size() - 1;
                // PAR4 has no entry of its own in the layouts; it is written only here, and hiding
                // PAR leaves it out as well.
                if (pole == par) {
                    // the fourth digit joins the paragraph; the pair is one column
                    if (!KolumnaWidoczna(par))
                        continue;
                    DodajPole(par, QString());
                    DodajPoleJesliWidoczne(QStringLiteral("PAR4"), QString());
                    if (!ostatnia)
                        Dodaj(tab);
                } else if (KolumnaWidoczna(pole)) {
                    DodajPole(pole, QString());
                    if (!ostatnia)
                        Dodaj(tab);
                }
            }
            NowaLinia();
        }
        DoSchowka();
    } catch (...) {
        ZDutils::ObsluzBladKontekst(kontekst);
    }
}

void TDoSchowkaDW::KopiujWydatki2010()
{
    // The order of entries is the order of the pasted columns, whatever the numbers in the field
    // names. Adding PAR4 as an entry would write it twice.
    static const QVector<Kolumna> uklad = {
        {"DZIAL", QStringLiteral("Dział")},
        {"ROZDZIAL", QStringLiteral("Rozdział")},
        {"PAR", QStringLiteral("Paragraf")},
        {"R1", QStringLiteral("Plan (po zmianach)")},
        {"R10", QStringLiteral("Zaangażowanie")},
        {"R4", QStringLiteral("Wydatki wykonane")},
        {"R11", QStringLiteral("Zobowiązania wg stanu na koniec okresu spraw. ogółem")},
        {"R12U", QStringLiteral("Zobowiązania wg stanu na koniec okresu spraw. powstałe w latach ubiegłych")},
        {"R12B", QStringLiteral("Zobowiązania wg stanu na koniec okresu spraw. powstałe w roku bieżącym")},
        {"R14", QStringLiteral("Wydatki zrealizowane w ramach funduszu sołeckiego")},
        {"R9", QStringLiteral("Wydatki, które nie wygasły z upływem roku budżetowego (art. 263 ust.1 ustawy o "
                              "finansach publicznych)")},
    };
    kopiuj2010(uklad, QStringLiteral("TDoSchowkaDW.KopiujWydatki2010"));
}

void TDoSchowkaDW::KopiujDochody2010()
{
    // The same field name carries a different meaning here than in the expenditure layout: R10 is
    // a closing balance here and "Zaangażowanie" there, so headers cannot be shared between the
    // two lists.
    static const QVector<Kolumna> uklad = {
        {"DZIAL", QStringLiteral("Dział")},
        {"ROZDZIAL", QStringLiteral("Rozdział")},
        {"PAR", QStringLiteral("Paragraf")},
        {"R1", QStringLiteral("Plan (po zmianach)")},
        {"R2", QStringLiteral("Należności (salda początkowe plus przypisy minus odpisy)")},
        {"R3", QStringLiteral("Potrącenia (art. 65 i art. 66 §1 pkt 2 ustawy z dn. 29 sierpnia 1997r. - Ordynacja "
                              "podatkowa)")},
        {"R4", QStringLiteral("Dochody wykonane (wpływy minus zwroty)")},
        {"R9", QStringLiteral("Dochody otrzymane")},
        {"R10", QStringLiteral("Saldo końcowe - należności pozostałe do zapłaty ogółem")},
        {"R5", QStringLiteral("Saldo końcowe - należności pozostałe do zapłaty - zaległości")},
        {"R6", QStringLiteral("Saldo końcowe - nadpłaty")},
        {"R7", QStringLiteral("Skutki obniżenia górnych stawek podatków obliczone za okres sprawozdawczy")},
        {"R8", QStringLiteral("Skutki udzielonych ulg i zwolnień obliczone za okres sprawozdawczy (bez ulg i "
                              "zwolnień ustawowych)")},
        {"R11Z", QStringLiteral("Skutki decyzji wydanych przez organ podatkowy na podstawie ustawy - Ordynacja "
                                "Podatkowa, obliczone za okres sprawozdawczy - Umorzenie zaległości podatkowych")},
        {"R11R", QStringLiteral("Skutki decyzji wydanych przez organ podatkowy na podstawie ustawy - Ordynacja "
                                "Podatkowa, obliczone za okres sprawozdawczy - Rozłożenie na raty, odroczenie "
                                "terminu płatności, zwolnienie z obowiązku pobrania, ograniczenie poboru")},
    };
    kopiuj2010(uklad, QStringLiteral("TDoSchowkaDW.KopiujDochody2010"));
}
