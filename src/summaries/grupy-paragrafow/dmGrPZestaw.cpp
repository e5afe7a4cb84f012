/*
 * Prints one summary for the income or the expenditure side and keeps the single module object
 * that does it. DrukujZestawienie drives the work: it records the side in KodPrzeplywu, has
 * OtworzQry read the data into m_dane and pass it to the report engine, loads the template,
 * installs PodajZmienna as the source of the template's variables, lets UkryjStronyWydruku set
 * pages and fonts, then calls the Podglad callback. The window's choices are not stored here; they
 * are asked for through the Strona callback whenever needed. The functions at the end create,
 * count and free the shared object.
 */
#include "summaries/grupy-paragrafow/dmGrPZestaw.h"

#include "core/PleaseWait.h"
#include "core/ZDutils/Baza.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/dmMainJB.h"
#include "core/uTypySpr.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/print/Szablon.h"
#include "platform/ui/BusyCursor.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"

#include <QCoreApplication>
#include <cmath>
#include <memory>

namespace {

// An absent, closed or empty data set, an unknown column and a null value all give an invalid
// QVariant. Callers can therefore convert the result without checks: it turns into an empty text,
// 0 or an invalid date.
QVariant pole(const db::DataSet *ds, const char *nazwa)
{
    if (!ds || !ds->active() || ds->isEmpty())
        return {};
    const db::Field *f = ds->findField(QString::fromLatin1(nazwa));
    return f && !f->isNull() ? f->value() : QVariant();
}

} // namespace

// Without a main module or its record every field keeps its empty value, so the module can still
// be created; the missing connection is reported only when OtworzQry runs.
ZestawGrP::Okres dmGrPZestaw::OkresSesji(const KontekstSesji &k)
{
    TdtmMainJB *m = k.Glowny();
    const db::DataSet *mem = m ? m->MemMain : nullptr;
    ZestawGrP::Okres o;
    o.ROK = pole(mem, "ROK").toString().trimmed();
    o.OKRES = pole(mem, "OKRES").toString().trimmed();
    o.OKRES2 = pole(mem, "Okres2").toInt();
    o.ID_JST = pole(mem, "ID_JST").toInt();
    o.DPOCZ = pole(mem, "DPOCZ").toDate();
    o.DKON = pole(mem, "DKON").toDate();
    return o;
}

TdtmGrPZestaw::TdtmGrPZestaw(const KontekstSesji &kontekst) : Kontekst(kontekst), Okres(dmGrPZestaw::OkresSesji(kontekst)) {}

StanStronyGrP TdtmGrPZestaw::stan(const QString &strona) const
{
    if (Strona)
        return Strona(strona);
    StanStronyGrP s;
    s.opcje.strona = strona;
    return s;
}

int TdtmGrPZestaw::Czcionka(const QString &tekst)
{
    bool ok = false;
    const double v = tekst.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? int(std::lround(v)) : 0;
}

bool TdtmGrPZestaw::OtworzQry(const QString &strona)
{
    m_licznik = 0;
    m_zapisanyStatus.clear();
    bool wynik = false;
    try {
        // The previous sets are emptied first because their names depend on side, source and
        // order. After an income printout "fdsD1" would otherwise keep its rows in the engine
        // while the expenditure sets are filled under other names.
        ZamknijZapytania();
        TdtmMainJB *m = Kontekst.Glowny();
        if (!m || !m->DB_JB)
            throw EAbstractError(QStringLiteral("Brak połączenia z bazą danych."));
        StanStronyGrP s = stan(strona);
        // The queries must be for the side asked for, whatever side the callback put in its
        // answer.
        s.opcje.strona = strona;
        // The callback runs after each query read. It counts the queries, lets waiting window
        // events through so that the status bar can repaint during a long read, and shows the
        // count, for example "(3" followed by the suffix it was given and ")".
        m_dane = ZestawGrP::Otworz(*m->DB_JB, s.opcje, Okres, ZDutils::JestInterBase(), [this](const QString &przyrostek) {
            ++m_licznik;
            QCoreApplication::processEvents();
            if (Status)
                Status(m_zapisanyStatus + QStringLiteral("  (") + QString::number(m_licznik) + przyrostek + QLatin1Char(')'));
        });
        for (auto it = m_dane.zbiory.cbegin(); it != m_dane.zbiory.cend(); ++it)
            frGrpZestaw.Silnik.ustawZbior(it.key(), it.value());
        wynik = true;
    } catch (...) {
        // Drops whatever was read, so a failed opening leaves no partial data in m_dane.
        m_dane = {};
        ZDutils::ObsluzBladLog(QString(), QStringLiteral("Błąd w trakcie dostępu do danych."), QStringLiteral("TdtmGrPZestaw.OtworzQry"),
                               true);
        if (PokazPanelKolejnosci)
            PokazPanelKolejnosci();
    }
    m_licznik = 0;
    if (Status)
        Status(m_zapisanyStatus);
    return wynik;
}

void TdtmGrPZestaw::ZamknijZapytania()
{
    // The engine gets an empty set with the same name and columns, not a removed one, so the
    // template's references to these columns still have something to resolve against. This has to
    // run before m_dane is cleared, since the names and columns come from there.
    for (auto it = m_dane.zbiory.cbegin(); it != m_dane.zbiory.cend(); ++it)
        frGrpZestaw.Silnik.ustawZbior(it.key(), druk::ZbiorDanych(it.value().kolumny()));
    m_dane = {};
}

bool TdtmGrPZestaw::UkryjStronyWydruku(const QString &strona)
{
    try {
        const StanStronyGrP s = stan(strona.isEmpty() ? KodPrzeplywu : strona);
        druk::Szablon &sz = frGrpZestaw.Silnik.szablon();
        // The page table covers pages 0 to 11, so a shorter template is refused before any page is
        // changed. The same minimum holds for the Rb-50 template.
        if (sz.strony.size() < 12)
            throw EAbstractError(QStringLiteral("Szablon wydruku ma %1 stron zamiast co najmniej 12.").arg(sz.strony.size()));
        const QVector<int> w = ZestawGrP::StronyWydruku(s.opcje, int(sz.strony.size()));
        for (int i = 0; i < w.size(); ++i)
            if (w.at(i) >= 0)
                sz.ustawWidocznoscStrony(i, w.at(i) == 1);
        // The "opis" cells take the font size of the box (0 keeps the
        // template's); a band grows with a larger size, so that its lines
        // keep their room.
        const int rozmiar = Czcionka(s.czcionka);
        if (rozmiar > 0)
            for (druk::StronaSzablonu &st : sz.strony)
                for (druk::PasmoSzablonu &p : st.pasma) {
                    // The band grows by the largest ratio among its "opis" cells. With 12 in the
                    // box and cells of 8 and 10, the ratios are 1.5 and 1.2, so the band is scaled
                    // by 1.5. Starting from 1.0 means a smaller font never shrinks a band.
                    double skala = 1.0;
                    for (druk::ObiektSzablonu &o : p.obiekty)
                        if (o.nazwa.startsWith(QLatin1String("opis"), Qt::CaseInsensitive)) {
                            // A cell without a size of its own is measured against the template's
                            // general size.
                            const double dotad = o.rozmiarCzcionki > 0 ? o.rozmiarCzcionki : sz.rozmiarCzcionki;
                            if (dotad > 0)
                                skala = qMax(skala, rozmiar / dotad);
                            o.rozmiarCzcionki = rozmiar;
                        }
                    if (skala > 1.0) {
                        p.wysokosc *= skala;
                        // Every object of the band is moved and stretched, not just the "opis"
                        // cells, so that they stay aligned: with a scale of 1.5, one at y 10 and
                        // 20 high goes to y 15 and 30 high.
                        for (druk::ObiektSzablonu &o : p.obiekty) {
                            o.y *= skala;
                            o.h *= skala;
                        }
                    }
                }
        return true;
    } catch (...) {
        ZDutils::ObsluzBladLog(QString(), QStringLiteral("Błąd w trakcie konfigurowania szablonu wydruku."),
                               QStringLiteral("TdtmGrPZestaw.UkryjStronyWydruku"), true);
        return false;
    }
}

// An empty text is still a valid answer, whereas the invalid QVariant at the end tells the engine
// that the name is not handled here. Variables tied to the printed side answer with an empty text
// until KodPrzeplywu is "D" or "W".
QVariant TdtmGrPZestaw::PodajZmienna(const QString &nazwa) const
{
    const QString n = nazwa.trimmed().toUpper();
    const bool stronaZnana = KodPrzeplywu == QLatin1String("D") || KodPrzeplywu == QLatin1String("W");
    auto wlasna = [&]() { return stronaZnana ? stan(KodPrzeplywu) : StanStronyGrP(); };
    if (n == QLatin1String("DATA1"))
        return Okres.ROK.isEmpty() ? QString() : uTypySpr::DzienKoncaOkresu(Okres.ROK, Okres.OKRES);
    // The record's year has two digits: "24" gives "2024".
    if (n == QLatin1String("ROK1"))
        return QStringLiteral("20") + Okres.ROK;
    if (n == QLatin1String("S_PAR4_NAZWA") || n == QLatin1String("DGP_S_PAR4_NAZWA") || n == QLatin1String("JGP_S_PAR4_NAZWA"))
        return QString();   // the data sets carry the name (NAZWA_PAR4)
    if (n.startsWith(QLatin1String("REFRESH_")) || n == QLatin1String("PLEASEWAIT_OFF")) {
        // Evaluating this variable has a side effect: it hides the wait window.
        if (n == QLatin1String("PLEASEWAIT_OFF"))
            PleaseWait::PleaseWaitPokaz(false);
        return QString();   // the detail bands follow their masters by themselves
    }
    // The middle of the name selects the data set: "QRYD1_EOF" asks about "fdsD1". The answer is
    // already true on the last row, not only after it, so with 5 rows it turns true at position 4.
    // A set that is not open counts as finished.
    if (n.startsWith(QLatin1String("QRY")) && n.endsWith(QLatin1String("_EOF"))) {
        const auto it = m_dane.zbiory.constFind(QStringLiteral("fds") + n.mid(3, n.size() - 7));
        return it == m_dane.zbiory.cend() || it->biezacy() >= it->liczbaWierszy() - 1;
    }
    if (n == QLatin1String("PARAGRAFY_D"))
        return stan(QStringLiteral("D")).paragrafy;
    if (n == QLatin1String("PARAGRAFY_W"))
        return stan(QStringLiteral("W")).paragrafy;
    if (n == QLatin1String("PARAGRAFY_DW"))
        return stronaZnana ? QVariant(wlasna().paragrafy) : QVariant(QString());
    if (n == QLatin1String("NAZWAPAR_D"))
        return stan(QStringLiteral("D")).nazwaPar;
    if (n == QLatin1String("NAZWAPAR_W"))
        return stan(QStringLiteral("W")).nazwaPar;
    if (n == QLatin1String("NAZWAPAR_DW"))
        return stronaZnana ? QVariant(wlasna().nazwaPar) : QVariant(QString());
    if (n == QLatin1String("GROUPD"))
        return stan(QStringLiteral("D")).opcje.kolejnosc;
    if (n == QLatin1String("GROUPW"))
        return stan(QStringLiteral("W")).opcje.kolejnosc;
    if (n == QLatin1String("RB50GMINA"))
        return stronaZnana ? QVariant(wlasna().opcje.rb50Gmina) : QVariant(QString());
    if (n == QLatin1String("RB50POWIAT"))
        return stronaZnana ? QVariant(wlasna().opcje.rb50Powiat) : QVariant(QString());
    if (n == QLatin1String("FONT_D"))
        return Czcionka(stan(QStringLiteral("D")).czcionka);
    if (n == QLatin1String("FONT_W"))
        return Czcionka(stan(QStringLiteral("W")).czcionka);
    if (n == QLatin1String("FONT_DW") || n == QLatin1String("FONT_RB50"))
        return stronaZnana ? QVariant(Czcionka(wlasna().czcionka)) : QVariant(QString());
    if (n == QLatin1String("DW"))
        return KodPrzeplywu;
    if (n == QLatin1String("EXE"))
        return QStringLiteral("JB");
    if (n == QLatin1String("CRLF"))
        return QStringLiteral("\r\n");
    // The texts of the printout's head.
    if (n == QLatin1String("STRONA_NAZWA"))
        return KodPrzeplywu == QLatin1String("W") ? QStringLiteral("WYDATKI") : QStringLiteral("DOCHODY");
    // The source is named from the side's options; for Rb-50 the text is "gmina" unless the powiat
    // option is set.
    if (n == QLatin1String("ZRODLO_NAZWA")) {
        const StanStronyGrP s = wlasna();
        if (!s.opcje.rb50)
            return KodPrzeplywu == QLatin1String("W") ? QStringLiteral("sprawozdania Rb-28S") : QStringLiteral("sprawozdania Rb-27S");
        if (s.opcje.rb50Gmina && s.opcje.rb50Powiat)
            return QStringLiteral("sprawozdania Rb-50 - gmina i powiat");
        return s.opcje.rb50Powiat ? QStringLiteral("sprawozdania Rb-50 - powiat") : QStringLiteral("sprawozdania Rb-50 - gmina");
    }
    return {};
}

void TdtmGrPZestaw::DrukujZestawienie(const QString &strona, bool projekt)
{
    // Set before anything else, because PodajZmienna and the side's texts depend on it.
    KodPrzeplywu = strona;
    PleaseWait::Zakres czekaj(100);
    PleaseWait::PleaseWaitInfo(QStringLiteral("Tworzenie zestawu danych dla wydruku..."), true);
    // Closes the data on every way out, including the early returns below.
    struct Zamknij {
        TdtmGrPZestaw &m;
        ~Zamknij() { m.ZamknijZapytania(); }
    } zamknij{*this};
    const StanStronyGrP s = stan(strona);
    if (!OtworzQry(strona))
        return;
    PleaseWait::PleaseWaitInfo(QStringLiteral("Przygotowanie podglądu wydruku..."), true);
    // Reached only when the data opened, so a font size is not stored for a layout that failed.
    if (ZapiszCzcionke)
        ZapiszCzcionke(strona);
    FunkcjeSzablonow::ZarejestrujFunkcjeFR();
    const QString plik = ZestawGrP::Szablon(s.opcje);
    // An unchanged count after WczytajWydruk shows that the template in memory was reused. It then
    // still carries the band heights scaled for the last printout, which only a reload undoes.
    const int odczyty = frGrpZestaw.LiczbaOdczytow();
    if (!frGrpZestaw.WczytajWydruk(plik))
        return;
    // Read afresh each time: the font size of the last printout must not stay.
    if (frGrpZestaw.LiczbaOdczytow() == odczyty && !frGrpZestaw.PrzeladujWydruk())
        return;
    // The data sets again: a reloaded template keeps them, a first one gets them.
    for (auto it = m_dane.zbiory.cbegin(); it != m_dane.zbiory.cend(); ++it)
        frGrpZestaw.Silnik.ustawZbior(it.key(), it.value());
    frGrpZestaw.Silnik.ustawObslugeZmiennych([this](const QString &nazwa, QVariant &wartosc) {
        wartosc = PodajZmienna(nazwa);
        return wartosc.isValid();
    });
    // Has to follow the loading, since a reload would discard the page choice and font sizes set
    // here.
    if (!UkryjStronyWydruku(strona))
        return;
    PleaseWait::PleaseWaitPokaz(false);
    frGrpZestaw.ZoomPoczatkowy = 1;
    try {
        // The data sets are emptied when this method returns, so the callback must be done with
        // the report's data by then.
        if (Podglad)
            Podglad(frGrpZestaw, projekt);
    } catch (...) {
        ZDutils::ObsluzBladKomunikat(QStringLiteral("TdtmGrPZestaw.DrukujZestawienie"),
                                     QStringLiteral("Błąd w trakcie tworzenia wydruku zestawienia."));
    }
}

namespace dmGrPZestaw {

namespace {
// The only owner of the module; it is empty until the first successful creation.
std::unique_ptr<TdtmGrPZestaw> &modul()
{
    static std::unique_ptr<TdtmGrPZestaw> m;
    return m;
}
int &uzytkownicy()
{
    static int n = 0;
    return n;
}
} // namespace

bool CreateDmGrPZestaw(const KontekstSesji &k)
{
    ui::BusyCursor kursor;
    try {
        // While the module lives, a further call only raises the count: `k` is ignored and the
        // first caller's session and period stay in force.
        if (!modul()) {
            modul() = std::make_unique<TdtmGrPZestaw>(k);
            uzytkownicy() = 0;
        }
        // Counted only after a successful creation, so a call that returned false has added no
        // user to be released.
        ++uzytkownicy();
        return true;
    } catch (...) {
        ZDutils::ObsluzBladLog(QStringLiteral("CreateDmGrPZestaw"), QStringLiteral("Błąd w trakcie tworzenia modułu dostępu do danych."),
                               QStringLiteral("CreateDmGrPZestaw"), true);
        return false;
    }
}

void FreeDmGrPZestaw()
{
    try {
        // With two users the first call leaves 1 and keeps the module, and the second reaches 0
        // and deletes it. A surplus call would give -1, so the count is put back to 0.
        if (--uzytkownicy() <= 0) {
            uzytkownicy() = 0;
            modul().reset();
        }
    } catch (...) {
        ZDutils::ObsluzBladLog(QStringLiteral("FreeDmGrPZestaw"), QStringLiteral("Błąd w trakcie usuwania modułu dostępu do danych."),
                               QStringLiteral("FreeDmGrPZestaw"), true);
    }
}

// The pointer is null before the first creation and after the last release. The caller does not
// own it and must not keep it past its own FreeDmGrPZestaw.
TdtmGrPZestaw *dtmGrPZestaw()
{
    return modul().get();
}

int Uzytkownicy()
{
    return uzytkownicy();
}

} // namespace dmGrPZestaw
