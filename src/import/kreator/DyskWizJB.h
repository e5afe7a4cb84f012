#pragma once
// The import wizard "Zaczytywanie danych z dysku/dyskietki": the user picks a
// file (an export archive, one of its members, control data, an XML report
// package or a zip of packages), the file is read into the workstation's share
// of the import buffer, the import events are shown, the units are matched
// with this database's, the new balance positions listed, the buffered reports
// shown (previewed in their forms, their errors recounted, their part chosen)
// and finally one, the selected or all of them loaded into the database.
//
// The wizard reads and loads nothing itself: the import engines do. Every step
// that works long shows a progress window with Back, Next and Cancel off and
// gives them back whatever happens inside; a step that fails tells the user
// and leaves the wizard where it was.
//
// What stays: the buffer keeps what was read when the wizard ends, whichever
// way; the program's working period, which the wizard moves to the file's,
// comes back to what it was when the wizard opened.
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/OknoImportu.h"
#include "import/archiwum/DaneKontrolne.h"
#include "import/archiwum/OpisPlikuImportu.h"
#include "import/archiwum/RozpakowanieArchiwum.h"
#include "import/pobieranie/PobieranieZewnetrzne.h"

#include <QDialog>
#include <QList>
#include <QVariantMap>
#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QVBoxLayout;
class StronaDopasowaniaJB;
class TWizardNotebook;

namespace db {
class Database;
}

namespace import {
class DopasowanieJB;
class PozycjeBilansuWczytanie;
class TdtmImport;
class TdtmUnArchJB;
class TdtmUnArchXJB;
class WczytanieDoBazy;

// What the wizard works with: the program's databases, the workstation, the
// working JST and the folders of the configuration.
struct SrodowiskoKreatora {
    db::Database *baza = nullptr;     // DB_JB: dictionaries, units, the main tables
    db::Database *bufor = nullptr;    // DBi_JB: the buffer tables
    int bufId = 0;
    int idJst = 0;                    // the working JST
    QString typJst = QStringLiteral("G");   // its kind letter
    KodyJst kodyJst;                  // its codes (control data)
    QString rokRoboczy;               // the working year, two digits
    bool czastkowe = false;           // partial reports switched on
    UstawieniaRozpakowania rozpakowanie;
    // The fetch programs; none: nothing is fetched.
    std::optional<UstawieniaPobierania> pobieranie;
    QString uzytkownik;               // the signed-in user (the fetch descriptor)
    // The folder the file lists show first.
    QString katalogStartowy;
    // The program's session: its working period and unit, chosen again
    // after a step that may move them (none: nothing is chosen again).
    KontekstSesji kontekst;
};

// The wizard's pages.
enum StronaImportu {
    StronaWyboru = 0,
    StronaPodgladuDbf = 1,
    StronaZdarzen = 2,
    StronaDopasowania = 3,
    StronaPozycjiBilansu = 4,
    StronaSprawozdan = 5,
    StronaKontroli = 6,
    StronaWczytania = 7,
};

// The working period of a file: valid when ROK is a number 0..99 and OKRES
// one of "1".."4", "A".."L".
bool PoprawnyOkresPliku(const QString &rok, const QString &okres);

// The text of page 7: what is about to be loaded. `rodzaj`: 0 one report
// (of type name `nazwaTypu`), 1 all, 2 the selected, 3 control data.
QString OpisImportu(const QString &plik, const QString &opis, int rodzaj, const QString &nazwaTypu);

// Completes the headers an XML package left in the workstation's buffer: the
// data source "X", a stamp when there is none, PODTYP 0 when empty, NODATA
// "N" where the header states none (a negative report keeps its "T"), the
// closing date from the earliest signature when there is none, the working
// JST. Every statement binds its values; one transaction.
void UzupelnijNaglowkiXml(db::Database &bufor, int bufId, int idJst);
// The liabilities rows of the buffered Z reports: empty amounts become 0.
void UzupelnijZ2(db::Database &bufor, int bufId);

} // namespace import

class TfrmDyskWizJB : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDyskWizJB(import::SrodowiskoKreatora srodowisko, QWidget *parent = nullptr);
    ~TfrmDyskWizJB() override;

    // ---- state (the form's fields) ----
    import::TWczytywanyPlik wczytPlik;
    QString NazwaPliku;         // upper case
    QString Opis;
    QString ROK, OKRES;
    bool DoRozpakowania = false;
    bool DaneKontrolne = false;
    bool Dopasowane = false;
    bool NowePozycje = false;
    bool WczytajWszystkie = false;
    bool SaZdarzenia = false;
    QString TypPliku;           // report type of a member file
    QString TekstImportu;
    // The buffered headers page 5 lists (upper-case column names), in its order.
    QList<QVariantMap> Naglowki;

    // ---- the steps ----
    void FileEditChange();
    void UstawKatalog(const QString &folder);
    bool RozpakujPlik();
    bool Pobierzbezporednio1Click(bool zPolecenia);
    bool WczytajPlikDoBufora();
    void UstawOkresPliku();
    void UstawOkresRoboczy(const QString &rok, const QString &okres);
    void UstawPozycjeBilansu();
    void ZamknijPozycjeBilansu();
    void PodgladSprawozdania();
    void PrzeliczBledyBufora();
    void btnCzastClick();
    void Action1Update();
    bool WczytajDoBazy();
    void OpiszImport();
    void OdswiezSprawozdania();
    // Whether header row `w` of page 5 is painted red (it cannot be loaded).
    bool WierszCzerwony(int w) const;
    // The chosen file (an archive or a package) is of a period the program
    // has not opened: its units are none of this database's, nothing loads.
    bool okresNieotwarty() const;
    // The IDSPRAW of the rows selected in the header grid (the current one when fewer than two).
    QList<int> Wybrane() const;

    import::TdtmUnArchJB &Silnik() { return *m_silnik; }
    import::DopasowanieJB &Dopasowanie() { return *m_dopasowanie; }
    const import::SrodowiskoKreatora &Srodowisko() const { return m_s; }

    // ---- components ----
    TWizardNotebook *wzrdImport = nullptr;
    QLabel *lblNaglowek = nullptr;
    QLabel *lblInfo = nullptr;
    QLineEdit *FileEdit = nullptr;
    QPushButton *btnBack = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnDbf = nullptr;
    QPushButton *btnPobierzXml = nullptr;   // "Pobierz w formacie xml", not shown
    QPushButton *SpeedButton1 = nullptr;
    // Page 0.
    QComboBox *CDriveSel = nullptr;
    QListWidget *DirList = nullptr;
    QLabel *lblKatalog = nullptr;
    QListWidget *FList = nullptr;
    QPlainTextEdit *MInfo = nullptr;
    QPushButton *Button2 = nullptr;
    // Page 1.
    QTableWidget *dbgZawartoscDBF = nullptr;
    // Page 2.
    QTableWidget *gridZdarzenia = nullptr;
    QPlainTextEdit *mmOpisZdarzenia = nullptr;
    QTableWidget *gridSzczegoly = nullptr;
    // Page 3.
    StronaDopasowaniaJB *stronaDopasowania = nullptr;
    // Page 4.
    QTableWidget *gridPozycje = nullptr;
    // Page 5.
    QLabel *lblNieMoznaWczytac = nullptr;
    QTableWidget *gridSprawozd = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *btnPrzeliczBledy = nullptr;
    QPushButton *btnCzast = nullptr;
    QGroupBox *gbRodzajWczytywania = nullptr;
    QButtonGroup *rgRodzajWczytywania = nullptr;
    // Page 6.
    QTableWidget *gridKontr = nullptr;
    QLabel *lblKontrWiecej = nullptr;   // the grid shows the member's first rows only
    // Page 7.
    QPlainTextEdit *mmImport = nullptr;
    // The labels that tell what the chosen file holds, on pages 1, 2, 3, 5, 6, 7.
    QList<QLabel *> lblOpisy;

private:
    void zbuduj();
    void dodajOpis(QWidget *strona, QVBoxLayout *uklad);
    void zbudujStroneWyboru();
    void zbudujStronePodgladu();
    void zbudujStroneZdarzen();
    void zbudujStroneDopasowania();
    void zbudujStronePozycji();
    void zbudujStroneSprawozdan();
    void zbudujStroneKontroli();
    void zbudujStroneWczytania();
    void zbudujPasek(QVBoxLayout *uklad);
    void polaczKreator();
    void przedDalej(int &strona);
    void przedWstecz(int &strona);
    void poDalej(bool ostatnia);
    void wejscie(int strona);
    void ustawDalej();
    void przyciski(bool wlaczone);
    void czytajKatalog();
    void pokazZdarzenia();
    void pokazPozycje();
    void pokazKontr();
    int biezacyWiersz() const;
    bool zPlikuNaDalej(int &strona);
    // The older layout's reader, made at its first use.
    import::TdtmUnArchXJB &czytnikStary();
    void przygotujDopasowanie();
    bool wFiltrze(const QVariantMap &naglowek) const;

    import::SrodowiskoKreatora m_s;
    // The forms previewed from here know the wizard is open.
    OknoImportu::Znacznik m_otwarte;
    QString m_katalog;
    std::unique_ptr<import::JednostkiImportu> m_jednostki;
    std::unique_ptr<import::TdtmUnArchJB> m_silnik;
    std::unique_ptr<import::DopasowanieJB> m_dopasowanie;
    std::unique_ptr<import::PozycjeBilansuWczytanie> m_pozycje;
    std::unique_ptr<import::TdtmImport> m_czytnikXml;
    std::unique_ptr<import::TdtmUnArchXJB> m_czytnikStary;
    std::unique_ptr<import::WczytanieDoBazy> m_wczytanie;
    // The events of the last read: (IdZd, TypSpr, Opis, details).
    struct Zdarzenie {
        int id = 0;
        QString typ;
        QString opis;
        QList<QStringList> szczegoly;
    };
    QList<Zdarzenie> m_zdarzenia;
    // The reports the reader of the last XML file marked to be loaded as
    // working versions (buffered IDSPRAW -> the reason), for the load's summary.
    QHash<int, QString> m_robocze;
    // The reports the reader of the last XML file left unread, each as it
    // told it: the load's summary counts and names them.
    QStringList m_niewczytane;
    bool m_filtr = false;       // the unmatched-report filter
};

namespace DyskWizJB {
// Opens the wizard modally over the session `kontekst`; `sciezka` (may be
// empty) chooses the file at first. True unless the user cancelled.
bool PokazDyskWizJB(const KontekstSesji &kontekst, const QString &sciezka = {});
// The wizard while it is open, else nullptr: the balance-sheet form and the
// fund-changes module work for the import then.
TfrmDyskWizJB *frmDyskWizJB();
} // namespace DyskWizJB
