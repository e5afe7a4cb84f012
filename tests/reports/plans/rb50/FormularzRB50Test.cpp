// The Rb-50 form over a report session of the real Rb family, on both
// storages: the tabs of the unit's kind, rows keyed on two tabs and stored
// with each chapter's sum row first, the sum-mode switch, an imported report
// recounted and saved only when it is open and editable, the printouts of a
// gmina and of a city with powiat rights, the workbook of the report and of
// every unit's report of the budget part (saved first, no other report
// written), and a unit group's report rebuilt by the opener.
#include "SesjaRB50.h"

#include "../../framework/druk/PodgladTestowy.h"
#include "../../framework/formularz/OdczytXlsx.h"
#include "reports/framework/druk/TPodgladForm.h"
#include "reports/framework/sesja/Metka.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/plans/rb50/TabeleRB50.h"
#include "reports/plans/rb50/ZakladkiRB50.h"
#include "platform/db/MemTable.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QFileInfo>
#include <QSet>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>

namespace {

class FormularzRB50 : public SesjaRB50 {
protected:
    // The printouts the form's preview shows (every other window accepted: the addressee chosen).
    static std::function<int(QDialog &)> podglad(QList<druk::PrzygotowanyWydruk> &podglady)
    {
        return [&podglady](QDialog &d) {
            if (auto *p = qobject_cast<TPodgladForm *>(&d))
                podglady << p->wydruk();
            return int(QDialog::Accepted);
        };
    }
    // The tab captions of a form.
    static QStringList zakladki(const TfrmInpRB50JB &f)
    {
        QStringList z;
        for (int i = 0; i < f.PCtrl->count(); ++i)
            z << f.PCtrl->tabText(i);
        return z;
    }
};

TEST_F(FormularzRB50, TabsFollowTheKindOfLocalGovernment)
{
    struct Przypadek {
        const char *typ;
        QStringList zakladki;
    } przypadki[] = {
        {"G", {"3. Gmina - dochody", "4. Gmina - wydatki", "9. Gmina - wydatki A", "10. Gmina - wydatki B"}},
        {"M",
         {"1. Powiat - dochody", "2. Powiat - wydatki", "3. Gmina - dochody", "4. Gmina - wydatki", "7. Powiat - wydatki A",
          "8. Powiat - wydatki B", "9. Gmina - wydatki A", "10. Gmina - wydatki B"}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.typ);
        kontekst.TYPJST = QLatin1String(p.typ);
        ASSERT_NE(otworzRB50(true), nullptr) << komunikaty().join(QLatin1Char('|')).toStdString();
        auto f = pokaz();
        EXPECT_EQ(zakladki(*f), p.zakladki);
        const ZakladkaRB50 &z = ZakladkiRB50::Zakladka(f->AktywnaZakladka());
        EXPECT_EQ(z.napis, p.zakladki.first());
        EXPECT_EQ(f->Tabele().Symbol(), z.SYMBOL);
        EXPECT_EQ(f->windowTitle().left(24), QStringLiteral("Rb-50 - 85 Województwo t"));
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        zamknijSesje(f, QStringLiteral("RB50"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD"));
    }
}

TEST_F(FormularzRB50, RowsOfTwoTabsAreStoredWithEachChapterSumFirst)
{
    ASSERT_NE(otworzRB50(true), nullptr) << komunikaty().join(QLatin1Char('|')).toStdString();
    const int id = pole("IDSPRAW").toInt();
    auto f = pokaz();
    // Revenue of the gmina: a year from 2004, PAR4 counts: 10 + 1010 + 2010.
    wpisz(*f, "A", "01010", "201", "0", 100, 90);
    f->UstawFiltrZakladki(ZakladkiRB50::Indeks(QStringLiteral("W"), QStringLiteral("G")));
    EXPECT_TRUE(f->Wiersze()->isEmpty()) << "the expenditure tab shows the revenue row";
    wpisz(*f, "A", "01010", "201", "0", 10, 5);
    wpisz(*f, "B", "01010", "231", "0", 1.1, 2.2);
    // The same classification once per tab, whatever its code.
    EXPECT_THROW(wpisz(*f, "C", "01010", "231", "0", 1, 1), std::exception);
    f->Wiersze()->cancel();
    f->Sterownik().ZapiszDaneSprawozdania(false);
    EXPECT_FALSE(f->Sterownik().Zmieniony());
    EXPECT_EQ(zapisane(id), (QStringList{QStringLiteral("1 D G 010 01010 3030  100.00 90.00"),
                                         QStringLiteral("0 D G 010 01010 201 0 100.00 90.00"),
                                         QStringLiteral("1 W G 010 01010 5340  11.10 7.20"),
                                         QStringLiteral("0 W G 010 01010 201 0 10.00 5.00"),
                                         QStringLiteral("0 W G 010 01010 231 0 1.10 2.20")}));
    // The budget part comes from the plan row.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBRB50 WHERE IDSPRAW = ? AND CZESC = '85'"), {id}), 5);
    // A new session shows the rows on their tabs.
    f->Sterownik().ZapisujPrzyZamknieciu = false;
    zamknijSesje(f, QStringLiteral("RB50"));
    ASSERT_NE(otworzRB50(), nullptr);
    f = pokaz();
    EXPECT_EQ(f->Wiersze()->recordCount(), 1);
    f->UstawFiltrZakladki(ZakladkiRB50::Indeks(QStringLiteral("W"), QStringLiteral("G")));
    EXPECT_EQ(f->Wiersze()->recordCount(), 2);
    f->Sterownik().ZapisujPrzyZamknieciu = false;
    zamknijSesje(f, QStringLiteral("RB50"));
}

// The report label: a remark changed in its window marks the report changed
// (the caption's " *") and is stored with it; a label only looked at leaves
// the mark as it was.
TEST_F(FormularzRB50, AChangedReportLabelMarksTheReportChanged)
{
    const int id = raport(kJb, m_podtyp);
    wiersz(id, kJb, "W", "G", "01010", "201", "0", 10, 5);
    ASSERT_NE(otworzRB50(), nullptr);
    ASSERT_EQ(pole("IDSPRAW").toInt(), id);
    auto f = pokaz();
    ASSERT_FALSE(f->windowTitle().endsWith(QStringLiteral(" *"))) << f->windowTitle().toStdString();
    const struct {
        const char *nazwa;
        QString uwaga;   // null: the window closed as it opened
        bool zmieniony;
    } przypadki[] = {{"looked at", QString(), false},
                     {"the same remark with a blank", QStringLiteral(" "), false},
                     {"a remark written", QStringLiteral("Korekta planu części"), true}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        okno = [&](QDialog &d) {
            if (!p.uwaga.isNull())
                static_cast<TFrmMetka &>(d).MemoUwagi->setPlainText(p.uwaga);
            d.accept();
            return d.result();
        };
        f->ButtonMetka->click();
        okno = nullptr;
        EXPECT_EQ(f->windowTitle().endsWith(QStringLiteral(" *")), p.zmieniony) << f->windowTitle().toStdString();
        EXPECT_EQ(f->Sterownik().Zmieniony(), p.zmieniony);
    }
    f->Sterownik().ZapiszWszystko();
    EXPECT_FALSE(f->windowTitle().endsWith(QStringLiteral(" *")));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT UWAGI FROM JBSPRAWOZD WHERE IDSPRAW = ?"), {id}).toString(),
              QStringLiteral("Korekta planu części"));
    zamknijSesje(f, QStringLiteral("RB50"));
}

TEST_F(FormularzRB50, TheSumSwitchKeepsManualSumsUntilTheUserAgreesToReplaceThem)
{
    ASSERT_NE(otworzRB50(true), nullptr);
    const int id = pole("IDSPRAW").toInt();
    auto f = pokaz();
    f->UstawFiltrZakladki(ZakladkiRB50::Indeks(QStringLiteral("W"), QStringLiteral("G")));
    wpisz(*f, "A", "01010", "201", "0", 10, 5);
    f->UstawSumowanieReczne(true);
    EXPECT_TRUE(f->RxSwitch1->isChecked());
    EXPECT_EQ(pole("AutoSum").toString(), QStringLiteral("N"));
    // A manual sum typed; a second row changes only the computed values.
    db::MemTable &s = *f->Tabele().InpRB50SUM;
    ASSERT_TRUE(f->Tabele().DoSumy(QStringLiteral("W"), QStringLiteral("G"), QStringLiteral("010"), QStringLiteral("01010")));
    s.edit();
    s.fieldByName(QStringLiteral("KW1")).setValue(99.0);
    s.post();
    wpisz(*f, "A", "01010", "231", "0", 1, 1);
    f->Sterownik().ZapiszDaneSprawozdania(false);
    EXPECT_EQ(zapisane(id).first(), QStringLiteral("1 W G 010 01010 3030  99.00 5.00"));
    // "No" keeps the manual sums and the switch.
    dialogs->clear();
    dialogs->answer(ui::Button::No);
    f->RxSwitch1->setChecked(false);
    EXPECT_TRUE(komunikaty().value(0).startsWith(QStringLiteral("Przełączenie sumowania w tryb automatyczny")));
    EXPECT_TRUE(f->RxSwitch1->isChecked());
    EXPECT_EQ(pole("AutoSum").toString(), QStringLiteral("N"));
    // "Yes" replaces them with the computed ones.
    dialogs->answer(ui::Button::Yes);
    f->RxSwitch1->setChecked(false);
    EXPECT_FALSE(f->RxSwitch1->isChecked());
    f->Sterownik().ZapiszDaneSprawozdania(false);
    EXPECT_EQ(zapisane(id).first(), QStringLiteral("1 W G 010 01010 5340  11.00 6.00"));
    f->Sterownik().ZapisujPrzyZamknieciu = false;
    zamknijSesje(f, QStringLiteral("RB50"));
}

// An imported report is recounted and written when it is shown, but only the
// form's own open report: an approved imported report stays as it was stored.
TEST_F(FormularzRB50, AnImportedReportIsRecountedAndSavedOnlyWhenOpen)
{
    for (const bool zatwierdzony : {false, true}) {
        SCOPED_TRACE(zatwierdzony ? "approved" : "open");
        wykonaj(QStringLiteral("DELETE FROM JBRB50"));
        const int id = raport(kJb, m_podtyp, zatwierdzony ? QDate(2020, 1, 10) : QDate(), QStringLiteral("X"));
        wiersz(id, kJb, "W", "G", "01010", "201", "0", 10, 5);
        ASSERT_NE(otworzRB50(), nullptr) << komunikaty().join(QLatin1Char('|')).toStdString();
        auto f = pokaz();
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBRB50 WHERE IDSPRAW = ? AND STATUS = '1'"), {id}),
                  zatwierdzony ? 0 : 1);
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        zamknijSesje(f, QStringLiteral("RB50"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD"));
    }
}

TEST_F(FormularzRB50, PrintoutsLeaveOutThePowiatPartAndTheRemarksWhenTheyHaveNothing)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    wykonaj(QStringLiteral("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES ('RIO', 'Regionalna Izba Obrachunkowa')"));
    struct Przypadek {
        const char *typ;
        bool uwaga;
        bool powiat;
    } przypadki[] = {{"G", false, false}, {"M", true, true}};
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.typ);
        kontekst.TYPJST = QLatin1String(p.typ);
        const int id = raport(kJb, m_podtyp);
        wiersz(id, kJb, "W", "G", "01010", "201", "0", 1234.5, 1000.25);
        wiersz(id, kJb, "W", "G", "01010", "3030", "", 1234.5, 1000.25, "1");
        wiersz(id, kJb, "D", "P", "75011", "201", "0", 777, 555, "0", p.uwaga ? QVariant(QStringLiteral("Uwaga powiatu")) : QVariant());
        ASSERT_NE(otworzRB50(), nullptr);
        EXPECT_EQ(pole("IDSPRAW").toInt(), id);
        auto f = pokaz();
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        QList<druk::PrzygotowanyWydruk> podglady;
        okno = podglad(podglady);
        f->DrukujSprawozdanie(false, 0);
        okno = nullptr;
        ASSERT_EQ(podglady.size(), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
        const QString tekst = podglad_testowy::TekstStron(podglady.first());
        EXPECT_TRUE(tekst.contains(QStringLiteral("SPRAWOZDANIE Rb-50")));
        EXPECT_TRUE(tekst.contains(QStringLiteral("1 234,50")));
        EXPECT_TRUE(tekst.contains(QStringLiteral("3030")));
        EXPECT_EQ(tekst.contains(QStringLiteral("777,00")), p.powiat);
        EXPECT_EQ(tekst.contains(QStringLiteral("Uwaga powiatu")), p.uwaga);
        EXPECT_EQ(tekst.contains(QStringLiteral("Objaśnienia do sprawozdania")), p.uwaga);
        // The rounded printout: whole złoty.
        okno = podglad(podglady);
        f->DrukujSprawozdanie(true, 0);
        okno = nullptr;
        ASSERT_EQ(podglady.size(), 2);
        const QString zl = podglad_testowy::TekstStron(podglady.last());
        EXPECT_TRUE(zl.contains(QStringLiteral("1 235"))) << zl.toStdString();
        EXPECT_FALSE(zl.contains(QStringLiteral("1 234,50")));
        zamknijSesje(f, QStringLiteral("RB50"));
        wykonaj(QStringLiteral("DELETE FROM JBRB50"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD"));
    }
}

TEST_F(FormularzRB50, TheSheetHasTheMetadataAndTheGminaTabsInPageOrder)
{
    const int id = raport(kJb, m_podtyp);
    wiersz(id, kJb, "B", "G", "01010", "201", "0", 0, 33.5);
    wiersz(id, kJb, "D", "G", "01010", "201", "0", 12.25, 11);
    ASSERT_NE(otworzRB50(), nullptr);
    auto f = pokaz();
    f->Sterownik().ZapisujPrzyZamknieciu = false;
    f->SzablonXlsx = odczyt_xlsx::szablon();
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("rb50.xlsx"));
    dialogs->answerFile(plik);
    EXPECT_EQ(f->EksportujXlsx(), plik);
    const QJsonObject o = odczyt_xlsx::komorki(plik);
    ASSERT_FALSE(o.contains(QStringLiteral("blad")));
    const QJsonObject arkusz = o.value(QStringLiteral("komorki")).toObject().begin()->toObject();
    EXPECT_EQ(arkusz.value(QStringLiteral("A1")).toString(), QStringLiteral("METRYKA"));
    // The tabs in page order, the rows under their own tab; the B tab leaves the plan empty.
    EXPECT_EQ(arkusz.value(QStringLiteral("A8")).toString(), QStringLiteral("3. Gmina - dochody"));
    EXPECT_EQ(arkusz.value(QStringLiteral("G9")).toString(), QStringLiteral("Wykonanie"));
    EXPECT_EQ(arkusz.value(QStringLiteral("D10")).toString(), QStringLiteral("201"));
    EXPECT_DOUBLE_EQ(arkusz.value(QStringLiteral("F10")).toDouble(), 12.25);
    EXPECT_EQ(arkusz.value(QStringLiteral("A11")).toString(), QStringLiteral("4. Gmina - wydatki"));
    EXPECT_EQ(arkusz.value(QStringLiteral("A13")).toString(), QStringLiteral("9. Gmina - wydatki A"));
    EXPECT_EQ(arkusz.value(QStringLiteral("A15")).toString(), QStringLiteral("10. Gmina - wydatki B"));
    EXPECT_FALSE(arkusz.contains(QStringLiteral("F17")));
    EXPECT_DOUBLE_EQ(arkusz.value(QStringLiteral("G17")).toDouble(), 33.5);
    // The form keeps its tab.
    EXPECT_EQ(f->Tabele().Symbol(), QStringLiteral("D"));
    zamknijSesje(f, QStringLiteral("RB50"));
}

// Exporting every unit's report of the budget part writes what was typed
// first and writes nothing into the other units' reports.
TEST_F(FormularzRB50, ExportOfAllUnitsSavesFirstAndRewritesNoOtherReport)
{
    dodajJednostke(101);
    const int inny = raport(101, planJednostki(101), {}, QStringLiteral("X"));
    wiersz(inny, 101, "W", "G", "01010", "201", "0", 7, 7);
    // A unit of another budget part is not exported.
    dodajJednostke(102);
    const int obcy = raport(102, planJednostki(102, QStringLiteral("15")));
    wiersz(obcy, 102, "W", "G", "01010", "201", "0", 3, 3);
    ASSERT_NE(otworzRB50(true), nullptr);
    const int id = pole("IDSPRAW").toInt();
    auto f = pokaz();
    f->Sterownik().ZapisujPrzyZamknieciu = false;
    f->SzablonXlsx = odczyt_xlsx::szablon();
    wpisz(*f, "A", "01010", "201", "0", 5, 4);
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("wszystkie.xlsx"));
    dialogs->answerFile(plik);
    EXPECT_EQ(f->EksportXlsxWszystkie(), plik) << komunikaty().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(zapisane(id).size(), 2) << "what was typed is saved before the export";
    EXPECT_EQ(zapisane(inny), QStringList{QStringLiteral("0 W G 010 01010 201 0 7.00 7.00")});
    const QJsonArray arkusze = odczyt_xlsx::komorki(plik).value(QStringLiteral("arkusze")).toArray();
    EXPECT_EQ(arkusze.size(), 2);
    // The form shows its own report again.
    EXPECT_EQ(pole("IDSPRAW").toInt(), id);
    EXPECT_EQ(f->Wiersze()->recordCount(), 1);
    zamknijSesje(f, QStringLiteral("RB50"));
}

// The opener rebuilds an open report of a unit group from its members.
TEST_F(FormularzRB50, TheOpenerRebuildsAGroupsOpenReport)
{
    const int kGrupa = 90050;
    dodajJednostke(101);
    dodajJednostke(102);
    grupa(kGrupa, {101, 102});
    for (int j : {101, 102}) {
        const int r = raport(j, planJednostki(j), QDate(2020, 1, 10));
        wiersz(r, j, "W", "G", "01010", "201", "0", 10, j == 101 ? 1 : 2);
    }
    const int planGrupy = planJednostki(kGrupa);
    const int id = raport(kGrupa, planGrupy);
    int wierszy = -1;
    okno = [&](QDialog &d) {
        if (auto *f = qobject_cast<TfrmInpRB50JB *>(&d)) {
            f->UstawFiltrZakladki(ZakladkiRB50::Indeks(QStringLiteral("W"), QStringLiteral("G")));
            wierszy = f->Wiersze()->recordCount();
            f->Sterownik().ZapisujPrzyZamknieciu = false;
        }
        return int(QDialog::Rejected);
    };
    InpRB50JB::OtworzSprawozdanie(false, planGrupy, 0);
    okno = nullptr;
    EXPECT_EQ(wierszy, 1) << komunikaty().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(zapisane(id), QStringList{QStringLiteral("0 W G 010 01010 201 0 20.00 3.00")});
}

} // namespace

// Each version of the Rb-50 printouts that a new installation's database
// names, printed from a saved report of a period within the version's dates
// (the fourth quarter of its first year) through the form's own command: the
// version's file is the one laid out, and the report's amount is on it (in
// whole złoty on the rounded printout).
TEST_F(FormularzRB50, EachVersionANewInstallationNamesPrintsASavedReportOfItsPeriod)
{
    wykonaj(QStringLiteral("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES ('RIO', 'Regionalna Izba Obrachunkowa')"));
    kontekst.TYPJST = QStringLiteral("G");
    struct WersjaRB50 {
        QString obiekt, plik;
        QDate od, do_;
    };
    QList<WersjaRB50> wersje;
    for (const QVariantList &r : testing_support::wiersze(baza(), QStringLiteral("SELECT NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO "
                                                                              "FROM S_OBIEKTYWERSJE WHERE NAZWAOBIEKTU LIKE 'jb_frSprRB50%' "
                                                                              "ORDER BY NAZWAOBIEKTU, DATAOD")))
        wersje.append({r.value(0).toString().trimmed(), r.value(1).toString().trimmed(), r.value(2).toDate(), r.value(3).toDate()});
    // The forms of September 2005 and of 2014 before the current one, each plain, e-signed and (but one) in złoty.
    ASSERT_GE(wersje.size(), 8);
    QSet<QString> lata;
    int n = 0;
    for (const WersjaRB50 &v : wersje) {
        SCOPED_TRACE((v.obiekt + QStringLiteral(" -> ") + v.plik).toStdString());
        const QDate koniec(v.od.year(), 12, 31);
        ASSERT_LE(koniec, v.do_);
        const QString rok = QString::number(koniec.year() % 100).rightJustified(2, QLatin1Char('0'));
        if (!lata.contains(rok)) {
            czwartyKwartal(rok);
            lata.insert(rok);
        } else {
            kontekst.ROK = rok;
            kontekst.DPOCZ = QDate(koniec.year(), 10, 1);
            kontekst.DKON = koniec;
        }
        const bool zl = v.obiekt.contains(QLatin1String("_zl"));
        const bool ePodpis = v.obiekt.contains(QLatin1String("_epodpis"));
        // An amount of this report alone.
        const int grosze = 123456 + 11111 * ++n;
        const int zlote = (grosze + 50) / 100;
        const QString kwota = zl ? QStringLiteral("%1 %2").arg(zlote / 1000).arg(zlote % 1000, 3, 10, QLatin1Char('0'))
                                 : QStringLiteral("%1 %2,%3")
                                       .arg(grosze / 100000)
                                       .arg(grosze / 100 % 1000, 3, 10, QLatin1Char('0'))
                                       .arg(grosze % 100, 2, 10, QLatin1Char('0'));
        // The report of the plan row, moved to the version's year.
        wykonaj(QStringLiteral("UPDATE JBSPRAWPLAN SET ROK=? WHERE PODTYP=?"), {rok, m_podtyp});
        const int id = raport(kJb, m_podtyp, ePodpis ? koniec.addDays(20) : QDate());
        wiersz(id, kJb, "W", "G", "01010", "201", "0", grosze / 100.0, 1000.25);
        wiersz(id, kJb, "W", "G", "01010", "3030", "", grosze / 100.0, 1000.25, "1");
        wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET ROK=?, DAT_SKW=? WHERE IDSPRAW=?"), {rok, data(koniec), id});
        wykonaj(QStringLiteral("UPDATE JBSPRAWAKT SET ROK=? WHERE IDSPRAW=?"), {rok, id});
        wykonaj(QStringLiteral("UPDATE JBRB50 SET ROK=? WHERE IDSPRAW=?"), {rok, id});
        if (ePodpis)
            wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZDEPODPIS (ID_EPODPIS, IDSPRAW, ROLA, ZUPOWAZNIENIA, PODPISUJACY, DATA_WAZNOSCI, "
                                   "ID_SPRAWXML) VALUES (?, ?, 'Kierownik jednostki', 0, 'Jan Kowalski', ?, 1)"),
                    {n, id, data(koniec.addDays(20))});
        ASSERT_NE(otworzRB50(), nullptr) << komunikaty().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(pole("IDSPRAW").toInt(), id);
        auto f = pokaz();
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        QList<druk::PrzygotowanyWydruk> podglady;
        QString zaladowany;
        okno = [&](QDialog &d) {
            if (auto *p = qobject_cast<TPodgladForm *>(&d)) {
                podglady << p->wydruk();
                zaladowany = QFileInfo(f->frReport1.PlikZaladowany()).fileName();
            }
            return int(QDialog::Accepted);
        };
        f->DrukujSprawozdanie(zl, ePodpis ? 1 : 0);
        okno = nullptr;
        ASSERT_EQ(podglady.size(), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(zaladowany, v.plik);
        const QString tekst = podglad_testowy::TekstStron(podglady.first());
        EXPECT_TRUE(tekst.contains(kwota)) << kwota.toStdString() << "\n" << tekst.toStdString();
        zamknijSesje(f, QStringLiteral("RB50"));
        for (const char *t : {"JBRB50", "JBSPRAWAKT", "JBSPRAWOZD", "JBSPRAWOZDEPODPIS"})
            wykonaj(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }
}
