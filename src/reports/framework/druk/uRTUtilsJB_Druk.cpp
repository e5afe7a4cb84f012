/*
 * Answers by name the variables that a report template prints, turning open data sets, type
 * descriptions and session switches into text and flags. The short PodajZmiennaWydruku gathers the
 * session's sources with ZrodlaSesji on each call and hands them to the full one, which can
 * equally run on sources a caller has put together itself. Text fields of the header, the unit and
 * the plan are read through pole, so a source that is null, closed or empty yields empty text
 * instead of stopping the printout. Electronic signatures differ: their data set is opened and
 * closed by callbacks around a single lookup.
 */
#include "reports/framework/druk/uRTUtilsJB_Druk.h"

#include "core/Konfiguracja.h"
#include "core/ZDutils/Wzory.h"
#include "core/dmMainJB.h"
#include "core/uTypySpr.h"
#include "platform/base/Uslugi.h"
#include "platform/db/DataSet.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Field.h"
#include "reports/framework/DodatkiSprawozdania.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/druk/AdresaciJB.h"
#include "reports/framework/druk/UslugiDruku.h"

#include <memory>

namespace uRTUtilsJB {

namespace {

// The order of the tests matters: the pointer first, then the open state, so that isEmpty is asked
// only of an active data set.
bool maWiersz(const db::DataSet *ds)
{
    return ds && ds->active() && !ds->isEmpty();
}

// A missing row, a missing column and an empty field all come back as the same empty string, so a
// caller cannot tell them apart; a number taken from it with toInt is then 0.
QString pole(const db::DataSet *ds, const char *nazwa)
{
    if (!maWiersz(ds))
        return {};
    const db::Field *f = ds->findField(QString::fromLatin1(nazwa));
    return f ? f->asString() : QString();
}

// The unit's address as the header prints it: the place (when the post
// office is elsewhere), the street, the postcode and the post office.
QString adresJednostki(const db::DataSet *ds)
{
    const QString miejsc = pole(ds, "MIEJSC").trimmed(), poczta = pole(ds, "POCZTA").trimmed();
    // An empty POCZTA puts the place itself after the postcode. The outer trimmed() removes the
    // joining blank when one side is missing.
    const QString kodPoczta = (pole(ds, "KODPOCZ").trimmed() + QLatin1Char(' ') + (poczta.isEmpty() ? miejsc : poczta)).trimmed();
    QStringList czesci;
    // MIEJSC "A", POCZTA "B", ULICA "C 1" and KODPOCZ "00-000" give "A, C 1, 00-000 B". With
    // POCZTA empty or also "A" the result is "C 1, 00-000 A", so the place is not printed twice.
    // Empty parts are dropped before the join, which keeps stray commas out.
    for (const QString &c : {poczta.isEmpty() || miejsc == poczta ? QString() : miejsc, pole(ds, "ULICA").trimmed(), kodPoczta})
        if (!c.isEmpty())
            czesci << c;
    return czesci.join(QStringLiteral(", "));
}

// The line of an electronic signature: the first row whose role begins with
// one of the prefixes (in their order), with the authorisation line first.
QString liniaEPodpisu(const ZrodlaZmiennychWydruku &z, const QStringList &role, const QString &upowaznienie)
{
    if (!z.OtworzEPodpisy)
        return {};
    // Closes the signatures on every way out after this point, including the early return for an
    // empty data set. The destructor runs once the returned text has been built, so the fields are
    // still open when they are read.
    struct Zamknij {
        const ZrodlaZmiennychWydruku &z;
        ~Zamknij()
        {
            if (z.ZamknijEPodpisy)
                z.ZamknijEPodpisy();
        }
    } zamknij{z};
    // The search moves the cursor with first() and next(), which a const data set does not allow.
    // The cursor is not put back afterwards.
    db::DataSet *ep = const_cast<db::DataSet *>(z.OtworzEPodpisy());
    if (!maWiersz(ep))
        return {};
    // The prefixes form the outer loop, so their order outranks the row order: with the rows
    // "Skarbnik" and "Główny księgowy" and the prefixes "Główny", "Skarbni", the second row is the
    // one printed. The rows are therefore scanned again from the start for each prefix.
    for (const QString &rola : role) {
        for (ep->first(); !ep->eof(); ep->next()) {
            if (!ep->fieldByName(QStringLiteral("ROLA")).asString().startsWith(rola, Qt::CaseInsensitive))
                continue;
            QString wynik;
            if (ep->fieldByName(QStringLiteral("ZUPOWAZNIENIA")).asInteger() > 0)
                wynik = upowaznienie + QStringLiteral("\r\n");
            return wynik + ep->fieldByName(QStringLiteral("PODPISUJACY")).asString();
        }
    }
    return {};
}

} // namespace

QString SymbolSprawozdania(const QString &typ, bool wzor2010)
{
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ);
    if (!opis)
        return {};
    // A type with no separate 2010 symbol keeps its ordinary one even when wzor2010 is set.
    return wzor2010 && !opis->symbol2010.isEmpty() ? opis->symbol2010 : opis->symbol;
}

QString TytulSprawozdania(const QString &typ)
{
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ);
    return opis ? opis->tytul : QString();
}

void NazwaSprawozdania(const QString &typ, QString &wynik, bool krotka)
{
    if (!krotka) {
        wynik = TytulSprawozdania(typ);
        return;
    }
    wynik = SymbolSprawozdania(typ, ZDutils::JestWzor2010(QString()));
    const QString nazwa = NazwaWybranejJednostki();
    if (!nazwa.isEmpty())
        wynik += QStringLiteral(" - ") + nazwa;
}

QString NazwaWybranejJednostki()
{
    TdtmMainJB *m = dmMainJB::dtmMainJB();
    return m ? pole(m->rxqrJBObs, "NAZWA") : QString();
}

QString SymbolNaWydruk(const QString &typ)
{
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ);
    return opis && !opis->symbolNaWydruk.isEmpty() ? opis->symbolNaWydruk : QStringLiteral(" ");
}

bool PodajZmiennaWydruku(const QString &nazwa, QVariant &wartosc, const QString &typSpr,
                         const ZrodlaZmiennychWydruku &z)
{
    // The type matters only to symbol_spraw; the other variables depend on the sources alone.
    const QString typ = typSpr.isEmpty() ? pole(z.Naglowek, "TYPSPR") : typSpr;
    // Names matched exactly.
    if (nazwa == QLatin1String("nazwa_woj")) { wartosc = pole(z.JstObs, "Wojewodztwo"); return true; }
    if (nazwa == QLatin1String("nazwa_powiatu")) { wartosc = pole(z.JstObs, "Powiat"); return true; }
    if (nazwa == QLatin1String("nazwa_gminy")) { wartosc = pole(z.JstObs, "Gmina"); return true; }
    if (nazwa == QLatin1String("regon")) {
        QString r = pole(z.JBObs, "REGON") + pole(z.JBObs, "REGON_2");
        // A number stored with the report replaces the unit's as a whole, never half by half:
        // "123" in REGON with an empty REGON_2 prints "123", without the unit's REGON_2 added.
        const QString wlasny = pole(z.TabelaSprawozdania, "REGON") + pole(z.TabelaSprawozdania, "REGON_2");
        if (!wlasny.isEmpty())
            r = wlasny;
        wartosc = r;
        return true;
    }
    if (nazwa == QLatin1String("nazwa_jb")) { wartosc = pole(z.JBObs, "NAZWA"); return true; }
    if (nazwa == QLatin1String("Rodz_JB_opis")) { wartosc = pole(z.JBDopAkt, "RODZ_JEDN_OPIS"); return true; }
    if (nazwa == QLatin1String("Rodz_JB")) { wartosc = pole(z.JBDopAkt, "RODZ_JEDN"); return true; }
    if (nazwa == QLatin1String("telefon")) {
        // A hidden telephone is still a known variable: it is answered with empty text and true.
        wartosc = z.PokazTelefon ? pole(z.JBDopAkt, "TELEFON") : QString();
        return true;
    }
    if (nazwa == QLatin1String("adres_jb")) { wartosc = adresJednostki(z.JBDopAkt); return true; }
    if (nazwa == QLatin1String("adresatJB")) { wartosc = z.TekstAdresata; return true; }
    if (nazwa == QLatin1String("stopka")) {
        QString s = pole(z.Naglowek, "Stamp");
        // An empty or non-numeric WERSJA reads as 0 and adds nothing; version 2 adds " Korekta Nr
        // 2" to the stamp.
        const int wersja = pole(z.Naglowek, "WERSJA").toInt();
        if (wersja > 0)
            s += QStringLiteral(" Korekta Nr ") + QString::number(wersja);
        wartosc = s;
        return true;
    }
    if (nazwa == QLatin1String("symbol_spraw")) { wartosc = SymbolNaWydruk(typ); return true; }
    if (nazwa == QLatin1String("spraw_puste")) {
        wartosc = pole(z.Naglowek, "NoData") == QLatin1String("T") ? QStringLiteral("Sprawozdanie negatywne")
                                                                   : QStringLiteral(" ");
        return true;
    }
    if (nazwa == QLatin1String("zak_bud")) { wartosc = pole(z.Plan, "VAL1"); return true; }
    if (nazwa == QLatin1String("RB34czesc")) { wartosc = pole(z.Plan, "VAL2"); return true; }
    if (nazwa == QLatin1String("typ_gminy")) { wartosc = pole(z.MemMain, "GT"); return true; }
    if (nazwa == QLatin1String("typ_powiatu")) { wartosc = pole(z.MemMain, "PK"); return true; }
    if (nazwa == QLatin1String("typ_jst")) { wartosc = QStringLiteral("jednostki organizacyjnej"); return true; }
    if (nazwa == QLatin1String("data1")) {
        // Without a year no period end is computed, so a closed header gives empty text.
        const QString rok = pole(z.Naglowek, "ROK"), okres = pole(z.Naglowek, "OKRES");
        wartosc = rok.isEmpty() ? QString() : uTypySpr::DzienKoncaOkresu(rok, okres);
        return true;
    }
    if (nazwa == QLatin1String("data_spraw")) {
        // Read as a date field rather than through pole, so that the output has the fixed form
        // yyyy-MM-dd and a null date prints as empty text.
        const db::Field *f = maWiersz(z.Naglowek) ? z.Naglowek->findField(QStringLiteral("DAT_SKW")) : nullptr;
        wartosc = f && !f->isNull() ? f->asDate().toString(QStringLiteral("yyyy-MM-dd")) : QString();
        return true;
    }
    if (nazwa == QLatin1String("rok1")) { wartosc = QStringLiteral("20") + pole(z.Naglowek, "ROK"); return true; }
    if (nazwa == QLatin1String("woj")) { wartosc = pole(z.MemMain, "WK"); return true; }
    if (nazwa == QLatin1String("gmina")) { wartosc = pole(z.MemMain, "GK"); return true; }
    if (nazwa == QLatin1String("zwiazek_jst") || nazwa == QLatin1String("typ_zw")) {
        wartosc = QStringLiteral(" ");
        return true;
    }
    if (nazwa == QLatin1String("Is4CyfD")) { wartosc = z.RokOd2004; return true; }
    if (nazwa == QLatin1String("IsRozporz_19_08_2005")) { wartosc = z.Wzor2005; return true; }
    if (nazwa == QLatin1String("CzastToStr")) {
        // Without the naming callback the bare number is printed, 0 when there is no header.
        const int czast = pole(z.Naglowek, "CZAST").toInt();
        wartosc = z.NazwaCzastki ? z.NazwaCzastki(czast) : QString::number(czast);
        return true;
    }
    // Names matched trimmed and in upper case.
    const QString n = nazwa.trimmed().toUpper();
    if (n == QLatin1String("CZYDRUKUJPODPISY")) { wartosc = z.DrukujPodpisy; return true; }
    if (n == QLatin1String("SKARBNIK_PODPIS")) {
        wartosc = z.DrukujPodpisy ? pole(z.Podpisy, "SKARBNIK") : QString();
        return true;
    }
    if (n == QLatin1String("PRZEWZARZ_PODPIS")) {
        wartosc = z.DrukujPodpisy ? pole(z.Podpisy, "PRZEWZARZ") : QString();
        return true;
    }
    if (n == QLatin1String("JESTROZP_2010_02_03")) { wartosc = z.Wzor2010; return true; }
    if (n == QLatin1String("SKARBNIK_EPODPIS")) {
        // The order of the prefixes is the order of preference: a row matching "Zas" is used only
        // when no row matches the first two.
        wartosc = liniaEPodpisu(z, {QStringLiteral("Główny"), QStringLiteral("Skarbni"), QStringLiteral("Zas")},
                                QStringLiteral("z upoważnienia skarbnika"));
        return true;
    }
    if (n == QLatin1String("PRZEWZARZ_EPODPIS")) {
        wartosc = liniaEPodpisu(z, {QStringLiteral("Kierowni")}, QStringLiteral("z upoważnienia kierownika jednostki"));
        return true;
    }
    if (n == QLatin1String("JEST_EPODPIS")) { wartosc = z.JestEPodpis ? z.JestEPodpis() : false; return true; }
    // Reached with wartosc untouched, so the caller can go on to try its own variables.
    return false;
}

bool PodajZmiennaWydruku(const QString &nazwa, QVariant &wartosc, const QString &typ)
{
    return PodajZmiennaWydruku(nazwa, wartosc, typ, ZrodlaSesji());
}

} // namespace uRTUtilsJB

// The returned structure borrows the modules' data sets and its callbacks hold the report module's
// plain pointer, so it must not outlive them. Parts belonging to a module that does not exist keep
// their defaults.
ZrodlaZmiennychWydruku ZrodlaSesji()
{
    ZrodlaZmiennychWydruku z;
    if (TdtmMainJB *m = dmMainJB::dtmMainJB()) {
        z.JBObs = m->rxqrJBObs;
        z.JstObs = m->rxqrJstObs;
        z.MemMain = m->MemMain;
        z.RokOd2004 = dmMainJB::JestRokOd2004();
        z.Wzor2010 = ZDutils::JestWzor2010(QString());
    }
    // The service is an optional callback and is called only when it has been set.
    if (const auto &wiersz = uslugi().daj<UslugiDruku>().WierszJednostki)
        z.JBDopAkt = wiersz();
    z.PokazTelefon = Konfiguracja().IsTel;
    z.TekstAdresata = AdresaciJB::TekstAdresata;
    if (TdtmSprawJB *s = dtmSprawJB()) {
        z.Naglowek = s->MemSprawozd;
        z.Plan = s->rxqrJBSprawPlan;
        z.Podpisy = s->JBSPRAWOZDpodpisy;
        z.DrukujPodpisy = s->DrukujPodpisy;
        const QString typ = uRTUtilsJB::pole(s->MemSprawozd, "TYPSPR");
        // The 2005 layout depends on both modules: the type comes from the report header, but the
        // period is asked about only when the main module exists.
        if (dmMainJB::dtmMainJB())
            z.Wzor2005 = dmMainJB::JestOkresWzoru2005(typ);
        // Opened for the call only when it was closed, and then closed again.
        auto otwarte = std::make_shared<bool>(false);
        // The flag is shared because the two callbacks are separate objects and may be copied;
        // both must see the same value. It records whether this call did the opening, and stays
        // false when the data set was already active.
        z.OtworzEPodpisy = [s, otwarte]() -> const db::DataSet * {
            if (!s->JBSPRAWOZDEPODPIS->active())
                *otwarte = s->EPodpisyOtworz(-2);
            return s->JBSPRAWOZDEPODPIS;
        };
        z.ZamknijEPodpisy = [s, otwarte] {
            // A data set that someone else had open stays open. Resetting the flag keeps a
            // repeated close from closing it a second time.
            if (*otwarte)
                s->EPodpisyZamknij();
            *otwarte = false;
        };
        z.JestEPodpis = [s] { return s->EPodpisyCzyJest(-2); };
        z.NazwaCzastki = [s](int czast) {
            QString nazwa;
            s->NazwaCzastki(czast, nazwa);
            return nazwa;
        };
    }
    return z;
}
