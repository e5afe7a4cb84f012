#pragma once
// The choice of the dominant report of a collective statement: the unit's
// plan positions of the type in the period (for Rb-33 those of one fund
// symbol), with the names of their section and chapter valid at the period's
// end, read by one query on either storage.
#include "reports/plans/compilations/dmRBZestawJB.h"

#include <QDate>
#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace db {
class Database;
}

namespace WyborDominujacego {

struct Okres {
    int ID_JST = 0, ID_JB = 0;
    QString ROK, OKRES;
    int OKRES2 = 0;
    QDate koniec;   // the dictionaries' names valid on this day
};

struct Pozycja {
    QString czesc, dzial, rozdzial;
    int podtyp = 0;
    QString C, D, R;   // "code - name", or the bare code without a name
};

// The positions of the type (for Rb-33 those of `symbol`), ordered by
// symbol, dział, rozdział.
QList<Pozycja> Pozycje(db::Database &baza, const Okres &o, const QString &typ, const QString *symbol = nullptr);
// The unit's fund symbols of the type: the symbol and "symbol - description".
QList<QPair<QString, QString>> Symbole(db::Database &baza, const Okres &o, const QString &typ);
// The PODTYP of the unit's collective position of the type; 0 when none.
int PozycjaZbiorcza(db::Database &baza, const Okres &o, const QString &typ);
// The period and unit of the session `k` (its session record).
Okres OkresSesji(const KontekstSesji &k);

} // namespace WyborDominujacego

class TfrmWybSprJB : public QDialog {
    Q_OBJECT
public:
    TfrmWybSprJB(db::Database &baza, const WyborDominujacego::Okres &okres, const QString &typ, QWidget *parent = nullptr);

    QStackedWidget *Strony = nullptr;   // pages "RB33", "RB", "RB34"
    QComboBox *cbSymbol = nullptr;
    QTableWidget *dbgWybor = nullptr;
    QLabel *lblZbiorcze = nullptr;
    QPushButton *btnOK = nullptr;

    // The choice as the dialog stands: the symbol (Rb-34: empty), dział, rozdział.
    SprawozdanieDominujace Wybor() const;
    void ZmienSymbol();

private:
    db::Database &m_baza;
    WyborDominujacego::Okres m_okres;
    QString m_typ;
    QList<WyborDominujacego::Pozycja> m_pozycje;
    void pokaz(int naPodtypie);
};

namespace fmWybSprJB {
// Shows the chooser modally; the choice when it closes (by OK or the close box).
SprawozdanieDominujace WybierzSprawozdanieDominujace(const QString &typ, const KontekstSesji &k);
} // namespace fmWybSprJB
