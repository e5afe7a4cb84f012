/*
 * Readies the report module and the print templates for a test, opens sessions, types amounts into
 * rows and writes finished reports straight into the database. SetUp hands the module the
 * fixture's context before a session can be opened, and the helpers then reach that module through
 * Instancja(). TearDown goes the other way: it releases the module, withdraws the context and the
 * lookups, which are shared static state, and leaves the base fixture for last.
 */
#include "SesjaUNZ.h"

#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/revenue/supplementary/RejestracjaUNZ.h"
#include "support/TestDb.h"
#include "platform/base/Uslugi.h"
#include "platform/db/MemTable.h"
#include "core/uOkresy.h"

#include <QApplication>

void SesjaUNZ::SetUp()
{
    SesjaTestowa::SetUp();
    ModulSprawozdan<TdtmSprawJB_UNZ>::UstawKontekst(&kontekst);
    uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("UNZ")] = RodzinaSesjiUNZ();
    ZadeklarujTypyUNZ();
    SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
    // The template versions of the fixture's database, as the session module reads them.
    SzablonyWydrukow::UstawWyszukiwanieWersji([this](const QString &obiekt, const QString &rok, const QString &okres,
                                                    const QDate &dzien) {
        // A valid day wins; otherwise the last day of the period counts, with an empty year or
        // period taken from the context. An empty rok with okres "3" thus gives the end of period
        // 3 in kontekst.ROK.
        const QDate d = dzien.isValid() ? dzien : uOkresy::KoniecOkresu(rok.isEmpty() ? kontekst.ROK : rok,
                                                                          okres.isEmpty() ? kontekst.OKRES : okres);
        // Both bounds are inclusive, so a version still applies on its first and last day.
        const QString wersja = wartosc(QStringLiteral("SELECT NAZWAWERSJIOBIEKTU FROM S_OBIEKTYWERSJE WHERE NAZWAOBIEKTU = ? "
                                                      "AND DATAOD <= ? AND DATADO >= ?"),
                                       {obiekt, data(d), data(d)})
                                   .toString();
        // An object with no version for that day keeps its own name.
        return wersja.isEmpty() ? obiekt : wersja;
    });
}

void SesjaUNZ::TearDown()
{
    // One Release may leave the instance alive, so it is repeated until Instancja() is null. The
    // limit of five ends the loop even if the module stays.
    for (int i = 0; i < 5 && ModulSprawozdan<TdtmSprawJB_UNZ>::Instancja(); ++i)
        ModulSprawozdan<TdtmSprawJB_UNZ>::Release();
    // The context pointer and the version lookup, which captures this, both lead into the fixture
    // and must not outlive it.
    ModulSprawozdan<TdtmSprawJB_UNZ>::UstawKontekst(nullptr);
    SzablonyWydrukow::UstawFoldery({});
    SzablonyWydrukow::UstawWyszukiwanieWersji(nullptr);
    SesjaTestowa::TearDown();
}

TdtmSprawJB_UNZ *SesjaUNZ::otworzUNZ(const QString &typ, bool nowe)
{
    // The answer has to be queued first, because the question comes up while otworz is running.
    if (nowe)
        dialogs->answer(ui::Button::Yes);   // "Czy chcesz zainicjować nowe sprawozdanie ..."
    if (!otworz(typ))
        return nullptr;
    return ModulSprawozdan<TdtmSprawJB_UNZ>::Instancja();
}

std::unique_ptr<TfrmUNZ> SesjaUNZ::pokaz()
{
    // A session must already be open, as Biezaca() is dereferenced here.
    auto f = std::make_unique<TfrmUNZ>(*SesjaSprawozdania::Biezaca());
    f->show();
    QApplication::processEvents();
    return f;
}

QVariant SesjaUNZ::pole(const char *nazwa) const
{
    TdtmSprawJB_UNZ *m = ModulSprawozdan<TdtmSprawJB_UNZ>::Instancja();
    // Without a module the result is an invalid QVariant, which idSpraw() turns into 0.
    return m ? m->MemSprawozd->fieldByName(QString::fromLatin1(nazwa)).value() : QVariant();
}

bool SesjaUNZ::naPozycji(db::DataSet &t, const QString &kod)
{
    return t.locate(QStringLiteral("KOD"), kod);
}

double SesjaUNZ::kwota(db::DataSet &t, const QString &kod, const char *pole)
{
    // A missing position gives -999999, so it cannot be mistaken for an amount of 0. A found one
    // leaves the table standing on its row.
    if (!naPozycji(t, kod))
        return -999999;
    return t.fieldByName(QString::fromLatin1(pole)).asFloat();
}

void SesjaUNZ::wpisz(db::DataSet &t, const QString &kod, const QList<std::pair<const char *, double>> &kwoty)
{
    // A failed assertion leaves this method before anything is edited, but the calling test goes
    // on.
    ASSERT_TRUE(naPozycji(t, kod)) << kod.toStdString();
    t.edit();
    for (const auto &[pole, k] : kwoty)
        t.fieldByName(QString::fromLatin1(pole)).setAsFloat(k);
    t.post();
}

double SesjaUNZ::zapisane(const QString &typ, int id, const QString &kod, const char *pole)
{
    // Column and table names cannot be bound as parameters, so they are put into the text. A null
    // result reads as 0.
    return wartosc(QStringLiteral("SELECT %1 FROM JB%2 WHERE IDSPRAW=? AND KOD=?").arg(QString::fromLatin1(pole), typ), {id, kod})
        .toDouble();
}


int SesjaUNZ::raportJednostki(const QString &typ, int idJb, int wersja, bool biezaca,
                              const QList<std::pair<QString, QList<double>>> &kwoty)
{
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DAT_SKW, "
                           "NODATA, AUTOSUM, CZAST, COUNTB, COUNTO, COUNTI) VALUES (?, ?, '19', '4', 0, ?, 0, ?, ?, 'N', "
                           "'T', 0, 0, 0, 0)"),
            {idJb, kJst, typ, wersja, data(QDate(2020, 1, 31))});
    // The insert leaves IDSPRAW to the database, so the new report is found as the highest number;
    // no other insert may come in between.
    const int id = liczba(QStringLiteral("SELECT MAX(IDSPRAW) FROM JBSPRAWOZD"));
    // The unit's earlier entry for this type and period is deleted first, so the new version
    // replaces it. Otherwise the current entry stays as it was.
    if (biezaca) {
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR=? AND ROK='19' AND OKRES='4'"), {idJb, typ});
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                               "CZAST) VALUES (?, ?, ?, '19', '4', 0, ?, 0, ?, 0)"),
                {id, idJb, kJst, typ, wersja});
    }
    // UZ rows get KWOTA1 to KWOTA7, others stop at KWOTA6. Missing amounts become 0 and surplus
    // ones are dropped: {100, 50} for UN is stored as 100, 50, 0, 0, 0, 0.
    const int ile = typ == QLatin1String("UZ") ? 7 : 6;
    for (const auto &[kod, wartosci] : kwoty) {
        QStringList kolumny, znaki;
        // These four values match the first four question marks, and the amounts follow in column
        // order, so a UN row binds ten values.
        QVariantList p{id, idJb, kJst, kod};
        for (int i = 0; i < ile; ++i) {
            kolumny << QStringLiteral("KWOTA%1").arg(i + 1);
            znaki << QStringLiteral("?");
            p << (i < wartosci.size() ? wartosci.at(i) : 0.0);
        }
        wykonaj(QStringLiteral("INSERT INTO JB%1 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, KOD, NAZWA, KOLEJ, %2) VALUES "
                               "(?, ?, ?, '19', '4', ?, 'poz', 0, %3)")
                    .arg(typ, kolumny.join(QStringLiteral(", ")), znaki.join(QStringLiteral(", "))),
                p);
    }
    return id;
}

