// Every template shipped with the program laid out over a fixture that fills
// every field and every variable it prints: no variable or field may be left
// unanswered, no text may run out of its box at its font (measured as the
// painting lays it out), and a strike-out line must cover the one word it
// strikes and no other.
#include "SzablonyTestowe.h"

using namespace szablony_testowe;

namespace {

// A strike-out is a line drawn across a text of one line, inside its box
// (not on its edge): it must run over one whole word and touch no other.
void sprawdzSkreslenia(const QString &plik, const druk::StronaWydruku &strona, int &skreslen)
{
    for (const druk::ElementWydruku &l : strona.elementy) {
        if (l.rodzaj != druk::ElementWydruku::Rodzaj::Linia || l.prostokat.height() != 0)
            continue;
        const double y = l.prostokat.top();
        for (const druk::ElementWydruku &t : strona.elementy) {
            if (t.rodzaj != druk::ElementWydruku::Rodzaj::Tekst || t.tekst.isEmpty() || t.tekst.contains(QLatin1Char('\n')))
                continue;
            const QRectF obszar = druk::RysowanieWydruku::obszarTekstu(t);
            if (y <= obszar.top() + 0.2 || y >= obszar.bottom() - 0.2 || l.prostokat.right() < t.prostokat.left()
                || l.prostokat.left() > t.prostokat.right())
                continue;
            ++skreslen;
            QStringList skreslone, dotkniete;
            for (auto it = QRegularExpression(QStringLiteral("\\S+")).globalMatch(t.tekst); it.hasNext();) {
                const auto m = it.next();
                const auto [od, do_] = druk::RysowanieWydruku::polozenieZnakow(t, int(m.capturedStart()), int(m.capturedLength()));
                if (l.prostokat.left() <= od && l.prostokat.right() >= do_)
                    skreslone << m.captured();
                else if (l.prostokat.left() < do_ && l.prostokat.right() > od)
                    dotkniete << m.captured();
            }
            EXPECT_EQ(skreslone.size(), 1) << opis(plik, t) << ": the line from " << l.prostokat.left() << " to "
                                           << l.prostokat.right() << " strikes " << skreslone.join(QLatin1Char(',')).toStdString();
            EXPECT_TRUE(dotkniete.isEmpty()) << opis(plik, t) << ": the line also crosses part of "
                                             << dotkniete.join(QLatin1Char(',')).toStdString();
        }
    }
}

} // namespace

TEST_F(SzablonyDostarczane, EveryTemplateFillsItsFieldsFitsItsBoxesAndStrikesWholeWords)
{
    int skreslen = 0;
    for (const QString &plik : pliki()) {
        druk::SilnikWydruku silnik;
        // Amounts of millions.
        wczytaj(silnik, plik, 1234567.89, 1234567.89);
        const bool skreslenia = silnik.szablon().znajdzObiekt(QStringLiteral("FrfZeSkresleniami_D"))
            || silnik.szablon().znajdzObiekt(QStringLiteral("FrfZeSkresleniami_W"));
        // Annual and quarterly: each strikes its own word.
        for (const char *data1 : {"31 grudnia", "30 września"}) {
            QSet<QString> bezOdpowiedzi;
            ustawZmienne(silnik, plik, QString::fromUtf8(data1), bezOdpowiedzi);
            druk::PrzygotowanyWydruk w;
            try {
                w = silnik.przygotuj();
            } catch (const std::exception &e) {
                ADD_FAILURE() << plik.toStdString() << ": " << e.what();
                continue;
            }
            EXPECT_TRUE(bezOdpowiedzi.isEmpty()) << plik.toStdString() << ": no value for "
                                                 << QStringList(bezOdpowiedzi.values()).join(QLatin1Char(',')).toStdString();
            if (plik.contains(QLatin1String("_csv")))
                continue;   // exported as rows, never painted
            // To look at them: ORVENA_WYDRUKI=<folder> writes every printout there as a PDF.
            if (const QString folder = qEnvironmentVariable("ORVENA_WYDRUKI"); !folder.isEmpty())
                druk::RysowanieWydruku::zapiszPdf(w, QDir(folder).filePath(plik.chopped(4) + QLatin1Char('_')
                                                                           + QString::fromUtf8(data1).left(2)
                                                                           + QStringLiteral(".pdf")));
            for (const druk::StronaWydruku &s : w.strony) {
                for (const druk::ElementWydruku &e : s.elementy)
                    if (e.rodzaj == druk::ElementWydruku::Rodzaj::Tekst && !e.tekst.isEmpty()) {
                        EXPECT_TRUE(miesciSie(e)) << opis(plik, e) << " does not fit: it takes "
                                                  << druk::RysowanieWydruku::obszarTekstu(e).width() << " x "
                                                  << druk::RysowanieWydruku::obszarTekstu(e).height() << " mm";
                    }
                if (skreslenia)
                    sprawdzSkreslenia(plik, s, skreslen);
            }
            if (!skreslenia)
                break;
        }
    }
    // The revenue and expenditure printouts strike one word each, annual and quarterly.
    EXPECT_GT(skreslen, 0);
}
