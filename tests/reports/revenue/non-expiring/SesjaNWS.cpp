/*
 * Sets up and takes down a report session in which the NWS family, its print templates and its
 * print module are ready, and gives the tests their data. The storing helpers write straight to
 * the database by SQL, so a test fills the tables first and opens the session afterwards. The
 * IDSPRAW that raport returns ties the rows and remarks to their header. The form helper needs the
 * session that otworzNWS opened, and the tear-down releases the module, the registrations and the
 * print module before the base fixture goes.
 */
#include "SesjaNWS.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/UslugiSprawozdan.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/revenue/non-expiring/RejestracjaNWS.h"
#include "support/TestDb.h"
#include "platform/base/Uslugi.h"
#include "platform/db/MemTable.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>

void SesjaNWS::SetUp()
{
    // The base fixture goes first: the context and the database used below belong to it.
    SesjaTestowa::SetUp();
    ZarejestrujRodzineNWS(&kontekst);
    SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
    FunkcjeSzablonow::ZarejestrujFunkcjeFR();
    dmDrukJB::DtmDrukJBUtworz(&baza());
    // The report symbols as the program gives them (the workbook's title).
    uslugi().daj<UslugiSprawozdan>().SymbolSprawozdania = [](const QString &typ) {
        return uRTUtilsJB::SymbolSprawozdania(typ, false);
    };

    // The test's own budget classification: expenditure paragraphs 421, 430
    // and 401, the revenue-only paragraph 069.
    const QVariant od = data(QDate(2000, 1, 1)), doDnia = data(QDate(2099, 12, 31));
    // The dictionaries are emptied first, so the codes inserted below are the only ones a check
    // can find. Table names cannot be bound as parameters, hence the arg().
    for (const char *t : {"S_DZIAL", "S_ROZDZ", "S_PARD", "S_PARD4", "S_PARW", "S_PARW4"})
        wykonaj(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    for (const char *d : {"600", "801"})
        wykonaj(QStringLiteral("INSERT INTO S_DZIAL (DZIAL, HISTORIA, NAZWA, DPOCZ, DKON) VALUES (?, 0, ?, ?, ?)"),
                {QString::fromLatin1(d), QStringLiteral("Dział ") + QLatin1String(d), od, doDnia});
    // The first element's std::pair fixes the type of the list, so the others can be plain braces.
    // Each rozdział starts with the code of its dział, which wiersz and wpisz rely on.
    for (const auto &[d, r] : {std::pair{"600", "60014"}, {"600", "60016"}, {"801", "80101"}})
        wykonaj(QStringLiteral("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON) VALUES (?, ?, 0, ?, ?, ?)"),
                {QString::fromLatin1(d), QString::fromLatin1(r), QStringLiteral("Rozdział ") + QLatin1String(r), od, doDnia});
    for (const char *p : {"401", "421", "430"})
        wykonaj(QStringLiteral("INSERT INTO S_PARW (PAR, HIST, NAZWA, GPW, DPOCZ, DKON) VALUES (?, 0, ?, 'GMPW', ?, ?)"),
                {QString::fromLatin1(p), QStringLiteral("Paragraf ") + QLatin1String(p), od, doDnia});
    wykonaj(QStringLiteral("INSERT INTO S_PARD (PAR, HIST, NAZWA, GPW, DPOCZ, DKON) VALUES ('069', 0, 'Opłaty', 'GMPW', ?, ?)"),
            {od, doDnia});
    // Each of the two tables gets both digits, four rows in all.
    for (const char *t : {"S_PARW4", "S_PARD4"})
        for (const char *p : {"0", "2"})
            wykonaj(QStringLiteral("INSERT INTO %1 (PAR4, NAZWA) VALUES (?, ?)").arg(QLatin1String(t)),
                    {QString::fromLatin1(p), QStringLiteral("Cyfra ") + QLatin1String(p)});
}

// Releases until no instance is left, and does nothing when there is none. A Release that gives
// false ends the loop, which would otherwise never finish.
void SesjaNWS::zwolnijModul()
{
    while (ModulSprawozdan<TdtmSprawJB_NWS>::Instancja())
        if (!ModulSprawozdan<TdtmSprawJB_NWS>::Release())
            break;
}

void SesjaNWS::TearDown()
{
    // The module goes while its context and the database are still there; only then is the context
    // taken away.
    zwolnijModul();
    ModulSprawozdan<TdtmSprawJB_NWS>::UstawKontekst(nullptr);
    RejestrOtwieraczy::WyczyscWszystkie();
    // The print module was given the address of the database, so it is freed before the base
    // fixture is taken down.
    dmDrukJB::DtmDrukJBZwolnij();
    SzablonyWydrukow::UstawFoldery({});
    SesjaTestowa::TearDown();
}

// An invalid date becomes NULL. A server storage gets a real date, the other one ISO text such as
// 2019-12-31.
QVariant SesjaNWS::data(const QDate &d) const
{
    return !d.isValid() ? QVariant() : serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate));
}

int SesjaNWS::raport(int idJb, int wersja, bool biezaca, const QDate &zatwierdzona)
{
    // The counter starts at 7000 and is raised before use, so the first report of a test is 7001.
    const int id = ++m_id;
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                           "DATAZAK, DAT_SKW, NODATA, AUTOSUM, CZAST, COUNTB, COUNTO, COUNTI) VALUES (?, ?, ?, '19', '4', "
                           "0, 'NWS', 0, ?, ?, ?, 'N', 'T', 0, 0, 0, 0)"),
            {id, idJb, kJst, wersja, data(zatwierdzona), data(QDate(2019, 12, 31))});
    if (biezaca) {
        // The unit's earlier entry goes first, so one version at most is current. The older header
        // stays in JBSPRAWOZD, and with biezaca false the current entry is left as it was.
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR='NWS'"), {idJb});
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                               "CZAST) VALUES (?, ?, ?, '19', '4', 0, 'NWS', 0, ?, 0)"),
                {id, idJb, kJst, wersja});
    }
    return id;
}

void SesjaNWS::wiersz(int idSpraw, int idJb, const char *rozdzial, const char *par, const char *par4, double r1,
                      double r4, const QVariant &uwagi, int bufId)
{
    // The dział is not passed in but cut from the rozdział: 60014 gives 600.
    const QString r = QString::fromLatin1(rozdzial);
    QVariantList w{idSpraw, idJb, kJst, r.left(3), r, QString::fromLatin1(par), QString::fromLatin1(par4), r1, r4, uwagi};
    // %1 is the table, %2 and %3 the extra column and its placeholder for the buffer. The ten
    // values in w follow the order of the placeholders.
    QString sql = QStringLiteral("INSERT INTO %1 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, PAR4, R1, R4, "
                                 "UWAGI%2) VALUES (?, ?, ?, '19', '4', ?, ?, ?, ?, ?, ?, ?%3)");
    if (bufId > 0) {
        sql = sql.arg(QStringLiteral("BUF_JBNWS"), QStringLiteral(", BUF_ID"), QStringLiteral(", ?"));
        // BUF_ID is the last column of the statement, so its value has to be the last in the list.
        w << bufId;
    } else {
        sql = sql.arg(QStringLiteral("JBNWS"), QString(), QString());
    }
    wykonaj(sql, w);
}

// Unlike wiersz, this takes no unit: the remarks go to kJb.
void SesjaNWS::uwagi(int idSpraw, const QString &tekst, int bufId)
{
    if (bufId > 0)
        wykonaj(QStringLiteral("INSERT INTO BUF_JBUWAGI (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, TYPSPR, IDU, UWAGIA1, BUF_ID) "
                               "VALUES (?, ?, ?, '19', '4', 'NWS', 0, ?, ?)"),
                {idSpraw, kJb, kJst, tekst, bufId});
    else
        wykonaj(QStringLiteral("INSERT INTO JBUWAGI (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, TYPSPR, IDU, UWAGIA1) "
                               "VALUES (?, ?, ?, '19', '4', 'NWS', 0, ?)"),
                {idSpraw, kJb, kJst, tekst});
}

void SesjaNWS::czlonek(int idJb, const char *okres)
{
    wykonaj(QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ID_JST, ROK, OKRES, OKRES2) VALUES (?, ?, ?, '19', ?, 0)"),
            {kGrupa, idJb, kJst, QString::fromLatin1(okres)});
}

TdtmSprawJB_NWS *SesjaNWS::otworzNWS(bool nowe)
{
    // The answer is queued before the session opens, because the question comes up during the
    // opening.
    if (nowe)
        dialogs->answer(ui::Button::Yes);   // "Czy chcesz zainicjować nowe sprawozdanie ..."
    if (!otworz(QStringLiteral("NWS")))
        return nullptr;
    return ModulSprawozdan<TdtmSprawJB_NWS>::InstancjaLubBiezacy();
}

std::unique_ptr<TfrmInpNWSJB> SesjaNWS::pokaz(bool edytowalny)
{
    // A session must be open already, since the current one is dereferenced here.
    auto f = std::make_unique<TfrmInpNWSJB>(*SesjaSprawozdania::Biezaca());
    // The rights are set before show(), so the form comes up in the right state.
    f->Sterownik().PrawaZOtwarcia = SterownikInpJB::PrawaJednostki{edytowalny, edytowalny};
    f->show();
    QApplication::processEvents();
    return f;
}

void SesjaNWS::wpisz(db::MemTable &t, const char *rozdzial, const char *par, const char *par4, double r1, double r4)
{
    // A new report starts with a blank row: it takes the first codes typed.
    if (t.recordCount() == 1 && t.fieldByName(QStringLiteral("DZIAL")).asString().trimmed().isEmpty())
        t.edit();
    else
        t.append();
    // The codes go in before the amounts, and the dział comes from the first three characters of
    // the rozdział.
    const QString r = QString::fromLatin1(rozdzial);
    for (const auto &[pole, kod] : {std::pair{"DZIAL", r.left(3)}, {"ROZDZIAL", r}, {"PAR", QString::fromLatin1(par)},
                                    {"PAR4", QString::fromLatin1(par4)}})
        t.fieldByName(QLatin1String(pole)).setValue(kod);
    t.fieldByName(QStringLiteral("R1")).setValue(r1);
    t.fieldByName(QStringLiteral("R4")).setValue(r4);
    t.post();
}

// Reads by row number through a const reference, so the current row of the data set stays where it
// is.
QStringList SesjaNWS::kolumna(const db::DataSet &ds, const char *pole)
{
    QStringList l;
    const int i = ds.fieldByName(QLatin1String(pole)).index();
    for (int r = 0; r < ds.recordCount(); ++r)
        l << ds.rowValue(r, i).toString().trimmed();
    return l;
}

bool SesjaNWS::jestPdftotext()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString SesjaNWS::tekstPdf(const QString &pdf)
{
    QProcess p;
    // The last argument, a dash, sends the text to standard output, where it is read below.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // After 60 seconds or a non-zero exit code the result is a marker text, so a failed comparison
    // shows the reason instead of an empty string.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}
