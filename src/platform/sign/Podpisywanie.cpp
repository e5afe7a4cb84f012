#include "platform/sign/Podpisywanie.h"

#include "platform/sign/ModulPodpisu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <dlfcn.h>

// The signer linked into the program itself (the signing layer's tests), else
// none: the module is loaded.
extern "C" podpis::Podpisywacz *orvena_podpis_utworz() __attribute__((weak));
extern "C" bool orvena_podpis_kwalifikowany(const QByteArray &der) __attribute__((weak));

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

// The signing module's entry points, the module loaded at the first call;
// `blad` says why they are missing.
struct Modul {
    modul::Utworz *utworz = nullptr;
    modul::Kwalifikowany *kwalifikowany = nullptr;
    QString blad;
};

// The module beside the program, else the one built with the program's tests.
QString sciezkaModulu()
{
    const QString nazwa = QLatin1String(modul::NazwaPliku);
    QString obok = nazwa;
    if (QCoreApplication::instance()) {
        obok = QCoreApplication::applicationDirPath() + QLatin1Char('/') + nazwa;
        if (QFileInfo(obok).isFile())
            return obok;
    }
#ifdef ORVENA_MODUL_PODPISU
    if (QFileInfo(QStringLiteral(ORVENA_MODUL_PODPISU)).isFile())
        return QStringLiteral(ORVENA_MODUL_PODPISU);
#endif
    return obok;
}

const Modul &modulPodpisu()
{
    static const Modul m = [] {
        Modul m;
        if (orvena_podpis_utworz && orvena_podpis_kwalifikowany) {
            m.utworz = orvena_podpis_utworz;
            m.kwalifikowany = orvena_podpis_kwalifikowany;
            return m;
        }
        const QString plik = sciezkaModulu();
        // Never unloaded: the signer it makes lives until the program ends.
        void *uchwyt = dlopen(QFile::encodeName(plik).constData(), RTLD_NOW | RTLD_LOCAL);
        if (uchwyt) {
            m.utworz = reinterpret_cast<modul::Utworz *>(dlsym(uchwyt, modul::NazwaUtworz));
            m.kwalifikowany = reinterpret_cast<modul::Kwalifikowany *>(dlsym(uchwyt, modul::NazwaKwalifikowany));
        }
        if (!m.utworz || !m.kwalifikowany) {
            const char *powod = dlerror();
            m.utworz = nullptr;
            m.kwalifikowany = nullptr;
            m.blad = QStringLiteral("Nie można wczytać biblioteki podpisu elektronicznego %1.").arg(plik);
            if (powod)
                m.blad += QLatin1Char('\n') + QString::fromLocal8Bit(powod);
        }
        return m;
    }();
    return m;
}

// The signer of a program whose signing module cannot be loaded: every
// signature and every check fails, saying why.
class BrakModulu final : public Podpisywacz {
public:
    explicit BrakModulu(QString blad) : m_blad(std::move(blad)) {}
    std::optional<QByteArray> PodpisFragmentu(const ProfilPodpisu &, const QString &, const QByteArray &, const QString &) override
    {
        return std::nullopt;
    }
    bool PodpisFragmentuInit(const ProfilPodpisu &, const QString &) override { return false; }
    QString OpisBledu() const override { return m_blad; }
    WynikWeryfikacji Weryfikuj(const QByteArray &) override
    {
        WynikWeryfikacji w;
        w.opis = m_blad;
        return w;
    }
    QByteArray CertyfikatPodpisu(const QByteArray &) override { return {}; }

private:
    QString m_blad;
};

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

QByteArray PaczkaWeryfikacji(const QString &xmlRaportu, const QString &podpis)
{
    // The declaration says UTF-8, and so the texts are converted to it.
    QByteArray paczka("<?xml version=\"1.0\" encoding=\"utf-8\"?><PaczkaSprawozdan>\r\n");
    paczka += xmlRaportu.toUtf8();
    paczka += "\r\n";
    paczka += podpis.toUtf8();
    paczka += "</PaczkaSprawozdan>\r\n";
    return paczka;
}

Podpisywacz &podpisywacz()
{
    auto &p = biezacy();
    if (!p) {
        const Modul &m = modulPodpisu();
        if (m.utworz)
            p.reset(m.utworz());
        else
            p = std::make_unique<BrakModulu>(m.blad);
    }
    return *p;
}

bool CertyfikatKwalifikowany(const QByteArray &der)
{
    const Modul &m = modulPodpisu();
    return m.kwalifikowany && m.kwalifikowany(der);
}

bool PodpisKwalifikowany(const QByteArray &podpisUtf8)
{
    return CertyfikatKwalifikowany(podpisywacz().CertyfikatPodpisu(podpisUtf8));
}

void ustawPodpisywacz(std::unique_ptr<Podpisywacz> nowy) { biezacy() = std::move(nowy); }

} // namespace podpis
