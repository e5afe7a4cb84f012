#pragma once
// The window "Grupy paragrafów": the paragraph groups of each flow with their
// codes, names, remarks and fourth digits (tab "&Grupy"), the paragraph
// versions assigned to the current group (tab "&Paragrafy", with the filter of
// the paragraph list and the quick search in the "Paragraf" column), and the
// one-time insertion of the statutory groups.
#include <QDialog>
#include <QList>
#include <QVariantMap>
#include <array>

class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TdtmGrupyP;

namespace fmGrupyP {

// Opens the module, shows the window modally and frees both.
void PokazGrupyParagrafow();

} // namespace fmGrupyP

class TfrmGrupyP : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGrupyP(QWidget *parent = nullptr);
    ~TfrmGrupyP() override;

    enum class Stan { Przegladanie, Edycja, Wstawianie };

    // "D" income, "W" expenditure.
    void UstawPrzeplyw(const QString &przeplyw);
    // 0 all versions, 1 those of the period, 2 those valid on the date field's day.
    void UstawFiltrParagrafow(int tryb, bool wymus = false);

    // The group navigator.
    void Wstaw();
    void Edytuj();
    bool Zapisz();   // true when nothing is left unwritten
    void Anuluj();
    void Usun();
    void Odswiez();
    void IdzDo(int wiersz);

    void btnDodajParagrafClick();
    void btnUsunParagrafClick();
    void ButtonDopiszGrupyUstawoweClick();

    Stan stan() const { return m_stan; }
    QVariantMap BiezacaGrupa() const;

    QTabWidget *Zakladki = nullptr;
    QLabel *lblOkres = nullptr;
    QRadioButton *rbDochody = nullptr;
    QRadioButton *rbWydatki = nullptr;
    QTableWidget *grdGrupy = nullptr;
    std::array<QCheckBox *, 10> cbCyfry{};
    QPlainTextEdit *memUwagi = nullptr;
    QPushButton *ButtonDopiszGrupyUstawowe = nullptr;
    QTableWidget *grdParagrafy = nullptr;
    QTableWidget *grdPrzypisania = nullptr;
    QLabel *lblGrupa = nullptr;
    QPushButton *btnDodajParagraf = nullptr;
    QPushButton *btnUsunParagraf = nullptr;
    QToolButton *btnFiltr = nullptr;
    QFrame *pnlFiltr = nullptr;
    QRadioButton *rbFiltr[3] = {};
    QDateEdit *edDataFiltru = nullptr;
    QLineEdit *edSzukaj = nullptr;

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;
    void closeEvent(QCloseEvent *zdarzenie) override;
    void reject() override;

private:
    TdtmGrupyP &modul() const;
    QWidget *zbudujGrupy();
    QWidget *zbudujParagrafy();
    void wczytajGrupy(int idDoWskazania = -1);
    void pokazGrupe();
    void pokazCyfry(const QVariantMap &grupa);
    std::array<bool, 10> cyfry() const;
    void zaznaczCyfry(const char *ktore);
    void wczytajParagrafy();
    void wczytajPrzypisania(int parDoWskazania = -1, const QString &par = {}, int hist = -1);
    void pokolorujParagrafy();
    void ustawPrzyciski();
    void zmianaZakladki(int indeks);
    void zacznijSzukanie(QTableWidget *lista, int kolumna);
    void szukaj(const QString &tekst);
    void zakonczSzukanie();
    void doEdycji();
    int idBiezacej() const;

    Stan m_stan = Stan::Przegladanie;
    QList<QVariantMap> m_grupy;
    QList<QVariantMap> m_paragrafy;
    QList<QVariantMap> m_przypisania;
    int m_wiersz = -1;             // the current group's row
    int m_idPrzedWstawieniem = 0;  // the group that was current when a new one was begun
    int m_tagPrzypisan = -1;       // the group whose assignments are shown
    int m_tagFiltru = -1;          // the paragraph list's filter mode
    int m_zakladka = 0;
    bool m_wczytywanie = false;
    QTableWidget *m_szukanaLista = nullptr;
    int m_szukanaKolumna = 0;
};
