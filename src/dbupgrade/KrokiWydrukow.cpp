#include "dbupgrade/KrokiWydrukow.h"

#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/ApdejtObiektyWersje.h"
#include "dbupgrade/SqlAktualizacji.h"
#include "platform/base/WersjaProgramu.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QDate>
#include <QString>

namespace KrokiWydrukow {

namespace {

const QDate Otwarty(2080, 12, 31);
// A file whose row ends before every report date serves no date.
const QDate Wycofany(1999, 12, 31);

enum class Op {
    Dodaj,      // a version row, when its version name is missing
    Koniec,     // DATADO of the rows of the version name
    Poczatek,   // DATAOD of the rows of the version name
    OdIDo,      // both
};

struct TOperacja {
    Op op;
    const char *wersja;
    const char *obiekt = nullptr;   // Dodaj only
    QDate od = {};
    QDate do_ = {};
    bool tylkoWspolna = false;      // only in an installation shared with the sibling program
};

TOperacja dodaj(const char *obiekt, const char *wersja, QDate od, QDate do_, bool tylkoWspolna = false)
{
    return {Op::Dodaj, wersja, obiekt, od, do_, tylkoWspolna};
}

TOperacja koniec(const char *wersja, QDate do_, bool tylkoWspolna = false)
{
    return {Op::Koniec, wersja, nullptr, {}, do_, tylkoWspolna};
}

TOperacja poczatek(const char *wersja, QDate od, bool tylkoWspolna = false)
{
    return {Op::Poczatek, wersja, nullptr, od, {}, tylkoWspolna};
}

TOperacja odIDo(const char *wersja, QDate od, QDate do_)
{
    return {Op::OdIDo, wersja, nullptr, od, do_, false};
}

// The operations in order, in one transaction: a failure leaves the table as
// it was and reaches the ladder, which treats it as the row says.
bool wykonaj(TAktualizacjaBazy &a, std::initializer_list<TOperacja> operacje)
{
    if (!a.JestTabela(QStringLiteral("S_OBIEKTYWERSJE")))
        return true;
    db::Database &b = a.Baza();
    aktualizacja::WTransakcji(b, [&] {
        for (const TOperacja &o : operacje) {
            if (o.tylkoWspolna && !a.WspolnaInstalacja())
                continue;
            const QString wersja = QString::fromLatin1(o.wersja);
            // Rows are told by their version name as stored.
            const QString gdzie = QStringLiteral("WHERE NAZWAWERSJIOBIEKTU = ?");
            switch (o.op) {
            case Op::Dodaj:
                if (!a.IstniejeWersjaObiektu(wersja))
                    aktualizacja::Wykonaj(b,
                                          QStringLiteral("INSERT INTO S_OBIEKTYWERSJE (NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, TYPOBIEKTU, "
                                                         "IDWERSJIOBIEKTU, DATAOD, DATADO) VALUES (?, ?, NULL, NULL, ?, ?)"),
                                          {QString::fromLatin1(o.obiekt), wersja, o.od, o.do_});
                break;
            case Op::Koniec:
                aktualizacja::Popraw(b, QStringLiteral("S_OBIEKTYWERSJE"), QStringLiteral("DATADO = ?"), gdzie + QStringLiteral(" AND DATADO <> ?"),
                                     {o.do_}, {wersja, o.do_});
                break;
            case Op::Poczatek:
                aktualizacja::Popraw(b, QStringLiteral("S_OBIEKTYWERSJE"), QStringLiteral("DATAOD = ?"), gdzie + QStringLiteral(" AND DATAOD <> ?"),
                                     {o.od}, {wersja, o.od});
                break;
            case Op::OdIDo:
                aktualizacja::Popraw(b, QStringLiteral("S_OBIEKTYWERSJE"), QStringLiteral("DATAOD = ?, DATADO = ?"),
                                     gdzie + QStringLiteral(" AND (DATAOD <> ? OR DATADO <> ?)"), {o.od, o.do_}, {wersja, o.od, o.do_});
                break;
            }
        }
    });
    return true;
}

} // namespace

bool WersjeBILJ(TAktualizacjaBazy &a)
{
    const QDate od2003(2003, 1, 1), do2007(2007, 12, 31), od2008(2008, 1, 1);
    return wykonaj(a, {dodaj("frSprBILJa.frf", "frSprBILJa.frf", od2008, Otwarty), dodaj("frSprBILJa.frf", "frSprBILJ_06a.frf", od2003, do2007),
                       dodaj("frSprBILJ_ZLa.frf", "frSprBILJ_ZLa.frf", od2008, Otwarty),
                       dodaj("frSprBILJ_ZLa.frf", "frSprBILJ_ZL_06a.frf", od2003, do2007)});
}

bool WersjaN21(TAktualizacjaBazy &a)
{
    return wykonaj(a, {dodaj("jb_frSprN21.frf", "jb_frSprN21a.frf", QDate(2010, 1, 1), Otwarty)});
}

bool WersjeWS2010(TAktualizacjaBazy &a)
{
    // The ends first, then the versions of 2010.
    return wykonaj(a, {koniec("jb_frSprWS.frf", QDate(2009, 12, 31)), koniec("frSprWS.frf", QDate(2009, 12, 31)),
                       dodaj("frSprWS.frf", "frSprWS_2010.frf", QDate(2010, 1, 1), Otwarty),
                       dodaj("jb_frSprWS.frf", "jb_frSprWS_2010.frf", QDate(2010, 1, 1), Otwarty)});
}

bool WersjeCzesciowe(TAktualizacjaBazy &a)
{
    const QDate od(2010, 1, 1);
    return wykonaj(a, {dodaj("_czastdoch.frf", "_czastdoch.frf", od, Otwarty), dodaj("_czastwy.frf", "_czastwy.frf", od, Otwarty),
                       dodaj("jb_czastdoch.frf", "jb_czastdoch.frf", od, Otwarty), dodaj("jb_czastwy.frf", "jb_czastwy.frf", od, Otwarty)});
}

bool WersjeDW2013(TAktualizacjaBazy &a)
{
    const QDate do2013(2013, 12, 31), od2014(2014, 1, 1);
    return wykonaj(a, {dodaj("jb_frSprD.frf", "jb_frSprD_3.frf", QDate(2006, 6, 21), do2013), poczatek("jb_frSprD.frf", od2014),
                       dodaj("jb_frSprW.frf", "jb_frSprW_3.frf", QDate(2010, 1, 21), do2013), poczatek("jb_frSprW_2010.frf", od2014),
                       dodaj("frSprD.frf", "frSprD_5.frf", QDate(2006, 6, 21), do2013), poczatek("frSprD.frf", od2014),
                       dodaj("frSprW.frf", "frSprW_3.frf", QDate(2010, 1, 21), do2013), poczatek("frSprW_2010.frf", od2014)});
}

bool WersjeWydrukow2014(TAktualizacjaBazy &a)
{
    const QDate od(2014, 3, 1), do_(2014, 2, 28), od2010(2010, 1, 1);
    wykonaj(a, {dodaj("jb_frSprNWS.frf", "jb_frSprNWS.frf", od, Otwarty)});
    // The files of March 2014 were given by the upgrade of 3.9.81: a database
    // recorded at that version or later keeps its rows as they are (the step
    // run on its own, outside the ladder, writes them).
    if (!a.JestTabela(QStringLiteral("S_OBIEKTYWERSJE"))
        || (!a.WersjaPrzedKrokami().isEmpty() && PorownajWersje(a.WersjaPrzedKrokami(), QStringLiteral("3.9.81")) >= 0))
        return true;
    return wykonaj(a, {poczatek("jb_frSprD.frf", od), poczatek("jb_frSprRB30.frf", od), poczatek("jb_frSprP.frf", od),
                       poczatek("jb_frSprRB50.frf", od), poczatek("jb_frSprRB34.frf", od), poczatek("jb_frSprW_2010.frf", od),
                       dodaj("jb_frSprD.frf", "jb_frSprD_5.frf", QDate(2014, 1, 1), do_), dodaj("jb_frSprRB30.frf", "jb_frSprRB30_5.frf", od2010, do_),
                       dodaj("jb_frSprP.frf", "jb_frSprP_5.frf", od2010, do_), dodaj("jb_frSprRB50.frf", "jb_frSprRB50_5.frf", od2010, do_),
                       dodaj("jb_frSprRB34.frf", "jb_frSprRB34_5.frf", od2010, do_),
                       dodaj("jb_frSprW_2010.frf", "jb_frSprW_2010_5.frf", od2010, QDate(2014, 1, 1))});
}

bool DodajWersjeWydrukow2014(TAktualizacjaBazy &a)
{
    const QDate do_(2014, 2, 28), od(2014, 3, 1);
    return wykonaj(a, {koniec("jb_frSprWS_2010.frf", do_), koniec("jb_frSprP_5.frf", do_),
                       dodaj("jb_frSprWS.frf", "jb_frSprWS_2014.frf", od, Otwarty), dodaj("jb_frSprP.frf", "jb_frSprP_2014.frf", od, Otwarty)});
}

bool WersjeRB50iRB33_2018(TAktualizacjaBazy &a)
{
    const QDate od(2018, 1, 1), do_(2017, 9, 30);
    return wykonaj(a, {dodaj("frSprRB50.frf", "frSprRB50_6.frf", od, do_), dodaj("frSprRB50_zl.frf", "frSprRB50_6_zl.frf", od, do_),
                       dodaj("frSprRB33.frf", "frSprRB33_6.frf", od, do_), dodaj("jb_frSprRB50.frf", "jb_frSprRB50_6.frf", od, do_),
                       dodaj("jb_frSprRB50_zl.frf", "jb_frSprRB50_6_zl.frf", od, do_), dodaj("jb_frSprRB33.frf", "jb_frSprRB33_6.frf", od, do_),
                       dodaj("jb_frSprRB50_epodpis.frf", "jb_frSprRB50_6_epodpis.frf", od, do_),
                       poczatek("jb_frSprRB30.frf", QDate(2017, 10, 1))});
}

bool WersjeNWS(TAktualizacjaBazy &a)
{
    const QDate od(2008, 1, 1), do_(2017, 9, 30), od2(2017, 10, 1);
    return wykonaj(a, {dodaj("jb_frSpr_Dzial_NWS.frf", "jb_frSpr_Dzial_NWS.frf", od, do_),
                       dodaj("jb_frSpr_Dzial_NWS.frf", "jb_frSpr_Dzial_NWS01.frf", od2, Otwarty),
                       dodaj("frSprNWS_Dzial.frf", "frSprNWS_Dzial.frf", od, do_), dodaj("frSprNWS_Dzial.frf", "frSprNWS_Dzial01.frf", od2, Otwarty)});
}

bool WersjePiRB30_2018(TAktualizacjaBazy &a)
{
    const QDate od2018(2018, 1, 1), do2017(2017, 12, 31), od2010(2010, 1, 1);
    return wykonaj(a, {
                          dodaj("frSprP.frf", "frSprP_2018.frf", od2018, Otwarty, true),
                          koniec("frSprP_2014.frf", do2017, true),
                          dodaj("jb_frSprP.frf", "jb_frSprP_2018.frf", od2018, Otwarty),
                          koniec("jb_frSprP_2014.frf", do2017),
                          dodaj("frSprRB30.frf", "frSprRB30_2017.frf", od2010, do2017, true),
                          poczatek("frSprRB30.frf", od2018, true),
                          dodaj("frSprRB30_epodpis.frf", "frSprRB30_epodpis_2017.frf", od2010, do2017, true),
                          poczatek("frSprRB30_epodpis.frf", od2018, true),
                          dodaj("jb_frSprRB30.frf", "jb_frSprRB30_2017.frf", od2010, do2017),
                          poczatek("jb_frSprRB30.frf", od2018),
                          dodaj("jb_frSprRB30_epodpis.frf", "jb_frSprRB30_epodpis_2017.frf", od2010, do2017),
                          poczatek("jb_frSprRB30_epodpis.frf", od2018),
                      });
}

bool WycofajWydrukRB30_2018(TAktualizacjaBazy &a)
{
    return wykonaj(a, {koniec("frSprRB30_2017.frf", Otwarty), koniec("frSprRB30.frf", Wycofany),
                       koniec("frSprRB30_epodpis_2017.frf", Otwarty), koniec("frSprRB30_epodpis.frf", Wycofany),
                       koniec("jb_frSprRB30_2017.frf", Otwarty), koniec("jb_frSprRB30.frf", Wycofany),
                       koniec("jb_frSprRB30_epodpis_2017.frf", Otwarty), koniec("jb_frSprRB30_epodpis.frf", Wycofany)});
}

bool AktualizujRB30_2018(TAktualizacjaBazy &a)
{
    const QDate do2017(2017, 12, 31), od2018(2018, 1, 1);
    return wykonaj(a, {odIDo("frSprRB30.frf", Wycofany, Wycofany), odIDo("jb_frSprRB30.frf", Wycofany, Wycofany),
                       koniec("frSprRB30_2017.frf", do2017), koniec("jb_frSprRB30_2017.frf", do2017),
                       dodaj("frSprRB30.frf", "frSprRB30_2018.frf", od2018, Otwarty),
                       dodaj("jb_frSprRB30.frf", "jb_frSprRB30_2018.frf", od2018, Otwarty)});
}

bool KoniecRB33iRB50(TAktualizacjaBazy &a)
{
    return wykonaj(a, {koniec("jb_frSprRB33_6.frf", Otwarty), koniec("jb_frSprRB50_6_epodpis.frf", Otwarty),
                       koniec("jb_frSprRB50_6_zl.frf", Otwarty), koniec("jb_frSprRB50_6.frf", Otwarty), koniec("frSprRB50_6_zl.frf", Otwarty),
                       koniec("frSprRB50_6.frf", Otwarty)});
}

bool WersjeW2019(TAktualizacjaBazy &a)
{
    const QDate od(2019, 1, 1), do_(2018, 12, 31);
    return wykonaj(a, {dodaj("jb_frSprW.frf", "jb_frSprW_2019.frf", od, Otwarty), koniec("jb_frSprW_2010.frf", do_),
                       dodaj("jb_frSprW_epodpis.frf", "jb_frSprW_2019_epodpis.frf", od, Otwarty), koniec("jb_frSprW_epodpis.frf", do_)});
}

bool WersjaW2019Delvano(TAktualizacjaBazy &a)
{
    return wykonaj(a, {dodaj("frSprW.frf", "frSprW_2019.frf", QDate(2019, 1, 1), Otwarty), koniec("frSprW_2010.frf", QDate(2018, 12, 31))});
}

// ---- the versions of 2010 kept through the row updater ------------------------------------------

namespace {

struct TWersja {
    const char *obiekt, *wersja;
    QDate od, do_;
};

// Each row inserted or brought to its values; the first that cannot be
// written is reported by the updater and ends the run (false).
bool apdejt(TApdejtObiektyWersje &u, const QString &komunikat, std::initializer_list<TWersja> wersje)
{
    u.KomunikatBledu = komunikat;
    for (const TWersja &w : wersje) {
        u.NazwaWersjiObiektu = QString::fromLatin1(w.wersja);
        u.NazwaObiektu = QString::fromLatin1(w.obiekt);
        u.DataOd = w.od;
        u.DataDo = w.do_;
        if (!u.Apdejt())
            return false;
    }
    return true;
}

const QDate Od2006(2006, 6, 21), Do2009(2009, 12, 31), Od2010(2010, 1, 1);

} // namespace

bool sObiektyWersje_2010_02_03_uzupelnienie(TAktualizacjaBazy &a)
{
    TApdejtObiektyWersje u(a.Baza());
    // The reports name the step as the ladder runs it ("3.8.0: ...").
    u.KontekstBledu = a.BiezacyKrok().isEmpty() ? QStringLiteral("uUpgradeData.sObiektyWersje_2010_02_03_uzupelnienie") : a.BiezacyKrok();
    if (!apdejt(u,
                QStringLiteral("Błąd w trakcie aktualizacji listy prawidłowych wzorców eksportu do excela sprawozdań o wydatkach na rok 2010 "
                               "i późniejsze."),
                {{"W2.xls", "W2_2009.xls", Od2006, Do2009}, {"W2.xls", "W2.xls", Od2010, Otwarty},
                 {"jb_W2.xls", "jb_W2_2009.xls", Od2006, Do2009}, {"jb_W2.xls", "jb_W2.xls", Od2010, Otwarty}}))
        return false;
    // The printout of the sections of a chosen part for 2006 and earlier
    // keeps its file under a name of its own; a failure is told and the
    // rows after it are still written.
    u.KomunikatBledu = QStringLiteral("Błąd w trakcie aktualizacji nazwy szablonu wydruku „Raporty Analityczne - rozdziały dla wybranego "
                                      "działu” w konsolidacji sprawozdań o wydatkach na rok 2006 i wcześniejsze.");
    u.NazwaWersjiObiektuPoprzednia = QStringLiteral("rptScalW2AnalitRozdzialy_.frf");
    u.NazwaWersjiObiektu = QStringLiteral("rptScalW2AnalitRozdzialy_1.frf");
    u.NazwaObiektu = QStringLiteral("rptScalW2AnalitRozdzialy.frf");
    u.DataOd = QDate(2003, 1, 1);
    u.DataDo = QDate(2006, 6, 20);
    u.ZmienWersje();
    return apdejt(u,
                  QStringLiteral("Błąd w trakcie aktualizacji listy szablonów wydruku w konsolidacji sprawozdań o wydatkach na rok 2010 i "
                                 "późniejsze."),
                  {{"rptScalW2.frf", "rptScalW2_2009.frf", Od2006, Do2009},
                   {"rptScalW2.frf", "rptScalW2.frf", Od2010, Otwarty},
                   {"frSprScalW.frf", "frSprScalW_2009.frf", Od2006, Do2009},
                   {"frSprScalW.frf", "frSprScalW.frf", Od2010, Otwarty},
                   {"rptScalW2Analit.frf", "rptScalW2Analit_2009.frf", Od2006, Do2009},
                   {"rptScalW2Analit.frf", "rptScalW2Analit.frf", Od2010, Otwarty},
                   {"rptScalW2Analit2.frf", "rptScalW2Analit2_2009.frf", Od2006, Do2009},
                   {"rptScalW2Analit2.frf", "rptScalW2Analit2.frf", Od2010, Otwarty},
                   {"rptScalW2AnalitSumDzial.frf", "rptScalW2AnalitSumDzial_2009.frf", Od2006, Do2009},
                   {"rptScalW2AnalitSumDzial.frf", "rptScalW2AnalitSumDzial.frf", Od2010, Otwarty},
                   {"rptScalW2AnalitRozdzialy.frf", "rptScalW2AnalitRozdzialy_2009.frf", Od2006, Do2009},
                   {"rptScalW2AnalitRozdzialy.frf", "rptScalW2AnalitRozdzialy.frf", Od2010, Otwarty}});
}

bool sObiektyWersje_RB30_33_34_dotyczy_2010_02_03(TAktualizacjaBazy &a)
{
    TApdejtObiektyWersje u(a.Baza());
    // The reports name the step as the ladder runs it ("3.8.0: ...").
    u.KontekstBledu = a.BiezacyKrok().isEmpty() ? QStringLiteral("uUpgradeData.sObiektyWersje_RB30_33_34_dotyczy_2010_02_03") : a.BiezacyKrok();
    const QDate od2000(2000, 1, 1);
    return apdejt(u, QStringLiteral("Błąd w trakcie aktualizacji listy wydruków RB30, RB33, Rb34 na rok 2009, 2010 i późniejsze."),
                  {{"frSprRB30.frf", "frSprRB30_2009.frf", od2000, Do2009},
                   {"frSprRB30.frf", "frSprRB30.frf", Od2010, Otwarty},
                   {"jb_frSprRB30.frf", "jb_frSprRB30_2009.frf", od2000, Do2009},
                   {"jb_frSprRB30.frf", "jb_frSprRB30.frf", Od2010, Otwarty},
                   {"frSprRB33.frf", "frSprRB33_2009.frf", od2000, Do2009},
                   {"frSprRB33.frf", "frSprRB33.frf", Od2010, Otwarty},
                   {"jb_frSprRB33.frf", "jb_frSprRB33_2009.frf", od2000, Do2009},
                   {"jb_frSprRB33.frf", "jb_frSprRB33.frf", Od2010, Otwarty},
                   {"frSprRB34.frf", "frSprRB34_2009.frf", Od2006, Do2009},
                   {"frSprRB34.frf", "frSprRB34.frf", Od2010, Otwarty},
                   {"jb_frSprRB34.frf", "jb_frSprRB34_2009.frf", Od2006, Do2009},
                   {"jb_frSprRB34.frf", "jb_frSprRB34.frf", Od2010, Otwarty}});
}

// ---- the versions of the files this program ships -----------------------------------------------

namespace {

struct TWersjaDostarczana {
    const char *wersja;
    QDate od, do_;
};

struct TObiektDostarczany {
    const char *obiekt;
    std::initializer_list<TWersjaDostarczana> wersje;
    bool wspolnyZSiostra = false;   // a name the sibling program asks for as well
};

const QDate PrzedPodzialem2006(2006, 5, 31);

// The templates whose rows the ladder leaves naming files this program does
// not ship, or two files for one date, with the rows each keeps: the shipped
// version files of the template and their periods (the template's own file
// serves every other date). Dates of the files of 2005 to 2019 as the
// printouts of the families declare them.
const TObiektDostarczany ObiektyDostarczane[] = {
    // Rb-27S: the form before the split of June 2006, then the current file
    // (the ladder's "_3" and "_5" are the same form, never shipped).
    {"jb_frSprD.frf", {{"jb_frSprD_2005.frf", QDate(2000, 1, 1), PrzedPodzialem2006}}},
    // Rb-28S: the current file is the form of June 2006 to 2009; the form of
    // 2010 serves to the end of 2018 (the ladder's "_3" ended it in 2013 and
    // gave January and February 2014 to a name no printout asks for).
    {"jb_frSprW.frf",
     {{"jb_frSprW_2005.frf", QDate(2000, 1, 1), PrzedPodzialem2006},
      {"jb_frSprW_2008.frf", QDate(2007, 12, 31), QDate(2009, 12, 31)},
      {"jb_frSprW_2010.frf", QDate(2010, 1, 1), QDate(2018, 12, 31)},
      {"jb_frSprW_2019.frf", QDate(2019, 1, 1), Otwarty}}},
    {"jb_frSprW_2010.frf", {}},
    // Rb-30, Rb-33, Rb-34: the form of 2009 up to its end, the current file after.
    {"jb_frSprRB30.frf", {{"jb_frSprRB30_2009.frf", QDate(2000, 1, 1), QDate(2009, 12, 31)}}},
    {"jb_frSprRB30_epodpis.frf", {}},
    {"jb_frSprRB33.frf", {{"jb_frSprRB33_2009.frf", QDate(2000, 1, 1), QDate(2009, 12, 31)}}},
    {"jb_frSprRB34.frf", {{"jb_frSprRB34_2009.frf", QDate(2006, 6, 21), QDate(2009, 12, 31)}}},
    // Rb-50: the forms of September 2005, of 2014 and of December 2017 (the
    // current file); "_6" is the form of 2014, not of 2018.
    {"jb_frSprRB50.frf",
     {{"jb_frSprRB50_1.frf", QDate(2000, 1, 1), QDate(2005, 9, 29)},
      {"jb_frSprRB50_5.frf", QDate(2005, 9, 30), QDate(2013, 12, 31)},
      {"jb_frSprRB50_6.frf", QDate(2014, 1, 1), QDate(2017, 11, 30)}}},
    {"jb_frSprRB50_epodpis.frf",
     {{"jb_frSprRB50_1_epodpis.frf", QDate(2000, 1, 1), QDate(2005, 9, 29)},
      {"jb_frSprRB50_5_epodpis.frf", QDate(2005, 9, 30), QDate(2013, 12, 31)},
      {"jb_frSprRB50_6_epodpis.frf", QDate(2014, 1, 1), QDate(2017, 11, 30)}}},
    {"jb_frSprRB50_zl.frf",
     {{"jb_frSprRB50_zl_1.frf", QDate(2000, 1, 1), QDate(2005, 9, 29)},
      {"jb_frSprRB50_6_zl.frf", QDate(2014, 1, 1), QDate(2017, 11, 30)}}},
    // Rb-PDP: the forms of 2010, March 2014 and 2018 (the current file's own
    // row would stand beside them).
    {"jb_frSprP.frf",
     {{"jb_frSprP_5.frf", QDate(2010, 1, 1), QDate(2014, 2, 28)},
      {"jb_frSprP_2014.frf", QDate(2014, 3, 1), QDate(2017, 12, 31)},
      {"jb_frSprP_2018.frf", QDate(2018, 1, 1), Otwarty}}},
    // Rb-N: the form of 2004 to 2009 and the current one (its "a" file of
    // 2010 is not shipped).
    {"jb_frSprN21.frf",
     {{"jb_frSprN21_1.frf", QDate(2004, 1, 1), QDate(2009, 12, 31)}, {"jb_frSprN21.frf", QDate(2010, 1, 1), Otwarty}}},
    // Rb-28NWS: one file for every date.
    {"jb_frSprNWS.frf", {}},
    {"jb_frSpr_Dzial_NWS.frf", {}},
    // The Excel template of the expenditure report: one file for every date.
    // (The Rb-UZ row of 2013 under "jb_frUZ.frf" names a file no printout
    // asks for; the every-start step of 2013 writes it, so it stays.)
    {"jb_W2.xls", {}},
    // The unit balance sheet with the report date: one file from 2003 on.
    {"frSprBILJa.frf", {}, true},
    {"frSprBILJ_ZLa.frf", {}, true},
};

} // namespace

bool WersjeDostarczanychSzablonow(TAktualizacjaBazy &a)
{
    if (!a.JestTabela(QStringLiteral("S_OBIEKTYWERSJE")))
        return true;
    db::Database &b = a.Baza();
    aktualizacja::WTransakcji(b, [&] {
        for (const TObiektDostarczany &o : ObiektyDostarczane) {
            if (o.wspolnyZSiostra && a.WspolnaInstalacja())
                continue;
            const QString obiekt = QString::fromLatin1(o.obiekt);
            QStringList zostaja;
            for (const TWersjaDostarczana &w : o.wersje)
                zostaja << QString::fromLatin1(w.wersja).toUpper();
            // Rows of other files (the template's own included) go.
            for (const QVariantList &r : db::selectRows(b, QStringLiteral("SELECT NAZWAWERSJIOBIEKTU FROM S_OBIEKTYWERSJE "
                                                                          "WHERE UPPER(NAZWAOBIEKTU) = ?"),
                                                        {obiekt.toUpper()})) {
                const QString wersja = r.value(0).toString();
                if (!zostaja.contains(wersja.toUpper()))
                    aktualizacja::Wykonaj(b, QStringLiteral("DELETE FROM S_OBIEKTYWERSJE WHERE UPPER(NAZWAOBIEKTU) = ? "
                                                            "AND NAZWAWERSJIOBIEKTU = ?"),
                                          {obiekt.toUpper(), wersja});
            }
            for (const TWersjaDostarczana &w : o.wersje) {
                const QString wersja = QString::fromLatin1(w.wersja);
                // A file written twice would answer its dates twice: it is kept once.
                const int wierszy = db::scalar(b, QStringLiteral("SELECT COUNT(*) FROM S_OBIEKTYWERSJE WHERE UPPER(NAZWAWERSJIOBIEKTU) = ?"),
                                               {wersja.toUpper()})
                                        .toInt();
                if (wierszy > 1)
                    aktualizacja::Wykonaj(b, QStringLiteral("DELETE FROM S_OBIEKTYWERSJE WHERE UPPER(NAZWAWERSJIOBIEKTU) = ?"),
                                          {wersja.toUpper()});
                if (wierszy != 1) {
                    a.DodajWersjeObiektu(obiekt, wersja, w.od, w.do_);
                    continue;
                }
                aktualizacja::Popraw(b, QStringLiteral("S_OBIEKTYWERSJE"), QStringLiteral("NAZWAOBIEKTU = ?, DATAOD = ?, DATADO = ?"),
                                     QStringLiteral("WHERE UPPER(NAZWAWERSJIOBIEKTU) = ? AND (DATAOD IS NULL OR DATADO IS NULL "
                                                    "OR DATAOD <> ? OR DATADO <> ? OR NAZWAOBIEKTU <> ?)"),
                                     {obiekt, w.od, w.do_}, {wersja.toUpper(), w.od, w.do_, obiekt});
            }
        }
    });
    return true;
}

} // namespace KrokiWydrukow
