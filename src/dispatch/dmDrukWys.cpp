/*
 * Builds and prints a list of one period's reports, with one data set row per JBSPRAWAKT record.
 * DrukWykazuAktualnych takes the database, year and period from the open session and gives the
 * dialog TfmDrukWysylka a callback, which its button calls with the chosen variant. The callback
 * has PrzygotujWykaz load the template, fill the data set through WierszeWykazu and install the
 * handler for the report's variables, then passes the report on for printing. The variant decides
 * both the template and the columns, so Szablon, the column list and the values appended in
 * WierszeWykazu have to change together.
 */
#include "dispatch/dmDrukWys.h"

#include "dispatch/WartosciPol.h"

#include "core/dmMainJB.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"
#include "core/PokazModalnie.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dmDrukWys {

namespace {

using wartosciPol::data;
using wartosciPol::tekst;

// Turns an invalid date into an empty QVariant, so a missing date reaches the data set as no value
// rather than as an invalid QDate.
QVariant dataLubNic(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// Positions matter: the first fourteen names match the SELECT from JBSPRAWAKT in WierszeWykazu,
// the other fourteen the values appended to each row there. A column added or moved here needs the
// same change there, or values end up under the wrong names.
const QStringList &kolumnyPodstawowe()
{
    static const QStringList k = {
        QStringLiteral("ID_JB"),      QStringLiteral("ID_JST"),     QStringLiteral("ROK"),       QStringLiteral("OKRES"),
        QStringLiteral("OKRES2"),     QStringLiteral("TYPSPR"),     QStringLiteral("PODTYP"),    QStringLiteral("WERSJA"),
        QStringLiteral("IDSPRAW"),    QStringLiteral("DAT_SKW"),    QStringLiteral("PRZEKAZ"),   QStringLiteral("OBOW"),
        QStringLiteral("PRZEKPUSTE"), QStringLiteral("CZAST"),      QStringLiteral("LTypSpraw"), QStringLiteral("PelnaNazwa"),
        QStringLiteral("CountB"),     QStringLiteral("CountO"),     QStringLiteral("CountI"),    QStringLiteral("bDoPopr"),
        QStringLiteral("Uwagi"),      QStringLiteral("bUwaga"),     QStringLiteral("WersjaSl"),  QStringLiteral("StatusSpraw"),
        QStringLiteral("Wysylka"),    QStringLiteral("DataWysl"),   QStringLiteral("NazwaJB"),   QStringLiteral("CzastToStr")};
    return k;
}

// The export and import dates among a report's parameters.
void datyParametrow(db::Database &baza, int idSpraw, QDate &eksport, QDate &import)
{
    // A date is written only when its parameter is found, so a caller passing fresh QDate
    // variables gets invalid ones for absent parameters. Should a name occur twice, the row read
    // last wins.
    for (const QVariantList &r :
         db::selectRows(baza, QStringLiteral("SELECT NAZWA, WARTOSC FROM JBSPRAWOZDPARAMS WHERE IDSPRAW=?"), {idSpraw})) {
        const QString n = tekst(r[0]).trimmed().toUpper();
        if (n == QLatin1String("DATA_EKPORT"))
            eksport = DataParametru(tekst(r[1]));
        else if (n == QLatin1String("DATA_IMPORT"))
            import = DataParametru(tekst(r[1]));
    }
}

} // namespace

QString Szablon(Wariant w)
{
    switch (w) {
    case Wariant::ZInformacjaOImporcie: return QStringLiteral("frWysylkaInf.frf");
    case Wariant::ZeZnacznikiem: return QStringLiteral("frWysylkaSt.frf");
    default: return QStringLiteral("frWysylka.frf");
    }
}

// The match is exact: "c" or "4 " would come back unchanged, which is why DrukWykazuAktualnych
// trims the period before it gets here.
QString NazwaKwartalu(const QString &kod)
{
    static const QHash<QString, QString> nazwy = {
        {QStringLiteral("1"), QStringLiteral("I Kwartał")},   {QStringLiteral("2"), QStringLiteral("II Kwartał")},
        {QStringLiteral("3"), QStringLiteral("III Kwartał")}, {QStringLiteral("4"), QStringLiteral("IV Kwartał")},
        {QStringLiteral("A"), QStringLiteral("Styczeń")},     {QStringLiteral("B"), QStringLiteral("Luty")},
        {QStringLiteral("C"), QStringLiteral("Marzec")},      {QStringLiteral("D"), QStringLiteral("Kwiecień")},
        {QStringLiteral("E"), QStringLiteral("Maj")},         {QStringLiteral("F"), QStringLiteral("Czerwiec")},
        {QStringLiteral("G"), QStringLiteral("Lipiec")},      {QStringLiteral("H"), QStringLiteral("Sierpień")},
        {QStringLiteral("I"), QStringLiteral("Wrzesień")},    {QStringLiteral("J"), QStringLiteral("Październik")},
        {QStringLiteral("K"), QStringLiteral("Listopad")},    {QStringLiteral("L"), QStringLiteral("Grudzień")}};
    return nazwy.value(kod, kod);
}

QDate DataParametru(const QString &wartosc)
{
    // Day numbers count from 30 December 1899; a fraction is the time of day.
    bool ok = false;
    const double dni = wartosc.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // The range runs from 1 (31 December 1899) to 2958465 (31 December 9999). Empty text fails the
    // conversion and a bare time such as 0.5 falls below the range; both give an invalid date,
    // which ends as an empty column.
    if (!ok || dni < 1 || dni > 2958465)
        return {};
    return QDate(1899, 12, 30).addDays(qint64(dni));
}

// The type and part names are read once up front, the report header comes from one prepared
// statement run again for each row, and unit names are fetched on first use. Plan data and, in the
// extended variants, the date parameters are queried row by row, so their cost grows with the
// length of the list.
druk::ZbiorDanych WierszeWykazu(db::Database &baza, const QString &rok, const QString &okres, Wariant w)
{
    QStringList kolumny = kolumnyPodstawowe();
    const bool rozszerzony = w != Wariant::Zwykly;
    if (rozszerzony)
        kolumny << QStringLiteral("dataimportu") << QStringLiteral("dataekportu") << QStringLiteral("dat_skwpierw")
                << QStringLiteral("datapierweks") << QStringLiteral("datapierwimp");
    // STAMP must stay the last column, because its value is appended last, after the five dates.
    if (w == Wariant::ZeZnacznikiem)
        kolumny << QStringLiteral("STAMP");
    druk::ZbiorDanych z(kolumny);

    QHash<QString, QString> typy;
    for (const QVariantList &r : db::selectRows(baza, QStringLiteral("SELECT TYPSPR, NAZWAS FROM S_TYPSPR")))
        typy.insert(tekst(r[0]), tekst(r[1]));
    QHash<int, QString> czesci;
    for (const QVariantList &r : db::selectRows(baza, QStringLiteral("SELECT CZAST, NAZWA FROM S_SPRCZAST")))
        czesci.insert(r[0].toInt(), tekst(r[1]));
    QHash<int, QString> jednostki;
    db::Statement naglowek(baza, QStringLiteral("SELECT COUNTB, COUNTO, COUNTI, DOPOPR, UWAGI, DATAWYSLANIA, WERSJA, DATAZAK, STAMP "
                                                "FROM JBSPRAWOZD WHERE IDSPRAW=?"));

    // The values are read by index below (5 is TYPSPR, 6 PODTYP, 8 IDSPRAW, 10 PRZEKAZ, 13 CZAST),
    // so a change to the SELECT list shifts them all.
    const QList<QVariantList> akt = db::selectRows(
        baza,
        QStringLiteral("SELECT ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, DAT_SKW, PRZEKAZ, OBOW, PRZEKPUSTE, CZAST "
                       "FROM JBSPRAWAKT WHERE ROK=? AND OKRES=? ORDER BY ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST"),
        {rok, okres});
    for (const QVariantList &a : akt) {
        QVector<QVariant> r;
        // Only text goes through tekst; numbers and dates keep their own type in the data set.
        for (const QVariant &v : a)
            r << (v.typeId() == QMetaType::QString ? QVariant(tekst(v)) : v);
        const int idJb = a[0].toInt();
        const QString typ = tekst(a[5]);
        const int podtyp = a[6].toInt();
        const int idSpraw = a[8].toInt();
        const QString przekaz = tekst(a[10]).trimmed();
        const int czast = a[13].toInt();

        // A type without an entry in S_TYPSPR gives an empty name, but the row stays in the list.
        const QString lTyp = typy.value(typ);
        QString pelna = lTyp;
        // A report with a subtype gets its plan data added to the type name. For an RB3 type with
        // VAL1 "01", DZIAL "750" and ROZDZIAL "75011" the suffix is " S-01 D-750 R-75011"; PRB
        // types and the remaining ones show VAL1 alone. Without a plan row the plain type name
        // stands.
        if (podtyp > 0) {
            const QList<QVariantList> plan =
                db::selectRows(baza, QStringLiteral("SELECT VAL1, DZIAL, ROZDZIAL FROM JBSPRAWPLAN WHERE PODTYP=?"), {podtyp});
            if (!plan.isEmpty()) {
                const QString val1 = tekst(plan[0][0]).trimmed();
                if (typ.contains(QLatin1String("RB3")))
                    pelna = lTyp + QStringLiteral(" S-") + val1 + QStringLiteral(" D-") + tekst(plan[0][1]).trimmed() + QStringLiteral(" R-")
                            + tekst(plan[0][2]).trimmed();
                else if (typ.contains(QLatin1String("PRB")))
                    pelna = lTyp + QStringLiteral(" Grupa: ") + val1;
                else
                    pelna = lTyp + QStringLiteral(" Część: ") + val1;
            }
        }

        naglowek.bindAll({idSpraw});
        naglowek.exec();
        const bool jest = naglowek.next();
        QVariant countB, countO, countI, dataWysl, stamp;
        QString doPopr, uwagi, uwaga, wysylka;
        // -1 stands for "no version" and leads to "Brak" in both the version and the state column.
        // This value holds only if no header row is found in JBSPRAWOZD.
        int wersja = a[7].isNull() ? -1 : a[7].toInt();
        QDate dataZak;
        // Without a header row the counts, remarks, dispatch date and stamp stay empty, and the
        // row is still added.
        if (jest) {
            countB = naglowek.value(0);
            countO = naglowek.value(1);
            countI = naglowek.value(2);
            doPopr = tekst(naglowek.value(3)).trimmed() == QLatin1String("T") ? QStringLiteral("Tak") : QString();
            uwagi = tekst(naglowek.value(4));
            uwaga = uwagi.trimmed().isEmpty() ? QString() : QStringLiteral("U");
            dataWysl = naglowek.value(5);
            // The header's version replaces the one from JBSPRAWAKT. A null here turns into 0, not
            // -1, and so reads as "Pierwotne".
            wersja = naglowek.value(6).toInt();
            dataZak = data(naglowek.value(7));
            stamp = tekst(naglowek.value(8));
            // The reset comes after the last value is read, and leaves the statement ready for the
            // next row's binding.
            naglowek.reset();
        }
        // For example, -1 gives "Brak", 0 "Pierwotne" and 2 "Korekta 2".
        const QString wersjaSl = wersja < 0    ? QStringLiteral("Brak")
                                 : wersja == 0 ? QStringLiteral("Pierwotne")
                                               : QStringLiteral("Korekta ") + QString::number(wersja);
        const QString status = wersja < 0 ? QStringLiteral("Brak")
                               : NaglowkiSprawozdan::Zatwierdzona(dataZak) ? QStringLiteral("Zatwierdzone")
                                                                             : QStringLiteral("Otwarte");
        wysylka = przekaz == QLatin1String("1") ? QStringLiteral("Nie wysłane") : QStringLiteral("Nie dotyczy");
        QVariant dataWyslania;
        const QDate wyslano = data(dataWysl);
        // A dispatch date overrides the text derived from PRZEKAZ. Only dates after 1 January 1999
        // count; that day itself or an earlier one leaves the text as it was and the date column
        // empty.
        if (wyslano.isValid() && wyslano > QDate(1999, 1, 1)) {
            wysylka = QStringLiteral("Wysłane");
            dataWyslania = wyslano;
        }
        // Each unit is looked up once, and an empty name is stored as well, so a unit without a
        // JBDOP row is not queried again. The name comes from the first row in descending HISTORIA
        // order.
        if (!jednostki.contains(idJb)) {
            const QList<QVariantList> j = db::selectRows(
                baza, QStringLiteral("SELECT URZAD FROM JBDOP WHERE ID_JB=? ORDER BY HISTORIA DESC"), {idJb});
            jednostki.insert(idJb, j.isEmpty() ? QString() : tekst(j[0][0]).trimmed());
        }
        // These fourteen values follow the order of the second half of kolumnyPodstawowe. A part
        // number of 0 gives an empty part name.
        r << lTyp << pelna << countB << countO << countI << doPopr << uwagi << uwaga << wersjaSl << status << wysylka << dataWyslania
          << jednostki.value(idJb) << (czast > 0 ? czesci.value(czast) : QString());

        if (rozszerzony) {
            QDate eksport, import, skwPierw, eksportPierw, importPierw;
            datyParametrow(baza, idSpraw, eksport, import);
            // Only a correction (version above 0) looks for its first version; for the others the
            // three first-version columns stay empty.
            if (jest && wersja > 0) {
                const QList<QVariantList> pierwsza = db::selectRows(
                    baza,
                    QStringLiteral("SELECT IDSPRAW, DAT_SKW FROM JBSPRAWOZD WHERE ROK=? AND OKRES=? AND ID_JB=? AND TYPSPR=? AND CZAST=? "
                                   "AND PODTYP=? ORDER BY WERSJA"),
                    {a[2], a[3], idJb, typ, czast, podtyp});
                // Ordered by WERSJA, the first row is the lowest version kept for the same year,
                // period, unit, type, part and subtype.
                if (!pierwsza.isEmpty()) {
                    skwPierw = data(pierwsza[0][1]);
                    datyParametrow(baza, pierwsza[0][0].toInt(), eksportPierw, importPierw);
                }
            }
            // The order is that of the five columns added for the extended variants: import before
            // export for the report itself, but export before import for its first version.
            r << dataLubNic(import) << dataLubNic(eksport) << dataLubNic(skwPierw) << dataLubNic(eksportPierw) << dataLubNic(importPierw);
        }
        if (w == Wariant::ZeZnacznikiem)
            r << stamp;
        z.dodajWiersz(std::move(r));
    }
    return z;
}

bool PrzygotujWykaz(TRaportJB &raport, db::Database &baza, const QString &rok, const QString &okres, Wariant w)
{
    const QString nazwa = Szablon(w);
    // The template is checked before the database is read, so a missing file costs no queries. A
    // failed load further down returns false without a message from here.
    if (SzablonyWydrukow::Sciezka(nazwa).isEmpty()) {
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Brak pliku definiującego wydruk \r(") + nazwa + QLatin1Char(')'));
        return false;
    }
    if (!raport.WczytajWydruk(nazwa))
        return false;
    raport.Silnik.ustawZbior(QStringLiteral("tblJBSprawAkt"), WierszeWykazu(baza, rok, okres, w));
    const QString kwartal = NazwaKwartalu(okres);
    const QString rok1 = QStringLiteral("20") + rok;
    // The handler stays with the report after this function returns, so it captures its two texts
    // by value. References to these locals would dangle by the time the report is printed.
    raport.Silnik.ustawObslugeZmiennych([kwartal, rok1](const QString &n, QVariant &v) {
        if (n.compare(QLatin1String("KWARTAL"), Qt::CaseInsensitive) == 0) {
            v = kwartal;
            return true;
        }
        if (n.compare(QLatin1String("rok1"), Qt::CaseInsensitive) == 0) {
            v = rok1;
            return true;
        }
        // False tells the engine that the name was not handled here.
        return false;
    });
    return true;
}

void DrukWykazuAktualnych(const KontekstSesji &k)
{
    TdtmMainJB *sesja = k.Glowny();
    const db::MemTable *rekord = sesja ? sesja->MemMain : nullptr;
    // The order of the tests matters: each pointer is checked before it is used, and the record
    // must be active and non-empty before its fields are read below.
    if (!sesja || !sesja->DB_JB || !rekord || !rekord->active() || rekord->isEmpty()) {
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Brak otwartego okresu sprawozdawczego."));
        return;
    }
    db::Database &baza = *sesja->DB_JB;
    const QString rok = rekord->fieldByName(QStringLiteral("ROK")).value().toString().trimmed();
    const QString okres = rekord->fieldByName(QStringLiteral("OKRES")).value().toString().trimmed();
    // The message does not end the function: the dialog still opens, and PrzygotujWykaz checks the
    // template of whichever variant is chosen.
    if (SzablonyWydrukow::Sciezka(Szablon(Wariant::Zwykly)).isEmpty())
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Brak pliku definiującego wydruk \r(frWysylka.frf)"));
    TfmDrukWysylka okno(ui::mainWindow());
    // Capturing by reference relies on the dialog being a local declared after rok and okres, so
    // it is destroyed before them.
    okno.Drukuj = [&](Wariant w) {
        TRaportJB raport;
        {
            // The inner block limits the busy cursor to the preparation; it is gone before
            // DrukujRaport runs, and also on the early return.
            ui::BusyCursor klepsydra;
            if (!PrzygotujWykaz(raport, baza, rok, okres, w))
                return;
        }
        ZDutils::DrukujRaport(raport, 2, 1, false);
    };
    PokazModalnie(okno);
}

} // namespace dmDrukWys

// The three radio buttons share the group box as parent, which makes them mutually exclusive in
// Qt. One is checked from the start, so a variant is selected even if the user only presses Enter
// on the default button.
TfmDrukWysylka::TfmDrukWysylka(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmDrukWysylka"));
    setWindowTitle(QStringLiteral("Wykaz aktualnych sprawozdań"));
    auto *l = new QVBoxLayout(this);
    auto *g = new QGroupBox(this);
    auto *gl = new QVBoxLayout(g);
    rbZwykly = new QRadioButton(QStringLiteral("Zwykły wydruk"), g);
    rbImport = new QRadioButton(QStringLiteral("Wydruk z informacjami o imporcie"), g);
    rbZnacznik = new QRadioButton(QStringLiteral("Wydruk ze znacznikiem"), g);
    rbZwykly->setChecked(true);
    gl->addWidget(rbZwykly);
    gl->addWidget(rbImport);
    gl->addWidget(rbZnacznik);
    l->addWidget(g);
    auto *b = new QPushButton(QStringLiteral("Drukuj"), this);
    b->setObjectName(QStringLiteral("Button1"));
    b->setDefault(true);
    auto *p = new QHBoxLayout;
    p->addStretch();
    p->addWidget(b);
    l->addLayout(p);
    connect(b, &QPushButton::clicked, this, [this] { Button1Click(); });
}

// The plain variant is the fallback when neither of the other two buttons is checked.
dmDrukWys::Wariant TfmDrukWysylka::Wybrany() const
{
    if (rbImport->isChecked())
        return dmDrukWys::Wariant::ZInformacjaOImporcie;
    if (rbZnacznik->isChecked())
        return dmDrukWys::Wariant::ZeZnacznikiem;
    return dmDrukWys::Wariant::Zwykly;
}

// The callback runs while the dialog is still open, and the dialog closes afterwards whether or
// not a report came out. The test is needed because calling an empty std::function throws.
void TfmDrukWysylka::Button1Click()
{
    if (Drukuj)
        Drukuj(Wybrany());
    accept();
}
