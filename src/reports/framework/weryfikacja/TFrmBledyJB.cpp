/*
 * Builds the findings dialog and fills its details from the row chosen in lstPola. The constructor
 * makes the widgets, fills the list and connects the signals; after that a click in the list or a
 * navigator button moves the current row, currentRowChanged calls pokaz(), and pokaz() rewrites
 * the labels from the finding at that index. Row i of the list stands for m_bledy[i], so the list
 * must not be sorted or filtered apart from m_bledy.
 */
#include "reports/framework/weryfikacja/TFrmBledyJB.h"

#include "core/ui/uPomoc.h"

#include <QFormLayout>
#include <algorithm>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFrmBledyJB::TFrmBledyJB(const QString &Typ, int Tryb, const QString &tytul, QList<BladWeryfikacji> bledy,
                         bool zatwierdzanie, QWidget *parent)
    : QDialog(parent), m_bledy(std::move(bledy))
{
    setObjectName(QStringLiteral("FrmBledyJB"));
    setWindowTitle(QStringLiteral("Lista błędów"));
    auto *uklad = new QVBoxLayout(this);
    lblTytul = new QLabel(tytul + QStringLiteral("\nLista błędów"), this);
    lblTytul->setAlignment(Qt::AlignCenter);
    uklad->addWidget(lblTytul);

    auto *srodek = new QHBoxLayout;
    auto *lewa = new QVBoxLayout;
    lewa->addWidget(new QLabel(QStringLiteral("Pole"), this));
    lstPola = new QListWidget(this);
    // A field met in several rows says which row: its classification after
    // the field; where the findings carry none (a check of the whole
    // report, such as the balance sheet's positions), the expression each
    // checked, which names its row.
    QStringList pola;
    // The labels are collected before an item is added, because the next loop counts how often
    // each one occurs. Blank codes are left out: "750", "75023" and an empty PAR give "Field (750
    // 75023)".
    for (const BladWeryfikacji &b : std::as_const(m_bledy)) {
        QStringList kody;
        for (const QString &k : {b.DZIAL, b.ROZDZIAL, b.PAR})
            if (!k.trimmed().isEmpty())
                kody << k.trimmed();
        pola << (kody.isEmpty() ? b.POLEOPIS : b.POLEOPIS + QStringLiteral(" (") + kody.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    for (qsizetype i = 0; i < pola.size(); ++i) {
        const QString &wyrazenie = m_bledy.at(i).ALGORYTM;
        // The comparison with POLEOPIS holds when no codes were added. Such a label, if it occurs
        // more than once and ALGORYTM is not blank, goes from "Field" to "Field (a=b)"; a repeated
        // label with codes stays as it is.
        lstPola->addItem(pola.count(pola.at(i)) > 1 && pola.at(i) == m_bledy.at(i).POLEOPIS && !wyrazenie.trimmed().isEmpty()
                             ? pola.at(i) + QStringLiteral(" (") + wyrazenie.trimmed() + QLatin1Char(')')
                             : pola.at(i));
    }
    lewa->addWidget(lstPola);
    // The navigator: first, prior, next, last, refresh.
    auto *nawigator = new QHBoxLayout;
    // `nawigator` is captured by reference, which holds because the lambda is called only within
    // the constructor. The action outlives it, so it must not capture the constructor's locals by
    // reference.
    auto przycisk = [&](Qt::ArrowType strzalka, const QString &tekst, auto akcja) {
        auto *b = new QToolButton(this);
        if (strzalka != Qt::NoArrow)
            b->setArrowType(strzalka);
        else
            b->setText(tekst);
        b->setToolTip(tekst);
        connect(b, &QToolButton::clicked, this, akcja);
        nawigator->addWidget(b);
    };
    przycisk(Qt::UpArrow, QStringLiteral("Pierwszy"), [this] { UstawBiezacy(0); });
    // At the first row this asks for -1, and "next" at the last row asks for the list's size;
    // UstawBiezacy brings both back into range.
    przycisk(Qt::LeftArrow, QStringLiteral("Poprzedni"), [this] { UstawBiezacy(Biezacy() - 1); });
    przycisk(Qt::RightArrow, QStringLiteral("Następny"), [this] { UstawBiezacy(Biezacy() + 1); });
    przycisk(Qt::DownArrow, QStringLiteral("Ostatni"), [this] { UstawBiezacy(int(m_bledy.size()) - 1); });
    // Calls pokaz() directly, as choosing the same row again would emit no currentRowChanged.
    przycisk(Qt::NoArrow, QStringLiteral("Odśwież"), [this] { pokaz(); });
    lewa->addLayout(nawigator);
    srodek->addLayout(lewa);

    auto *szczegoly = new QFormLayout;
    m_wyrazenie = new QLabel(this);
    m_opis = new QLabel(this);
    m_opis->setWordWrap(true);
    szczegoly->addRow(QStringLiteral("Wyrażenie:"), m_wyrazenie);
    szczegoly->addRow(QStringLiteral("Opis:"), m_opis);
    pnlWynik = new QWidget(this);
    auto *wynik = new QHBoxLayout(pnlWynik);
    wynik->setContentsMargins(0, 0, 0, 0);
    m_lewa = new QLabel(pnlWynik);
    m_operator = new QLabel(pnlWynik);
    m_prawa = new QLabel(pnlWynik);
    wynik->addWidget(new QLabel(QStringLiteral("Wynik"), pnlWynik));
    wynik->addWidget(m_lewa);
    wynik->addWidget(m_operator);
    wynik->addWidget(m_prawa);
    wynik->addWidget(new QLabel(QStringLiteral("NIE SPEŁNIA WARUNKU"), pnlWynik));
    szczegoly->addRow(pnlWynik);
    m_typ = new QLabel(this);
    m_zrodlo = new QLabel(this);
    szczegoly->addRow(QStringLiteral("Typ błędu:"), m_typ);
    szczegoly->addRow(QStringLiteral("Źródło kontroli:"), m_zrodlo);

    pnlKlasyfikacja = new QGroupBox(this);
    auto *klas = new QFormLayout(pnlKlasyfikacja);
    m_dzial = new QLabel(pnlKlasyfikacja);
    m_rozdzial = new QLabel(pnlKlasyfikacja);
    m_par = new QLabel(pnlKlasyfikacja);
    klas->addRow(QStringLiteral("Dział:"), m_dzial);
    klas->addRow(QStringLiteral("Rozdział:"), m_rozdzial);
    klas->addRow(QStringLiteral("Paragraf:"), m_par);
    klas->addRow(new QLabel(QStringLiteral("We wskazanej podziałce klasyfikacyjnej znaleziono błąd"), pnlKlasyfikacja));
    btnSkocz = new QPushButton(QStringLiteral("Skocz do pozycji"), pnlKlasyfikacja);
    klas->addRow(btnSkocz);
    szczegoly->addRow(pnlKlasyfikacja);
    srodek->addLayout(szczegoly, 1);
    uklad->addLayout(srodek, 1);

    auto *dol = new QHBoxLayout;
    btnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    btnPodglad = new QPushButton(QStringLiteral("Podgląd"), this);
    btnAnulujZatwierdzanie = new QPushButton(QStringLiteral("Anuluj zatwierdzanie"), this);
    auto *btnPomoc = new QPushButton(QStringLiteral("Pomoc"), this);
    dol->addWidget(btnPodglad);
    dol->addWidget(btnAnulujZatwierdzanie);
    dol->addStretch();
    dol->addWidget(btnPomoc);
    dol->addWidget(btnZamknij);
    uklad->addLayout(dol);

    // What depends on Typ, Tryb and the approval is settled once here; what depends on the finding
    // is left to pokaz(). The jump button can thus be visible and still disabled.
    const ListaBledow::Panel panel = ListaBledow::PanelKlasyfikacji(Typ);
    pnlKlasyfikacja->setVisible(panel != ListaBledow::Panel::Ukryty);
    btnSkocz->setVisible(panel == ListaBledow::Panel::ZeSkokiem && Tryb != 1);
    btnAnulujZatwierdzanie->setVisible(zatwierdzanie);

    // reject() ends with QDialog::Rejected (0), which the caller can tell from Przerwij (5) and
    // Skok (6).
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);
    // Podglad is looked up at the click, so the caller may set it after construction; the dialog
    // stays open.
    connect(btnPodglad, &QPushButton::clicked, this, [this] {
        if (Podglad)
            Podglad();
    });
    connect(btnSkocz, &QPushButton::clicked, this, [this] { done(Skok); });
    connect(btnAnulujZatwierdzanie, &QPushButton::clicked, this, [this] { done(Przerwij); });
    connect(btnPomoc, &QPushButton::clicked, this,
            [] { uPomoc::PokazPomoc(QStringLiteral("2.3.4 Weryfikacja danych w sprawozdaniu"), true); });
    uPomoc::UstawTemat(*this, QStringLiteral("2.3.4 Weryfikacja danych w sprawozdaniu"));
    // Connected once the detail widgets exist, since pokaz() writes to them. Choosing row 0
    // already calls it; with no findings the last call is the one that hides the result and
    // disables the jump.
    connect(lstPola, &QListWidget::currentRowChanged, this, [this](int) { pokaz(); });
    if (!m_bledy.isEmpty())
        lstPola->setCurrentRow(0);
    pokaz();
}

int TFrmBledyJB::Biezacy() const { return lstPola->currentRow(); }

void TFrmBledyJB::UstawBiezacy(int i)
{
    // std::clamp needs an upper bound not below the lower one; without findings the bounds would
    // be 0 and -1.
    if (m_bledy.isEmpty())
        return;
    lstPola->setCurrentRow(std::clamp(i, 0, int(m_bledy.size()) - 1));
}

void TFrmBledyJB::pokaz()
{
    const int i = Biezacy();
    // currentRow() is -1 when nothing is chosen. An empty finding then clears the texts, while the
    // amounts are blanked separately, as a number would show as "0,00".
    const bool jest = i >= 0 && i < m_bledy.size();
    const BladWeryfikacji b = jest ? m_bledy.at(i) : BladWeryfikacji();
    m_wyrazenie->setText(b.ALGORYTM);
    m_opis->setText(b.OPIS);
    // Amounts as the forms show them: a decimal comma, no grouping ("1500,00").
    const auto kwota = [](double v) { return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')); };
    m_lewa->setText(jest ? kwota(b.LEWA) : QString());
    m_prawa->setText(jest ? kwota(b.PRAWA) : QString());
    m_operator->setText(b.OPERATOR);
    m_typ->setText(b.TYP);
    m_zrodlo->setText(b.ZRODLO);
    m_dzial->setText(b.DZIAL);
    m_rozdzial->setText(b.ROZDZIAL);
    m_par->setText(b.PAR);
    pnlWynik->setVisible(jest && ListaBledow::WynikWidoczny(b));
    btnSkocz->setEnabled(jest && ListaBledow::SkokDozwolony(b));
}
