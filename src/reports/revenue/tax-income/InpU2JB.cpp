#include "reports/revenue/tax-income/InpU2JB.h"

#include "reports/framework/formularz/MacierzPol.h"
#include "reports/framework/formularz/uRTUtilsJB_Formularz.h"
#include "reports/framework/formularz/OtwarcieFormularza.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/revenue/tax-income/RejestracjaPU.h"
#include "reports/revenue/tax-income/dmSprawJB_PU.h"
#include "platform/db/MemTable.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

const QString kU = QStringLiteral("U");

TdtmSprawJB_PU &modulPUFormularzaU2(SesjaSprawozdania &sesja)
{
    return OtwarcieFormularza::ModulRodziny<TdtmSprawJB_PU>(sesja.Modul());
}

} // namespace

TFrmInpU2JB::TFrmInpU2JB(SesjaSprawozdania &sesja, QWidget *wlasciciel)
    : TFrmInpJednegoWiersza(sesja, kU, &modulPUFormularzaU2(sesja), modulPUFormularzaU2(sesja).MemU2, modulPUFormularzaU2(sesja).SrcU2, wlasciciel),
      m_modul(&modulPUFormularzaU2(sesja))
{
    setObjectName(QStringLiteral("FrmInpU2JB"));
    TytulOkna = QStringLiteral("Wnioski o przyznanie części subwencji rekompensującej utracone dochody j.o.");
    Od2003 = UkladOd2003(Okres().ROK);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Obszar->addWidget(PageControl1);

    for (const Zakladka &z : Zakladki(Od2003))
        dodajZakladke(z.tytul, z.pola, z.ostatnia);
}

const std::vector<TFrmInpU2JB::Zakladka> &TFrmInpU2JB::Zakladki(bool od2003)
{
    static const std::vector<Zakladka> nowe{
        {QStringLiteral("Część I (G)"),
                      {{"1G", "G",
                        "G. Skutki ustawowych ulg i zwolnień zgodnie z ustawą z dnia 15 listopada 1984 r. o podatku rolnym \r\n"
                        "     G=G1+G2+G3+G4+G5+G6+G7+G8+G9"},
                       {"1G1", "G1", "G1. Nabycie gruntów na utworzenie nowego lub powiększenie istniejącego gospodarstwa rolnego"},
                       {"1G2", "G2", "G2. Grunty orne powstałe z zagospodarowania nieużytków"},
                       {"1G3", "G3", "G3. Grunty otrzymane w zamian lub w wyniku scalenia"},
                       {"1G4", "G4", "G4. Grunty jednostek badawczo-rozwojowych"},
                       {"1G5", "G5", "G5. Obniżenie podatku o 75% i 50% po upływie okresu zwolnienia"},
                       {"1G6", "G6", "G6. Ulgi inwestycyjne"},
                       {"1G7", "G7", "G7. Ulga z tytułu odbywania zasadniczej służby wojskowej"},
                       {"1G8", "G8", "G8. Grunty położone na terenach podgórskich i górskich"},
                       {"1G9", "G9", "G9. Ulga z tytułu wystąpienia klęski żywiołowej"}},
                      false},
        {QStringLiteral("Część II (H I J)"),
                      {{"1H", "H", "H. OGÓŁEM - Skutki ustawowych ulg i zwolnień H=I+J"},
                       {"1I", "I",
                        "I. Skutki ustawowych ulg i zwolnień zgodnie z ustawą \r\n"
                        "   z dnia 30 października 2002 r. o podatku leśnym       I = I1 + I2 + I3"},
                       {"1I1", "I1", "I1. Lasy z drzewostanem w wieku do 40 lat"},
                       {"1I2", "I2", "I2. Lasy wpisane indywidualnie do rejestru zabytków"},
                       {"1I3", "I3", "I3. Użytki ekologiczne"},
                       {"1J", "J",
                        "J. Skutki ustawowych ulg i zwolnień zgodnie z art. 7 ust. 2 pkt 5 ustawy \r\n"
                        "    z dnia 12 stycznia 1991 r. o podatkach i opłatach lokalnych - zwolnienie \r\n"
                        "    jednostek badawczo-rozwojowych z podatku od nieruchomości. "}},
                      true},
    };
    static const std::vector<Zakladka> dawne{
        {QStringLiteral("Część I"),
                      {{"G", "G", "G. Skutki ulg i zwolnień zgodnie z ustawą o podatku rolnym  (G1+G2+G3+G4+G5+G6+G7+G8)"},
                       {"G1", "G1", "G1. Gruntów nabytych w drodze kupna o pow. <100 ha - art. 12 ust.1 pkt.4"},
                       {"G2", "G2", "G2. Gruntów ornych powstałych z zagospodarowania nieużytków"},
                       {"G3", "G3", "G3. Gruntów otrzymanych w zamian lub w wyniku scalenia"},
                       {"G4", "G4", "G4. Gruntów jednostek badawczo-rozwojowych"},
                       {"G5", "G5", "G5. Obniżenia podatku o 75% i 50% po upływie okresu zwolnienia"},
                       {"G6", "G6", "G6. Ulg inwestycyjnych"},
                       {"G7", "G7", "G7. Odbywania zasadniczej służby wojskowej"},
                       {"G8", "G8", "G8. Wystąpienia klęski żywiołowej - art. 13c"}},
                      false},
        {QStringLiteral("Część II"),
                      {{"H", "H", "H. Skutki ustawowych ulg i zwolnień zgodnie z ustawą o lasach H=H1+H2"},
                       {"H1A", "H1A",
                        "H1 Z drzewostanem w wieku do 40 lat - art 62 ust.1 pkt1 (nie objęte ulgami z poz. H2\r\n"
                        "    a) lasy, dla których sporządzono plan urządzenia lasu"},
                       {"H1B", "H1B", "    b) lasy bez planu urządzenia lasu, lasy ochronne, rezerwaty i parki narodowe"},
                       {"H2A", "H2A",
                        "H2 Wpisanych do rejestru zabytków - art 62 ust. 1 pkt 4\r\n"
                        "    a) lasy, dla których sporządzono plan urządzenia lasu"},
                       {"H2B", "H2B", "    b) lasy bez planu urządzenia lasu, lasy ochronne, rezerwaty i parki narodowe"}},
                      false},
        {QStringLiteral("Część III"),
                      {{"L", "L", "L. Ogółem - skutki ustawowych ulg i zwolnień L=I+J+K"},
                       {"I", "I", "I. Ustawowych ulg i zwolnień określonych w art 18 ust.1 ustawy o jedn. bad.-rozw. I=I1+I2+I3+I4"},
                       {"I1", "I1", "I1. podatek od nieruchomości"},
                       {"I2", "I2", "I2. podatek rolny"},
                       {"I3", "I3", "I3. podatek leśny"},
                       {"I4", "I4", "I4. podatek od środków transportowych"},
                       {"J", "J",
                        "J. Ustawowych ulg i zwolnień określonych w art. 31 ust.1 pkt 1 ustawy o rehabilit. zaw. i społ \r\n"
                        "    oraz zatrudnieniu os. niepełnosp. J=J1+J2+J3+J4"},
                       {"J1", "J1", "J1. podatek od nieruchomości"},
                       {"J2", "J2", "J2. podatek rolny"},
                       {"J3", "J3", "J3. podatek leśny"},
                       {"J4", "J4", "J4. podatek od środków transportowych"},
                       {"K", "K", "K. Obniżenia opłaty eksploatac. na podst. art. 84 ust. 6 ustawy Prawo geologiczne i górnicze"}},
                      true},
    };
    return od2003 ? nowe : dawne;
}

QString TFrmInpU2JB::PodpisPola(const QString &pole)
{
    // The layout of the latest periods first; a field only the old one has, its caption there.
    for (const bool od2003 : {true, false})
        for (const Zakladka &z : Zakladki(od2003))
            for (const Pole &p : z.pola)
                if (pole.compare(QLatin1String(p.pole), Qt::CaseInsensitive) == 0)
                    return QString::fromUtf8(p.opis).simplified();
    return {};
}

bool TFrmInpU2JB::UkladOd2003(const QString &rok)
{
    return rok.compare(QLatin1String("03")) >= 0;
}

QString TFrmInpU2JB::Szablon(const QString &rok, int wariant)
{
    return (UkladOd2003(rok) ? QStringLiteral("jb_frSprU") : QStringLiteral("jb_frSprU_1"))
        + (wariant == 1 ? QStringLiteral("_epodpis") : QString()) + QStringLiteral(".frf");
}

QString TFrmInpU2JB::SzablonWydruku(int wariant) const
{
    return Szablon(Okres().ROK, wariant);
}

const QStringList &TFrmInpU2JB::PolaStaregoUkladu()
{
    static const QStringList pola{QStringLiteral("K"),   QStringLiteral("J1"),  QStringLiteral("J2"),  QStringLiteral("J3"),
                                  QStringLiteral("J4"),  QStringLiteral("I4"),  QStringLiteral("L"),   QStringLiteral("H1A"),
                                  QStringLiteral("H1B"), QStringLiteral("H2A"), QStringLiteral("H2B")};
    return pola;
}

void TFrmInpU2JB::dodajZakladke(const QString &tytul, const std::vector<Pole> &pola, bool ostatnia)
{
    auto *strona = new QWidget(PageControl1);
    auto *siatka = new QGridLayout(strona);
    UkladMacierzy uklad;
    uklad.kolumny = {QString()};
    for (const Pole &p : pola)
        uklad.wiersze << QString::fromLatin1(p.nazwa);
    int w = 0;
    for (const Pole &p : pola) {
        auto *opis = new QLabel(QString::fromUtf8(p.opis).replace(QLatin1String("\r\n"), QLatin1String("\n")), strona);
        siatka->addWidget(opis, w++, 0);
    }
    // The captions come first among the page's children; the edits follow in tab order.
    auto *macierz = new MacierzPol(uklad, strona, siatka, 0, 1);
    macierz->cichy = !ostatnia;
    for (const Pole &p : pola) {
        QLineEdit *e = macierz->pole(QString::fromLatin1(p.nazwa), QString());
        e->setMaximumWidth(160);
        DodajPoleKwoty(e, QString::fromLatin1(p.pole));
        if (!m_pierwsze)
            m_pierwsze = e;
    }
    siatka->setColumnStretch(0, 1);
    siatka->setRowStretch(w, 1);
    if (!ostatnia) {
        QLineEdit *ostatnie = macierz->polaWgKolejnosci().last();
        // Installed after the matrix's own filter, so it is asked first.
        ostatnie->installEventFilter(this);
        m_koniecZakladki.append(ostatnie);
    }
    PageControl1->addTab(strona, tytul);
}

bool TFrmInpU2JB::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    if (zdarzenie->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(zdarzenie);
        const int i = m_koniecZakladki.indexOf(qobject_cast<QLineEdit *>(obiekt));
        if (i >= 0 && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            // Enter on the last field of a part goes on with the first field of the next part.
            PageControl1->setCurrentIndex(i + 1);
            const QList<QLineEdit *> pola = PageControl1->widget(i + 1)->findChildren<QLineEdit *>();
            for (QLineEdit *e : PolaKwot())
                if (pola.contains(e)) {
                    e->setFocus();
                    break;
                }
            return true;
        }
    }
    return TFrmInpJednegoWiersza::eventFilter(obiekt, zdarzenie);
}

void TFrmInpU2JB::PoPokazaniu()
{
    PageControl1->setCurrentIndex(0);
    if (m_pierwsze && m_pierwsze->isEnabled())
        m_pierwsze->setFocus();
    else
        BtnWeryfikuj->setFocus();
}

void TFrmInpU2JB::BtnKorClick()
{
    const auto idSpraw = [this] {
        db::MemTable *h = Sterownik().Naglowek();
        return h && h->active() && !h->isEmpty() ? h->fieldByName(QStringLiteral("IDSPRAW")).asInteger() : 0;
    };
    const int przed = idSpraw();
    TFrmInpJB::BtnKorClick();
    // A correction of a request of the 2003 layout keeps nothing in the fields
    // of the old layout, which that layout neither shows nor prints.
    if (!Od2003 || idSpraw() == przed || !Sterownik().WersjaOtwartaIEdytowalna())
        return;
    db::MemTable &w = *Wiersz();
    if (w.isEmpty())
        return;
    w.edit();
    for (const QString &p : PolaStaregoUkladu())
        w.fieldByName(p).setAsFloat(0);
    w.post();
}

namespace InpU2JB {

void OtworzSprawozdanie(bool zBufora, int idBufora)
{
    OtwarcieFormularza::Otworz(OtwarcieFormularza::Polroczne<TFrmInpU2JB>(
        kU, zBufora, idBufora, ModulSprawozdan<TdtmSprawJB_PU>::Kontekst()));
}

} // namespace InpU2JB
