#pragma once
// The window "Edycja danych grupy paragrafów": one user paragraph group, its
// name, type (income or expenditure paragraphs), remarks, and the paragraph
// versions it collects. A new group exists in S_GRPPAR from the moment the
// window opens (so that it has its number); "&Anuluj" removes it again.
#include "admin/DmKlasyfb.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace fmWizGrpPar {
enum Tryb { Nowa = 0, Zmiana = 3 };
// Shows the editor modally; the group's id (0 when a new group was given up).
int PokazEdycjeGrupy(TdtmKlasyFb &modul, Tryb tryb, int idGrupy, QWidget *parent = nullptr);
} // namespace fmWizGrpPar

class TfrmWizGrpPar : public QDialog {
    Q_OBJECT
public:
    TfrmWizGrpPar(TdtmKlasyFb &modul, fmWizGrpPar::Tryb tryb, int idGrupy, QWidget *parent = nullptr);

    int IdGrupy() const { return m_id; }
    QString Typ() const;

    void DodajParagraf();
    void UsunParagraf();
    void Zapisz();
    void Anuluj();

    QList<ParagrafGrupy> MemPar;
    QList<ParagrafGrupy> MemParAll;

    QLineEdit *edNazwa = nullptr;
    QComboBox *cbRodzaj = nullptr;
    QTableWidget *grdDostepne = nullptr;
    QTableWidget *grdWybrane = nullptr;
    QPlainTextEdit *memPelnaNazwa = nullptr;
    QPlainTextEdit *memUwagiPar = nullptr;
    QPlainTextEdit *memUwagiGrupy = nullptr;
    QPushButton *btnDodaj = nullptr;
    QPushButton *btnUsun = nullptr;
    QPushButton *btnZapisz = nullptr;
    QPushButton *btnAnuluj = nullptr;

protected:
    void reject() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void odswiez(int dostepnyWiersz = 0);
    void pokazParagraf(QTableWidget *t);
    void zmianaRodzaju();
    QList<ParagrafGrupy> widoczneWybrane() const;

    TdtmKlasyFb &m_modul;
    fmWizGrpPar::Tryb m_tryb;
    int m_id;
    QList<ParagrafGrupy> m_dostepne;
    bool m_zamkniete = false;
};
