#include "core/TProfile.h"

#include "core/Konfiguracja.h"
#include "core/PlikPoufny.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

namespace {

QString sciezkaPliku(const QString &plik)
{
    if (plik.compare(QLatin1String("WIN.INI"), Qt::CaseInsensitive) == 0)
        return TKonfiguracja::SciezkaWinIni();
    return plik;
}

struct PlikIni {
    QStringList linie;
    QString koniecLinii = QStringLiteral("\n");
    TProfile::StanPliku stan = TProfile::StanPliku::Brak;
    bool istnieje = false;
    bool koniecNaKoncu = true;   // the file ended with a line end
};

PlikIni wczytaj(const QString &sciezka)
{
    PlikIni p;
    const QFileInfo info(sciezka);
    if (!info.exists())
        return p;
    p.istnieje = true;
    QFile f(sciezka);
    // Only a regular file is read: a pipe would hold the start up for good and
    // a device would be read until the memory runs out.
    if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
        p.stan = TProfile::StanPliku::Nieczytelny;
        return p;
    }
    QByteArray dane = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        p.stan = TProfile::StanPliku::Nieczytelny;
        return p;
    }
    if (dane.startsWith("\xEF\xBB\xBF"))
        dane.remove(0, 3);
    // Stateless: a sequence cut off at the end of the file is an error too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString tekst = utf8(dane);
    if (utf8.hasError()) {
        p.stan = TProfile::StanPliku::Niezdekodowany;
        return p;
    }
    p.stan = TProfile::StanPliku::Czytelny;
    if (tekst.contains(QLatin1String("\r\n")))
        p.koniecLinii = QStringLiteral("\r\n");
    p.linie = tekst.split(QLatin1Char('\n'));
    for (QString &l : p.linie)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // "a\nb\n" splits into a, b and a last empty piece that is no line.
    if (!p.linie.isEmpty() && p.linie.last().isEmpty())
        p.linie.removeLast();
    else
        p.koniecNaKoncu = tekst.isEmpty();
    return p;
}

// The section name of a header line "[name]", or nothing.
bool naglowek(const QString &linia, QString *nazwa)
{
    const QString t = linia.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    qsizetype koniec = t.indexOf(QLatin1Char(']'));
    if (koniec < 0)
        koniec = t.size();
    *nazwa = t.mid(1, koniec - 1).trimmed();
    return true;
}

// The key and the value of a "key=value" line.
bool klucz(const QString &linia, QString *nazwa, QString *wartosc)
{
    const qsizetype rownosc = linia.indexOf(QLatin1Char('='));
    if (rownosc < 0)
        return false;
    *nazwa = linia.left(rownosc).trimmed();
    if (wartosc) {
        QString w = linia.mid(rownosc + 1).trimmed();
        if (w.size() >= 2 && (w.front() == QLatin1Char('"') || w.front() == QLatin1Char('\'')) && w.back() == w.front())
            w = w.mid(1, w.size() - 2);
        *wartosc = w;
    }
    return true;
}

bool rowne(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Line index of the section header, -1 when missing.
qsizetype znajdzSekcje(const QStringList &linie, const QString &sekcja)
{
    QString nazwa;
    for (qsizetype i = 0; i < linie.size(); ++i)
        if (naglowek(linie[i], &nazwa) && rowne(nazwa, sekcja))
            return i;
    return -1;
}

// A key of the file holds a password (a key named "...Password..." or
// "...Haslo..." with a value).
bool zawieraHaslo(const QStringList &linie)
{
    QString nazwa, wartosc;
    for (const QString &l : linie)
        if (klucz(l, &nazwa, &wartosc) && !wartosc.isEmpty()
            && (nazwa.contains(QLatin1String("password"), Qt::CaseInsensitive)
                || nazwa.contains(QLatin1String("haslo"), Qt::CaseInsensitive)))
            return true;
    return false;
}

} // namespace

TProfile::StanPliku TProfile::Stan(const QString &plik)
{
    return wczytaj(sciezkaPliku(plik)).stan;
}

QString TProfile::CzytajWartosc(const QString &plik, const QString &section, const QString &entry,
                                const QString &domyslny)
{
    if (plik.isEmpty() || section.isEmpty() || entry.isEmpty())
        return {};
    const PlikIni p = wczytaj(sciezkaPliku(plik));
    const qsizetype s = znajdzSekcje(p.linie, section);
    if (s >= 0) {
        QString nazwa, wartosc;
        for (qsizetype i = s + 1; i < p.linie.size(); ++i) {
            if (naglowek(p.linie[i], &nazwa))
                break;
            if (klucz(p.linie[i], &nazwa, &wartosc) && rowne(nazwa, entry))
                return wartosc.left(MaksDlugosc);
        }
    }
    return domyslny.trimmed().left(MaksDlugosc);
}

bool TProfile::ZapiszWartosc(const QString &plik, const QString &section, const QString &entry,
                             const QString &value)
{
    if (plik.isEmpty() || section.isEmpty() || entry.isEmpty())
        return false;
    if (section.size() > MaksDlugosc || entry.size() > MaksDlugosc || value.size() > MaksDlugosc)
        return false;
    const QString sciezka = sciezkaPliku(plik);
    PlikIni p = wczytaj(sciezka);
    // A file that cannot be read or decoded is left as it is: rewriting it
    // would lose what it holds.
    if (p.stan == StanPliku::Nieczytelny || p.stan == StanPliku::Niezdekodowany)
        return false;
    const QString nowa = entry + QLatin1Char('=') + value;
    const qsizetype s = znajdzSekcje(p.linie, section);
    if (s < 0) {
        if (!p.linie.isEmpty() && !p.linie.last().trimmed().isEmpty())
            p.linie << QString();
        p.linie << QLatin1Char('[') + section + QLatin1Char(']') << nowa;
    } else {
        qsizetype ostatniaNiepusta = s;
        qsizetype i = s + 1;
        bool zapisano = false;
        QString nazwa;
        for (; i < p.linie.size(); ++i) {
            if (naglowek(p.linie[i], &nazwa))
                break;
            if (klucz(p.linie[i], &nazwa, nullptr) && rowne(nazwa, entry)) {
                // The key keeps its spelling, the value is replaced.
                const QString stary = p.linie[i].left(p.linie[i].indexOf(QLatin1Char('='))).trimmed();
                p.linie[i] = stary + QLatin1Char('=') + value;
                zapisano = true;
                break;
            }
            if (!p.linie[i].trimmed().isEmpty())
                ostatniaNiepusta = i;
        }
        if (!zapisano)
            p.linie.insert(ostatniaNiepusta + 1, nowa);
    }
    QSaveFile f(sciezka);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QString tekst = p.linie.join(p.koniecLinii) + (p.koniecNaKoncu || !p.istnieje ? p.koniecLinii : QString());
    const QByteArray dane = tekst.toUtf8();
    if (f.write(dane) != dane.size())
        return false;
    if (!f.commit())
        return false;
    // The program's INI files may hold the server's password: a file made
    // here, and every file that holds a password, is readable by its owner
    // only (by the group too in a folder shared on purpose).
    if (!p.istnieje || zawieraHaslo(p.linie))
        PlikPoufny::Chron(sciezka);
    return true;
}

QString TProfile::Text() const
{
    return CzytajWartosc(m_fileName, m_section, m_entry, m_defaultText);
}

bool TProfile::setText(const QString &value) const
{
    return ZapiszWartosc(m_fileName, m_section, m_entry, value);
}

bool TProfile::State() const
{
    const QString t = Text();
    const QString u = t.toUpper();
    return u == QLatin1String("TRUE") || u == QLatin1String("YES") || t == QLatin1String("1");
}

bool TProfile::setState(bool state) const
{
    return setText(state ? QStringLiteral("True") : QStringLiteral("False"));
}

int TProfile::Value() const
{
    bool ok = false;
    const int v = Text().trimmed().toInt(&ok);
    if (ok)
        return v;
    return State() ? 1 : 0;
}

bool TProfile::setValue(int value) const
{
    return setText(QString::number(value));
}

QString TProfile::czytaj(const QString &section, const QString &entry)
{
    m_section = section;
    m_entry = entry;
    return Text();
}

bool TProfile::zapisz(const QString &section, const QString &entry, const QString &value)
{
    m_section = section;
    m_entry = entry;
    return setText(value);
}
