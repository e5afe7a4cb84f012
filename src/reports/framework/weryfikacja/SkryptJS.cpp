#include "reports/framework/weryfikacja/SkryptJS.h"

#include "platform/base/Errors.h"
#include "reports/framework/weryfikacja/ProtokolRegul.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <QSet>
#include <QStringList>
#include <atomic>
#include <climits>
#include <fcntl.h>
#include <mutex>
#include <vector>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

static void inicjujBiblioteke() { Q_INIT_RESOURCE(bibliotekaJB); }

namespace {

// The library every rule script may use (rules folder help page: docs/reguly.md).
const QString &biblioteka()
{
    static const QString tekst = [] {
        inicjujBiblioteke();
        QFile f(QStringLiteral(":/weryfikacja/bibliotekaJB.js"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }();
    return tekst;
}

std::mutex g_limity;
SkryptJS::Limity g_wartosciLimitow;

// The run served now (SkryptJS::BiezacyBieg) and the numbers of the requests.
thread_local const SkryptJS::Bieg *t_bieg = nullptr;
std::atomic<quint64> g_zadania{0};

QString g_program;   // set by UstawProgram; under g_limity

// The helper: the one UstawProgram set, else the one beside the program,
// else (in a build tree) the one built with it; empty when there is none.
// `szukany`: where it should be, for the message that it is missing.
QString programRegul(QString &szukany)
{
    const QString nazwa = QStringLiteral("orvena-jb-reguly");
    QString ustawiony;
    {
        const std::lock_guard<std::mutex> blokada(g_limity);
        ustawiony = g_program;
    }
    auto jest = [](const QFileInfo &f) { return f.isFile() && f.isExecutable(); };
    if (!ustawiony.isEmpty()) {
        szukany = ustawiony;
        return jest(QFileInfo(ustawiony)) ? ustawiony : QString();
    }
    szukany = nazwa;
    if (QCoreApplication::instance()) {
        const QFileInfo obok(QCoreApplication::applicationDirPath() + QLatin1Char('/') + nazwa);
        szukany = obok.filePath();
        if (jest(obok))
            return obok.filePath();
    }
#ifdef ORVENA_PROGRAM_REGUL
    const QFileInfo zbudowany(QStringLiteral(ORVENA_PROGRAM_REGUL));
    if (jest(zbudowany))
        return zbudowany.filePath();
#endif
    return QString();
}

// The public methods and properties of an object that a script may call,
// without those every QObject has.
QStringList metodyObiektu(const QObject &o)
{
    QStringList m;
    const QMetaObject *mo = o.metaObject();
    for (int i = QObject::staticMetaObject.methodCount(); i < mo->methodCount(); ++i) {
        const QMetaMethod mm = mo->method(i);
        if (mm.access() == QMetaMethod::Public
            && (mm.methodType() == QMetaMethod::Method || mm.methodType() == QMetaMethod::Slot)
            && !m.contains(QString::fromLatin1(mm.name())))
            m << QString::fromLatin1(mm.name());
    }
    return m;
}

QStringList wlasciwosciObiektu(const QObject &o)
{
    QStringList w;
    const QMetaObject *mo = o.metaObject();
    for (int i = QObject::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i)
        w << QString::fromLatin1(mo->property(i).name());
    return w;
}

// Calls the method `nazwa` of `o` with the script's arguments converted to
// its parameters: of its overloads the one of as many parameters, else the
// shortest that takes them all (the rest default), else the longest.
QVariant wywolajMetode(QObject &o, const QString &nazwa, const QVariantList &argumenty)
{
    const QMetaObject *mo = o.metaObject();
    QMetaMethod wybrana;
    int ocena = INT_MAX;
    for (int i = QObject::staticMetaObject.methodCount(); i < mo->methodCount(); ++i) {
        const QMetaMethod mm = mo->method(i);
        if (mm.access() != QMetaMethod::Public || QString::fromLatin1(mm.name()) != nazwa
            || (mm.methodType() != QMetaMethod::Method && mm.methodType() != QMetaMethod::Slot))
            continue;
        const int n = mm.parameterCount();
        const int kara = n == argumenty.size() ? 0 : n > argumenty.size() ? n - argumenty.size() : 1000 + (100 - n);
        if (kara < ocena) {
            ocena = kara;
            wybrana = mm;
        }
    }
    if (!wybrana.isValid() || wybrana.parameterCount() > 10)
        throw EAbstractError(QStringLiteral("Brak metody %1.%2").arg(o.objectName(), nazwa));
    QVariant wartosci[10];
    QGenericArgument arg[10];
    for (int j = 0; j < wybrana.parameterCount(); ++j) {
        const QMetaType typ = wybrana.parameterMetaType(j);
        QVariant v = j < argumenty.size() ? argumenty.at(j) : QVariant();
        if (typ.id() == QMetaType::QVariant) {
            wartosci[j] = v;
            arg[j] = QGenericArgument("QVariant", &wartosci[j]);
        } else {
            if (!v.convert(typ))
                v = QVariant(typ);
            wartosci[j] = v;
            arg[j] = QGenericArgument(typ.name(), wartosci[j].data());
        }
    }
    const QMetaType typWyniku = wybrana.returnMetaType();
    QVariant wynik;
    QGenericReturnArgument zwrot;
    if (typWyniku.id() == QMetaType::QVariant) {
        zwrot = QGenericReturnArgument("QVariant", &wynik);
    } else if (typWyniku.id() != QMetaType::Void) {
        wynik = QVariant(typWyniku);
        zwrot = QGenericReturnArgument(typWyniku.name(), wynik.data());
    }
    if (!wybrana.invoke(&o, Qt::DirectConnection, zwrot, arg[0], arg[1], arg[2], arg[3], arg[4], arg[5], arg[6], arg[7],
                        arg[8], arg[9]))
        throw EAbstractError(QStringLiteral("Nie udało się wywołać %1.%2").arg(o.objectName(), nazwa));
    return wynik;
}

// Processes whose script unit was freed, kept for the next unit: starting
// one costs far more than a fresh engine in it.
struct WolnyProces {
    pid_t pid;
    int gniazdo;
    protokolRegul::StronaBiegu *strona;
    qint64 pamiec;
};
std::mutex g_pula;
std::vector<WolnyProces> &pula()
{
    static std::vector<WolnyProces> p;
    return p;
}
constexpr size_t kWolnychProcesow = 4;

// How the child says that exec failed.
constexpr int kKodBezProgramu = 127;

QString nieMoznaUruchomic(const QString &program)
{
    return QStringLiteral("Nie można uruchomić programu wykonującego skrypty reguł: %1.").arg(program);
}

void zwolnijStrone(protokolRegul::StronaBiegu *strona)
{
    if (strona)
        munmap(strona, protokolRegul::kRozmiarStrony);
}

void zakonczProces(pid_t pid, int gniazdo, protokolRegul::StronaBiegu *strona)
{
    ::close(gniazdo);
    zwolnijStrone(strona);
    int stan = 0;
    // Told by the closed socket, an idle process ends at once.
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, &stan, WNOHANG) == pid)
            return;
        usleep(2000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &stan, 0);
}

} // namespace

SkryptJS::SkryptJS() = default;

SkryptJS::~SkryptJS()
{
    if (m_pid > 0 && m_gniazdo >= 0) {
        const std::lock_guard<std::mutex> blokada(g_pula);
        // Told that it waits, the process frees the script's engine and
        // makes the next one while the program does other work.
        if (pula().size() < kWolnychProcesow && protokolRegul::wyslij(m_gniazdo, protokolRegul::ramka('P'))) {
            pula().push_back({m_pid, m_gniazdo, m_strona, m_pamiecProcesu});
            m_pid = -1;
            m_gniazdo = -1;
            m_strona = nullptr;
        }
    }
    zatrzymaj(false);
}

SkryptJS::Limity SkryptJS::limity()
{
    const std::lock_guard<std::mutex> blokada(g_limity);
    return g_wartosciLimitow;
}

void SkryptJS::UstawLimity(const Limity &limity)
{
    const std::lock_guard<std::mutex> blokada(g_limity);
    g_wartosciLimitow = limity;
}

void SkryptJS::UstawProgram(const QString &sciezka)
{
    {
        const std::lock_guard<std::mutex> blokada(g_limity);
        g_program = sciezka;
    }
    // The waiting processes are of the helper set before.
    const std::lock_guard<std::mutex> blokada(g_pula);
    for (const WolnyProces &w : pula())
        zakonczProces(w.pid, w.gniazdo, w.strona);
    pula().clear();
}

void SkryptJS::uruchom()
{
    {
        const std::lock_guard<std::mutex> blokada(g_pula);
        std::vector<WolnyProces> &p = pula();
        while (!p.empty()) {
            const WolnyProces w = p.back();
            p.pop_back();
            int stan = 0;
            if (w.pamiec == limity().pamiec && waitpid(w.pid, &stan, WNOHANG) == 0) {
                m_pid = w.pid;
                m_gniazdo = w.gniazdo;
                m_strona = w.strona;
                return;
            }
            zakonczProces(w.pid, w.gniazdo, w.strona);
        }
    }
    QString szukany;
    const QString program = programRegul(szukany);
    if (program.isEmpty())
        throw EAbstractError(QStringLiteral("Brak programu wykonującego skrypty reguł: %1.").arg(szukany));
    m_program = program;
    const QString nieMozna = nieMoznaUruchomic(program);
    // The page where the process marks the start of each run, for the
    // program to time it without a message per call.
    const int strona = memfd_create("orvena-jb-reguly", MFD_CLOEXEC);
    if (strona < 0)
        throw EAbstractError(nieMozna);
    void *adres = MAP_FAILED;
    if (ftruncate(strona, off_t(protokolRegul::kRozmiarStrony)) == 0)
        adres = mmap(nullptr, protokolRegul::kRozmiarStrony, PROT_READ | PROT_WRITE, MAP_SHARED, strona, 0);
    if (adres == MAP_FAILED) {
        ::close(strona);
        throw EAbstractError(nieMozna);
    }
    auto *mapa = new (adres) protokolRegul::StronaBiegu;
    int para[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, para) != 0) {
        ::close(strona);
        zwolnijStrone(mapa);
        throw EAbstractError(nieMozna);
    }
    // Everything the child needs is made before the fork: between the fork
    // and exec it only puts its end of the socket on 3 and the page on 4.
    QByteArray sciezka = QFile::encodeName(program);
    char numer[] = "3";
    char numerStrony[] = "4";
    char *argv[] = {sciezka.data(), numer, numerStrony, nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        const int g = fcntl(para[1], F_DUPFD_CLOEXEC, 10);
        const int m = fcntl(strona, F_DUPFD_CLOEXEC, 10);
        if (g < 0 || m < 0 || dup2(g, 3) < 0 || dup2(m, 4) < 0)
            _exit(kKodBezProgramu);
        execv(argv[0], argv);
        _exit(kKodBezProgramu);
    }
    ::close(para[1]);
    ::close(strona);
    if (pid < 0) {
        ::close(para[0]);
        zwolnijStrone(mapa);
        throw EAbstractError(nieMozna);
    }
    m_pid = pid;
    m_gniazdo = para[0];
    m_strona = mapa;
}

void SkryptJS::zatrzymaj(bool natychmiast)
{
    m_skompilowany = false;
    m_funkcje.clear();
    if (m_pid > 0 && natychmiast) {
        kill(m_pid, SIGKILL);
        int stan = 0;
        waitpid(m_pid, &stan, 0);
        m_pid = -1;
    }
    if (m_pid > 0) {
        zakonczProces(m_pid, m_gniazdo, m_strona);
    } else {
        if (m_gniazdo >= 0)
            ::close(m_gniazdo);
        zwolnijStrone(m_strona);
    }
    m_pid = -1;
    m_gniazdo = -1;
    m_strona = nullptr;
}

QByteArray SkryptJS::obsluz(const QByteArray &zadanie)
{
    QDataStream s(zadanie);
    qint8 rodzaj = 0;
    QString obiekt, metoda;
    QVariantList argumenty;
    s >> rodzaj >> obiekt >> metoda >> argumenty;
    try {
        QObject *o = m_obiekty.value(obiekt);
        if (!o)
            throw EAbstractError(QStringLiteral("Brak obiektu ") + obiekt);
        if (metoda.startsWith(QLatin1String("get:")) || metoda.startsWith(QLatin1String("set:"))) {
            const QString nazwa = metoda.mid(4);
            if (!wlasciwosciObiektu(*o).contains(nazwa))
                throw EAbstractError(QStringLiteral("Brak własności %1.%2").arg(obiekt, nazwa));
            if (metoda.startsWith(QLatin1String("get:")))
                return protokolRegul::ramka('A', o->property(nazwa.toLatin1().constData()));
            o->setProperty(nazwa.toLatin1().constData(), argumenty.value(0));
            return protokolRegul::ramka('A', QVariant());
        }
        return protokolRegul::ramka('A', wywolajMetode(*o, metoda, argumenty));
    } catch (const EAbstractError &e) {
        return protokolRegul::ramka('X', e.message());
    } catch (const std::exception &e) {
        return protokolRegul::ramka('X', QString::fromLocal8Bit(e.what()));
    }
}

const SkryptJS::Bieg *SkryptJS::BiezacyBieg() { return t_bieg; }

QVariant SkryptJS::rozmowa(const QByteArray &ramka, const std::function<QString(const QString &)> &przerwany,
                           const QStringList &funkcje, bool odStartu, int *numer)
{
    const quint64 zadanie = ++g_zadania;
    int numerBiegu = 0;
    using protokolRegul::zegarMs;
    const Limity lim = limity();
    // A compile's time runs from the start of the script's own code; until
    // then the process sets up its engine and the library, which has a bound
    // of its own. While it does, the page is looked at every so often.
    constexpr qint64 kCzasPrzygotowaniaMs = 30 * 1000;
    constexpr qint64 kOkresPrzygotowaniaMs = 100;
    qint64 doMs = zegarMs() + (odStartu ? qMax(lim.czasMs, kCzasPrzygotowaniaMs) : lim.czasMs);
    bool biegTrwa = !odStartu;
    // What the page said when the request went: any other word is a run of
    // this request. A run starts after the request went, so the first bound
    // (from the sending) never ends a run early.
    quint64 znany = m_strona ? m_strona->bieg.load(std::memory_order_acquire) : 0;
    auto spojrz = [&] {
        if (!m_strona)
            return;
        const quint64 b = m_strona->bieg.load(std::memory_order_acquire);
        if (b == znany)
            return;
        znany = b;
        const qint32 n = protokolRegul::numerBiegu(b);
        if (n != protokolRegul::kNumerKompilacji) {
            numerBiegu = n;
            if (numer)
                *numer = n;
        }
        doMs = protokolRegul::startBiegu(b) + lim.czasMs;
        biegTrwa = true;
    };
    auto przerwij = [&](const QString &powod) {
        zatrzymaj(true);
        return EPrzerwanySkrypt(przerwany(powod));
    };
    auto smierc = [&] {
        // The socket closed: the process ended; its exit says why, the page
        // which call it was in.
        spojrz();
        int stan = 0;
        const pid_t pid = m_pid;
        m_pid = -1;
        if (pid > 0 && waitpid(pid, &stan, 0) != pid)
            stan = 0;
        zatrzymaj(true);
        // A helper that could not be run at all (exec failed) is no fault
        // of the script.
        if (WIFEXITED(stan) && WEXITSTATUS(stan) == kKodBezProgramu)
            return EPrzerwanySkrypt(nieMoznaUruchomic(m_program));
        const bool pamiec = WIFEXITED(stan) && WEXITSTATUS(stan) == protokolRegul::kKodPamieci;
        return EPrzerwanySkrypt(przerwany(
            pamiec ? QStringLiteral("zajęta pamięć przekroczyła %1 MB").arg(lim.pamiec / (1024 * 1024))
                   : QStringLiteral("wykonanie skryptu zakończyło się awarią")));
    };
    auto poCzasie = [&] {
        return przerwij(QStringLiteral("czas wykonania przekroczył %1 s").arg(double(lim.czasMs) / 1000.0));
    };
    if (m_gniazdo < 0)
        throw przerwij(QStringLiteral("wykonanie skryptu zakończyło się awarią"));
    if (!protokolRegul::wyslij(m_gniazdo, ramka))
        throw smierc();
    for (;;) {
        // Until a frame comes: asleep to the bound of the run going on; at
        // the bound, the page tells whether a later run has a later one.
        for (;;) {
            const qint64 teraz = zegarMs();
            if (teraz >= doMs) {
                spojrz();
                if (zegarMs() >= doMs)
                    throw poCzasie();
                continue;
            }
            const qint64 czekaj = biegTrwa ? doMs - teraz : qMin(doMs - teraz, kOkresPrzygotowaniaMs);
            pollfd pfd{m_gniazdo, POLLIN, 0};
            const int r = ::poll(&pfd, 1, int(qMin<qint64>(czekaj, 1000 * 1000)));
            if (r > 0)
                break;
            if (r < 0 && errno != EINTR)
                throw smierc();
            if (!biegTrwa)
                spojrz();
        }
        // A frame that has begun to come is read to its end, even one that
        // came at the very bound.
        QByteArray b;
        switch (protokolRegul::czytaj(m_gniazdo, b, qMax(doMs, zegarMs() + 1000), zegarMs)) {
        case protokolRegul::Odczyt::Czas:
            spojrz();
            throw poCzasie();
        case protokolRegul::Odczyt::Koniec:
            throw smierc();
        case protokolRegul::Odczyt::Ramka:
            break;
        }
        QDataStream s(b);
        qint8 rodzaj = 0;
        s >> rodzaj;
        if (rodzaj == 'R') {
            // Which run calls back, for the objects that answer it. The
            // script waits for this answer, so the page holds the run it is
            // in now, even when that run's mark equals the one the request
            // before left (the same number started in the same millisecond),
            // which the look above takes for no change.
            spojrz();
            if (m_strona) {
                const qint32 n = protokolRegul::numerBiegu(m_strona->bieg.load(std::memory_order_acquire));
                if (n != protokolRegul::kNumerKompilacji) {
                    numerBiegu = n;
                    if (numer)
                        *numer = n;
                }
            }
            const Bieg bieg{zadanie, numerBiegu, funkcje.value(numerBiegu), doMs};
            const Bieg *poprzedni = t_bieg;
            t_bieg = &bieg;
            const QByteArray odpowiedz = obsluz(b);
            t_bieg = poprzedni;
            if (!protokolRegul::wyslij(m_gniazdo, odpowiedz))
                throw smierc();
            continue;
        }
        if (rodzaj == 'O') {
            QVariant w;
            s >> w;
            return w;
        }
        QString blad;
        s >> blad;
        throw EAbstractError(blad);
    }
}

void SkryptJS::UstawZrodlo(const QString &tekst, const QString &nazwaPliku)
{
    m_zrodlo = tekst;
    m_plik = nazwaPliku;
    m_skompilowany = false;
    m_funkcje.clear();
}

void SkryptJS::Udostepnij(const QString &nazwa, QObject *obiekt) { m_obiekty.insert(nazwa, obiekt); }

void SkryptJS::Kompiluj()
{
    m_skompilowany = false;
    m_funkcje.clear();
    // The process of the earlier compile serves again (a fresh engine in it)
    // unless it is gone or the memory limit changed.
    const qint64 pamiec = limity().pamiec;
    if (m_pid <= 0 || m_pamiecProcesu != pamiec) {
        zatrzymaj(false);
        uruchom();
        m_pamiecProcesu = pamiec;
    }
    QByteArray b;
    {
        QDataStream s(&b, QIODevice::WriteOnly);
        s << qint8('K') << biblioteka() << m_zrodlo << m_plik << pamiec;
        qint32 n = 0;
        for (auto it = m_obiekty.cbegin(); it != m_obiekty.cend(); ++it)
            n += it.value() ? 1 : 0;
        s << n;
        for (auto it = m_obiekty.cbegin(); it != m_obiekty.cend(); ++it)
            if (const QObject *o = it.value())
                s << it.key() << o->objectName() << metodyObiektu(*o) << wlasciwosciObiektu(*o);
    }
    const QStringList nazwy = rozmowa(b, [this](const QString &powod) { return przerwanySkrypt(powod); }, {}, true).toStringList();
    m_funkcje = QSet<QString>(nazwy.cbegin(), nazwy.cend());
    m_skompilowany = true;
}

QString SkryptJS::przerwanySkrypt(const QString &powod) const
{
    return QStringLiteral("Skrypt %1 został przerwany: %2.").arg(m_plik.isEmpty() ? QStringLiteral("reguł") : m_plik, powod);
}

bool SkryptJS::MaFunkcje(const QString &nazwa) const
{
    return m_skompilowany && !nazwa.isEmpty() && m_funkcje.contains(nazwa);
}

WartoscSkryptu SkryptJS::Wywolaj(const QString &nazwa, const WartosciSkryptu &argumenty, const QVariantMap &biezace,
                                 const QVariantMap &stale)
{
    if (!MaFunkcje(nazwa))
        throw EAbstractError(QStringLiteral("Brak funkcji ") + nazwa);
    QVariantList arg;
    for (const WartoscSkryptu &a : argumenty)
        arg << a.toVariant();
    return WartoscSkryptu::ZProcesu(rozmowa(protokolRegul::ramka('W', nazwa, arg, biezace, stale), [&](const QString &powod) {
        return QStringLiteral("Funkcja %1%2 została przerwana: %3.")
            .arg(nazwa, m_plik.isEmpty() ? QString() : QStringLiteral(" skryptu ") + m_plik, powod);
    }, {nazwa}));
}

WartosciSkryptu SkryptJS::WywolajKolejno(const QStringList &nazwy, const WartosciSkryptu &argumenty,
                                         const QVariantMap &biezace)
{
    for (const QString &n : nazwy)
        if (!MaFunkcje(n))
            throw EAbstractError(QStringLiteral("Brak funkcji ") + n);
    QVariantList arg;
    for (const WartoscSkryptu &a : argumenty)
        arg << a.toVariant();
    int numer = 0;
    const QVariant odp = rozmowa(
        protokolRegul::ramka('V', nazwy, arg, biezace),
        [&](const QString &powod) {
            return QStringLiteral("Funkcja %1%2 została przerwana: %3.")
                .arg(nazwy.value(numer), m_plik.isEmpty() ? QString() : QStringLiteral(" skryptu ") + m_plik, powod);
        },
        nazwy, false, &numer);
    WartosciSkryptu wynik;
    for (const QVariant &v : odp.toList())
        wynik << WartoscSkryptu::ZProcesu(v);
    return wynik;
}
