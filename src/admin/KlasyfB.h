#pragma once
// The window "Klasyfikacja budżetowa": the whole budget classification in
// seven tabs. Chapters, income and expenditure paragraphs are added and
// edited as dated versions (the period fields give a version's validity by
// year and quarter); sections and the fourth digits are shown only; the
// user's own paragraph groups are kept on the last tab. While an operation is
// open the tab cannot be changed and the window cannot be closed.
#include "admin/DmKlasyfb.h"

#include <QDialog>
#include <QList>
#include <QVariantMap>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace KlasyfB {
void PokazKlasyfikacjeBudzetowa();
} // namespace KlasyfB

// One tab of chapters or paragraphs with its fields and buttons.
struct ZakladkaKlasyfikacji {
    enum class Stan { Przegladanie, Wstawianie, Edycja };
    RodzajKlasyfikacji rodzaj = RodzajKlasyfikacji::Rozdzialy;
    QWidget *strona = nullptr;
    QTableWidget *lista = nullptr;
    QLineEdit *edKod = nullptr;
    QLineEdit *edNazwa = nullptr;
    QPlainTextEdit *memUwagi = nullptr;
    std::array<QCheckBox *, 6> flagi{};   // gmin, powiatów, województw, miast na pr. pow., związków JST, Rb-3x
    QComboBox *cbGrupa = nullptr;          // expenditure only
    QSpinBox *sbRokOd = nullptr;
    QComboBox *cbKwOd = nullptr;
    QDateEdit *deOd = nullptr;
    QSpinBox *sbRokDo = nullptr;
    QComboBox *cbKwDo = nullptr;
    QDateEdit *deDo = nullptr;
    QPushButton *btnDopisz = nullptr;
    QPushButton *btnEdytuj = nullptr;
    QPushButton *btnUsun = nullptr;
    QPushButton *btnAnuluj = nullptr;
    QPushButton *btnZatwierdz = nullptr;
    QList<QVariantMap> wiersze;
    Stan stan = Stan::Przegladanie;
    std::optional<int> hist;   // the version being edited
    bool edytowana() const { return stan != Stan::Przegladanie; }
};

class TFrmKlasyfB : public QDialog {
    Q_OBJECT
public:
    explicit TFrmKlasyfB(TdtmKlasyFb &modul, QWidget *parent = nullptr);
    ~TFrmKlasyfB() override;

    TdtmKlasyFb &modul() { return m_modul; }
    ZakladkaKlasyfikacji &zakladka(RodzajKlasyfikacji r) { return m_zakladki[int(r)]; }

    // Tab indexes.
    enum Strona { Dzialy, Rozdzialy, ParDochody, ParWydatki, CzwartaWydatki, CzwartaDochody, Grupy };

    bool OtwartaOperacja = false;

    void DopiszNowa(RodzajKlasyfikacji r);
    void Edytuj(RodzajKlasyfikacji r);
    void Usun(RodzajKlasyfikacji r);
    // False when the write was refused (the row stays in edit).
    bool Zatwierdz(RodzajKlasyfikacji r);
    void Anuluj(RodzajKlasyfikacji r);
    void NowaGrupa();
    void ZmienGrupe();
    void UsunGrupe();
    // The current user group (empty: none).
    QVariantMap BiezacaGrupa() const;
    void OdswiezGrupy(int id = 0);

    QTabWidget *pcKlasyf = nullptr;
    QLabel *lblUwaga = nullptr;
    QLabel *lblPodpowiedz = nullptr;
    QPushButton *btnPomoc = nullptr;
    QPushButton *btnZamknij = nullptr;
    // "Działy"
    QTableWidget *grdDzialy = nullptr;
    QPlainTextEdit *memUwagiDzialu = nullptr;
    QLineEdit *edDzial = nullptr;
    QLineEdit *edNazwaDzialu = nullptr;
    QLineEdit *edDzialOd = nullptr;
    QLineEdit *edDzialDo = nullptr;
    // "Rozdziały": the current section
    QLabel *lblDzialRozdzialow = nullptr;
    QPushButton *btnDzialPoprzedni = nullptr;
    QPushButton *btnDzialNastepny = nullptr;
    // Fourth digits
    QTableWidget *grdCzwarteW = nullptr;
    QPlainTextEdit *memUwagiCzwarteW = nullptr;
    QTableWidget *grdCzwarteD = nullptr;
    QPlainTextEdit *memUwagiCzwarteD = nullptr;
    // "Grupy użytkownika"
    QTableWidget *grdGrupy = nullptr;
    QTableWidget *grdParGrupy = nullptr;
    QPlainTextEdit *memUwagiGrupy = nullptr;
    QPushButton *btnNowaGrupa = nullptr;
    QPushButton *btnZmienGrupe = nullptr;
    QPushButton *btnUsunGrupe = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void zbudujZakladke(ZakladkaKlasyfikacji &z, const QString &tytul);
    void wczytaj(ZakladkaKlasyfikacji &z, const QVariantMap &naWiersz = {});
    void pokazWiersz(ZakladkaKlasyfikacji &z);
    void ustawStan(ZakladkaKlasyfikacji &z, ZakladkaKlasyfikacji::Stan s);
    void rokOpuszczony(ZakladkaKlasyfikacji &z, bool poczatek);
    void kwartalWybrany(ZakladkaKlasyfikacji &z, bool poczatek);
    void pokazDzial();
    void pokazCzwarte(QTableWidget *t, QPlainTextEdit *m, const QList<QVariantMap> &w);
    void pokazParagrafyGrupy();
    void zapiszUwagi();
    void zmianaZakladki(int indeks);
    QVariantMap biezacyDzial() const;

    TdtmKlasyFb &m_modul;
    std::array<ZakladkaKlasyfikacji, 3> m_zakladki;
    QList<QVariantMap> m_dzialy;
    QList<QVariantMap> m_czwarteW, m_czwarteD;
    QList<QVariantMap> m_grupy;
    QList<QVariantMap> m_parGrupy;
    int m_zakladka = 0;
    bool m_uwagiGrupy = true;     // the remarks memo shows the group's remarks (else the paragraph's)
    bool m_uwagiZmienione = false;
    bool m_datyOdblokowane = false;
};
