#pragma once
// "Raport sum dla grupy jednostek": one report type added up over the members
// of a unit group for the session's year and period (TSumyGrupSpr), the sums
// above and each member's rows of the current sum below, a filter of the
// unit rows by name, the marks of the rows whose unit rows the printout
// expands (ROZWIN, the only thing the sums grid lets the user change), the
// printout "sumyjed" + type and the xlsx workbook.
#include "reports/framework/KontekstSesji.h"

#include <QDialog>
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class TSumyGrupSpr;
namespace db {
class DataGrid;
class DataSet;
class DataSource;
class MemTable;
} // namespace db

class TfrmGrupySpr : public QDialog {
    Q_OBJECT
public:
    // `kontekst`: the session whose period, unit and databases the window shows.
    explicit TfrmGrupySpr(const KontekstSesji &kontekst, QWidget *rodzic = nullptr);
    ~TfrmGrupySpr() override;

    // The current type code: `kod` when given, else the code of the type
    // chooser's item (unchanged when nothing is chosen); the part chooser
    // shows for a type whose parts are summed (TSumyGrupSpr::ZCzesciami).
    void UstawTypSpr(const QString &kod, QString &wynik);
    void WypelnijListy();
    void WypelnijPlany();
    bool SprawdzWybor();
    void PoliczSumeGrupy();
    void WylaczFiltr();
    void BtnDrukClick();
    // The written workbook (empty when nothing was written).
    QString btnXlsxClick();
    void Zaznaczwszystkie1Click();
    void Odznaczwszystkie1Click();
    void cmbStronaChange();

    // The state of the last computation.
    QString ROK, OKRES;
    QString TypSpr;
    int IdGrupy = 0;
    QString NazwaGrupy;
    int IdCzesci = 0;
    int Podtyp = 0;
    QString TekstFiltru;

    TSumyGrupSpr *Sumy = nullptr;
    db::DataSource *dsSprS = nullptr, *dsSprS1 = nullptr, *dsSprS2 = nullptr, *dsSprJed = nullptr;

    QComboBox *cmbWybierzTypspr = nullptr, *cmbGrupy = nullptr, *cmbWybierzCzastkowe = nullptr, *cmbSPRPLAN = nullptr,
              *cmbStrona = nullptr;
    QPushButton *btnPoliczSumeGropowego = nullptr;
    QLineEdit *edOpis = nullptr, *edNazwa = nullptr;
    db::DataGrid *dbgSprS = nullptr, *dbgSprJed = nullptr;
    QSplitter *Splitter = nullptr;
    QMenu *mnuRozwin = nullptr;
    QPushButton *BtnDruk = nullptr, *btnFiltruj = nullptr, *btnXlsx = nullptr, *BtnClose = nullptr;

    // The unit rows of the last computation that are not read yet, read
    // under the progress window (the workbook holds them all); false when
    // the user stopped the reading (what was read stays, the next call goes
    // on). The window itself reads a summary row's unit rows only when the
    // row is shown.
    bool WczytajJednostki();

    // The summary table of the page shown and the unit rows of its current row.
    db::MemTable *SumaStrony() const;
    db::MemTable *JednostkiStrony() const;
    int Strona() const { return m_strona; }

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    KontekstSesji m_kontekst;
    void pokazStrone(int strona);
    void odswiezJednostki();
    void ustawRozwin(bool wartosc);
    void akcja(const char *kontekst, const std::function<void()> &f);

    int m_strona = 0;
    bool m_filtrNazwy = false;
    bool m_liczenie = false;
    bool m_jednostkiPozniej = false, m_jednostkiCzekaja = false;
    QString m_filtrWielkimi;
};

namespace fmGrupySpr {
// Shows the window over the session `k` modally (the type code preselected when given).
void PokazGrupySpr(const KontekstSesji &k, const QString &typ = {});
} // namespace fmGrupySpr
