#pragma once
// "Lista błędów": the findings of one report, one at a time with their
// details. Closed with Skok ("Skocz do pozycji") or Przerwij ("Anuluj
// zatwierdzanie"); the caller acts on the result.
#include "reports/framework/weryfikacja/ListaBledow.h"

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class QWidget;

class TFrmBledyJB : public QDialog {
    Q_OBJECT
public:
    enum Wynik { Przerwij = 5, Skok = 6 };

    // `bledy`: the findings; `tytul`: the report type's long name;
    // `zatwierdzanie`: the approval wizard is open.
    TFrmBledyJB(const QString &Typ, int Tryb, const QString &tytul, QList<BladWeryfikacji> bledy, bool zatwierdzanie,
                QWidget *parent = nullptr);

    int Biezacy() const;
    void UstawBiezacy(int i);
    const QList<BladWeryfikacji> &Bledy() const { return m_bledy; }

    // "Podgląd": the print preview of the findings (set by the caller).
    std::function<void()> Podglad;

    QPushButton *btnSkocz = nullptr;
    QPushButton *btnPodglad = nullptr;
    QPushButton *btnAnulujZatwierdzanie = nullptr;
    QPushButton *btnZamknij = nullptr;
    QWidget *pnlKlasyfikacja = nullptr;
    QWidget *pnlWynik = nullptr;
    QListWidget *lstPola = nullptr;
    QLabel *lblTytul = nullptr;

private:
    void pokaz();

    QList<BladWeryfikacji> m_bledy;
    QLabel *m_wyrazenie, *m_opis, *m_lewa, *m_prawa, *m_operator, *m_typ, *m_zrodlo, *m_dzial, *m_rozdzial, *m_par;
};
