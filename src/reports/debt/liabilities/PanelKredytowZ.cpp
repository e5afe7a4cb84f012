/*
 * Builds the credits panel as one grid: a title across five columns, a heading line, and up to
 * three rows of four amount cells whose field names are put together from the row and column. The
 * cells themselves come from the form's DodajGrupe, bound to the given data source. The result is
 * a struct of pointers to widgets, through which the caller later switches KPB1 and KPB1D to "X"
 * and reaches the row for EU expenditure.
 */
#include "reports/debt/liabilities/PanelKredytowZ.h"

#include "reports/framework/formularz/komorki/FormularzKomorek.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

// Needs a panel made by ZbudujPanelKredytow, since Komorki and both labels are null in a default
// struct. The cells and the labels get opposite visibility, so one of the two shows in each place.
void PanelKredytowZ::BezKPB1(bool bez) const
{
    for (const char *p : {"Ed_KPB1", "Ed_KPB1D"})
        if (QLineEdit *e = Komorki->pole(QString::fromLatin1(p)))
            e->setVisible(!bez);
    XKPB1->setVisible(bez);
    XKPB1D->setVisible(bez);
}

PanelKredytowZ ZbudujPanelKredytow(TFrmKomorkiJB &forma, int grupa, QWidget *rodzic, db::DataSource *zrodlo, QWidget *strona,
                                   bool wierszUnijny)
{
    // The captions hold Polish letters as UTF-8, hence fromUtf8 here, while the plain ASCII field
    // names go through fromLatin1.
    auto t = [](const char *tekst) { return QString::fromUtf8(tekst); };
    PanelKredytowZ p;
    p.Panel = new QWidget(rodzic);
    p.Panel->setObjectName(QStringLiteral("PanelC1"));
    auto *c1 = new QGridLayout(p.Panel);
    c1->setSpacing(1);
    p.Tytul = TFrmKomorkiJB::Napis(
        p.Panel,
        t("C1. Kredyty i pożyczki oraz wyemitowane papiery wartościowe na realizację programów, projektów lub "
          "zadań finansowanych z udziałem środków, o których mowa w art. 5 ust. 1 pkt 2"),
        false);
    c1->addWidget(p.Tytul, 0, 0, 1, 5);
    const char *kolumny[] = {"z budżetu państwa ogółem", "w tym \ndługoterminowe", "z innych źródeł ogółem",
                             "w tym \ndługoterminowe"};
    c1->addWidget(TFrmKomorkiJB::Napis(p.Panel, t("Wyszczególnienie")), 1, 0);
    for (int k = 0; k < 4; ++k)
        c1->addWidget(TFrmKomorkiJB::Napis(p.Panel, t(kolumny[k])), 1, 1 + k);
    const char *wiersze[] = {"Ogółem kredyty i pożyczki, z tego:", "na współfinansowanie (udział własny):",
                             "na pokrycie wydatków unijnych:"};
    QLabel *opisy[3];
    // Captions stand in grid rows 2 to 4, below the title (0) and the headings (1). The third one
    // is made even when `wierszUnijny` is false; it is handed out in WierszUnijny so that the form
    // can hide it.
    for (int w = 0; w < 3; ++w) {
        opisy[w] = TFrmKomorkiJB::Napis(p.Panel, t(wiersze[w]), false);
        c1->addWidget(opisy[w], 2 + w, 0);
    }
    p.XKPB1 = TFrmKomorkiJB::Napis(p.Panel, QStringLiteral("X"));
    p.XKPB1D = TFrmKomorkiJB::Napis(p.Panel, QStringLiteral("X"));
    p.XKPB1->setObjectName(QStringLiteral("XKPB1"));
    p.XKPB1D->setObjectName(QStringLiteral("XKPB1D"));
    // Grid row 3 is the second amount row, and columns 1 and 2 are B and BD, so the labels lie in
    // the places of KPB1 and KPB1D. Nothing is hidden here: BezKPB1 has to be called to settle
    // which of the two shows.
    c1->addWidget(p.XKPB1, 3, 1);
    c1->addWidget(p.XKPB1D, 3, 2);
    UkladMacierzy u{{QStringLiteral("1"), QStringLiteral("2")},
                    {QStringLiteral("B"), QStringLiteral("BD"), QStringLiteral("I"), QStringLiteral("ID")},
                    true,
                    {}};
    if (wierszUnijny)
        u.wiersze << QStringLiteral("3");
    // Field names must come out in the order of the columns of `u`, one list per row. The first
    // row has no digit and each later one has its number less one: row "1" gives KPB, KPBD, KPI,
    // KPID, row "2" gives KPB1, KPB1D and so on, and row "3" gives KPB2 to KPI2D.
    for (const QString &w : std::as_const(u.wiersze)) {
        QStringList pola;
        const QString cyfra = w == QLatin1String("1") ? QString() : QString::number(w.toInt() - 1);
        for (const char *k : {"B", "BD", "I", "ID"}) {
            QString pole = QStringLiteral("KP") + QString::fromLatin1(k);
            pole.insert(3, cyfra);   // KPB1D: the row's digit before the D
            pola << pole;
        }
        u.pola << pola;
    }
    p.Komorki = forma.DodajGrupe(grupa, u, p.Panel, c1, 2, 1, zrodlo, RodzajKomorki::Zwykla, strona);
    p.WierszUnijny << opisy[2];
    // Without the third row these cells are not in the group; a lookup that finds nothing is
    // skipped, and the list then holds the caption alone.
    for (const char *pole : {"Ed_KPB2", "Ed_KPB2D", "Ed_KPI2", "Ed_KPI2D"})
        if (QLineEdit *e = p.Komorki->pole(QString::fromLatin1(pole)))
            p.WierszUnijny << e;
    return p;
}
