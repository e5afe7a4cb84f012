/*
 * Builds the environment in which report-session tests run and takes it down again. Setup
 * registers a family of test modules, routes modal windows to callbacks the test supplies and
 * points the verification at a temporary rules folder. A test then writes header rows and rules,
 * opens a session through `uRTUtilsJB`, and reads or edits the module's tables by position. The
 * module and its counter are file-level state shared by the registered families, so teardown has
 * to end the sessions before it deletes the module and resets the counter.
 */
#include "SesjaTestowa.h"
#include "reports/framework/formularz/UwagiJB.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/framework/weryfikacja/TFrmBledyJB.h"
#include "reports/framework/weryfikacja/bladDMJB.h"
#include "support/StanSesjiTestu.h"
#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"
#include "platform/db/MemTable.h"

#include <QFile>
#include <QPointer>

namespace {

// A QPointer turns null by itself when the module is destroyed elsewhere, so teardown can delete
// through it without freeing the module twice.
QPointer<TdtmSprawJB> s_modul;
int s_licznik = 0;

// The test module of Rb-27ZZ with its annex table besides the main one.
class ModulZZalacznikiem : public ModulTestowy {
public:
    ModulZZalacznikiem(const KontekstSesji *k)
        : ModulTestowy(k, QStringLiteral("JBRBZZ"), QStringLiteral("RBZZ"), false,
                       {{QStringLiteral("MemRBZZdu"), TabeleSprawozdan::PolaPamieci(QStringLiteral("JBRBZZDU")), {}}})
    {
    }
};

} // namespace

void SesjaTestowa::SetUp()
{
    BazaTestowa::SetUp();
    // The error list is recognised by its class and counted even when `listaBledow` is unset. The
    // previous handler is kept because this one captures the fixture and must be replaced before
    // the fixture goes.
    m_poprzednie = UstawPokazywanieModalne([this](QDialog &d) {
        if (auto *lista = qobject_cast<TFrmBledyJB *>(&d)) {
            ++pokazaneListy;
            return listaBledow ? listaBledow(*lista) : int(QDialog::Rejected);
        }
        if (!okno)
            return int(QDialog::Rejected);
        return okno(d);
    });
    auto &u = uslugi().daj<UslugiSesjiSprawozdan>();
    auto rodzina = [this](const QString &typ) {
        return ModulSprawozdanSzczegoly::Acquire(s_modul, s_licznik, [this, typ]() -> TdtmSprawJB * {
            // The flag is read when the module is created, not here in setup, so a test may set it
            // any time before it opens the session.
            if (typ == QLatin1String("RBZZ") && zZalacznikiem)
                return new ModulZZalacznikiem(&kontekst);
            const bool jeden = typ == QLatin1String("ST");
            // The main table of a one-letter type is "Mem" + type + "2".
            QVector<RodzinaSprawozdan::Tabela> dodatkowe;
            // For example "P" gets the additional table "MemP2", while "RB30" and "ST" get none.
            if (typ.size() == 1)
                dodatkowe.append({QStringLiteral("Mem") + typ + QStringLiteral("2"),
                                  TabeleSprawozdan::PolaPamieci(TabeleSprawozdan::TabelaKodu(typ, true)), {}});
            return new ModulTestowy(&kontekst, TabeleSprawozdan::TabelaKodu(typ, true), typ, jeden, std::move(dodatkowe));
        });
    };
    // One value is copied under five keys, so these families hand out the same module and share
    // one counter.
    const RodzinaSesji r{.Pobierz = rodzina, .Zwolnij = [] { return ModulSprawozdanSzczegoly::Release(s_modul, s_licznik); },
                          .UtworzPozycje = {}};
    u.Rodziny[QStringLiteral("RB")] = r;
    u.Rodziny[QStringLiteral("RbST")] = r;
    u.Rodziny[QStringLiteral("PU")] = r;
    u.Rodziny[QStringLiteral("DW")] = r;
    u.Rodziny[QStringLiteral("PRB")] = r;
    // A session's print module is the one the test made on its database
    // (none when it made none); the session neither makes nor frees it.
    u.UtworzModulDruku = [](bool, int, ModulDrukuSesji &modul) {
        // The print module is looked up when a session asks for it, so a test can create it after
        // setup.
        modul = ModulDrukuSesji(dmDrukJB::DtmDrukJB(), [](TdtmDrukJB *) {});
        return true;
    };

    UstawBazySesji(kontekst.DB_JB, kontekst.DBi_JB);
    wykonaj(QStringLiteral("DELETE FROM JBS_BLEDY"));
    wykonaj(QStringLiteral("DELETE FROM JBS_BLEDYPL"));
    ASSERT_TRUE(m_reguly.isValid());
    bladDMJB::UstawFolderRegul(m_reguly.path());
    // The folder must be set first, because `skryptRegul` asks `bladDMJB` for the path it writes
    // to.
    skryptRegul(QStringLiteral("// bez reguł\n"));
}

void SesjaTestowa::TearDown()
{
    // Sessions a test left open end before their module goes.
    while (uRTUtilsJB::ZamknijSprawozdanie(QString())) {
    }
    delete s_modul.data();
    s_modul = nullptr;
    s_licznik = 0;
    FreeInpJB();
    bladDMJB::DataModule1JBZwolnij();
    bladDMJB::UstawFolderRegul(QString());
    UstawStanSesji(TStanSesji());
    UstawPokazywanieModalne(m_poprzednie);
    uslugi().wyczysc();
    BazaTestowa::TearDown();
}

void SesjaTestowa::wpiszUwage(const QString &tekst)
{
    // The text is captured by value and the handler stays in place until `okno` is assigned again.
    // Dialogs other than the remarks editor are rejected.
    okno = [tekst](QDialog &d) {
        auto *uwagi = qobject_cast<TFrmUwagiJB *>(&d);
        if (!uwagi)
            return int(QDialog::Rejected);
        uwagi->show();
        uwagi->MemoUwagi->setPlainText(tekst);
        uwagi->BtnZamknij->click();
        return uwagi->result();
    };
}

ModulTestowy *SesjaTestowa::modul() const
{
    // The cast holds because the factory creates only `ModulTestowy` or a class derived from it; a
    // null pointer stays null.
    return static_cast<ModulTestowy *>(s_modul.data());
}

QVariant SesjaTestowa::pole(const char *nazwa) const
{
    const TdtmSprawJB *m = dtmSprawJB();
    return m ? m->MemSprawozd->fieldByName(QString::fromLatin1(nazwa)).value() : QVariant();
}

bool SesjaTestowa::naPozycji(db::DataSet &t, int id)
{
    return t.locate(QStringLiteral("ID_S_SPRPO"), id);
}

double SesjaTestowa::kwota(db::DataSet &t, int id, const char *pole)
{
    // The lookup moves the table's cursor, which stays on the found row after the amount is read.
    if (!naPozycji(t, id))
        return -999999;
    return t.fieldByName(QString::fromLatin1(pole)).asFloat();
}

void SesjaTestowa::wpisz(db::DataSet &t, int id, const char *pole, double kwota)
{
    // A missing row ends this helper only; the calling test carries on with its next statement.
    ASSERT_TRUE(naPozycji(t, id)) << id;
    t.edit();
    t.fieldByName(QString::fromLatin1(pole)).setAsFloat(kwota);
    t.post();
}

int SesjaTestowa::dodajWersje(const QString &typ, int wersja, const QDate &dataZak, int podtyp, int czast,
                              const QString &okres, const QDate &datSkw)
{
    // An invalid date becomes NULL; a valid one is bound as a date on a server and otherwise as
    // ISO text, such as "2019-12-31".
    auto data = [this](const QDate &d) { return !d.isValid() ? QVariant() : serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate)); };
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DATAZAK, "
                           "DAT_SKW, NODATA, AUTOSUM, CZAST, COUNTB, COUNTO, COUNTI) VALUES (?, ?, '19', ?, 0, ?, ?, ?, ?, "
                           "?, 'N', 'T', ?, 0, 0, 0)"),
            {kJb, kJst, okres, typ, podtyp, wersja, data(dataZak), data(datSkw), czast});
    // Taking the highest number as the new row's relies on IDSPRAW growing with each insert.
    const int id = liczba(QStringLiteral("SELECT MAX(IDSPRAW) FROM JBSPRAWOZD"));
    // The registry keeps one row per unit, type, subtype, part, period and year. Adding version 0
    // and then version 1 of "RB30" inserts the row first and then repoints it, so the latest call
    // wins, whatever its version number.
    const int jest = liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR=? AND PODTYP=? AND "
                                           "CZAST=? AND OKRES=? AND ROK='19'"),
                            {kJb, typ, podtyp, czast, okres});
    if (jest)
        wykonaj(QStringLiteral("UPDATE JBSPRAWAKT SET IDSPRAW=?, WERSJA=? WHERE ID_JB=? AND TYPSPR=? AND PODTYP=? AND "
                               "CZAST=? AND OKRES=? AND ROK='19'"),
                {id, wersja, kJb, typ, podtyp, czast, okres});
    else
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                               "CZAST) VALUES (?, ?, ?, '19', ?, 0, ?, ?, ?, ?)"),
                {id, kJb, kJst, okres, typ, podtyp, wersja, czast});
    return id;
}

bool SesjaTestowa::otworz(const QString &typ, int podtyp, bool edytowalne, int czast)
{
    // Only `EAbort` counts as a cancelled opening; other exceptions reach the test.
    try {
        uRTUtilsJB::PrzygotujSprawozdanie(edytowalne, typ, podtyp, czast);
        return true;
    } catch (const EAbort &) {
        return false;
    }
}

void SesjaTestowa::zamknij(const QString &typ)
{
    uRTUtilsJB::ZamknijSprawozdanie(typ);
}

void SesjaTestowa::skryptRegul(const QString &tekst)
{
    // Truncating drops the previous script entirely, and the file is flushed and closed when `f`
    // leaves scope.
    QFile f(bladDMJB::PlikRegul(QStringLiteral("definicjaJB.pas")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(tekst.toUtf8());
}

void SesjaTestowa::regula(const QString &typ, const QString &funkcja, const QString &rodzaj, const QString &pole)
{
    // KOLEJN is the current row count plus one; as setup empties the table, a test's first rule
    // gets 1 and its second 2. `pole` fills both POLE and POLEOPIS, and the message and expression
    // texts are derived from the function name, so a test can tell which rule fired.
    wykonaj(QStringLiteral("INSERT INTO JBS_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, SPRAWOZDAN, "
                           "TYP, PRZEKAZ, ZRODLO, DPOCZ, DKON) VALUES (?, ?, ?, ?, ?, ?, ?, 'GMPW', ?, '1', 'MF', ?, ?)"),
            {typ, pole, liczba(QStringLiteral("SELECT COUNT(*) FROM JBS_BLEDY")) + 1, funkcja, pole,
             QStringLiteral("Treść ") + funkcja, QStringLiteral("W ") + funkcja, rodzaj, QDate(2001, 1, 1),
             QDate(2080, 12, 31)});
}
