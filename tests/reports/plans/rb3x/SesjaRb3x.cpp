/*
 * Builds a report session on the test database and gives tests two ways to put rows into it. Setup
 * registers the report families, templates and print module and adds plan rows; opening a report
 * on such a row then makes the current session that the form is built on. Rows go either straight
 * into the database by SQL or through the form's in-memory section tables, as if typed. Period,
 * year and unit come from the shared context at the moment of each call, so a period change
 * belongs before the plan rows and reports that depend on it.
 */
#include "SesjaRb3x.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/plans/rb/RejestracjaRB.h"
#include "reports/plans/rb/dmSprawJB_RB.h"
#include "reports/plans/rb3x/InpRB30JB.h"
#include "reports/plans/rb3x/InpRB31JB.h"
#include "reports/plans/rb3x/InpRB32JB.h"
#include "reports/plans/rb3x/InpRB33JB.h"
#include "reports/plans/rb3x/InpRB34JB.h"
#include "reports/plans/rb3x/RejestracjaRb3x.h"
#include "platform/db/MemTable.h"
#include "support/TestDb.h"

void SesjaRb3x::SetUp()
{
    SesjaTestowa::SetUp();
    ZarejestrujRodzineRB(&kontekst);
    ZarejestrujRodzineRb3x();
    SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
    FunkcjeSzablonow::ZarejestrujFunkcjeFR();
    // Needs the database of the base fixture, so it follows the base SetUp; TearDown releases it
    // before the base TearDown runs.
    dmDrukJB::DtmDrukJBUtworz(&baza());
    // The pre-built period table lets a unit report Rb-31 and Rb-32 in every quarter as Rb-30.
    for (const char *t : {"RB30", "RB31", "RB32", "RB33"})
        plan(QString::fromLatin1(t), podtyp(QString::fromLatin1(t)));
}

void SesjaRb3x::TearDown()
{
    // Release is repeated until no instance is left, so a test that opened the module several
    // times leaves nothing to the next one.
    while (ModulSprawozdan<TdtmSprawJB_RB>::Instancja())
        ModulSprawozdan<TdtmSprawJB_RB>::Release();
    ModulSprawozdan<TdtmSprawJB_RB>::UstawKontekst(nullptr);
    RejestrOtwieraczy::WyczyscWszystkie();
    dmDrukJB::DtmDrukJBZwolnij();
    SzablonyWydrukow::UstawFoldery({});
    SesjaTestowa::TearDown();
}

// The subtype is stored as passed and not derived from the type. Note the binding order: VAL1
// comes before IVAL4, the reverse of the parameters.
void SesjaRb3x::plan(const QString &typ, int podtypPlanu, int IVAL4, const QString &VAL1)
{
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, "
                           "VAL1, VAL2, IVAL4) VALUES (?, ?, ?, ?, ?, 0, ?, '700', '70005', ?, '', ?)"),
            {podtypPlanu, kJst, kJb, kontekst.ROK, kontekst.OKRES, typ, VAL1, IVAL4});
}

bool SesjaRb3x::otworzRb(const QString &typ, int podtypPlanu, bool edytowalne)
{
    // Subtype 0 stands for the type's own plan row, e.g. RB32 gives 700 + 32 - 29 = 703.
    return otworz(typ, podtypPlanu ? podtypPlanu : podtyp(typ), edytowalne);
}

int SesjaRb3x::nowy(const QString &typ, int podtypPlanu)
{
    // Drops earlier answers so that the single Yes meets the session's question. When opening
    // fails, 0 is returned and the dialogs are left uncleared.
    dialogs->clear();
    dialogs->answer(ui::Button::Yes);
    if (!otworzRb(typ, podtypPlanu))
        return 0;
    dialogs->clear();
    return pole("IDSPRAW").toInt();
}

std::unique_ptr<TfrmInpRb3x> SesjaRb3x::forma(const QString &typ, bool blokadaC)
{
    // A report must be open already, as the current session is dereferenced here. A type not named
    // below gets the Rb-32 form, and only Rb-31 uses blokadaC.
    SesjaSprawozdania &s = *SesjaSprawozdania::Biezaca();
    std::unique_ptr<TfrmInpRb3x> f;
    if (typ == QLatin1String("RB30"))
        f = std::make_unique<TfrmInpRB30JB>(s);
    else if (typ == QLatin1String("RB31"))
        f = std::make_unique<TfrmInpRB31JB>(s, blokadaC);
    else if (typ == QLatin1String("RB33"))
        f = std::make_unique<TfrmInpRB33JB>(s);
    else if (typ == QLatin1String("RB34"))
        f = std::make_unique<TfrmInpRB34JB>(s);
    else
        f = std::make_unique<TfrmInpRB32JB>(s);
    f->Sterownik().Uprawnienia = f->Sterownik().UstalUprawnienia();
    f->show();
    QApplication::processEvents();
    f->Sterownik().ZapisujPrzyZamknieciu = false;
    return f;
}

void SesjaRb3x::okres(const QString &rok, const QString &kodOkresu)
{
    const OkresSprawozdawczy o(Rok{rok}, KodOkresu{kodOkresu});
    // The stored rows and the context change together; reports are looked up and written with
    // both. Every plan row of the unit moves, whatever its period was.
    wykonaj(QStringLiteral("UPDATE JBOBS SET ROK=?, OKRES=? WHERE ID_JB=?"), {rok, kodOkresu, kontekst.ID_JB});
    wykonaj(QStringLiteral("UPDATE JBSPRAWPLAN SET ROK=?, KWARTAL=? WHERE ID_JB=?"), {rok, kodOkresu, kontekst.ID_JB});
    kontekst.ROK = rok;
    kontekst.OKRES = kodOkresu;
    kontekst.DPOCZ = o.poczatek();
    kontekst.DKON = o.koniec();
}

void SesjaRb3x::wiersz(const QString &typ, int idSpraw, const char *kod, const char *par, double r1, double r4, double r5,
                       const char *par4, const QString &uwagi)
{
    // Rb-32 and Rb-34 rows are inserted without an R5 column, so r5 is ignored for them: 11 values
    // are bound instead of 12.
    const bool r5Jest = typ != QLatin1String("RB32") && typ != QLatin1String("RB34");
    wykonaj(QStringLiteral("INSERT INTO JB%1 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, KOD, PAR, PAR4, R1, R4%2, UWAGI) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?%3, ?)")
                .arg(typ, r5Jest ? QStringLiteral(", R5") : QString(), r5Jest ? QStringLiteral(", ?") : QString()),
            r5Jest ? QVariantList{idSpraw, kJb, kJst, kontekst.ROK, kontekst.OKRES, QString::fromLatin1(kod),
                                  QString::fromLatin1(par), QString::fromLatin1(par4), r1, r4, r5,
                                  uwagi.isEmpty() ? QVariant() : QVariant(uwagi)}
                   : QVariantList{idSpraw, kJb, kJst, kontekst.ROK, kontekst.OKRES, QString::fromLatin1(kod),
                                  QString::fromLatin1(par), QString::fromLatin1(par4), r1, r4,
                                  uwagi.isEmpty() ? QVariant() : QVariant(uwagi)});
}

void SesjaRb3x::wpiszWiersz(TfrmInpRb3x &f, const QString &tabela, const QString &kod, const QString &par,
                            const QVariantMap &wartosci)
{
    db::MemTable *t = f.Tabela(tabela);
    ASSERT_NE(t, nullptr) << tabela.toStdString();
    const SekcjaRb3x *s = f.Uklad().Sekcja(tabela);
    // Paragraph sections get a new row, and kod is not written to it; other sections have fixed
    // rows that are found and edited.
    if (s->rodzaj == RodzajSekcji::Paragrafy) {
        t->append();
        t->fieldByName(QStringLiteral("PAR")).setValue(par);
    } else {
        ASSERT_TRUE(par.isEmpty() ? t->locate(QStringLiteral("KOD"), kod)
                                  : t->locate(QStringLiteral("KOD;PAR"), QVariantList{kod, par}))
            << kod.toStdString() << par.toStdString();
        t->edit();
    }
    for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it)
        t->fieldByName(it.key()).setValue(it.value());
    t->post();
}

QVariant SesjaRb3x::komorka(TfrmInpRb3x &f, const QString &tabela, const QString &kod, const QString &par,
                            const char *pole)
{
    db::MemTable *t = f.Tabela(tabela);
    // An unknown table and a missing row both give an invalid QVariant.
    if (!t)
        return {};
    const bool jest = par.isEmpty() ? t->locate(QStringLiteral("KOD"), kod)
                                    : t->locate(QStringLiteral("KOD;PAR"), QVariantList{kod, par});
    return jest ? t->fieldByName(QString::fromLatin1(pole)).value() : QVariant();
}
