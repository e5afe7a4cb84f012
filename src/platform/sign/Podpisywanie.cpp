#include "platform/sign/Podpisywanie.h"

#include "platform/sign/PodpisXmlsec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace podpis {

namespace {

// The keys of one section of an INI file, read with the rules of the
// program's INI files: names without regard to letter case, the first of
// repeated sections or keys wins, a value without surrounding blanks and
// without one pair of enclosing quotes. The file is UTF-8 (a byte-order mark
// is skipped); an older file in the Windows code page is read as such.
QHash<QString, QString> CzytajSekcje(const QString &plik, const QString &sekcja)
{
    QHash<QString, QString> wartosci;
    QFile f(plik);
    if (!QFileInfo(plik).isFile() || !f.open(QIODevice::ReadOnly))
        return wartosci;
    QByteArray dane = f.readAll();
    if (dane.startsWith("\xEF\xBB\xBF"))
        dane.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString tekst = utf8(dane);
    if (utf8.hasError()) {
        QStringDecoder cp1250("windows-1250");
        tekst = cp1250.isValid() ? cp1250(dane) : QString::fromLatin1(dane);
    }
    bool wSekcji = false;
    bool byla = false;
    const QStringList linie = tekst.split(QLatin1Char('\n'));
    for (QString linia : linie) {
        linia = linia.trimmed();
        if (linia.startsWith(QLatin1Char('['))) {
            qsizetype koniec = linia.indexOf(QLatin1Char(']'));
            if (koniec < 0)
                koniec = linia.size();
            const QString nazwa = linia.mid(1, koniec - 1).trimmed();
            if (byla && wSekcji)
                break; // the first section of the name holds
            wSekcji = nazwa.compare(sekcja, Qt::CaseInsensitive) == 0;
            byla = byla || wSekcji;
            continue;
        }
        if (!wSekcji || linia.startsWith(QLatin1Char(';')))
            continue;
        const qsizetype rowna = linia.indexOf(QLatin1Char('='));
        if (rowna <= 0)
            continue;
        const QString klucz = linia.left(rowna).trimmed().toUpper();
        QString wartosc = linia.mid(rowna + 1).trimmed();
        if (wartosc.size() >= 2 && (wartosc.front() == QLatin1Char('"') || wartosc.front() == QLatin1Char('\''))
            && wartosc.back() == wartosc.front())
            wartosc = wartosc.mid(1, wartosc.size() - 2);
        if (!wartosci.contains(klucz))
            wartosci.insert(klucz, wartosc);
    }
    return wartosci;
}

// A path of "podpis.ini" relative to the folder of the file.
QString Sciezka(const QString &sciezkaPodpisIni, const QString &sciezka)
{
    if (sciezka.isEmpty() || QDir::isAbsolutePath(sciezka))
        return sciezka;
    return QDir(QFileInfo(sciezkaPodpisIni).absolutePath()).filePath(sciezka);
}

// A profile line: "name|pkcs11|module|token label" or "name|pkcs12|file".
ProfilPodpisu ProfilZLinii(const QString &sciezkaPodpisIni, const QString &linia)
{
    ProfilPodpisu p;
    const QStringList czesci = linia.split(QLatin1Char('|'));
    p.nazwa = czesci.value(0).trimmed();
    p.rodzaj = czesci.value(1).trimmed().toLower();
    if (p.rodzaj == QLatin1String("pkcs11")) {
        p.modul = Sciezka(sciezkaPodpisIni, czesci.value(2).trimmed());
        // A token label may hold "|" only at its end: the rest of the line is the label.
        p.token = czesci.mid(3).join(QLatin1Char('|')).trimmed();
    } else if (p.rodzaj == QLatin1String("pkcs12")) {
        p.plik = Sciezka(sciezkaPodpisIni, czesci.mid(2).join(QLatin1Char('|')).trimmed());
    }
    return p;
}

std::unique_ptr<Podpisywacz> &biezacy()
{
    static std::unique_ptr<Podpisywacz> p;
    return p;
}

} // namespace

QList<ProfilPodpisu> CzytajProfile(const QString &sciezkaPodpisIni)
{
    QList<ProfilPodpisu> profile;
    const QHash<QString, QString> sekcja = CzytajSekcje(sciezkaPodpisIni, QStringLiteral("Profil"));
    for (int n = 0;; ++n) {
        const QString przyrostek = n == 0 ? QString() : QString::number(n);
        ProfilPodpisu p = ProfilZLinii(sciezkaPodpisIni, sekcja.value(QStringLiteral("PROFIL") + przyrostek));
        if (p.nazwa.isEmpty())
            break;
        p.podpisujacy = sekcja.value(QStringLiteral("NAZWA") + przyrostek);
        p.rola = sekcja.value(QStringLiteral("ROLA") + przyrostek);
        profile << p;
    }
    return profile;
}

ProfilPodpisu ProfilONazwie(const QList<ProfilPodpisu> &profile, const QString &nazwa)
{
    for (const ProfilPodpisu &p : profile)
        if (!nazwa.isEmpty() && p.nazwa == nazwa)
            return p;
    return {};
}

QString FolderZaufanych(const QString &sciezkaPodpisIni)
{
    const QString folder = CzytajSekcje(sciezkaPodpisIni, QStringLiteral("Podpis")).value(QStringLiteral("ZAUFANE"));
    return Sciezka(sciezkaPodpisIni, folder.isEmpty() ? QStringLiteral("zaufane") : folder);
}

Podpisywacz &podpisywacz()
{
    auto &p = biezacy();
    if (!p)
        p = std::make_unique<PodpisXmlsec>();
    return *p;
}

void ustawPodpisywacz(std::unique_ptr<Podpisywacz> nowy) { biezacy() = std::move(nowy); }

} // namespace podpis
