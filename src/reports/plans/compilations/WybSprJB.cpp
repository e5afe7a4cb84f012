/*
 * Lets the user choose the dominant report of a collective statement. Queries over the plan table
 * supply the positions, the fund symbols and the collective position for one unit and period, and
 * the dialog shows them in a grid. Row i of the grid stands for element i of m_pozycje, which is
 * how Wybor turns the current row back into codes. For Rb-33 the symbol list comes first and each
 * change of it reads the positions again. WybierzSprawozdanieDominujace ties this together for a
 * session.
 */
#include "reports/plans/compilations/WybSprJB.h"

#include "core/ui/PokazModalnie.h"
#include "core/dmMainJB.h"
#include "core/uOkresy.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace WyborDominujacego {

namespace {

// Trims the padding of fixed-width columns, so codes can be compared and shown; null becomes an
// empty text.
QString tekst(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// "code - name", or the code alone when the name is missing.
QString opis(const QString &kod, const QString &nazwa)
{
    return nazwa.isEmpty() ? kod : kod + QStringLiteral(" - ") + nazwa;
}

// Binds exactly the placeholders of kWarunekOkresu; a query that uses the one needs the other.
void wiazOkres(db::Statement &st, const Okres &o, const QString &typ)
{
    st.bind(QStringLiteral("ID_JST"), o.ID_JST);
    st.bind(QStringLiteral("ID_JB"), o.ID_JB);
    st.bind(QStringLiteral("TYPSPR"), typ);
    st.bind(QStringLiteral("ROK"), o.ROK);
    st.bind(QStringLiteral("OKRES"), o.OKRES);
    st.bind(QStringLiteral("OKRES2"), o.OKRES2);
}

const QLatin1String kWarunekOkresu(" WHERE S.ID_JST = :ID_JST AND S.ID_JB = :ID_JB AND S.TYPSPR = :TYPSPR AND S.ROK = :ROK "
                                   "AND S.KWARTAL = :OKRES AND S.OKRES2 = :OKRES2");

// Reads a field as trimmed text. A closed or empty data set, an absent field and a null all give
// an empty text, which a following toInt turns into 0.
QString pole(const db::DataSet *ds, const char *nazwa)
{
    if (!ds || !ds->active() || ds->isEmpty())
        return {};
    const db::Field *f = ds->findField(QString::fromLatin1(nazwa));
    return f && !f->isNull() ? f->asString().trimmed() : QString();
}

} // namespace

QList<Pozycja> Pozycje(db::Database &baza, const Okres &o, const QString &typ, const QString *symbol)
{
    // Left joins: a position whose symbol, section or chapter has no name on
    // the day is listed all the same, with its bare code.
    QString sql = QStringLiteral(
                      "SELECT S.VAL1, S.DZIAL, S.ROZDZIAL, S.PODTYP, R.OPIS, D.NAZWA, SR.NAZWA FROM JBSPRAWPLAN S "
                      "LEFT JOIN S_RB3XSYMB R ON R.TYPSPR = S.TYPSPR AND R.SYMBOL = S.VAL1 "
                      "LEFT JOIN S_DZIAL D ON D.DZIAL = S.DZIAL AND D.DPOCZ <= :DATA AND D.DKON >= :DATA "
                      "LEFT JOIN S_ROZDZ SR ON SR.DZIAL = S.DZIAL AND SR.ROZDZIAL = S.ROZDZIAL AND SR.DPOCZ <= :DATA "
                      "AND SR.DKON >= :DATA")
                + kWarunekOkresu;
    // A null pointer means no filter at all; a given symbol is matched whatever its text.
    if (symbol)
        sql += QStringLiteral(" AND S.VAL1 = :VAL1");
    sql += QStringLiteral(" ORDER BY S.VAL1, S.DZIAL, S.ROZDZIAL, S.PODTYP");
    db::Statement st(baza, sql);
    wiazOkres(st, o, typ);
    // Bound once by name for the four places in the joins. It limits the section and chapter names
    // to those valid on that day, while the symbol's description has no such limit.
    st.bind(QStringLiteral("DATA"), o.koniec);
    if (symbol)
        st.bind(QStringLiteral("VAL1"), *symbol);
    QList<Pozycja> wynik;
    for (const QVector<QVariant> &w : st.exec().rows()) {
        // Columns are read by position because two of them are called NAZWA; the order must follow
        // the SELECT list.
        Pozycja p;
        p.czesc = tekst(w.at(0));
        p.dzial = tekst(w.at(1));
        p.rozdzial = tekst(w.at(2));
        p.podtyp = w.at(3).toInt();
        p.C = opis(p.czesc, tekst(w.at(4)));
        p.D = opis(p.dzial, tekst(w.at(5)));
        p.R = opis(p.rozdzial, tekst(w.at(6)));
        wynik << p;
    }
    return wynik;
}

QList<QPair<QString, QString>> Symbole(db::Database &baza, const Okres &o, const QString &typ)
{
    // DISTINCT works on the pair of symbol and description, so a symbol with two descriptions
    // still comes back twice.
    db::Statement st(baza, QStringLiteral("SELECT DISTINCT S.VAL1, R.OPIS FROM JBSPRAWPLAN S "
                                          "LEFT JOIN S_RB3XSYMB R ON R.TYPSPR = S.TYPSPR AND R.SYMBOL = S.VAL1")
                               + kWarunekOkresu + QStringLiteral(" ORDER BY S.VAL1"));
    wiazOkres(st, o, typ);
    QList<QPair<QString, QString>> wynik;
    for (const QVector<QVariant> &w : st.exec().rows()) {
        const QString s = tekst(w.at(0));
        // Equal symbols are neighbours thanks to the ORDER BY, so comparing with the last one kept
        // is enough; the first description wins.
        if (!wynik.isEmpty() && wynik.last().first == s)
            continue;
        wynik.append({s, opis(s, tekst(w.at(1)))});
    }
    return wynik;
}

int PozycjaZbiorcza(db::Database &baza, const Okres &o, const QString &typ)
{
    // With several collective positions the lowest PODTYP is taken. MIN over no rows is null,
    // which toInt turns into 0, the sign for none.
    db::Statement st(baza, QStringLiteral("SELECT MIN(S.PODTYP) FROM JBSPRAWPLAN S") + kWarunekOkresu
                               + QStringLiteral(" AND S.VAL2 = :VAL2"));
    wiazOkres(st, o, typ);
    st.bind(QStringLiteral("VAL2"), QStringLiteral("Zbiorcze"));
    return st.scalar().toInt();
}

// Without a session or its record the period stays at its defaults, with zero ids and empty texts.
Okres OkresSesji(const KontekstSesji &k)
{
    Okres o;
    TdtmMainJB *m = k.Glowny();
    if (!m || !m->MemMain)
        return o;
    o.ID_JST = pole(m->MemMain, "ID_JST").toInt();
    o.ID_JB = pole(m->MemMain, "ID_JB").toInt();
    o.ROK = pole(m->MemMain, "ROK");
    o.OKRES = pole(m->MemMain, "OKRES");
    o.OKRES2 = pole(m->MemMain, "OKRES2").toInt();
    // Needs ROK and OKRES read above; the resulting day selects the dictionary names in Pozycje.
    o.koniec = uOkresy::KoniecOkresu(o.ROK, o.OKRES);
    return o;
}

} // namespace WyborDominujacego

// Period and type are kept as copies for later reading, but the database by reference, so it must
// outlive the dialog.
TfrmWybSprJB::TfrmWybSprJB(db::Database &baza, const WyborDominujacego::Okres &okres, const QString &typ, QWidget *parent)
    : QDialog(parent), m_baza(baza), m_okres(okres), m_typ(typ)
{
    setObjectName(QStringLiteral("frmWybSprJB"));
    setWindowTitle(QStringLiteral("Wybór sprawozdania dominującego"));
    auto *uklad = new QVBoxLayout(this);
    Strony = new QStackedWidget(this);
    uklad->addWidget(Strony);

    // One grid serves the three pages; each page holds its own captions.
    auto *strona = new QWidget(Strony);
    auto *u = new QVBoxLayout(strona);
    const bool rb33 = typ == QLatin1String("RB33");
    const bool rb34 = typ == QLatin1String("RB34");
    strona->setObjectName(rb33 ? QStringLiteral("RB33") : rb34 ? QStringLiteral("RB34") : QStringLiteral("RB"));
    if (rb33) {
        u->addWidget(new QLabel(QStringLiteral("Symbol funduszu celowego:"), strona));
        cbSymbol = new QComboBox(strona);
        cbSymbol->setObjectName(QStringLiteral("rxqrSymbol"));
        // The visible text is the symbol with its description; the bare symbol goes into the item
        // data, which ZmienSymbol and Wybor read.
        for (const auto &s : WyborDominujacego::Symbole(baza, okres, typ))
            cbSymbol->addItem(s.second, s.first);
        u->addWidget(cbSymbol);
    }
    u->addWidget(new QLabel(QStringLiteral("Wybór sprawozdania dominującego:"), strona));
    dbgWybor = new QTableWidget(strona);
    dbgWybor->setObjectName(QStringLiteral("dbgWybor"));
    dbgWybor->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgWybor->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgWybor->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgWybor->horizontalHeader()->setStretchLastSection(true);
    dbgWybor->verticalHeader()->hide();
    u->addWidget(dbgWybor);
    lblZbiorcze = new QLabel(QStringLiteral("Występujące sprawozdanie sumaryczne nie będzie uwzględnione w sumowaniu.\r\n"
                                            "Zaleca się aby sprawozdaniem dominującym uczynić sprawozdanie sumaryczne."),
                             strona);
    lblZbiorcze->setObjectName(QStringLiteral("lblZbiorcze"));
    lblZbiorcze->setWordWrap(true);
    u->addWidget(lblZbiorcze);
    Strony->addWidget(strona);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    uklad->addWidget(btnOK, 0, Qt::AlignRight);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    resize(560, 360);

    if (rb33) {
        // Connected after the list is filled: the first item added already changes the current
        // index, and at that time the grid did not exist. The first reading is therefore started
        // by hand below.
        connect(cbSymbol, &QComboBox::currentIndexChanged, this, &TfrmWybSprJB::ZmienSymbol);
        lblZbiorcze->hide();
        ZmienSymbol();
    } else if (rb34) {
        lblZbiorcze->hide();
        m_pozycje = WyborDominujacego::Pozycje(baza, okres, typ);
        pokaz(0);
    } else {
        // For the types other than Rb-33 and Rb-34 the collective position, when there is one, is
        // preselected and the note about it is shown.
        m_pozycje = WyborDominujacego::Pozycje(baza, okres, typ);
        const int zbiorcza = WyborDominujacego::PozycjaZbiorcza(baza, okres, typ);
        lblZbiorcze->setVisible(zbiorcza != 0);
        pokaz(zbiorcza);
    }
}

void TfrmWybSprJB::ZmienSymbol()
{
    const QString symbol = cbSymbol->currentData().toString();
    // With no symbols there is nothing to ask for, so the grid is emptied without a query.
    m_pozycje = cbSymbol->count() ? WyborDominujacego::Pozycje(m_baza, m_okres, m_typ, &symbol)
                                  : QList<WyborDominujacego::Pozycja>();
    pokaz(0);
}

void TfrmWybSprJB::pokaz(int naPodtypie)
{
    // The CZESC column is left out for Rb-33, whose symbol stands in the list above the grid, and
    // for Rb-34.
    const bool zCzescia = m_typ != QLatin1String("RB33") && m_typ != QLatin1String("RB34");
    QStringList naglowki;
    if (zCzescia)
        naglowki << QStringLiteral("CZESC");
    naglowki << QStringLiteral("DZIAL") << QStringLiteral("ROZDZIAL");
    // clear() drops the items and captions but keeps the size, so both counts are set anew. The
    // columns must exist before their captions can be set.
    dbgWybor->clear();
    dbgWybor->setColumnCount(int(naglowki.size()));
    dbgWybor->setHorizontalHeaderLabels(naglowki);
    dbgWybor->setRowCount(int(m_pozycje.size()));
    int biezacy = 0;
    for (int i = 0; i < m_pozycje.size(); ++i) {
        const auto &p = m_pozycje.at(i);
        // The running column index closes the gap when CZESC is missing: Rb-30 fills columns 0, 1
        // and 2, Rb-33 just 0 and 1.
        int k = 0;
        if (zCzescia)
            dbgWybor->setItem(i, k++, new QTableWidgetItem(p.C));
        dbgWybor->setItem(i, k++, new QTableWidgetItem(p.D));
        dbgWybor->setItem(i, k++, new QTableWidgetItem(p.R));
        // 0 means no wish, and the first row is then chosen; the same happens when no position has
        // the PODTYP asked for.
        if (naPodtypie && p.podtyp == naPodtypie)
            biezacy = i;
    }
    dbgWybor->resizeColumnsToContents();
    if (!m_pozycje.isEmpty())
        dbgWybor->selectRow(biezacy);
}

// Reads the widgets as they stand, so it can be called after the dialog has closed but not after
// it is destroyed.
SprawozdanieDominujace TfrmWybSprJB::Wybor() const
{
    SprawozdanieDominujace w;
    const int i = dbgWybor->currentRow();
    // Taken before the row check, so the symbol is returned even when the grid has no current row.
    if (m_typ == QLatin1String("RB33") && cbSymbol)
        w.czesc = cbSymbol->currentData().toString();
    // currentRow is -1 when nothing is current; dział and rozdział then stay empty.
    if (i < 0 || i >= m_pozycje.size())
        return w;
    const auto &p = m_pozycje.at(i);
    if (m_typ != QLatin1String("RB33") && m_typ != QLatin1String("RB34"))
        w.czesc = p.czesc;
    w.dzial = p.dzial;
    w.rozdzial = p.rozdzial;
    return w;
}

namespace fmWybSprJB {

SprawozdanieDominujace WybierzSprawozdanieDominujace(const QString &typ, const KontekstSesji &k)
{
    TdtmMainJB *m = k.Glowny();
    // Without a session database no dialog appears and the choice is empty.
    if (!m || !m->DB_JB)
        return {};
    TfrmWybSprJB okno(*m->DB_JB, WyborDominujacego::OkresSesji(k), typ);
    PokazModalnie(okno);
    return okno.Wybor();
}

} // namespace fmWybSprJB
