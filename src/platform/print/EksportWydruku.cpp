#include "platform/print/EksportWydruku.h"

#include <QFile>
#include <algorithm>

namespace druk {

namespace {

// The text elements of a page grouped into lines, each sorted left to right.
QVector<QVector<const ElementWydruku *>> linie(const StronaWydruku &s)
{
    QVector<const ElementWydruku *> el;
    for (const ElementWydruku &e : s.elementy)
        if (e.rodzaj == ElementWydruku::Rodzaj::Tekst)
            el << &e;
    std::stable_sort(el.begin(), el.end(), [](const ElementWydruku *a, const ElementWydruku *b) {
        return a->prostokat.top() < b->prostokat.top();
    });
    QVector<QVector<const ElementWydruku *>> wynik;
    double gora = -1e9;
    for (const ElementWydruku *e : el) {
        if (wynik.isEmpty() || e->prostokat.top() - gora > 0.5) {
            wynik.push_back({});
            gora = e->prostokat.top();
        }
        wynik.last() << e;
    }
    for (auto &l : wynik)
        std::stable_sort(l.begin(), l.end(), [](const ElementWydruku *a, const ElementWydruku *b) {
            return a->prostokat.left() < b->prostokat.left();
        });
    return wynik;
}

QString poleCsv(QString t, QChar sep)
{
    if (t.contains(sep) || t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\n'))) {
        t.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + t + QLatin1Char('"');
    }
    return t;
}

} // namespace

QString EksportWydruku::csv(const PrzygotowanyWydruk &w, QChar separator)
{
    QString wynik;
    for (const StronaWydruku &s : w.strony) {
        for (const auto &l : linie(s)) {
            QStringList pola;
            bool puste = true;
            for (const ElementWydruku *e : l) {
                pola << poleCsv(e->tekst, separator);
                if (!e->tekst.trimmed().isEmpty())
                    puste = false;
            }
            if (!puste)
                wynik += pola.join(separator) + QLatin1String("\r\n");
        }
    }
    return wynik;
}

QString EksportWydruku::tekst(const PrzygotowanyWydruk &w)
{
    QStringList strony;
    for (const StronaWydruku &s : w.strony) {
        QString strona;
        for (const auto &l : linie(s)) {
            QString linia;
            for (const ElementWydruku *e : l) {
                QString t = e->tekst;
                t.replace(QLatin1Char('\n'), QLatin1Char(' '));
                if (t.isEmpty())
                    continue;
                const int szer = std::max(1, int(e->prostokat.width() / 2.0));
                int kol = int(e->prostokat.left() / 2.0);
                if (e->wyrownanie & Qt::AlignRight)
                    kol += szer - int(t.size());
                else if (e->wyrownanie & Qt::AlignHCenter)
                    kol += (szer - int(t.size())) / 2;
                kol = std::max(kol, int(linia.size()) + (linia.isEmpty() ? 0 : 1));
                linia = linia.leftJustified(kol, QLatin1Char(' ')) + t;
            }
            strona += linia + QLatin1Char('\n');
        }
        strony << strona;
    }
    return strony.join(QLatin1Char('\f'));
}

bool EksportWydruku::zapisz(const QString &tresc, const QString &plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray b = tresc.toUtf8();
    return f.write(b) == b.size() && f.flush();
}

} // namespace druk
