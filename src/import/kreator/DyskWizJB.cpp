/*
 * Carries an import from choosing a file to loading its reports into the database. FileEditChange
 * recognises the chosen name, a read puts the content into buffer tables under one BUF_ID, the
 * units are matched there, and WczytajDoBazy hands the buffered reports to the loader. przedDalej
 * and przedWstecz do a page's work before the notebook turns and name the page to go to; wejscie
 * fills the page entered. ROK, OKRES, the events and the notes on unread reports are shared by
 * these steps, so a read clears the lists first. PokazDyskWizJB builds the environment and tidies
 * the session afterwards.
 */
#include "import/kreator/DyskWizJB.h"

#include "core/Konfiguracja.h"
#include "core/ui/PleaseWait2.h"
#include "core/ui/PokazModalnie.h"
#include "core/StampCod.h"
#include "core/Users.h"
#include "core/ui/WizardNotebook.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/dmMainJB.h"
#include "core/uTypySpr.h"
#include "core/ui/uPomoc.h"
#include "import/archiwum/TdtmUnArchJB.h"
#include "import/bufor/BuforImportu.h"
#include "import/dopasowanie/DopasowanieJB.h"
#include "import/dopasowanie/StronaDopasowaniaJB.h"
#include "import/kreator/PodgladSprawozdania.h"
#include "import/kreator/UslugiKreatoraImportu.h"
#include "import/przeliczenie/PrzeliczenieBledow.h"
#include "import/wczytanie/PozycjeBilansuWczytanie.h"
#include "import/wczytanie/WczytanieDoBazy.h"
#include "import/xml/TdtmImport.h"
#include "import/xml/TdtmUnArchXJB.h"
#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/MemTable.h"
#include "platform/db/Table.h"
#include "platform/db/Statement.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/formularz/fmWyborCzesc.h"
#include "reports/framework/sesja/fmWyborSprCzast.h"
#include "reports/framework/weryfikacja/bladDMJB.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace ZDutils::KomunikatFlaga;

namespace import {

// Accepts a year from 0 to 99 and a period of one character, 1 to 4 or A to L, with blanks around
// either ignored. "24" with "3" passes; "2024" fails because it is over 99, and a lower-case "a"
// fails because only capitals are compared.
bool PoprawnyOkresPliku(const QString &rok, const QString &okres)
{
    bool ok = false;
    const int r = rok.trimmed().toInt(&ok);
    if (rok.trimmed().isEmpty() || !ok || r < 0 || r > 99)
        return false;
    const QString o = okres.trimmed();
    // The length is checked before at(0), which must not be called on an empty string.
    if (o.size() != 1)
        return false;
    const QChar c = o.at(0);
    return (c >= QLatin1Char('1') && c <= QLatin1Char('4')) || (c >= QLatin1Char('A') && c <= QLatin1Char('L'));
}

// Kind 3 returns at once and names neither file nor description. The other kinds share the two
// opening lines; 1 and 2 have fixed endings, and any other value, 0 included, ends with the type's
// name. Lines are parted by "\r\n", which callers showing the text in a widget turn into "\n".
QString OpisImportu(const QString &plik, const QString &opis, int rodzaj, const QString &nazwaTypu)
{
    if (rodzaj == 3)
        return QStringLiteral("Wczytanie danych kontrolnych");
    QString t = QStringLiteral("Import informacji z pliku ") + plik + QStringLiteral("\r\n") + opis + QStringLiteral("\r\n");
    switch (rodzaj) {
    case 1: t += QStringLiteral("Wczytanie wszystkich sprawozdań w buforze "); break;
    case 2: t += QStringLiteral("Wczytanie wybranych sprawozdań "); break;
    default: t += QStringLiteral("Wczytanie sprawozdania typu ") + nazwaTypu; break;
    }
    return t;
}

namespace {

// A value of blanks counts as empty, but a zero does not: its text is "0".
bool pusty(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// One transaction of the buffer database (joined when one is open).
template <class F>
void wTransakcji(db::Database &baza, F &&f)
{
    // Only the call that opened the transaction ends it. When one was already open, a failure here
    // is neither rolled back nor swallowed; it is thrown on, so that whoever opened the
    // transaction decides about the whole of it.
    const bool wlasna = !baza.inTransaction();
    if (wlasna)
        baza.startTransaction();
    try {
        f();
        if (wlasna)
            baza.commit();
    } catch (...) {
        if (wlasna)
            baza.rollback();
        throw;
    }
}

} // namespace

namespace {

// The workstation's "podpis.ini" (the program folder's), whose trusted
// certificates a package's signatures are checked against.
QString plikPodpisu(const SrodowiskoKreatora &s)
{
    return s.kontekst.Ustawienia ? QDir(s.kontekst.Ustawienia->PathMain).filePath(QStringLiteral("podpis.ini")) : QString();
}

} // namespace

// Completes the headers a package reader has left in the buffer and moves them to the working JST.
// It goes over all the headers of this BUF_ID, so with several packages in one archive the earlier
// ones are visited again. That does no harm to STAMP, PODTYP, NODATA or a valid DATAZAK, which are
// filled only where they are blank. One transaction covers headers and plan rows, so a failure
// leaves none of them half moved.
void UzupelnijNaglowkiXml(db::Database &bufor, int bufId, int idJst)
{
    wTransakcji(bufor, [&] {
        const QList<QVariantMap> naglowki = db::selectMaps(
            bufor, QStringLiteral("SELECT IDSPRAW, ROK, OKRES, TYPSPR, ID_JB, WERSJA, STAMP, PODTYP, DATAZAK, NODATA FROM BUF_JBSPRAWOZD "
                                  "WHERE BUF_ID = ? ORDER BY IDSPRAW"),
            {bufId});
        const bool jestPlan = db::scalar(bufor, QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWPLAN WHERE BUF_ID = ?"), {bufId}).toInt() > 0;
        for (const QVariantMap &n : naglowki) {
            const int id = n.value(QStringLiteral("IDSPRAW")).toInt();
            QVariant stamp = n.value(QStringLiteral("STAMP"));
            // A stamp that came with the file is kept. A missing one is generated from the year,
            // period, type, unit and version of the header together with a random number from 0 to
            // 89, since bounded(90) excludes 90.
            if (pusty(stamp))
                stamp = StampCod::GenerujZnacznik(n.value(QStringLiteral("ROK")).toString(), n.value(QStringLiteral("OKRES")).toString(),
                                                  n.value(QStringLiteral("TYPSPR")).toString(),
                                                  double(QRandomGenerator::global()->bounded(90)),
                                                  n.value(QStringLiteral("ID_JB")).toInt(), n.value(QStringLiteral("WERSJA")).toInt());
            QVariant podtyp = n.value(QStringLiteral("PODTYP"));
            if (pusty(podtyp))
                podtyp = 0;
            QVariant datazak = n.value(QStringLiteral("DATAZAK"));
            const QDate d = datazak.toDate();
            // 30 December 1899 is day zero of the Delphi date type, so a date at or before it
            // means that no date was given. Such a header takes its date from the signatures.
            if (pusty(datazak) || !d.isValid() || d <= QDate(1899, 12, 30)) {
                // The earliest positive validity date of the report's signatures.
                QDate najw;
                bool pierwszy = true;
                for (const QVariantList &p : db::selectRows(
                         bufor, QStringLiteral("SELECT DATA_WAZNOSCI FROM BUF_JBSPRAWOZDEPODPIS WHERE IDSPRAW = ? AND BUF_ID = ?"),
                         {id, bufId})) {
                    const QDate w = p.value(0).toDate();
                    // The first signature's date is taken as it comes and the later ones compete
                    // with it. With the dates null, 2025-05-01 and 2024-03-01, najw starts
                    // invalid, becomes 2025-05-01 because anything valid beats an invalid date,
                    // and ends as 2024-03-01 because that is earlier.
                    if (pierwszy) {
                        najw = w;
                        pierwszy = false;
                    } else if (w.isValid() && w > QDate(1899, 12, 30) && (!najw.isValid() || w < najw)) {
                        najw = w;
                    }
                }
                // A report without signature rows keeps the value it was read with, while one
                // whose signatures carry no valid date gets NULL.
                if (!pierwszy)
                    datazak = najw.isValid() ? QVariant(najw) : QVariant();
            }
            // A report is one with rows unless its header states otherwise:
            // the program's own element states it ("T" of a negative report),
            // and keeps it as signed.
            const QString bezDanych = n.value(QStringLiteral("NODATA")).toString().trimmed();
            // The row is addressed by IDSPRAW together with BUF_ID, as in the other statements on
            // the buffer, so that the update stays within the rows of this import.
            bufor.execute(QStringLiteral("UPDATE BUF_JBSPRAWOZD SET ZRODLODAN = ?, STAMP = ?, PODTYP = ?, NODATA = ?, DATAZAK = ?, ID_JST = ? "
                                         "WHERE IDSPRAW = ? AND BUF_ID = ?"),
                          {QStringLiteral("X"), stamp, podtyp, bezDanych.isEmpty() ? QStringLiteral("N") : bezDanych, datazak, idJst, id,
                           bufId});
        }
        // Every plan row goes with its reports to the working JST (the last
        // one alone left the others under the package's JST, and the load
        // then copied them in as plan rows of their own).
        if (jestPlan)
            bufor.execute(QStringLiteral("UPDATE BUF_JBSPRAWPLAN SET ID_JST = ? WHERE BUF_ID = ?"), {idJst, bufId});
    });
}

// Puts zeros in place of NULLs in the numeric columns of one row per "Z" report, the one with the
// lowest IDD. Values already present are not touched, because the condition of the update is on
// NULL, so running it twice changes nothing more.
void UzupelnijZ2(db::Database &bufor, int bufId)
{
    if (!bufor.tableExists(QStringLiteral("BUF_JBZ2")))
        return;
    const QList<db::ColumnInfo> kolumny = bufor.structure().columns(QStringLiteral("BUF_JBZ2"));
    QStringList pola;
    // The columns are taken by position: the first ten are skipped whatever they are called. A
    // column added to BUF_JBZ2 among the first ten would push another one past this limit and have
    // it zeroed.
    for (int i = 10; i < kolumny.size(); ++i) {
        // The type is recognised by a part of its name, so "INTEGER" and "NUMERIC(18,2)" are both
        // taken and "VARCHAR(20)" is not.
        const QString typ = kolumny[i].type.toUpper();
        if (typ.contains(QLatin1String("INT")) || typ.contains(QLatin1String("NUM")) || typ.contains(QLatin1String("DEC"))
            || typ.contains(QLatin1String("DOUBLE")) || typ.contains(QLatin1String("FLOAT")) || typ.contains(QLatin1String("REAL")))
            pola << kolumny[i].name;
    }
    // With no column to fill, the function ends before it opens a transaction.
    if (pola.isEmpty())
        return;
    wTransakcji(bufor, [&] {
        const QList<QVariantList> naglowki = db::selectRows(
            bufor, QStringLiteral("SELECT IDSPRAW FROM BUF_JBSPRAWOZD WHERE TYPSPR = 'Z' AND BUF_ID = ? ORDER BY IDSPRAW"), {bufId});
        for (const QVariantList &n : naglowki) {
            const QVariant pierwszy = db::scalar(
                bufor, QStringLiteral("SELECT MIN(IDD) FROM BUF_JBZ2 WHERE IDSPRAW = ? AND BUF_ID = ?"), {n.value(0), bufId});
            // MIN over no rows is NULL: this report has no rows in BUF_JBZ2 and there is nothing
            // to fill.
            if (pierwszy.isNull())
                continue;
            // A column name cannot be a bound parameter, so it is put into the text; both places
            // of %1 receive it. The names come from the database's own structure, not from the
            // imported file.
            for (const QString &p : pola)
                bufor.execute(QStringLiteral("UPDATE BUF_JBZ2 SET %1 = 0 WHERE IDD = ? AND BUF_ID = ? AND %1 IS NULL").arg(p),
                              {pierwszy, bufId});
        }
    });
}

} // namespace import

using namespace import;

namespace {

// Returns a reference to the pointer, so the opener can both set and clear it. The pointer does
// not own the wizard; the unique_ptr in PokazDyskWizJB does.
TfrmDyskWizJB *&instancja()
{
    static TfrmDyskWizJB *f = nullptr;
    return f;
}

// The folder a file was last read from in this run of the program (the
// temporary folder of an unpacked archive aside): the wizard opens there again.
QString &ostatniKatalog()
{
    static QString k;
    return k;
}

// The folder the wizard shows first: the one a file was last read from, else
// the workstation's archive folder (made when it is missing, as the other
// folders of the workstation are), else the home folder.
QString katalogStartowy(const QString &archiwum)
{
    // The remembered folder may have gone since, for instance with a removed disk, so it is tested
    // again before use. Further down, mkpath is tried only when the archive folder is not there.
    if (!ostatniKatalog().isEmpty() && QFileInfo(ostatniKatalog()).isDir())
        return ostatniKatalog();
    if (!archiwum.isEmpty() && (QFileInfo(archiwum).isDir() || QDir().mkpath(archiwum)))
        return archiwum;
    return QDir::homePath();
}

// Makes an empty read-only grid that selects whole rows. `wiele` allows several rows at once,
// which the list of reports needs for a load of chosen reports; the other grids keep to one row.
// Tab is taken out of cell navigation so that it moves on to the next control.
QTableWidget *siatka(QWidget *rodzic, const char *nazwa, const QStringList &kolumny, bool wiele = false)
{
    auto *t = new QTableWidget(0, int(kolumny.size()), rodzic);
    t->setObjectName(QLatin1String(nazwa));
    t->setHorizontalHeaderLabels(kolumny);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(wiele ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setTabKeyNavigation(false);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return t;
}

// Gives a value as cell text: nothing for NULL, ISO order for dates and times, and trimmed text
// otherwise, so padding of fixed-width columns does not show. The date types are tested before the
// general conversion, which would choose the format itself.
QString tekst(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return v.toString().trimmed();
}

void wypelnij(QTableWidget *t, const QList<QStringList> &wiersze)
{
    // Going through zero rows drops the old items, so a row shorter than its predecessor shows no
    // leftover text. Cells beyond the column count are left out, so the columns must be set before
    // this call.
    t->setRowCount(0);
    t->setRowCount(int(wiersze.size()));
    for (int i = 0; i < wiersze.size(); ++i)
        for (int k = 0; k < wiersze[i].size() && k < t->columnCount(); ++k)
            t->setItem(i, k, new QTableWidgetItem(wiersze[i][k]));
    // Making the first row current emits currentCellChanged, and the slots bound to it read the
    // list behind the grid. That list must therefore be up to date before the grid is filled.
    if (!wiersze.isEmpty())
        t->setCurrentCell(0, 0);
}

// Where a failure inside a step ends: the user is told, the wizard stays.
void zglosBlad(const std::exception &e)
{
    // EAbort is the silent exception of the Delphi tradition: it ends the step without a message.
    // Exceptions of the program's own base class carry a QString, whereas what() of the others is
    // bytes in the local encoding.
    if (dynamic_cast<const EAbort *>(&e))
        return;
    const auto *w = dynamic_cast<const Exception *>(&e);
    ZDutils::KomunikatX(w ? w->message() : QString::fromLocal8Bit(e.what()), Blad | Ok);
}

// The progress window of a long step, with Back, Next and Cancel off; both
// given back however the step ends.
class KrokZPostepem {
public:
    // Switches the buttons off before the window appears, so that a step cannot be started again
    // while it runs and the window handles events.
    KrokZPostepem(TfrmDyskWizJB &f, const QString &komentarz, const std::function<void(bool)> &przyciski)
        : m_przyciski(przyciski), m_okno(nullptr, &f)
    {
        m_przyciski(false);
        PleaseWait2::PleaseWait2Komentarz(komentarz);
        PleaseWait2::PleaseWait2PokazPaski();
        PleaseWait2::PleaseWait2Wyswietl();
    }
    // The buttons come on in the destructor's body, before the member m_okno is destroyed. All
    // three are switched on whatever their state was before, so code that wants Next off must do
    // it after this scope has ended.
    ~KrokZPostepem() { m_przyciski(true); }

private:
    std::function<void(bool)> m_przyciski;
    PleaseWait2::Zakres m_okno;
};

// The keys of a row's map in the order of the grid's columns; they must match the headings in
// zbudujStroneSprawozdan position by position. "Typ1" and "Nazwa_Jst" are not read from the
// buffer's header: OdswiezSprawozdania adds them under exactly this spelling, while the other keys
// are in capitals.
const QStringList kKolumnySprawozdan = {
    QStringLiteral("ROK"), QStringLiteral("OKRES"), QStringLiteral("ID_JB"), QStringLiteral("ID_JST"), QStringLiteral("Typ1"),
    QStringLiteral("WERSJA"), QStringLiteral("DAT_SKW"), QStringLiteral("Nazwa_Jst"), QStringLiteral("DATAZAK"),
    QStringLiteral("DATAROZP"), QStringLiteral("DATAWYSLANIA"), QStringLiteral("COUNTB"), QStringLiteral("COUNTO"),
    QStringLiteral("COUNTI"), QStringLiteral("STAMP"), QStringLiteral("TESTSTAMP"), QStringLiteral("ZRODLODAN"),
    QStringLiteral("WERPROG"), QStringLiteral("CZAST")};

// The program's working period (and unit) as a scope found it, chosen again
// when the scope ends, whichever way it ends: the wizard's and the balance
// positions' step.
class OkresProgramu {
public:
    // With no session or no current row, m_rok stays empty, and the destructor takes that as
    // nothing to restore.
    explicit OkresProgramu(const KontekstSesji &k) : m_kontekst(k)
    {
        if (TdtmMainJB *s = m_kontekst.Glowny(); s && s->MemMain && s->MemMain->active() && !s->MemMain->isEmpty()) {
            m_rok = s->MemMain->fieldByName(QStringLiteral("ROK")).asString().trimmed();
            m_okres = s->MemMain->fieldByName(QStringLiteral("OkresOkres2")).asString().trimmed();
            m_jb = s->MemMain->fieldByName(QStringLiteral("ID_JB")).asInteger();
        }
    }
    // An exception leaving a destructor would end the program, so the whole restoration is guarded
    // and a failure is only written to the log.
    ~OkresProgramu()
    {
        try {
            TdtmMainJB *s = m_kontekst.Glowny();
            if (m_rok.isEmpty() || !s || !s->MemMain || !s->MemMain->active() || s->MemMain->isEmpty())
                return;
            const auto &u = uslugi().daj<UslugiKreatoraImportu>();
            // The period is compared in the OkresOkres2 form it was saved in. Nothing is chosen
            // when the program already stands where it was, which spares a needless switch.
            const bool inny = s->MemMain->fieldByName(QStringLiteral("ROK")).asString().trimmed() != m_rok
                              || s->MemMain->fieldByName(QStringLiteral("OkresOkres2")).asString().trimmed() != m_okres;
            if (inny && u.WybierzOkres)
                u.WybierzOkres(m_rok, m_okres);
            // The unit comes after the period, and its current value is read only then, so that a
            // unit changed by the switch of period is noticed as well. An identifier of 0 means
            // that there was no unit to return to.
            if (m_jb > 0 && s->MemMain->fieldByName(QStringLiteral("ID_JB")).asInteger() != m_jb && u.WybierzJednostke)
                u.WybierzJednostke(m_jb);
        } catch (...) {
            ZDutils::ZapiszBladWDzienniku(QStringLiteral("OkresProgramu"),
                                          QStringLiteral("powrót do okresu i jednostki programu"));
        }
    }
    OkresProgramu(const OkresProgramu &) = delete;
    OkresProgramu &operator=(const OkresProgramu &) = delete;

private:
    KontekstSesji m_kontekst;
    QString m_rok, m_okres;
    int m_jb = 0;
};

// A buffered report of the type takes the budget part its plan is chosen by:
// the types sent in the plans' archive (Rb-50, Rb-27ZZ).
bool wArchiwumPlanow(const QString &typ)
{
    // An empty type is not looked up, and a type without a description counts as one that is not
    // in the plans' archive.
    const OpisTypuSprawozdania *o = typ.isEmpty() ? nullptr : TypySprawozdan::Opis(typ);
    return o && o->archiwum == OpisTypuSprawozdania::Archiwum::Planow;
}

} // namespace

// The environment is moved into m_s, so the code from here on must use m_s and not the parameter.
// The reader, the matching and the balance positions are made before zbuduj, because the matching
// page takes a reference to the matching object. They receive the same buffer identifier and so
// work on the same rows.
TfrmDyskWizJB::TfrmDyskWizJB(SrodowiskoKreatora srodowisko, QWidget *parent) : QDialog(parent), m_s(std::move(srodowisko))
{
    m_jednostki = std::make_unique<JednostkiImportu>(*m_s.baza);
    m_silnik = std::make_unique<TdtmUnArchJB>(*m_s.baza, *m_s.bufor, m_s.bufId, m_s.idJst);
    m_silnik->TypJst = m_s.typJst;
    m_silnik->KatalogTymczasowy = m_s.rozpakowanie.KatalogTymczasowy;
    m_dopasowanie = std::make_unique<DopasowanieJB>(*m_s.baza, *m_s.bufor);
    m_dopasowanie->BufId = m_s.bufId;
    m_pozycje = std::make_unique<PozycjeBilansuWczytanie>(*m_s.baza, m_s.bufId);
    zbuduj();
    UstawKatalog(m_s.katalogStartowy);
    // UstawKatalog ignores a folder that does not exist, so a bad start folder leaves m_katalog
    // empty and the home folder is used.
    if (m_katalog.isEmpty())
        UstawKatalog(QDir::homePath());
    // The file field already holds "*.*", and setting the same text emits no textChanged. The
    // first state of the buttons therefore has to be worked out by a direct call.
    FileEditChange();
}

// Defined here, where the classes held through unique_ptr are complete, as their deletion
// requires.
TfrmDyskWizJB::~TfrmDyskWizJB() = default;

// The order of the page calls gives the pages their indexes, and the step code compares these with
// its page constants, so a page cannot be moved without the constants and the caption lists. The
// button bar comes before polaczKreator, which hands the buttons to the notebook.
void TfrmDyskWizJB::zbuduj()
{
    setObjectName(QStringLiteral("frmDyskWizJB"));
    setWindowTitle(QStringLiteral("Zaczytywanie danych z dysku/dyskietki"));
    auto *uklad = new QVBoxLayout(this);
    const NaglowekKreatora naglowek = UtworzNaglowekKreatora(this, uklad, QStringLiteral("Można zrezygnować klikając przycisk \"Anuluj\"."));
    lblNaglowek = naglowek.naglowek;
    lblInfo = naglowek.info;
    {
        auto *w = new QHBoxLayout;
        auto *l = new QLabel(QStringLiteral("Plik:"), this);
        FileEdit = new QLineEdit(QStringLiteral("*.*"), this);
        FileEdit->setObjectName(QStringLiteral("FileEdit"));
        // The field only reflects the choice in the file list: it cannot be typed into or reached
        // with the keyboard.
        FileEdit->setReadOnly(true);
        FileEdit->setToolTip(QStringLiteral("Nazwa bieżącego pliku"));
        FileEdit->setFocusPolicy(Qt::NoFocus);
        l->setBuddy(FileEdit);
        w->addWidget(l);
        w->addWidget(FileEdit, 1);
        uklad->addLayout(w);
    }
    wzrdImport = new TWizardNotebook(this);
    wzrdImport->setObjectName(QStringLiteral("wzrdImport"));
    zbudujStroneWyboru();
    zbudujStronePodgladu();
    zbudujStroneZdarzen();
    zbudujStroneDopasowania();
    zbudujStronePozycji();
    zbudujStroneSprawozdan();
    zbudujStroneKontroli();
    zbudujStroneWczytania();
    uklad->addWidget(wzrdImport, 1);
    zbudujPasek(uklad);
    polaczKreator();
}

// A page's label of what the chosen file holds (named by the page's number).
void TfrmDyskWizJB::dodajOpis(QWidget *strona, QVBoxLayout *uklad)
{
    // Must be called before the page is added to the notebook, because count() is then the index
    // the page is about to get: on the sixth page it is 5 and the label becomes lblOpis5. The
    // labels are gathered in lblOpisy, through which wejscie writes the description to them
    // together.
    auto *e = new QLabel(strona);
    e->setWordWrap(true);
    e->setObjectName(QStringLiteral("lblOpis%1").arg(wzrdImport->count()));
    lblOpisy << e;
    uklad->addWidget(e);
}

// The page 0: the file.
void TfrmDyskWizJB::zbudujStroneWyboru()
{
    auto *s = new QWidget(wzrdImport);
    auto *l = new QHBoxLayout(s);
    auto *lewa = new QVBoxLayout;
    auto *ld = new QLabel(QStringLiteral("Stacja dysków/dyskietek:"), s);
    CDriveSel = new QComboBox(s);
    CDriveSel->setObjectName(QStringLiteral("CDriveSel"));
    CDriveSel->setToolTip(QStringLiteral("Wybór napędu"));
    // The text shown has the system's separators, while the item's data keeps the path in Qt's
    // form for UstawKatalog.
    for (const QFileInfo &d : QDir::drives())
        CDriveSel->addItem(QDir::toNativeSeparators(d.absolutePath()), d.absolutePath());
    ld->setBuddy(CDriveSel);
    lewa->addWidget(ld);
    lewa->addWidget(CDriveSel);
    lblKatalog = new QLabel(s);
    lblKatalog->setObjectName(QStringLiteral("lblKatalog"));
    lblKatalog->setWordWrap(true);
    lewa->addWidget(lblKatalog);
    DirList = new QListWidget(s);
    DirList->setObjectName(QStringLiteral("DirList"));
    DirList->setToolTip(QStringLiteral("Wybór katalogu"));
    lewa->addWidget(DirList, 1);
    l->addLayout(lewa, 1);
    auto *prawa = new QVBoxLayout;
    auto *lp = new QLabel(QStringLiteral("Pliki w katalogu:"), s);
    FList = new QListWidget(s);
    FList->setObjectName(QStringLiteral("FList"));
    FList->setToolTip(QStringLiteral("Wybór pliku"));
    lp->setBuddy(FList);
    prawa->addWidget(lp);
    prawa->addWidget(FList, 1);
    MInfo = new QPlainTextEdit(s);
    MInfo->setObjectName(QStringLiteral("MInfo"));
    MInfo->setReadOnly(true);
    MInfo->setTabChangesFocus(true);
    MInfo->setToolTip(QStringLiteral("Opis zawartości pliku zawierającego dane"));
    prawa->addWidget(MInfo, 1);
    Button2 = new QPushButton(QStringLiteral("Odśwież"), s);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    prawa->addWidget(Button2, 0, Qt::AlignLeft);
    l->addLayout(prawa, 2);
    connect(CDriveSel, &QComboBox::activated, this, [this](int i) { UstawKatalog(CDriveSel->itemData(i).toString()); });
    connect(Button2, &QPushButton::clicked, this, [this] { czytajKatalog(); });
    // The full path is worked out as the argument, before UstawKatalog clears the list that owns
    // the item. The entry ".." needs no case of its own: the joined path is reduced to the parent
    // folder by canonicalPath.
    auto wejdz = [this](QListWidgetItem *it) {
        if (it)
            UstawKatalog(QDir(m_katalog).absoluteFilePath(it->data(Qt::UserRole).toString()));
    };
    connect(DirList, &QListWidget::itemActivated, this, wejdz);
    // A choice in the list reaches the recognition through the text field: the item's name goes
    // into FileEdit, whose textChanged calls FileEditChange. Losing the current item puts back
    // "*.*", which stands for no file.
    connect(FList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *it) {
        FileEdit->setText(it ? it->text() : QStringLiteral("*.*"));
    });
    connect(FileEdit, &QLineEdit::textChanged, this, [this] { FileEditChange(); });
    wzrdImport->addWidget(s);
}

// The page 1: a member's rows.
void TfrmDyskWizJB::zbudujStronePodgladu()
{
    auto *s = new QWidget(wzrdImport);
    auto *l = new QVBoxLayout(s);
    dodajOpis(s, l);
    dbgZawartoscDBF = siatka(s, "dbgZawartoscDBF", {});
    dbgZawartoscDBF->setToolTip(QStringLiteral("Zawartość pliku z danymi"));
    l->addWidget(dbgZawartoscDBF, 1);
    wzrdImport->addWidget(s);
}

// The page 2: the import events.
void TfrmDyskWizJB::zbudujStroneZdarzen()
{
    auto *s = new QWidget(wzrdImport);
    auto *l = new QVBoxLayout(s);
    dodajOpis(s, l);
    l->addWidget(new QLabel(QStringLiteral("Opis błędu "), s));
    auto *w = new QHBoxLayout;
    gridZdarzenia = siatka(s, "gridZdarzenia", {QStringLiteral("IdZd"), QStringLiteral("TypSpr")});
    mmOpisZdarzenia = new QPlainTextEdit(s);
    mmOpisZdarzenia->setObjectName(QStringLiteral("mmOpisZdarzenia"));
    mmOpisZdarzenia->setReadOnly(true);
    mmOpisZdarzenia->setTabChangesFocus(true);
    w->addWidget(gridZdarzenia, 1);
    w->addWidget(mmOpisZdarzenia, 2);
    l->addLayout(w, 1);
    l->addWidget(new QLabel(QStringLiteral("Sprawozdania, w których wystąpił błąd"), s));
    gridSzczegoly = siatka(s, "gridSzczegoly",
                           {QStringLiteral("IdZd"), QStringLiteral("NazwaJST"), QStringLiteral("ID_JST"), QStringLiteral("REGON"),
                            QStringLiteral("ROK"), QStringLiteral("KWARTAL"), QStringLiteral("idspraw"), QStringLiteral("ILE"),
                            QStringLiteral("WK"), QStringLiteral("PK"), QStringLiteral("GK"), QStringLiteral("GT"), QStringLiteral("PT"),
                            QStringLiteral("ZWK"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR")});
    l->addWidget(gridSzczegoly, 1);
    // The row is an index into m_zdarzenia. It is -1 when the grid is emptied and may lie past the
    // end when the list has already been replaced, so both bounds are tested and the details are
    // cleared in those cases.
    connect(gridZdarzenia, &QTableWidget::currentCellChanged, this, [this](int w) {
        const bool jest = w >= 0 && w < m_zdarzenia.size();
        mmOpisZdarzenia->setPlainText(jest ? m_zdarzenia[w].opis : QString());
        wypelnij(gridSzczegoly, jest ? m_zdarzenia[w].szczegoly : QList<QStringList>());
    });
    wzrdImport->addWidget(s);
}

// The page 3: unit matching.
void TfrmDyskWizJB::zbudujStroneDopasowania()
{
    auto *s = new QWidget(wzrdImport);
    auto *l = new QVBoxLayout(s);
    dodajOpis(s, l);
    stronaDopasowania = new StronaDopasowaniaJB(*m_dopasowanie, *m_s.baza, s);
    l->addWidget(stronaDopasowania, 1);
    wzrdImport->addWidget(s);
}

// The page 4: new balance positions.
void TfrmDyskWizJB::zbudujStronePozycji()
{
    auto *s = new QWidget(wzrdImport);
    auto *l = new QVBoxLayout(s);
    l->addWidget(new QLabel(QStringLiteral("Pozycje bilansu, które będą dodane do bazy"), s));
    gridPozycje = siatka(s, "gridPozycje",
                         {QStringLiteral("ROK"), QStringLiteral("OKRES"), QStringLiteral("TYPSPR"), QStringLiteral("TYP"),
                          QStringLiteral("ID_JB"), QStringLiteral("KOLEJ"), QStringLiteral("NAZWA")});
    l->addWidget(gridPozycje, 1);
    wzrdImport->addWidget(s);
}

// The page 5: the buffered reports.
void TfrmDyskWizJB::zbudujStroneSprawozdan()
{
    auto *s = new QWidget(wzrdImport);
    auto *l = new QVBoxLayout(s);
    dodajOpis(s, l);
    lblNieMoznaWczytac = new QLabel(QStringLiteral("Kolorem czerwonym oznaczono sprawozdania, których nie można wczytać do bazy."), s);
    lblNieMoznaWczytac->setObjectName(QStringLiteral("lblNieMoznaWczytac"));
    lblNieMoznaWczytac->setStyleSheet(QStringLiteral("color: red"));
    lblNieMoznaWczytac->hide();
    l->addWidget(lblNieMoznaWczytac);
    // The headings follow the order of kKolumnySprawozdan, and the last argument allows a
    // selection of several rows, which Wybrane turns into a load of the chosen reports.
    gridSprawozd = siatka(s, "gridSprawozd",
                          {QStringLiteral("ROK"), QStringLiteral("KWARTAŁ"), QStringLiteral("ID_JB"), QStringLiteral("ID_JST"),
                           QStringLiteral("Typ sprawozdania"), QStringLiteral("WERSJA"), QStringLiteral("DATA"), QStringLiteral("Nazwa JST"),
                           QStringLiteral("DATAZAK"), QStringLiteral("DATAROZP"), QStringLiteral("DATAWYSLANIA"), QStringLiteral("CountB"),
                           QStringLiteral("CountO"), QStringLiteral("CountI"), QStringLiteral("Stamp"), QStringLiteral("TESTSTAMP"),
                           QStringLiteral("ZRODLODAN"), QStringLiteral("WERPROG"), QStringLiteral("CZAST")},
                          true);
    l->addWidget(gridSprawozd, 1);
    auto *w = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Podgląd sprawozdania"), s);
    Button1->setObjectName(QStringLiteral("Button1"));
    btnPrzeliczBledy = new QPushButton(QStringLiteral("Przelicz błędy w buforze"), s);
    btnPrzeliczBledy->setObjectName(QStringLiteral("btnPrzeliczBledy"));
    btnCzast = new QPushButton(QStringLiteral("Wybierz cząstkowe"), s);
    btnCzast->setObjectName(QStringLiteral("btnCzast"));
    // Without autoDefault these buttons do not take the Enter key from the wizard's own button.
    for (QPushButton *b : {Button1, btnPrzeliczBledy, btnCzast}) {
        b->setAutoDefault(false);
        w->addWidget(b);
    }
    w->addStretch();
    l->addLayout(w);
    gbRodzajWczytywania = new QGroupBox(QStringLiteral("Rodzaj wczytywania"), s);
    gbRodzajWczytywania->setObjectName(QStringLiteral("rgRodzajWczytywania"));
    auto *gl = new QVBoxLayout(gbRodzajWczytywania);
    rgRodzajWczytywania = new QButtonGroup(gbRodzajWczytywania);
    const QStringList pozycje = {QStringLiteral("Wczytanie z bufora pojedynczego sprawozdania"),
                                 QStringLiteral("Wczytanie z bufora wszystkich sprawozdań")};
    // The index becomes the button's identifier in the group, and przedDalej reads identifier 1 as
    // the load of all reports. Adding or reordering choices changes that meaning.
    for (int i = 0; i < pozycje.size(); ++i) {
        auto *rb = new QRadioButton(pozycje[i], gbRodzajWczytywania);
        rgRodzajWczytywania->addButton(rb, i);
        gl->addWidget(rb);
    }
    rgRodzajWczytywania->button(0)->setChecked(true);
    l->addWidget(gbRodzajWczytywania);
    connect(Button1, &QPushButton::clicked, this, [this] { PodgladSprawozdania(); });
    connect(btnPrzeliczBledy, &QPushButton::clicked, this, [this] { PrzeliczBledyBufora(); });
    connect(btnCzast, &QPushButton::clicked, this, [this] { btnCzastClick(); });
    // The button for the partial report depends on the type of the current row, so it is set anew
    // whenever the row changes.
    connect(gridSprawozd, &QTableWidget::currentCellChanged, this, [this] { Action1Update(); });
    wzrdImport->addWidget(s);
}

// The page 6: control data.
void TfrmDyskWizJB::zbudujStroneKontroli()
{
    auto *s = new QWidget(wzrdImport);
    auto *l = new QVBoxLayout(s);
    l->addWidget(new QLabel(QStringLiteral("Tabela KONTR.DBF"), s));
    dodajOpis(s, l);
    gridKontr = siatka(s, "gridKontr", {});
    l->addWidget(gridKontr, 1);
    lblKontrWiecej = new QLabel(s);
    lblKontrWiecej->setObjectName(QStringLiteral("lblKontrWiecej"));
    lblKontrWiecej->setVisible(false);
    l->addWidget(lblKontrWiecej);
    wzrdImport->addWidget(s);
}

// The page 7: the load.
void TfrmDyskWizJB::zbudujStroneWczytania()
{
    auto *s = new QWidget(wzrdImport);
    auto *l = new QVBoxLayout(s);
    dodajOpis(s, l);
    mmImport = new QPlainTextEdit(s);
    mmImport->setObjectName(QStringLiteral("mmImport"));
    mmImport->setReadOnly(true);
    mmImport->setTabChangesFocus(true);
    l->addWidget(mmImport, 1);
    wzrdImport->addWidget(s);
}

// Help, "Pokaż zawartość dbf" and the hidden XML command beside Back, Next and Cancel.
void TfrmDyskWizJB::zbudujPasek(QVBoxLayout *uklad)
{

    QHBoxLayout *pasek = TWizardNotebook::PasekPrzyciskow(this, btnBack, btnNext, btnCancel);
    SpeedButton1 = new QPushButton(QStringLiteral("Pomoc"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoDefault(false);
    pasek->insertWidget(0, SpeedButton1);
    btnDbf = new QPushButton(QStringLiteral("Pokaż zawartość dbf"), this);
    btnDbf->setObjectName(QStringLiteral("btnDbf"));
    btnDbf->setAutoDefault(false);
    pasek->addWidget(btnDbf);
    // The XML import step of the chosen file as a command of its own; the
    // window does not show it (Next on an XML file does the same).
    btnPobierzXml = new QPushButton(QStringLiteral("Pobierz w formacie xml"), this);
    btnPobierzXml->setObjectName(QStringLiteral("btnPobierzXml"));
    btnPobierzXml->setAutoDefault(false);
    btnPobierzXml->setVisible(false);
    pasek->addWidget(btnPobierzXml);
    uklad->addLayout(pasek);
    connect(btnPobierzXml, &QPushButton::clicked, this, [this] {
        // The command is bound by the same condition as Next: the file page must be shown and a
        // recognised file chosen.
        if (wzrdImport->currentIndex() != StronaWyboru || !btnNext->isEnabled())
            return;
        try {
            // The argument true makes the step turn to the matching page itself, since no notebook
            // handler is running that would do so. SaZdarzenia is set afterwards, so that Back
            // knows whether there is a page of events to return to.
            if (Pobierzbezporednio1Click(true))
                SaZdarzenia = !m_zdarzenia.isEmpty();
        } catch (const std::exception &e) {
            zglosBlad(e);
        }
    });
    connect(SpeedButton1, &QPushButton::clicked, this,
            [] { uPomoc::PokazPomoc(QStringLiteral("2.4.1 Wczytanie danych z pliku (import danych)")); });
    uPomoc::UstawTemat(*this, QStringLiteral("2.4.1 Wczytanie danych z pliku (import danych)"));
    // The preview of a member's rows is not offered: the button goes on as Next does.
    connect(btnDbf, &QPushButton::clicked, this, [this] { wzrdImport->NextClick(); });
}

// The pages' captions and the wizard's buttons bound to the steps.
void TfrmDyskWizJB::polaczKreator()
{
    // The captions are matched to pages by position, as are the hints below, with one entry for
    // each of the eight pages. The fifth caption, about the balance positions, belongs to page
    // index 4.
    wzrdImport->setHeaderCaption({QStringLiteral("Wybór zbioru do wczytania"), QStringLiteral("Podgląd zbioru do wczytania"),
                                  QStringLiteral("Błędy przy wczytaniu do bufora"), QStringLiteral("Dopasowanie JB"),
                                  QStringLiteral("Niezgodne pozycje bilansu"), QStringLiteral("Podgląd sprawozdań wczytanych do bufora"),
                                  QStringLiteral("Podgląd zbioru z danymi kontrolnymi"), QStringLiteral("Wczytywanie do bazy")});
    wzrdImport->setInfoCaption(
        {QStringLiteral("Wybierz zbiór do wczytania i kliknij przycisk 'Dalej' lub 'Rozpakuj'"),
         QStringLiteral("Podgląd zbioru do wczytania - kliknij 'Dalej' aby wczytać go do bufora"),
         QStringLiteral("Kliknij 'Dalej' aby obejrzeć sprawozdania wczytane do bufora"),
         QStringLiteral("Dopasowanie JB - kliknij 'Dalej' aby kontynuować wczytywanie"),
         QStringLiteral("Niezgodne pozycje bilansu - kliknij 'Dalej' aby kontynuować wczytywanie"),
         QStringLiteral("Podgląd sprawozdań wczytanych do bufora - kliknij 'Dalej' aby wczytać je do bazy"),
         QStringLiteral("Podgląd danych kontrolnych - kliknij 'Dalej' aby wczytać je do bazy"), QString()});
    wzrdImport->setBtnNext(btnNext);
    wzrdImport->setBtnBack(btnBack);
    wzrdImport->setLblHeader(lblNaglowek);
    wzrdImport->setLblInfo(lblInfo);
    // A page's work is done before the turn, so that przedDalej can redirect it or hold the page
    // by changing `strona`. The last page has nowhere to turn to; its work, the load itself, is
    // left to the handler that follows.
    wzrdImport->OnButtonBeforeNextClick = [this](TWizardNotebook &, bool ostatnia, int &strona) {
        if (!ostatnia)
            przedDalej(strona);
    };
    wzrdImport->OnButtonNextClick = [this](TWizardNotebook &, bool ostatnia) { poDalej(ostatnia); };
    wzrdImport->OnButtonBeforeBackClick = [this](TWizardNotebook &, int &strona) { przedWstecz(strona); };
    // Back on the file page, Next may have to read "&Rozpakuj" again, which depends on the file
    // chosen there.
    wzrdImport->OnButtonBackClick = [this](TWizardNotebook &) {
        if (wzrdImport->currentIndex() == StronaWyboru)
            ustawDalej();
    };
    connect(wzrdImport, &QStackedWidget::currentChanged, this, [this](int strona) { wejscie(strona); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    wzrdImport->setStartPage(StronaWyboru);
    resize(820, 560);
}

// ---- page 0: folders and files ----------------------------------------------------------------------

void TfrmDyskWizJB::UstawKatalog(const QString &folder)
{
    // A folder that does not exist is ignored and the current one stays. The canonical path
    // resolves ".." and links, so "C:/a/b/.." is kept as "C:/a"; the absolute path is used where
    // no canonical one can be given.
    const QDir d(folder);
    if (!d.exists())
        return;
    m_katalog = d.canonicalPath().isEmpty() ? d.absolutePath() : d.canonicalPath();
    czytajKatalog();
}

void TfrmDyskWizJB::czytajKatalog()
{
    const QDir d(m_katalog);
    lblKatalog->setText(QDir::toNativeSeparators(m_katalog));
    DirList->clear();
    // A root has no parent, so it gets no ".." entry.
    if (!d.isRoot()) {
        auto *it = new QListWidgetItem(QStringLiteral(".."), DirList);
        it->setData(Qt::UserRole, QStringLiteral(".."));
    }
    for (const QString &k : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto *it = new QListWidgetItem(k, DirList);
        it->setData(Qt::UserRole, k);
    }
    const QString wybrany = FList->currentItem() ? FList->currentItem()->text() : QString();
    {
        // Signals of the list are held back while it is rebuilt. Otherwise clearing it would
        // report the loss of the current item and put "*.*" into FileEdit before the old choice
        // could be looked up again.
        const QSignalBlocker b(FList);
        FList->clear();
        for (const QString &p : d.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
            FList->addItem(p);
    }
    // A file of the same name that is still listed stays chosen. If it is gone, the text is reset,
    // and that change runs the recognition, which switches Next off.
    const QList<QListWidgetItem *> te = wybrany.isEmpty() ? QList<QListWidgetItem *>() : FList->findItems(wybrany, Qt::MatchExactly);
    if (!te.isEmpty()) {
        const QSignalBlocker b(FList);
        FList->setCurrentItem(te.first());
    } else {
        FileEdit->setText(QStringLiteral("*.*"));
    }
}

void TfrmDyskWizJB::FileEditChange()
{
    // Works out what the chosen file is and sets the fields the later steps rely on. Next is off
    // until the recognition has succeeded, and wczytPlik starts afresh so that nothing of the
    // previous file is carried over.
    btnNext->setEnabled(false);
    const QString nazwa = FileEdit->text().trimmed();
    wczytPlik = TWczytywanyPlik();
    bool rozpoznany = false;
    if (!nazwa.isEmpty() && nazwa != QLatin1String("*.*")) {
        // The name is put in capitals, which the later tests for ".Z" and ".ZIP" count on. Where a
        // file has to be opened, NazwaNaDysku is preferred and this name is used only if that one
        // is empty.
        wczytPlik.NazwaPliku = nazwa.toUpper();
        wczytPlik.Katalog = m_katalog;
        try {
            rozpoznany = RozpoznajPlik(wczytPlik, m_jednostki.get(), m_s.rokRoboczy);
        } catch (const std::exception &) {
            rozpoznany = false;
        }
    }
    NazwaPliku = wczytPlik.NazwaPliku;
    // These two flags are true only for a recognised file, so a half-filled wczytPlik cannot send
    // Next along the wrong branch.
    DoRozpakowania = rozpoznany && wczytPlik.DoRozpakowania;
    DaneKontrolne = rozpoznany && wczytPlik.Rodzaj == PlikDanychKontrolnych;
    ROK = wczytPlik.ROK;
    OKRES = wczytPlik.OKRES;
    Opis = wczytPlik.OpisPliku;
    // Only the copy that is shown has its line ends changed. Opis keeps "\r\n" for the text
    // OpisImportu puts together.
    MInfo->setPlainText(QString(Opis).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    btnNext->setEnabled(rozpoznany);
    ustawDalej();
}

// True only for a well-formed period that the program does not have; a malformed period gives
// false. RozpakujPlik uses the answer to decide about keeping a copy, and przedDalej to explain
// why no unit was found.
bool TfrmDyskWizJB::okresNieotwarty() const
{
    // A package's period is its own (read with it), an archive's its name's.
    return !wczytPlik.OkresIstnieje && PoprawnyOkresPliku(ROK, OKRES);
}

void TfrmDyskWizJB::ustawDalej()
{
    // On the other pages the caption of Next is not this method's business. The button "Pokaż
    // zawartość dbf" acts as Next does, so it follows Next's state but stays off for an archive.
    if (wzrdImport->currentIndex() != StronaWyboru)
        return;
    btnNext->setText(DoRozpakowania ? QStringLiteral("&Rozpakuj") : TWizardNotebook::TekstDalej());
    btnDbf->setEnabled(btnNext->isEnabled() && !DoRozpakowania);
}

void TfrmDyskWizJB::przyciski(bool wlaczone)
{
    btnBack->setEnabled(wlaczone);
    btnNext->setEnabled(wlaczone);
    btnCancel->setEnabled(wlaczone);
}

// ---- the steps --------------------------------------------------------------------------------------

bool TfrmDyskWizJB::RozpakujPlik()
{
    // Unpacks the chosen archive and moves the file page into the folder with its members,
    // choosing the header member if it can be found. The inner scope closes the progress window
    // and gives the buttons back before the folder is changed.
    bool ok = false;
    {
        KrokZPostepem krok(*this, QStringLiteral("Rozpakowywanie..."), [this](bool w) { przyciski(w); });
        TypPliku.clear();
        try {
            // An archive of a period the program has not opened loads
            // nothing: no copy of it is kept.
            UstawieniaRozpakowania ustawienia = m_s.rozpakowanie;
            ustawienia.ZachowajKopie = !okresNieotwarty();
            // The test covers ".ZIP" as well as other extensions starting with Z, such as ".Z01".
            // For any other name `ok` stays false and nothing is unpacked.
            if (NazwaPliku.contains(QLatin1String(".Z")))
                ok = m_silnik->Rozpakuj(m_katalog, wczytPlik.NazwaNaDysku.isEmpty() ? NazwaPliku : wczytPlik.NazwaNaDysku,
                                        ustawienia);
        } catch (const std::exception &e) {
            zglosBlad(e);
            ok = false;
        }
    }
    if (!ok)
        return false;
    // The members: the header member named like the archive.
    const QString baza = NazwaPliku.section(QLatin1Char('.'), 0, 0);
    // This changes m_katalog, and the recognition it sets off may replace NazwaPliku and
    // wczytPlik. A caller that needs the archive's own name and folder must copy them before
    // calling RozpakujPlik.
    UstawKatalog(m_silnik->KatalogDbf());
    QString wybrany;
    const QDir d(m_katalog);
    // Compares without regard to case but returns the name as it is spelled on the disk, because
    // the file list is then searched for an exact match.
    auto znajdz = [&](const QString &nazwa) {
        for (const QString &p : d.entryList(QDir::Files))
            if (p.compare(nazwa, Qt::CaseInsensitive) == 0)
                return p;
        return QString();
    };
    // For an archive A1234567 the first name tried is X1234567.dbf. If it is missing, the second
    // is P123X567.dbf: characters 2 to 4 are kept, the fifth gives way to X and the rest follows.
    // The second form needs a name of at least five characters.
    if (!baza.isEmpty()) {
        wybrany = znajdz(QLatin1Char('X') + baza.mid(1) + QStringLiteral(".dbf"));
        if (wybrany.isEmpty() && baza.size() >= 5)
            wybrany = znajdz(QLatin1Char('P') + baza.mid(1, 3) + QLatin1Char('X') + baza.mid(5) + QStringLiteral(".dbf"));
    }
    if (!wybrany.isEmpty()) {
        const QList<QListWidgetItem *> te = FList->findItems(wybrany, Qt::MatchExactly);
        if (!te.isEmpty())
            FList->setCurrentItem(te.first());
    }
    // A missing header member is no failure: the archive is unpacked and the user can choose a
    // member by hand.
    return true;
}

bool TfrmDyskWizJB::Pobierzbezporednio1Click(bool zPolecenia)
{
    try {
        // The old rows of this BUF_ID are removed before the reading, since the packages of an
        // archive are added one after another. A failure of the clearing is logged and does not
        // stop the read.
        CzyscBufor(*m_s.bufor, m_s.bufId);
    } catch (const std::exception &) {
        ZDutils::ZapiszBladWDzienniku(QStringLiteral("TfrmDyskWizJB.Pobierzbezporednio1Click"),
                                      QStringLiteral("CzyscBufor"));
    }
    if (!m_czytnikXml) {
        m_czytnikXml = std::make_unique<TdtmImport>(*m_s.baza, *m_s.bufor, m_s.bufId);
        m_czytnikXml->UstawPlikPodpisu(plikPodpisu(m_s));
    }
    // The reader is told "P" or "G" only; any other type of JST is passed as "G". This is set at
    // each read, while the reader itself is made once and kept.
    m_czytnikXml->UstawTypJst(m_s.typJst == QLatin1String("P") || m_s.typJst == QLatin1String("G") ? m_s.typJst : QStringLiteral("G"));
    m_zdarzenia.clear();
    m_robocze.clear();
    m_niewczytane.clear();
    QStringList bledy;
    int przeczytane = 0;
    // What a reader made of a package: the package counted and its period
    // taken, or its refusal kept; its events either way.
    const auto przeczytana = [&](const auto &czytnik, bool ok) {
        // Serves both readers, which offer the same methods. With several packages in one archive,
        // ROK and OKRES end as those of the last one accepted, and the reasons for working
        // versions are gathered from all accepted ones.
        if (ok) {
            UzupelnijNaglowkiXml(*m_s.bufor, m_s.bufId, m_s.idJst);
            m_robocze.insert(czytnik.WersjeRobocze());
            ++przeczytane;
            ROK = czytnik.Rok();
            OKRES = czytnik.Okres();
        } else {
            bledy << czytnik.Blad();
        }
        for (const ZdarzenieImportu &z : czytnik.Zdarzenia()) {
            // The number is taken from the list's length before the event is added, so the
            // numbering starts at 1 and runs on across packages. Events of a reader marked as
            // unread are also kept in m_niewczytane for the closing messages.
            m_zdarzenia.append({int(m_zdarzenia.size()) + 1, z.typSpr, z.opis, {}});
            if (z.niewczytany)
                m_niewczytane << z.opis;
        }
    };
    const auto czytaj = [&](const QString &plik, const QString &folder) {
        przeczytana(*m_czytnikXml, m_czytnikXml->WczytajPaczke(plik, true, folder));
    };
    // A package of the older layout among an archive's files is read by its
    // reader, joining what the files before it brought.
    const auto czytajStary = [&](const QString &plik, const QString &folder) {
        przeczytana(czytnikStary(), czytnikStary().WczytajPlikXml(plik, folder, false));
    };
    if (!NazwaPliku.endsWith(QLatin1String(".ZIP"))) {
        czytaj(QDir(m_katalog).filePath(wczytPlik.NazwaNaDysku.isEmpty() ? NazwaPliku : wczytPlik.NazwaNaDysku), m_katalog);
    } else {
        // Both are copied before unpacking, because RozpakujPlik moves m_katalog to the folder of
        // the members and the recognition there overwrites wczytPlik. They are needed below for
        // the messages and for the return to the archive.
        const QString folderZip = m_katalog, zip = wczytPlik.NazwaNaDysku.isEmpty() ? NazwaPliku : wczytPlik.NazwaNaDysku;
        if (!RozpakujPlik())
            return false;
        const QDir d(m_silnik->KatalogDbf());
        for (const QString &p : d.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
            if (p.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) {
                // The layout is tested file by file, so one archive may hold packages of both
                // kinds. Their rows come together in the same buffer.
                if (StaryFormatPaczki(d.filePath(p)))
                    czytajStary(d.filePath(p), d.path());
                else
                    czytaj(d.filePath(p), d.path());
            } else if (p.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) {
                // An archive inside the archive is not unpacked: it is told,
                // and counted among what the file held and was not read.
                const QString opis = QStringLiteral("Plik %1 w archiwum %2 jest archiwum ZIP; archiwów zapisanych w archiwum program "
                                                    "nie rozpakowuje, więc nie został wczytany. Rozpakuj go i wczytaj jego pliki "
                                                    "osobno.")
                                         .arg(p, zip);
                m_zdarzenia.append({int(m_zdarzenia.size()) + 1, QString(), opis, {}});
                m_niewczytane << opis;
            }
        }
        // An archive of which nothing was read says why, whatever it held.
        if (przeczytane == 0 && bledy.isEmpty())
            bledy << (m_niewczytane.isEmpty()
                          ? QStringList{QStringLiteral("Archiwum %1 nie zawiera paczek sprawozdań (plików XML); nic z niego nie wczytano.")
                                            .arg(zip)}
                          : m_niewczytane);
        // Nothing read: the file page shows the zip again, not its unpacked
        // packages, whose refusal a second read would only tell again.
        if (przeczytane == 0) {
            UstawKatalog(folderZip);
            // MatchFixedString ignores case, which matters when `zip` holds the capitalised name
            // and not the one on the disk.
            const QList<QListWidgetItem *> te = FList->findItems(zip, Qt::MatchFixedString);
            if (!te.isEmpty())
                FList->setCurrentItem(te.first());
        }
    }
    try {
        // Runs once, after the last package, because it treats the "Z" reports of the whole
        // buffer. An error is told, but what was read stays.
        UzupelnijZ2(*m_s.bufor, m_s.bufId);
    } catch (const std::exception &e) {
        zglosBlad(e);
    }
    // Refusals are shown even when other packages of the archive were read; only a count of zero
    // read packages makes the step fail.
    if (!bledy.isEmpty())
        ZDutils::KomunikatX(bledy.join(QStringLiteral("\r\n")), Blad | Ok);
    if (przeczytane == 0)
        return false;
    m_silnik->RokPliku = ROK;
    m_silnik->OkresPliku = OKRES;
    // The program's period is moved to the file's before the matching table is built, since the
    // units are looked up in that period.
    UstawOkresRoboczy(ROK, OKRES);
    przygotujDopasowanie();
    // Called from a button, the step turns the page itself. Called from przedDalej, it leaves that
    // to the caller, which sets the next page from the result.
    if (zPolecenia)
        wzrdImport->setCurrentIndex(StronaDopasowania);
    return true;
}

TdtmUnArchXJB &TfrmDyskWizJB::czytnikStary()
{
    // The reader of the older layout is made at its first use and then shared by the single-file
    // and the archive path, so Blad, Zdarzenia and Rok read from it belong to its latest package.
    if (!m_czytnikStary) {
        m_czytnikStary = std::make_unique<TdtmUnArchXJB>(*m_s.bufor, m_s.bufId);
        m_czytnikStary->UstawPlikPodpisu(plikPodpisu(m_s));
    }
    return *m_czytnikStary;
}

// Reads the chosen file into the buffer by one of three routes: m_silnik for files that are not
// XML, czytnikStary for the older XML layout, and Pobierzbezporednio1Click for the rest. Each
// route leaves its events in m_zdarzenia. False means that there is nothing to go on with, and the
// caller stays on its page.
bool TfrmDyskWizJB::WczytajPlikDoBufora()
{
    KrokZPostepem krok(*this, QStringLiteral("Wczytywanie..."), [this](bool w) { przyciski(w); });
    m_silnik->PasekPostepu = [] { PleaseWait2::PleaseWait2Krok(true); };
    // The engine outlives this step, so its callback must be removed at each way out, the early
    // returns and exceptions included. Being declared after `krok`, this guard is destroyed first,
    // and the callback is gone before the progress window is.
    struct Odlacz {
        TdtmUnArchJB &s;
        ~Odlacz() { s.PasekPostepu = nullptr; }
    } odlacz{*m_silnik};
    const QString plik = wczytPlik.NazwaNaDysku.isEmpty() ? NazwaPliku : wczytPlik.NazwaNaDysku;
    m_zdarzenia.clear();
    m_robocze.clear();
    m_niewczytane.clear();
    try {
        if (wczytPlik.Rodzaj != PlikXml) {
            m_silnik->RokPliku = ROK;
            m_silnik->OkresPliku = OKRES;
            // The codes taken from the file's name are passed on only when its period is well
            // formed; otherwise the engine keeps what it had.
            if (PoprawnyOkresPliku(ROK, OKRES))
                m_silnik->KodyPliku = KodyNazwyPliku{ROK, OKRES, wczytPlik.WK, wczytPlik.PK, wczytPlik.GK, wczytPlik.GT};
            if (!m_silnik->WczytajDoBufora(plik, m_katalog))
                return false;
            // The engine's events are turned into the wizard's own form. The values of a detail
            // row follow the order of the gridSzczegoly columns, starting with the event's number,
            // so the two lists must be changed together.
            for (const ZdarzenieBufora &z : m_silnik->Zdarzenia.Lista()) {
                Zdarzenie n{z.IdZd, z.TypSpr, z.Opis, {}};
                for (const SzczegolZdarzenia &s : z.Szczegoly)
                    n.szczegoly << QStringList{QString::number(z.IdZd), s.NazwaJST, QString::number(s.ID_JST), s.REGON, s.ROK,
                                               s.KWARTAL, QString::number(s.idspraw), QString::number(s.ILE), s.WK, s.PK, s.GK,
                                               s.GT, s.PT, s.ZWK, s.DZIAL, s.ROZDZIAL, s.PAR};
                m_zdarzenia << n;
            }
            return true;
        }
        if (wczytPlik.StaryFormat) {
            const bool ok = czytnikStary().WczytajPlikXml(plik, m_katalog);
            // The events are taken over before the result is looked at, so that those of a refused
            // file are not lost.
            for (const ZdarzenieImportu &z : m_czytnikStary->Zdarzenia()) {
                m_zdarzenia.append({int(m_zdarzenia.size()) + 1, z.typSpr, z.opis, {}});
                if (z.niewczytany)
                    m_niewczytane << z.opis;
            }
            if (!ok) {
                ZDutils::KomunikatX(m_czytnikStary->Blad(), Blad | Ok);
                return false;
            }
            m_robocze = m_czytnikStary->WersjeRobocze();
            // The older layout gives its period only once it has been read; it replaces the one
            // found at recognition and is passed to the engine as well.
            ROK = m_czytnikStary->Rok();
            OKRES = m_czytnikStary->Okres();
            m_silnik->RokPliku = ROK;
            m_silnik->OkresPliku = OKRES;
            return true;
        }
        return Pobierzbezporednio1Click(false);
    } catch (const std::exception &e) {
        zglosBlad(e);
        return false;
    }
}

void TfrmDyskWizJB::UstawOkresPliku()
{
    if (PoprawnyOkresPliku(ROK, OKRES))
        UstawOkresRoboczy(ROK, OKRES);
}

void TfrmDyskWizJB::UstawOkresRoboczy(const QString &rok, const QString &okres)
{
    const auto &u = uslugi().daj<UslugiKreatoraImportu>();
    // The file writes its period as one character, and OkresOkres2ZKodu turns it into the form the
    // program chooses periods by. Nothing happens when the period is malformed or the service was
    // not supplied.
    if (u.WybierzOkres && PoprawnyOkresPliku(rok, okres))
        u.WybierzOkres(rok.trimmed(), OkresOkres2ZKodu(okres.trimmed()));
}

void TfrmDyskWizJB::UstawPozycjeBilansu()
{
    // The flag is cleared first, so an early return or an exception below leaves the page of
    // positions skipped.
    NowePozycje = false;
    if (!PoprawnyOkresPliku(ROK, OKRES))
        return;
    // Preparing the positions may move the program to another period or unit. This object brings
    // both back at the end of the method, also after an exception.
    const OkresProgramu okres(m_s.kontekst);
    // The receiving units' positions first brought in line with the
    // dictionary (opened, in a JST that has not opened them for the year),
    // then the file's classified against them.
    m_pozycje->PrzygotujPozycjeBilansu(ROK, OKRES);
    NowePozycje = m_pozycje->SaNowePozycjeBilansu();
}

void TfrmDyskWizJB::ZamknijPozycjeBilansu()
{
    NowePozycje = false;
    gridPozycje->setRowCount(0);
}

void TfrmDyskWizJB::przygotujDopasowanie()
{
    // The period must be set before the table is filled, as the units are sought in it. Dopasowane
    // records that a matching table exists; przedWstecz needs it to undo the matching, and
    // WczytajDoBazy to pass on the matched units.
    m_dopasowanie->RokPliku = ROK;
    m_dopasowanie->OkresPliku = OKRES;
    m_dopasowanie->Dopas_PrzepiszJBDoMem();
    Dopasowane = true;
    stronaDopasowania->Odswiez();
}

bool TfrmDyskWizJB::zPlikuNaDalej(int &strona)
{
    // On a failed read the page number is set to the current one, which keeps the notebook where
    // it is.
    if (!WczytajPlikDoBufora()) {
        strona = wzrdImport->currentIndex();
        return false;
    }
    // Trouble with the balance positions is told but does not stop the import; they are worked out
    // again after the matching.
    try {
        UstawPozycjeBilansu();
    } catch (const std::exception &e) {
        zglosBlad(e);
    }
    SaZdarzenia = !m_zdarzenia.isEmpty();
    // With events to show, the matching is not prepared yet. That is done when the user leaves the
    // page of events, so both ways reach the matching page with a fresh table.
    if (SaZdarzenia) {
        strona = StronaZdarzen;
    } else {
        przygotujDopasowanie();
        strona = StronaDopasowania;
    }
    return true;
}

void TfrmDyskWizJB::przedDalej(int &strona)
{
    // `strona` comes in as the page the notebook would turn to and goes out as the page it will.
    // An exception anywhere below sends it back to the current page, so a failed step never moves
    // the user forward.
    const int biezaca = wzrdImport->currentIndex();
    try {
        switch (biezaca) {
        case StronaWyboru: {
            const QString nazwa = FileEdit->text().trimmed();
            if (nazwa.isEmpty() || nazwa == QLatin1String("*.*")) {
                strona = StronaWyboru;
                return;
            }
            // Canonical paths are compared so that two spellings of one folder count as equal. An
            // empty result means that the temporary folder does not exist, in which case the
            // chosen folder cannot be it and is remembered.
            if (const QString tymczasowy = QDir(m_s.rozpakowanie.KatalogTymczasowy).canonicalPath();
                tymczasowy.isEmpty() || tymczasowy != QDir(m_katalog).canonicalPath())
                ostatniKatalog() = m_katalog;
            // An archive of XML packages is unpacked and read in one go, so it has to be caught
            // before the general archive branch. It goes straight to the matching page even if
            // there were events; SaZdarzenia makes them reachable with Back.
            if (DoRozpakowania && wczytPlik.Rodzaj == PlikXml) {
                strona = Pobierzbezporednio1Click(false) ? StronaDopasowania : StronaWyboru;
                SaZdarzenia = !m_zdarzenia.isEmpty();
                return;
            }
            if (DoRozpakowania) {
                // Any other archive is only unpacked and the file page stays, now with the header
                // member chosen, so that a second Next reads it.
                RozpakujPlik();
                strona = StronaWyboru;
                return;
            }
            // Control data bypass the buffer: there is no matching and no list of reports. The
            // next page is the preview and the one after it the load.
            if (DaneKontrolne) {
                UstawOkresPliku();
                m_silnik->UstawKatalogDbf(m_katalog);
                pokazKontr();
                strona = StronaKontroli;
                return;
            }
            UstawOkresPliku();
            if (wczytPlik.Rodzaj != PlikXml) {
                m_silnik->UstawKatalogDbf(m_katalog);
                TypPliku = wczytPlik.NazwaPliku.left(1);
            }
            zPlikuNaDalej(strona);
            return;
        }
        case StronaPodgladuDbf:
            zPlikuNaDalej(strona);
            return;
        case StronaZdarzen:
            przygotujDopasowanie();
            strona = StronaDopasowania;
            return;
        case StronaDopasowania:
            // If the matching is not approved, the page stays so that the user can correct the
            // pairs.
            if (!m_dopasowanie->ZatwierdzDopasowanie()) {
                strona = StronaDopasowania;
                return;
            }
            if (db::scalar(*m_s.bufor, QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID = ? AND ID_JB > 0"),
                           {m_s.bufId})
                    .toInt()
                == 0) {
                // No report has a unit of this database: the list of reports
                // would be empty, with nothing to load. Said here, the
                // matching undone, so that a unit can be matched.
                m_dopasowanie->CofnijDopasowanie();
                // Units are looked up in the file's period: one the program
                // has not opened holds none, whatever the units.
                // A file of which no report was read has no unit to blame.
                const bool bezSprawozdan =
                    db::scalar(*m_s.bufor, QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID = ?"), {m_s.bufId}).toInt() == 0;
                if (bezSprawozdan)
                    ZDutils::KomunikatX(QStringLiteral("Z pliku nie wczytano żadnego sprawozdania (powody podają zdarzenia importu), "
                                                       "więc nie ma sprawozdań do wczytania.")
                                            + (m_niewczytane.isEmpty() ? QString() : QLatin1Char('\n') + m_niewczytane.join(QLatin1Char('\n'))),
                                        Blad | Ok);
                else if (okresNieotwarty())
                    ZDutils::KomunikatX(QStringLiteral("Plik zawiera sprawozdania za okres: rok %1, %2, a w programie nie "
                                                       "zainicjowano takiego okresu, więc nie ma w nim jednostek ani "
                                                       "sprawozdań, do których można wczytać plik. Zainicjuj ten okres "
                                                       "i wczytaj plik ponownie.")
                                            .arg(uTypySpr::PelnyRok(ROK), uTypySpr::NazwaOkresuDuza(OKRES)),
                                        Blad | Ok);
                else
                    ZDutils::KomunikatX(QStringLiteral("Żadna jednostka z pliku nie ma dopasowanego odpowiednika w bazie programu, "
                                                       "więc nie ma sprawozdań do wczytania. Dopasuj jednostkę przyciskiem "
                                                       "\"Dopasuj JB\" albo dodaj ją do jednostek obsługiwanych przez JST."),
                                        Blad | Ok);
                stronaDopasowania->Odswiez();
                strona = StronaDopasowania;
                return;
            }
            // The positions are worked out a second time because the reports now carry their
            // matched units, which were not settled when the file was read.
            UstawPozycjeBilansu();
            strona = NowePozycje ? StronaPozycjiBilansu : StronaSprawozdan;
            return;
        case StronaPozycjiBilansu:
            strona = StronaSprawozdan;
            return;
        case StronaSprawozdan:
            // The choice is fixed on leaving the page, since the description of the import and the
            // load itself both read it later.
            WczytajWszystkie = rgRodzajWczytywania->checkedId() == 1;
            strona = StronaWczytania;
            return;
        case StronaKontroli:
            strona = StronaWczytania;
            return;
        default: return;
        }
    } catch (const std::exception &e) {
        zglosBlad(e);
        strona = biezaca;
    }
}

void TfrmDyskWizJB::poDalej(bool ostatnia)
{
    // Runs after the notebook has handled the click. On the last page it performs the load; the
    // buttons are given back even if the load failed, so the user can go back and try again.
    if (!ostatnia) {
        if (wzrdImport->currentIndex() == StronaWyboru)
            ustawDalej();
        return;
    }
    przyciski(false);
    try {
        WczytajDoBazy();
    } catch (const std::exception &e) {
        zglosBlad(e);
    }
    przyciski(true);
}

void TfrmDyskWizJB::przedWstecz(int &strona)
{
    // Decides where Back leads and undoes what the pages passed over have done. After a file with
    // events and new balance positions the way from the list of reports is: positions, matching,
    // events, file.
    const int biezaca = wzrdImport->currentIndex();
    const int zTrzeciej = SaZdarzenia ? StronaZdarzen : StronaWyboru;
    // Back over the matching page undoes the matching.
    const auto przedDopasowanie = [&] {
        // Dopasowane tells that a matching was prepared. Undoing it before the page is shown lets
        // the user alter the pairs, and the next approval then starts from the unmatched state.
        if (Dopasowane) {
            m_dopasowanie->CofnijDopasowanie();
            stronaDopasowania->Odswiez();
            strona = StronaDopasowania;
        } else {
            strona = zTrzeciej;
        }
    };
    try {
        switch (biezaca) {
        case StronaPodgladuDbf:
        case StronaZdarzen:
            ZamknijPozycjeBilansu();
            strona = StronaWyboru;
            return;
        case StronaDopasowania:
            strona = zTrzeciej;
            return;
        case StronaPozycjiBilansu:
            przedDopasowanie();
            return;
        case StronaSprawozdan:
            // The filter holds only while the list of reports is in use; wejscie switches it on
            // again when the page is entered.
            m_filtr = false;
            if (NowePozycje)
                strona = StronaPozycjiBilansu;
            else
                przedDopasowanie();
            return;
        case StronaKontroli:
            strona = StronaWyboru;
            return;
        case StronaWczytania:
            strona = DaneKontrolne ? StronaKontroli : StronaSprawozdan;
            return;
        default: return;
        }
    } catch (const std::exception &e) {
        zglosBlad(e);
    }
}

void TfrmDyskWizJB::wejscie(int strona)
{
    // Next is switched on first and the pages below may switch it off again: the file page when no
    // file is recognised, the list of reports when it is empty.
    btnNext->setEnabled(true);
    btnDbf->setVisible(false);
    for (QLabel *l : lblOpisy)
        l->setText(Opis);
    if (strona != StronaPozycjiBilansu)
        gridPozycje->setRowCount(0);
    switch (strona) {
    case StronaWyboru:
        ZamknijPozycjeBilansu();
        btnDbf->setVisible(true);
        // Called directly because the file's name may not have changed, in which case no signal
        // would run the recognition.
        FileEditChange();
        FList->setFocus();
        break;
    case StronaZdarzen:
        pokazZdarzenia();
        gridZdarzenia->setFocus();
        break;
    case StronaDopasowania:
        stronaDopasowania->Odswiez();
        stronaDopasowania->RxDBGrid1->setFocus();
        break;
    case StronaPozycjiBilansu:
        pokazPozycje();
        gridPozycje->setFocus();
        break;
    case StronaSprawozdan:
        lblNieMoznaWczytac->setVisible(SaNiewczytywalne(*m_s.bufor, m_s.bufId));
        // The filter must be on before the list is read, because OdswiezSprawozdania applies it
        // row by row.
        m_filtr = true;
        OdswiezSprawozdania();
        btnNext->setEnabled(gridSprawozd->rowCount() > 0);
        gridSprawozd->setFocus();
        break;
    case StronaKontroli:
        gridKontr->setFocus();
        break;
    case StronaWczytania:
        OpiszImport();
        btnNext->setFocus();
        break;
    default: break;
    }
}

void TfrmDyskWizJB::pokazZdarzenia()
{
    QList<QStringList> w;
    for (const Zdarzenie &z : m_zdarzenia)
        w << QStringList{QString::number(z.id), z.typ};
    wypelnij(gridZdarzenia, w);
    // The details are filled here as well as through the grid's signal. With no events the current
    // row is -1, the signal may not come, and the description and details of an earlier file must
    // still go.
    const int r = gridZdarzenia->currentRow();
    mmOpisZdarzenia->setPlainText(r >= 0 && r < m_zdarzenia.size() ? m_zdarzenia[r].opis : QString());
    wypelnij(gridSzczegoly, r >= 0 && r < m_zdarzenia.size() ? m_zdarzenia[r].szczegoly : QList<QStringList>());
}

void TfrmDyskWizJB::pokazPozycje()
{
    QList<QStringList> w;
    // Only positions with status "I" are listed, and the query's columns are in the order of the
    // grid's headings because they are copied over by position.
    for (const QVariantList &r : db::selectRows(*m_s.bufor,
                                                QStringLiteral("SELECT ROK, OKRES, TYPSPR, TYP, ID_JB, KOLEJ, NAZWA FROM BUF_JBBILPOZ "
                                                               "WHERE STATUS = 'I' AND BUF_ID = ? ORDER BY ROK, OKRES, TYPSPR, TYP, KOLEJ"),
                                                {m_s.bufId})) {
        QStringList l;
        for (const QVariant &v : r)
            l << tekst(v);
        w << l;
    }
    wypelnij(gridPozycje, w);
}

void TfrmDyskWizJB::pokazKontr()
{
    const QString plik = QDir(m_katalog).filePath(wczytPlik.NazwaNaDysku.isEmpty() ? NazwaPliku : wczytPlik.NazwaNaDysku);
    // Only the rows the grid shows are read; the load reads the member whole.
    PodgladKontr podglad;
    // An unreadable member is reported and leaves the preview empty, so the grid shows no columns
    // and no rows.
    try {
        podglad = CzytajPodgladKontr(plik, m_s.kodyJst);
    } catch (const std::exception &e) {
        zglosBlad(e);
    }
    // The member's fields in its own order.
    QStringList kolumny;
    if (!podglad.wiersze.isEmpty())
        for (const db::DbfFieldDef &p : std::as_const(podglad.pola))
            kolumny << p.name.toUpper();
    // The columns are set before the rows, as wypelnij drops cells beyond the column count.
    gridKontr->setColumnCount(int(kolumny.size()));
    gridKontr->setHorizontalHeaderLabels(kolumny);
    QList<QStringList> w;
    for (const QVector<QVariant> &r : std::as_const(podglad.wiersze)) {
        QStringList l;
        // value(k) gives a null value where a row has fewer fields than the heading, and that
        // shows as an empty cell.
        for (qsizetype k = 0; k < kolumny.size(); ++k)
            l << tekst(r.value(k));
        w << l;
    }
    wypelnij(gridKontr, w);
    lblKontrWiecej->setText(QStringLiteral("Pokazano pierwsze %1 wierszy danych kontrolnych JST; wczytane zostaną wszystkie.")
                                .arg(podglad.wiersze.size()));
    lblKontrWiecej->setVisible(podglad.wiecej);
}

bool TfrmDyskWizJB::wFiltrze(const QVariantMap &n) const
{
    // Expects the key ID_JB in capitals, which is why callers convert the keys of a database row
    // before asking.
    return NaglowekWidoczny(n.value(QStringLiteral("ID_JB")).toInt(), m_filtr);
}

void TfrmDyskWizJB::OdswiezSprawozdania()
{
    // Reads the buffered headers again and rebuilds the list, keeping the user's row. Grid row i
    // is entry i of Naglowki, and the other methods of this page rely on that to get from a row to
    // its report.
    const int bylo = gridSprawozd->currentRow();
    Naglowki.clear();
    QHash<int, QString> nazwy;
    for (const QVariantList &r : db::selectRows(*m_s.bufor, QStringLiteral("SELECT ID_JB, NAZWA FROM BUF_JBOBS WHERE BUF_ID = ?"), {m_s.bufId}))
        nazwy.insert(r.value(0).toInt(), r.value(1).toString().trimmed());
    for (QVariantMap n : db::selectMaps(*m_s.bufor, QStringLiteral("SELECT * FROM BUF_JBSPRAWOZD WHERE BUF_ID = ? ORDER BY IDSPRAW"),
                                        {m_s.bufId})) {
        // The keys are put in capitals so that lookups do not depend on how the database spells
        // the column names.
        QVariantMap g;
        for (auto it = n.cbegin(); it != n.cend(); ++it)
            g.insert(it.key().toUpper(), it.value());
        if (!wFiltrze(g))
            continue;
        g.insert(QStringLiteral("Nazwa_Jst"), nazwy.value(g.value(QStringLiteral("ID_JB")).toInt()));
        // If the descriptive type cannot be worked out, the row shows the plain type code; one
        // such report does not keep the others off the list.
        QString typ1;
        try {
            typ1 = Typ1(*m_s.baza, *m_s.bufor, m_s.bufId, g.value(QStringLiteral("TYPSPR")).toString().trimmed(),
                        g.value(QStringLiteral("PODTYP")).toInt(), g.value(QStringLiteral("CZAST")).toInt(), m_s.czastkowe);
        } catch (const std::exception &) {
            typ1 = g.value(QStringLiteral("TYPSPR")).toString().trimmed();
        }
        g.insert(QStringLiteral("Typ1"), typ1);
        Naglowki << g;
    }
    // Naglowki is already the new list when the grid is emptied, and the signals sent meanwhile
    // end in biezacyWiersz, which checks the row against that new list.
    gridSprawozd->setRowCount(0);
    gridSprawozd->setRowCount(int(Naglowki.size()));
    for (int i = 0; i < Naglowki.size(); ++i) {
        const bool czerwony = WierszCzerwony(i);
        for (int k = 0; k < kKolumnySprawozdan.size(); ++k) {
            auto *it = new QTableWidgetItem(tekst(Naglowki[i].value(kKolumnySprawozdan[k])));
            if (czerwony)
                it->setBackground(QColor(255, 0, 0));
            gridSprawozd->setItem(i, k, it);
        }
    }
    // The old row is brought into the new range: from row 7 with four reports left it becomes 3,
    // and from -1, when nothing was current, it becomes 0.
    if (!Naglowki.isEmpty())
        gridSprawozd->setCurrentCell(std::clamp(bylo, 0, int(Naglowki.size()) - 1), 0);
    Action1Update();
}

bool TfrmDyskWizJB::WierszCzerwony(int w) const
{
    // A negative ZDARZIMP marks a report that cannot be loaded. A missing or empty value converts
    // to 0 and leaves the row uncoloured.
    return w >= 0 && w < Naglowki.size() && Naglowki[w].value(QStringLiteral("ZDARZIMP")).toInt() < 0;
}

int TfrmDyskWizJB::biezacyWiersz() const
{
    const int w = gridSprawozd->currentRow();
    // Gives -1 for every row without an entry in Naglowki, so callers need only one test before
    // using the result as an index.
    return w >= 0 && w < Naglowki.size() ? w : -1;
}

QList<int> TfrmDyskWizJB::Wybrane() const
{
    QList<int> wiersze;
    for (const QModelIndex &i : gridSprawozd->selectionModel()->selectedRows())
        wiersze << i.row();
    // The selection model gives rows in no fixed order. Sorting makes the reports go in the order
    // of the list: with rows 4 and 1 selected, row 1 comes first.
    std::sort(wiersze.begin(), wiersze.end());
    QList<int> id;
    // With fewer than two rows selected the current row counts, even if it is not highlighted. The
    // result is empty only when there is no current row, and two or more entries mean a group
    // load.
    if (wiersze.size() < 2) {
        const int w = biezacyWiersz();
        if (w >= 0)
            id << Naglowki[w].value(QStringLiteral("IDSPRAW")).toInt();
        return id;
    }
    for (int w : wiersze)
        if (w >= 0 && w < Naglowki.size())
            id << Naglowki[w].value(QStringLiteral("IDSPRAW")).toInt();
    return id;
}

void TfrmDyskWizJB::Action1Update()
{
    const int w = biezacyWiersz();
    const QString typ = w >= 0 ? Naglowki[w].value(QStringLiteral("TYPSPR")).toString().trimmed() : QString();
    const bool plan = wArchiwumPlanow(typ);
    const OpisTypuSprawozdania *o = typ.isEmpty() ? nullptr : TypySprawozdan::Opis(typ);
    const bool dw = o && o->czastkowy;
    // The button shows when partial reports are configured or the type belongs to the plans'
    // archive. It can be pressed for a plan type or a type that has partial reports, and its
    // caption names the budget part only for a known type without them.
    btnCzast->setVisible(m_s.czastkowe || plan);
    btnCzast->setEnabled(plan || dw);
    btnCzast->setText(dw || typ.isEmpty() ? QStringLiteral("Wybierz cząstkowe") : QStringLiteral("Wybierz część budżetową"));
}

void TfrmDyskWizJB::btnCzastClick()
{
    const int w = biezacyWiersz();
    if (w < 0)
        return;
    const QVariantMap &n = Naglowki[w];
    const QString typ = n.value(QStringLiteral("TYPSPR")).toString().trimmed();
    const int id = n.value(QStringLiteral("IDSPRAW")).toInt();
    try {
        // The button does two different things. For types of the plans' archive it sets the budget
        // part on the plan rows; for types with partial reports it sets CZAST on the report
        // itself.
        if (wArchiwumPlanow(typ)) {
            const int podtyp = n.value(QStringLiteral("PODTYP")).toInt();
            const QList<QVariantList> plan = db::selectRows(
                *m_s.bufor, QStringLiteral("SELECT VAL3 FROM BUF_JBSPRAWPLAN WHERE PODTYP = ? AND BUF_ID = ?"), {podtyp, m_s.bufId});
            if (plan.isEmpty()) {
                ZDutils::KomunikatX(QStringLiteral("W buforze nie ma planu tego sprawozdania."), Ostrzezenie | Ok);
                return;
            }
            // A VAL3 that is not a number becomes 0 and serves as the starting value of the
            // dialog, which puts the chosen part and its code into the two variables.
            int czesc = plan.first().value(0).toString().trimmed().toInt();
            QString kod;
            if (!fmWyborCzesc::WybierzCzescBudzetu(*m_s.baza, czesc, kod))
                return;
            // The plan is tied to its report by PODTYP and not by IDSPRAW, so the choice covers
            // the plan rows of that PODTYP in this buffer.
            m_s.bufor->execute(QStringLiteral("UPDATE BUF_JBSPRAWPLAN SET VAL1 = ?, VAL3 = ? WHERE PODTYP = ? AND BUF_ID = ?"),
                               {kod, QString::number(czesc), podtyp, m_s.bufId});
        } else if (const OpisTypuSprawozdania *o = TypySprawozdan::Opis(typ); o && o->czastkowy) {
            const int czast = fmWyborSprCzast::WybierzCzastke(typ, n.value(QStringLiteral("ROK")).toString().trimmed(),
                                                              n.value(QStringLiteral("OKRES")).toString().trimmed(),
                                                              n.value(QStringLiteral("ID_JB")).toInt(), KontekstSesjiProgramu());
            // -1 stands for a dialog closed without a choice, and the report is left as it was.
            if (czast == -1)
                return;
            m_s.bufor->execute(QStringLiteral("UPDATE BUF_JBSPRAWOZD SET CZAST = ? WHERE IDSPRAW = ? AND BUF_ID = ?"),
                               {czast, id, m_s.bufId});
        } else {
            return;
        }
    } catch (const std::exception &e) {
        zglosBlad(e);
    }
    // Reached after a change and after a reported error alike, so the list shows what the buffer
    // really holds. The reference `n` is no longer valid once this has run.
    OdswiezSprawozdania();
}

void TfrmDyskWizJB::PodgladSprawozdania()
{
    const int w = biezacyWiersz();
    if (w < 0)
        return;
    // A copy, unlike the reference in btnCzastClick, so that its values do not depend on Naglowki
    // while the period and the unit are being switched.
    const QVariantMap n = Naglowki[w];
    try {
        // The period is set before the unit, and both are left as they are when the preview ends.
        // The program's own period and unit come back when the wizard closes, through the
        // OkresProgramu object in PokazDyskWizJB.
        UstawOkresPliku();
        const auto &u = uslugi().daj<UslugiKreatoraImportu>();
        if (u.WybierzJednostke)
            u.WybierzJednostke(n.value(QStringLiteral("ID_JB")).toInt());
        SprawozdanieWBuforze s;
        s.TYPSPR = n.value(QStringLiteral("TYPSPR")).toString().trimmed();
        s.PODTYP = n.value(QStringLiteral("PODTYP")).toInt();
        // -1 marks a report with no CZAST at all, which is thereby kept apart from one whose CZAST
        // is 0.
        s.CZAST = n.value(QStringLiteral("CZAST")).isNull() ? -1 : n.value(QStringLiteral("CZAST")).toInt();
        s.BufId = m_s.bufId;
        s.koniecOkresu = DataKoncaOkresu(n.value(QStringLiteral("ROK")).toString().trimmed(), n.value(QStringLiteral("OKRES")).toString().trimmed());
        import::PodgladSprawozdania(s);
    } catch (const std::exception &e) {
        zglosBlad(e);
    }
}

void TfrmDyskWizJB::PrzeliczBledyBufora()
{
    {
        KrokZPostepem krok(*this, QStringLiteral("Przeliczanie błędów..."), [this](bool w) { przyciski(w); });
        try {
            // The verification module is asked for, created if it is missing and asked for again.
            // Without it the recount cannot run, and the exception is shown by the handler below.
            TDataModule1JB *modul = bladDMJB::DataModule1JB();
            if (!modul && bladDMJB::DataModule1JBUtworz())
                modul = bladDMJB::DataModule1JB();
            if (!modul)
                throw EAbstractError(QStringLiteral("Nie można utworzyć modułu weryfikacji sprawozdań."));
            PrzeliczenieBledow p(*m_s.bufor, *modul, m_s.bufId);
            p.TypJst = m_s.typJst;
            // The same filter as for the list, so the recount takes the reports the user can see.
            // The keys are put in capitals because wFiltrze looks for ID_JB.
            p.FiltrListy = [this](const QVariantMap &n) {
                QVariantMap g;
                for (auto it = n.cbegin(); it != n.cend(); ++it)
                    g.insert(it.key().toUpper(), it.value());
                return wFiltrze(g);
            };
            // The bar moves by one step at each call, so the number already done is not needed;
            // the maximum is set each time because it is known only from here.
            p.Postep = [](int zrobione, int wszystkie) {
                PleaseWait2::PleaseWait2UstawMax(wszystkie);
                PleaseWait2::PleaseWait2Krok(true);
                (void)zrobione;
            };
            p.PrzeliczBledy();
        } catch (const std::exception &e) {
            zglosBlad(e);
        }
    }
    // The list is read again after the progress window has closed, because the recount may change
    // which rows are red and whether the red warning applies.
    OdswiezSprawozdania();
    lblNieMoznaWczytac->setVisible(SaNiewczytywalne(*m_s.bufor, m_s.bufId));
}

void TfrmDyskWizJB::OpiszImport()
{
    const int w = biezacyWiersz();
    QString nazwaTypu;
    if (w >= 0)
        nazwaTypu = Naglowki[w].value(QStringLiteral("Typ1")).toString();
    // The order of the tests matters: control data come before everything, then the load of all
    // reports, and only then does the selection count. Two or more selected rows give kind 2,
    // otherwise kind 0 names the current report's type.
    const int rodzaj = DaneKontrolne ? 3 : WczytajWszystkie ? 1 : Wybrane().size() >= 2 ? 2 : 0;
    TekstImportu = import::OpisImportu(NazwaPliku, Opis, rodzaj, nazwaTypu);
    mmImport->setPlainText(QString(TekstImportu).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

bool TfrmDyskWizJB::WczytajDoBazy()
{
    m_filtr = false;
    if (DaneKontrolne) {
        const QString plik = QDir(m_katalog).filePath(wczytPlik.NazwaNaDysku.isEmpty() ? NazwaPliku : wczytPlik.NazwaNaDysku);
        try {
            KrokZPostepem krok(*this, QStringLiteral("Wczytywanie danych kontrolnych..."), [this](bool on) { przyciski(on); });
            // A step of the bar per part of the rows (the load tells of
            // each); the window waits for the commit.
            WczytajKontr(*m_s.baza, plik, m_s.kodyJst, [](int, int wszystkie) {
                // The division rounds up so that a last, incomplete part has its step too. If
                // KrokPostepuKontr were 100, 250 rows would give (250 + 99) / 100 = 3 steps.
                PleaseWait2::PleaseWait2UstawMax((wszystkie + KrokPostepuKontr - 1) / KrokPostepuKontr);
                PleaseWait2::PleaseWait2Krok(false);
            });
        } catch (const std::exception &e) {
            zglosBlad(e);
            return false;
        }
        ZDutils::KomunikatX(QStringLiteral("Wczytywanie zakończone"), Informacja | Ok);
        return true;
    }
    const QList<int> wybrane = Wybrane();
    // The loader is made once and kept for later loads in the same wizard, so its result goes on
    // counting. Its inputs are set anew below before each load.
    if (!m_wczytanie)
        m_wczytanie = std::make_unique<WczytanieDoBazy>(*m_s.baza, m_s.bufId);
    WczytanieDoBazy &w = *m_wczytanie;
    w.PelneArchiwum = m_silnik->PelneArchiwum;
    w.RokPliku = ROK;
    w.PrzepiszDaneJB = m_dopasowanie->PrzepiszDaneZJB;
    w.Dzisiaj = QDate::currentDate();
    w.PowodyWersjiRoboczej = m_robocze;
    w.NiewczytaneZPliku = m_niewczytane;
    // The units are passed on only when the matching has really been applied. Rows without a unit
    // of this database are left out, and the set keeps a unit to which several of the file's units
    // were matched from appearing twice.
    if (Dopasowane && m_dopasowanie->Zastosowane()) {
        QSet<int> jednostki;
        for (const WierszDopasowania &r : m_dopasowanie->MemJB)
            if (r.ID_JB_New > 0)
                jednostki.insert(r.ID_JB_New);
        w.JednostkiDopasowane = jednostki;
    }
    bool ok = false;
    // These marks separate this load from earlier ones, since Wynik() of the kept loader covers
    // them all.
    const int roboczePrzed = w.Wynik().robocze;
    const qsizetype zdarzeniaPrzed = w.Wynik().zdarzenia.size();
    {
        KrokZPostepem krok(*this, QStringLiteral("Wczytywanie do bazy..."), [this](bool on) { przyciski(on); });
        w.Postep = [](const PostepWczytania &p) {
            PleaseWait2::PleaseWait2UstawMax(p.liczba);
            PleaseWait2::PleaseWait2Komentarz(QStringLiteral("%1 - %2 (%3 z %4)").arg(p.jednostka, p.sprawozdanie).arg(p.numer).arg(p.liczba));
            // Inside a group's transaction the window's events (the button
            // "Czy przerwać?" among them) wait for the group's commit.
            return PleaseWait2::PleaseWait2Krok(p.mozePytac);
        };
        // One report takes the single path and two or more take the group path. With nothing
        // selected no load runs and `ok` stays false, so no closing message appears either.
        if (WczytajWszystkie)
            ok = w.WczytajWszystkie();
        else if (wybrane.size() >= 2)
            ok = w.WczytajWybrane(wybrane);
        else if (!wybrane.isEmpty())
            ok = w.WczytajSprawozdanie(wybrane.first());
    }
    // A bulk load tells its own end with the counts; a report loaded alone
    // as a working version says so and why, and the reports of the file its
    // reader left unread are named too.
    if (ok && !WczytajWszystkie && wybrane.size() < 2) {
        // The unread reports are those noted while the file was read into the buffer, not failures
        // of this load.
        const QString niewczytane = m_niewczytane.isEmpty()
                                        ? QString()
                                        : QStringLiteral("\nNie wczytano z pliku sprawozdań: %1.\n").arg(m_niewczytane.size())
                                              + m_niewczytane.join(QLatin1Char('\n'));
        // A count above the earlier mark means that this very report went in as a working version.
        // The events from the mark on give the reason, without those of earlier loads.
        if (w.Wynik().robocze > roboczePrzed || !niewczytane.isEmpty())
            ZDutils::KomunikatX(QStringLiteral("Wczytywanie zakończone.\n")
                                    + QStringList(w.Wynik().zdarzenia.mid(zdarzeniaPrzed)).join(QLatin1Char('\n')) + niewczytane,
                                Ostrzezenie | Ok);
        else
            ZDutils::KomunikatX(QStringLiteral("Wczytywanie zakończone"), Informacja | Ok);
    }
    return ok;
}

// ---- the opener -------------------------------------------------------------------------------------

namespace DyskWizJB {

TfrmDyskWizJB *frmDyskWizJB()
{
    // Null whenever no wizard is open.
    return instancja();
}

bool PokazDyskWizJB(const KontekstSesji &kontekst, const QString &sciezka)
{
    TdtmMainJB *sesja = kontekst.Glowny();
    if (!sesja || !sesja->DB_JB || !sesja->DBi_JB) {
        ZDutils::KomunikatX(QStringLiteral("Brak otwartej bazy danych sprawozdań."), Blad | Ok);
        return false;
    }
    // Declared first and therefore destroyed last: on leaving, the tables are refreshed, then the
    // wizard is deleted, and only then are the program's period and unit put back.
    OkresProgramu okres(kontekst);
    std::unique_ptr<TfrmDyskWizJB> forma;
    // Whichever way the wizard ends: no wizard any more, and the session's
    // open report tables read again (the load may have written reports).
    struct Porzadek {
        TdtmMainJB *sesja;
        // The failure of one table is logged and the next is still refreshed. The catch inside the
        // loop also keeps exceptions from leaving the destructor.
        ~Porzadek()
        {
            instancja() = nullptr;
            for (db::Table *t : {sesja->tblJBSprawozd, sesja->tblJBSprawPlan, sesja->tblJBSprawAkt}) {
                try {
                    if (t && t->active())
                        t->refresh();
                } catch (...) {
                    ZDutils::ZapiszBladWDzienniku(QStringLiteral("PokazDyskWizJB"),
                                                  QStringLiteral("odświeżenie wykazów sprawozdań"));
                }
            }
        }
    } porzadek{sesja};
    {
        // The busy cursor lasts for this block only, so it is gone before a file is fetched and
        // before the wizard is shown.
        ui::BusyCursor kursor;
        const TKonfiguracja &k = *kontekst.Ustawienia;
        SrodowiskoKreatora s;
        s.kontekst = kontekst;
        s.baza = sesja->DB_JB.get();
        s.bufor = sesja->DBi_JB.get();
        s.bufId = PodajBufId(*sesja->DBi_JB);
        const db::MemTable *m = sesja->MemMain;
        // Without a current row in the main table the JST's identifier, type, codes and year keep
        // their defaults. An empty type likewise does not overwrite the default.
        if (m && m->active() && !m->isEmpty()) {
            s.idJst = m->fieldByName(QStringLiteral("ID_JST")).asInteger();
            const QString typ = m->fieldByName(QStringLiteral("TYPJST")).asString().trimmed();
            if (!typ.isEmpty())
                s.typJst = typ;
            s.kodyJst = {m->fieldByName(QStringLiteral("WK")).asString().trimmed(), m->fieldByName(QStringLiteral("PK")).asString().trimmed(),
                         m->fieldByName(QStringLiteral("GK")).asString().trimmed(), m->fieldByName(QStringLiteral("GT")).asString().trimmed(),
                         m->fieldByName(QStringLiteral("PT")).asString().trimmed()};
            s.rokRoboczy = m->fieldByName(QStringLiteral("ROK")).asString().trimmed();
        }
        s.czastkowe = k.Czastkowe;
        s.rozpakowanie = UstawieniaRozpakowania::ZKonfiguracji(k);
        s.pobieranie = UstawieniaPobierania::ZKonfiguracji(k);
        s.uzytkownik = Users::PodajIdUzytkownika();
        s.katalogStartowy = katalogStartowy(k.PathArch);
        forma = std::make_unique<TfrmDyskWizJB>(s, ui::mainWindow());
        instancja() = forma.get();
        // A path given by the caller opens its folder and chooses the file, ignoring case in the
        // name. If the file is not listed there, the wizard opens in that folder with nothing
        // chosen.
        if (!sciezka.isEmpty()) {
            const QFileInfo p(sciezka);
            forma->UstawKatalog(p.absolutePath());
            const QList<QListWidgetItem *> te = forma->FList->findItems(p.fileName(), Qt::MatchFixedString);
            if (!te.isEmpty())
                forma->FList->setCurrentItem(te.first());
        }
    }
    // A file fetched by the configured program is chosen first.
    if (forma->Srodowisko().pobieranie) {
        const UstawieniaPobierania &u = *forma->Srodowisko().pobieranie;
        // Fetching is tried only when a communication program or FTP is configured. It comes after
        // the caller's path, so a fetched file takes its place, while an empty or missing result
        // leaves the earlier choice alone.
        if (!u.programKomunikacji.trimmed().isEmpty() || u.UzyjFtp()) {
            const QString pobrany = PobierzPlik(*sesja->DB_JB, forma->Srodowisko().uzytkownik, u);
            if (!pobrany.isEmpty() && QFileInfo::exists(pobrany)) {
                const QFileInfo p(pobrany);
                forma->UstawKatalog(p.absolutePath());
                const QList<QListWidgetItem *> te = forma->FList->findItems(p.fileName(), Qt::MatchFixedString);
                if (!te.isEmpty())
                    forma->FList->setCurrentItem(te.first());
            }
        }
    }
    return PokazModalnie(*forma) != QDialog::Rejected;
}

} // namespace DyskWizJB
