// orvena-jb-reguly: runs the rule scripts of the report verification for the
// program, one script per process, so that a script which takes memory
// without end (also inside the engine's built-in functions, where it cannot
// be interrupted) ends this process and not the program. The program starts
// it with the number of its end of a stream socket and speaks to it in the
// frames of ProtokolRegul.h, and with the number of the page they share,
// where it marks the start of every run of a script's code; every object of the program a script uses is a
// stand-in here whose methods and properties are calls back to the program.
//
// The memory limit is an address-space limit set once the engine and the
// rules library are ready: an allocation past it ends the process with
// kKodPamieci. The program watches the time of every run (the page says
// which one goes on and since when) and kills the process when it is over.
#include "reports/framework/weryfikacja/ProtokolRegul.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QJSValueIterator>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <malloc.h>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/time.h>

namespace {

int g_gniazdo = -1;
protokolRegul::StronaBiegu *g_strona = nullptr;

// A run of the script's code starts: the program times it from here.
void oznaczBieg(qint32 numer)
{
    g_strona->bieg.store(protokolRegul::bieg(numer, protokolRegul::zegarMs()), std::memory_order_release);
}

[[noreturn]] void koniecAwarii(int)
{
    const int e = errno;
    _exit(e == ENOMEM ? protokolRegul::kKodPamieci : protokolRegul::kKodAwarii);
}

pid_t g_rodzic = 0;

void sprawdzRodzica(int)
{
    if (getppid() != g_rodzic)
        _exit(0);
}

[[noreturn]] void koniecWyjatku()
{
    try {
        if (std::exception_ptr w = std::current_exception())
            std::rethrow_exception(w);
    } catch (const std::bad_alloc &) {
        _exit(protokolRegul::kKodPamieci);
    } catch (...) {
        // Any other exception: the exit code below says it.
    }
    _exit(errno == ENOMEM ? protokolRegul::kKodPamieci : protokolRegul::kKodAwarii);
}

// The address space the process holds now, in bytes.
qint64 przestrzenAdresowa()
{
    std::FILE *f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    long long rozmiar = 0;
    const int n = std::fscanf(f, "%lld", &rozmiar);
    std::fclose(f);
    return n == 1 ? qint64(rozmiar) * sysconf(_SC_PAGESIZE) : 0;
}

[[noreturn]] void zerwane() { _exit(0); }

void odpowiedz(const QByteArray &r)
{
    if (!protokolRegul::wyslij(g_gniazdo, r))
        zerwane();
}

QString opisBleduSkryptu(const QJSValue &blad)
{
    const int linia = blad.property(QStringLiteral("lineNumber")).toInt();
    const QString tekst = blad.toString();
    return linia > 0 ? QStringLiteral("%1 (wiersz %2)").arg(tekst).arg(linia) : tekst;
}


// Calls back to the program for the stand-ins of its objects.
class Posrednik : public QObject {
    Q_OBJECT
public:
    explicit Posrednik(QJSEngine *silnik) : m_silnik(silnik) {}

    Q_INVOKABLE QJSValue wolaj(const QString &obiekt, const QString &metoda, const QJSValue &argumenty)
    {
        QVariantList arg;
        const int n = argumenty.property(QStringLiteral("length")).toInt();
        for (int i = 0; i < n; ++i)
            arg << argumenty.property(quint32(i)).toVariant();
        odpowiedz(protokolRegul::ramka('R', obiekt, metoda, arg));
        QByteArray b;
        if (protokolRegul::czytaj(g_gniazdo, b) != protokolRegul::Odczyt::Ramka)
            zerwane();
        QDataStream s(b);
        qint8 rodzaj = 0;
        s >> rodzaj;
        if (rodzaj == 'A') {
            QVariant w;
            s >> w;
            return m_silnik->toScriptValue(w);
        }
        QString blad;
        s >> blad;
        m_silnik->throwError(blad);
        return QJSValue();
    }

private:
    QJSEngine *m_silnik;
};

// Builds the stand-in of one object of the program.
const char *const kPosrednicy = R"(
(function (nazwa, objectName, metody, wlasciwosci) {
    var o = { objectName: objectName };
    metody.forEach(function (m) {
        o[m] = function () {
            // An answer the program sent with the call, which holds for the
            // whole call (the run's number...).
            if (arguments.length === 0 && __stale !== null) {
                var s = __stale[nazwa];
                if (s !== undefined && Object.prototype.hasOwnProperty.call(s, m))
                    return s[m];
            }
            // The current row the program sent with the call, while the
            // script has called nothing that might move it.
            var w = __biezace !== null ? __biezace[nazwa] : undefined;
            if (m === "pole" && w !== undefined && arguments.length === 1) {
                var k = String(arguments[0]).toUpperCase();
                return Object.prototype.hasOwnProperty.call(w, k) ? w[k] : undefined;
            }
            __biezace = null;
            return __rpc.wolaj(nazwa, m, Array.prototype.slice.call(arguments));
        };
    });
    wlasciwosci.forEach(function (p) {
        Object.defineProperty(o, p, {
            get: function () { __biezace = null; return __rpc.wolaj(nazwa, "get:" + p, []); },
            set: function (v) { __biezace = null; __rpc.wolaj(nazwa, "set:" + p, [v]); },
            enumerable: true
        });
    });
    return o;
})
)";

struct Skrypt {
    std::unique_ptr<QJSEngine> silnik;
    std::unique_ptr<Posrednik> posrednik;
    QJSValue wywolaj;
    // A fresh engine made while the process waited in the program's pool,
    // for its next compile: making one (and freeing the one before) costs
    // more than compiling the rule scripts.
    std::unique_ptr<QJSEngine> zapas;
    bool limitUstawiony = false;
};

std::unique_ptr<QJSEngine> nowySilnik()
{
    auto e = std::make_unique<QJSEngine>();
    e->installExtensions(QJSEngine::ConsoleExtension);
    return e;
}

// 'P': the script unit was freed and the process waits for the next one;
// what the last script held goes now, and the next compile's engine is made.
void przygotuj(Skrypt &sk)
{
    sk.wywolaj = QJSValue();
    sk.posrednik.reset();
    sk.silnik.reset();
    if (!sk.zapas)
        sk.zapas = nowySilnik();
}

QByteArray kompiluj(Skrypt &sk, QDataStream &s)
{
    QString biblioteka, zrodlo, plik;
    qint64 pamiec = 0;
    qint32 ileObiektow = 0;
    s >> biblioteka >> zrodlo >> plik >> pamiec >> ileObiektow;
    // The engine of an earlier compile goes first, with all it holds.
    sk.wywolaj = QJSValue();
    sk.posrednik.reset();
    sk.silnik.reset();
    sk.silnik = sk.zapas ? std::move(sk.zapas) : nowySilnik();
    sk.posrednik = std::make_unique<Posrednik>(sk.silnik.get());
    QJSEngine &e = *sk.silnik;
    QJSValue global = e.globalObject();
    QJSEngine::setObjectOwnership(sk.posrednik.get(), QJSEngine::CppOwnership);
    global.setProperty(QStringLiteral("__rpc"), e.newQObject(sk.posrednik.get()));
    global.setProperty(QStringLiteral("__biezace"), QJSValue(QJSValue::NullValue));
    global.setProperty(QStringLiteral("__stale"), QJSValue(QJSValue::NullValue));
    const QJSValue buduj = e.evaluate(QString::fromLatin1(kPosrednicy));
    for (qint32 i = 0; i < ileObiektow; ++i) {
        QString nazwa, objectName;
        QStringList metody, wlasciwosci;
        s >> nazwa >> objectName >> metody >> wlasciwosci;
        global.setProperty(nazwa, QJSValue(buduj).call({QJSValue(nazwa), QJSValue(objectName), e.toScriptValue(metody),
                                                        e.toScriptValue(wlasciwosci)}));
    }
    QJSValue lib = e.evaluate(biblioteka, QStringLiteral("bibliotekaJB.js"));
    if (e.hasError())
        lib = e.catchError();
    if (lib.isError())
        return protokolRegul::ramka('E', QStringLiteral("bibliotekaJB.js: ") + opisBleduSkryptu(lib));
    sk.wywolaj = global.property(QStringLiteral("__wywolaj"));
    if (!sk.limitUstawiony && pamiec > 0) {
        // What the process holds now is the engine itself; the limit is what
        // a script may take on top of it.
        const rlim_t granica = rlim_t(przestrzenAdresowa() + pamiec);
        const rlimit lim{granica, granica};
        setrlimit(RLIMIT_AS, &lim);
        sk.limitUstawiony = true;
    }
    // The script's own code starts: its time runs from here.
    oznaczBieg(protokolRegul::kNumerKompilacji);
    QStringList stos;
    QJSValue wynik = e.evaluate(zrodlo, plik, 1, &stos);
    const bool blad = e.hasError() || wynik.isError() || !stos.isEmpty();
    if (e.hasError())
        wynik = e.catchError();
    if (blad)
        return protokolRegul::ramka('E', (plik.isEmpty() ? QString() : plik + QStringLiteral(": ")) + opisBleduSkryptu(wynik));
    // The names the script can be called by: its functions and whatever
    // else a name finds callable on the global object.
    const QJSValue nazwy = e.evaluate(QStringLiteral(
        "(function (g) { var n = {}; for (var o = g; o; o = Object.getPrototypeOf(o))"
        " Object.getOwnPropertyNames(o).forEach(function (k) { try { if (typeof g[k] === 'function') n[k] = 1; }"
        " catch (x) {} }); return Object.keys(n); })(this)"));
    return protokolRegul::ramka('O', QVariant(nazwy.toVariant().toStringList()));
}

// The current rows of a request as the script's stand-ins read them
// (__biezace), made once for all the calls of the request: a call that calls
// anything back drops them (the stand-ins set __biezace to null), for it may
// have moved a row.
void ustawBiezace(Skrypt &sk, const QVariantMap &biezace)
{
    QJSEngine &e = *sk.silnik;
    e.globalObject().setProperty(QStringLiteral("__biezace"),
                                 biezace.isEmpty() ? QJSValue(QJSValue::NullValue) : e.toScriptValue(biezace));
}

// One call: the answer, or the message of its failure (`ok` false). The
// current rows are those ustawBiezace left.
QVariant wywolajJedna(Skrypt &sk, const QString &nazwa, const QVariantList &argumenty, bool &ok)
{
    ok = false;
    QJSEngine &e = *sk.silnik;
    const QJSValue f = e.globalObject().property(nazwa);
    if (!f.isCallable())
        return QStringLiteral("Brak funkcji ") + nazwa;
    QJSValue tablica = e.newArray(uint(argumenty.size()));
    for (int i = 0; i < argumenty.size(); ++i)
        tablica.setProperty(quint32(i), e.toScriptValue(argumenty.at(i)));
    QJSValue wynik = sk.wywolaj.call({f, tablica});
    if (e.hasError())
        return nazwa + QStringLiteral(": ") + opisBleduSkryptu(e.catchError());
    if (wynik.isError())
        return nazwa + QStringLiteral(": ") + opisBleduSkryptu(wynik);
    if (wynik.hasOwnProperty(QStringLiteral("blad"))) {
        const int linia = wynik.property(QStringLiteral("linia")).toInt();
        const QString tekst = wynik.property(QStringLiteral("blad")).toString();
        return nazwa + QStringLiteral(": ") + (linia > 0 ? QStringLiteral("%1 (wiersz %2)").arg(tekst).arg(linia) : tekst);
    }
    ok = true;
    // The program reads an answer as a text, a number or a truth value:
    // anything else goes as its text.
    const QJSValue w = wynik.property(QStringLiteral("w"));
    if (w.isNull())
        return QVariant::fromValue(nullptr);
    if (w.isBool())
        return w.toBool();
    if (w.isNumber())
        return w.toNumber();
    if (!w.isUndefined())
        return w.toString();
    return QVariant();
}

// The answers of the program's objects that hold for the whole call
// (__stale: object, method, answer), given by the stand-ins without calling
// back; none outside a call.
void ustawStale(Skrypt &sk, const QVariantMap &stale)
{
    QJSEngine &e = *sk.silnik;
    e.globalObject().setProperty(QStringLiteral("__stale"),
                                 stale.isEmpty() ? QJSValue(QJSValue::NullValue) : e.toScriptValue(stale));
}

// `naWierszu`: whether the call came with current rows (a rule on a row).
QByteArray wywolaj(Skrypt &sk, QDataStream &s, bool &naWierszu)
{
    QString nazwa;
    QVariantList argumenty;
    QVariantMap biezace, stale;
    s >> nazwa >> argumenty >> biezace >> stale;
    naWierszu = !biezace.isEmpty();
    if (!sk.silnik)
        return protokolRegul::ramka('E', QStringLiteral("Brak funkcji ") + nazwa);
    oznaczBieg(0);
    ustawBiezace(sk, biezace);
    ustawStale(sk, stale);
    bool ok = false;
    const QVariant w = wywolajJedna(sk, nazwa, argumenty, ok);
    ustawBiezace(sk, {});
    ustawStale(sk, {});
    return ok ? protokolRegul::ramka('O', w) : protokolRegul::ramka('E', w.toString());
}

// Whether an answer surely passes a row: none, or at most one character
// between ASCII blanks (the program trims more, never less).
bool przechodzi(const QVariant &w)
{
    if (!w.isValid() || w.metaType().id() == QMetaType::Nullptr)
        return true;
    QString t = w.metaType().id() == QMetaType::Double ? QJSValue(w.toDouble()).toString() : w.toString();
    if (w.metaType().id() == QMetaType::Bool)
        t = w.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    qsizetype a = 0, b = t.size();
    auto bialy = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f'; };
    while (a < b && bialy(t.at(a)))
        ++a;
    while (b > a && bialy(t.at(b - 1)))
        --b;
    return b - a <= 1;
}

// The functions one after another, as long as each answer passes; each call
// marks its number and start on the page, so that the program times it.
QByteArray wywolajKolejno(Skrypt &sk, QDataStream &s)
{
    QStringList nazwy;
    QVariantList argumenty;
    QVariantMap biezace;
    s >> nazwy >> argumenty >> biezace;
    if (!sk.silnik)
        return protokolRegul::ramka('E', QStringLiteral("Brak funkcji ") + nazwy.value(0));
    ustawBiezace(sk, biezace);
    QVariantList odpowiedzi;
    for (int i = 0; i < nazwy.size(); ++i) {
        oznaczBieg(qint32(i));
        bool ok = false;
        const QVariant w = wywolajJedna(sk, nazwy.at(i), argumenty, ok);
        if (!ok) {
            ustawBiezace(sk, {});
            return protokolRegul::ramka('E', w.toString());
        }
        odpowiedzi << w;
        if (!przechodzi(w))
            break;
    }
    ustawBiezace(sk, {});
    return protokolRegul::ramka('O', QVariant(odpowiedzi));
}

// After the answer to a call on no current row (a rule on the whole form,
// a start or end hook), while the program stores what it found: the
// engine's garbage collected now, unless the next request is already there.
// Left to the engine, a collection falls inside a later call, and one that
// gives whole blocks back to the system costs milliseconds. The calls on
// the rows of a report follow one another too closely for this.
void sprzataj(Skrypt &sk)
{
    if (!sk.silnik)
        return;
    pollfd pfd{g_gniazdo, POLLIN, 0};
    if (::poll(&pfd, 1, 0) == 0)
        sk.silnik->collectGarbage();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "orvena-jb-reguly: uruchamia go program Orvena JB\n");
        return 2;
    }
    g_gniazdo = std::atoi(argv[1]);
    if (g_gniazdo < 3 || fcntl(g_gniazdo, F_GETFD) < 0)
        return 2;
    fcntl(g_gniazdo, F_SETFD, FD_CLOEXEC);
    const int strona = std::atoi(argv[2]);
    if (strona < 3 || strona == g_gniazdo)
        return 2;
    void *adres = mmap(nullptr, protokolRegul::kRozmiarStrony, PROT_READ | PROT_WRITE, MAP_SHARED, strona, 0);
    ::close(strona);
    if (adres == MAP_FAILED)
        return 2;
    g_strona = static_cast<protokolRegul::StronaBiegu *>(adres);
    // Whatever a script or the engine prints goes to the error output, never
    // into the frames; the process reads nothing else.
    dup2(2, 1);
    if (const int nic = open("/dev/null", O_RDONLY); nic >= 0)
        dup2(nic, 0);
    // One malloc arena: a second one would reserve address space of its own.
    mallopt(M_ARENA_MAX, 1);
    // Memory freed stays with the process for the next engine: a script
    // engine made and freed at every compile would otherwise fault in the
    // same pages again each time.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    for (int sygnal : {SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE})
        std::signal(sygnal, koniecAwarii);
    std::set_terminate(koniecWyjatku);

    // A program that ended without closing the socket (killed) leaves no
    // script running here. A timer, not a thread: a second thread would make
    // every page the engine gives back cost a flush on every processor.
    g_rodzic = getppid();
    struct sigaction sa = {};
    sa.sa_handler = sprawdzRodzica;
    sa.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &sa, nullptr);
    const itimerval co{{1, 0}, {1, 0}};
    setitimer(ITIMER_REAL, &co, nullptr);

    QCoreApplication app(argc, argv);
    Skrypt sk;
    for (;;) {
        QByteArray b;
        if (protokolRegul::czytaj(g_gniazdo, b) != protokolRegul::Odczyt::Ramka)
            return 0;
        QDataStream s(b);
        qint8 rodzaj = 0;
        s >> rodzaj;
        switch (rodzaj) {
        case 'K':
            odpowiedz(kompiluj(sk, s));
            break;
        case 'W': {
            bool naWierszu = false;
            odpowiedz(wywolaj(sk, s, naWierszu));
            if (!naWierszu)
                sprzataj(sk);
            break;
        }
        case 'V':
            odpowiedz(wywolajKolejno(sk, s));
            break;
        case 'P':
            przygotuj(sk);
            break;
        default:
            return 2;
        }
    }
}

#include "main.moc"
