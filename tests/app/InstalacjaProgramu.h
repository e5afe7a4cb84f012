#pragma once
// An installation of the program for the tests that run it: the INI files,
// the data folder and a set-up database in a temporary folder, the
// environment that points the program at them, and the top-level windows the
// X server maps (a dialog is on the screen when its window is mapped).
#include "core/TProfile.h"
#include "dbupgrade/BudowaBazy.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <xcb/xcb.h>

namespace instalacja_programu {

// ---- the fixtures -------------------------------------------------------------------------------

struct Instalacja {
    std::unique_ptr<QTemporaryDir> dir;
    db::ConnectionSettings baza;

    QString sciezka(const char *nazwa) const { return dir->filePath(QLatin1String(nazwa)); }
    QProcessEnvironment srodowisko() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("HOME", dir->path());
        e.insert("XDG_CONFIG_HOME", sciezka("config"));
        e.insert("XDG_DATA_HOME", sciezka("data"));
        e.insert("XDG_RUNTIME_DIR", sciezka("run"));
        // The program's socket and temporary files: a program ended by a
        // kill or a crash leaves them here, and they go with the installation.
        e.insert("TMPDIR", sciezka("tmp"));
        e.insert("ORVENA_WELMORA_INI", sciezka("config/welmora.ini"));
        e.insert("QT_QPA_PLATFORM", "xcb");
        return e;
    }
};

inline db::ConnectionSettings ustawieniaBazy(const QString &dane, db::Engine silnik)
{
    db::ConnectionSettings s;
    s.engine = silnik;
    if (silnik == db::Engine::SQLite) {
        s.path = QDir(dane).filePath(QStringLiteral("orvena-jb.sqlite"));
    } else {
        s.path = QDir(dane).filePath(QStringLiteral("baza.fdb"));
        s.userName = QStringLiteral("SYSDBA");
        s.password = QStringLiteral("masterkey");
    }
    return s;
}

// An installation: the INI files, the data folder and (unless `bezBazy`) a
// set-up database with one reporting period; with `historia` also the
// periods of five years, `jednostek` units listed in each, and a report
// header for each unit in each period (40,000 for 2,000 units) with its
// current-report row.
inline Instalacja przygotuj(db::Engine silnik, bool historia, bool bezBazy = false, int jednostek = 2000)
{
    Instalacja in;
    in.dir = std::make_unique<QTemporaryDir>();
    for (const char *f : {"config", "run", "data", "dane", "tmp"})
        QDir().mkpath(in.sciezka(f));
    QFile::setPermissions(in.sciezka("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString dane = in.sciezka("dane");
    in.baza = ustawieniaBazy(dane, silnik);
    const QString ini = in.sciezka("config/orvena-jb.ini");
    TProfile::ZapiszWartosc(in.sciezka("config/welmora.ini"), "WELMORA", "orvena-jb", ini);
    TProfile::ZapiszWartosc(ini, "configJB", "PathData", dane);
    if (silnik == db::Engine::Firebird) {
        TProfile::ZapiszWartosc(ini, "configJB", "GDBPath", in.baza.path);
        TProfile::ZapiszWartosc(ini, "configJB", "UserInterbase", in.baza.userName);
        TProfile::ZapiszWartosc(ini, "configJB", "PasswordInterbase", in.baza.password);
    }
    if (bezBazy)
        return in;

    BudowaBazy().utworzBaze(in.baza);
    db::Database baza(QStringLiteral("BENCH"));
    baza.setSettings(in.baza);
    baza.open();
    baza.startTransaction();
    db::execute(baza, QStringLiteral("INSERT INTO PARAMS (TYPUZYTK, IDJST, TYPJST, JEDB, NAZWA) VALUES ('J', 1, 'G', 'T', 'Gmina')"));
    db::Statement okres(baza, QStringLiteral("INSERT INTO OKRESD (ROK, OKRES, OKRES2, TYPOKRESU, OPZAM, OPOTW, DPOCZ, DKON) "
                                             "VALUES (?, ?, 0, 'K', ?, 'B', ?, ?)"));
    const int odRoku = historia ? 15 : 19;
    QList<std::pair<QString, QString>> okresy;
    for (int rok = odRoku; rok <= 19; ++rok)
        for (int kw = historia ? 1 : 4; kw <= 4; ++kw) {
            const QDate od(2000 + rok, 3 * kw - 2, 1);
            okres.bindAll({QString::number(rok), QString::number(kw), QString::number(kw) + QStringLiteral("000"), od,
                           od.addMonths(3).addDays(-1)})
                .exec();
            okresy << std::pair{QString::number(rok), QString::number(kw)};
        }
    if (historia) {
        db::Statement jbdop(baza, QStringLiteral("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, URZAD, NAZWA_S, REGON, WK, PK, GK, GT, PT, "
                                                 "TYP_JB, EDYCJA, DPOCZ, DKON) VALUES (?, 1, 0, ?, ?, ?, '02', '01', '01', '1', '1', "
                                                 "'J', 'T', ?, ?)"));
        for (int jb = 1; jb <= jednostek; ++jb)
            jbdop.bindAll({jb, QStringLiteral("Jednostka budżetowa nr %1").arg(jb), QStringLiteral("JB %1").arg(jb),
                           QStringLiteral("%1").arg(jb, 9, 10, QLatin1Char('0')), QDate(2000, 1, 1), QDate(2080, 12, 31)})
                .exec();
        db::Statement jbobs(baza, QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, NAZWA, NAZWA_S, REGON, WK, PK, GK, "
                                                 "GT, PT, TYP_JB) VALUES (?, ?, 0, 1, ?, ?, ?, ?, '02', '01', '01', '1', '1', 'J')"));
        db::Statement naglowek(baza, QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, "
                                                    "WERSJA, DAT_SKW, OPERATOR, COUNTB, COUNTO, COUNTI, AKTUALNE, CZAST) "
                                                    "VALUES (?, ?, 1, ?, ?, 0, ?, 0, 1, ?, 'ADM', 0, 0, 0, 1, 0)"));
        db::Statement biezace(baza, QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                                                   "IDSPRAW, DAT_SKW, PRZEKAZ, RODZSPR, CZAST) VALUES (?, 1, ?, ?, 0, ?, 0, 1, ?, ?, '1', 'J', 0)"));
        const QStringList typy = {QStringLiteral("D"), QStringLiteral("W"), QStringLiteral("Z"), QStringLiteral("N")};
        int id = 0;
        for (int jb = 1; jb <= jednostek; ++jb)
            for (int i = 0; i < okresy.size(); ++i) {
                const auto &[rok, kw] = okresy.at(i);
                jbobs.bindAll({rok, kw, jb, QStringLiteral("Jednostka budżetowa nr %1").arg(jb), QStringLiteral("JB %1").arg(jb),
                               QStringLiteral("%1").arg(jb, 9, 10, QLatin1Char('0'))})
                    .exec();
                const QString typ = typy.at(i % typy.size());
                const QDate data(2000 + rok.toInt(), 3 * kw.toInt(), 28);
                naglowek.bindAll({++id, jb, rok, kw, typ, data}).exec();
                biezace.bindAll({jb, rok, kw, typ, id, data}).exec();
            }
    }
    baza.commit();
    return in;
}

// ---- watching the screen --------------------------------------------------------------------------

// The top-level windows the X server maps, with the process that made them
// (_NET_WM_PID, which Qt sets) and their titles.
class Ekran {
public:
    Ekran()
    {
        int nr = 0;
        m_c = xcb_connect(nullptr, &nr);
        if (xcb_connection_has_error(m_c))
            throw std::runtime_error("brak połączenia z serwerem X");
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < nr; ++i)
            xcb_screen_next(&it);
        const uint32_t maska = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, it.data->root, XCB_CW_EVENT_MASK, &maska);
        m_pid = atom("_NET_WM_PID");
        m_nazwa = atom("_NET_WM_NAME");
        m_utf8 = atom("UTF8_STRING");
        xcb_flush(m_c);
    }
    ~Ekran() { xcb_disconnect(m_c); }

    // Forgets what was mapped before.
    void wyczysc()
    {
        while (xcb_generic_event_t *e = xcb_poll_for_event(m_c))
            std::free(e);
    }

    // The first top-level window process `pid` maps: the moment it is seen
    // (nanoseconds of `zegar`) and its title; -1 after `limitMs`.
    qint64 czekaj(qint64 pid, const QElapsedTimer &zegar, int limitMs, QString *tytul)
    {
        QElapsedTimer limit;
        limit.start();
        for (;;) {
            while (xcb_generic_event_t *e = xcb_poll_for_event(m_c)) {
                const qint64 teraz = zegar.nsecsElapsed();
                const bool mapa = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const xcb_window_t okno = mapa ? reinterpret_cast<xcb_map_notify_event_t *>(e)->window : 0;
                std::free(e);
                if (mapa && wlasciwosc(okno, m_pid, XCB_ATOM_CARDINAL).toUInt() == pid) {
                    if (tytul)
                        *tytul = QString::fromUtf8(wlasciwosc(okno, m_nazwa, m_utf8)).trimmed();
                    return teraz;
                }
            }
            const qint64 zostalo = limitMs - limit.elapsed();
            if (zostalo <= 0 || xcb_connection_has_error(m_c))
                return -1;
            pollfd p{xcb_get_file_descriptor(m_c), POLLIN, 0};
            ::poll(&p, 1, int(std::min<qint64>(zostalo, 100)));
        }
    }

private:
    xcb_atom_t atom(const char *nazwa)
    {
        xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(nazwa)), nazwa), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    // A CARDINAL property as its number (in the text), any other as its bytes.
    QByteArray wlasciwosc(xcb_window_t okno, xcb_atom_t nazwa, xcb_atom_t typ)
    {
        xcb_get_property_reply_t *r = xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, okno, nazwa, typ, 0, 256), nullptr);
        QByteArray out;
        if (r && xcb_get_property_value_length(r) > 0) {
            const char *v = static_cast<const char *>(xcb_get_property_value(r));
            if (typ == XCB_ATOM_CARDINAL && xcb_get_property_value_length(r) >= 4)
                out = QByteArray::number(*reinterpret_cast<const quint32 *>(v));
            else
                out = QByteArray(v, xcb_get_property_value_length(r));
        }
        std::free(r);
        return out;
    }

    xcb_connection_t *m_c = nullptr;
    xcb_atom_t m_pid = XCB_ATOM_NONE, m_nazwa = XCB_ATOM_NONE, m_utf8 = XCB_ATOM_NONE;
};

// Without a display the test program runs again on a virtual one (Xvfb
// through xvfb-run): true when it did, `wynik` its exit code.
inline bool naWirtualnymEkranie(int argc, char **argv, int &wynik)
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    QStringList argumenty = {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24 -nolisten tcp"),
                             QString::fromLocal8Bit(argv[0])};
    for (int i = 1; i < argc; ++i)
        argumenty << QString::fromLocal8Bit(argv[i]);
    QProcess xvfb;
    xvfb.setProcessChannelMode(QProcess::ForwardedChannels);
    xvfb.start(QStringLiteral("xvfb-run"), argumenty);
    if (!xvfb.waitForStarted(10000)) {
        std::fprintf(stderr, "Brak ekranu i nie można uruchomić xvfb-run.\n");
        wynik = 1;
        return true;
    }
    xvfb.waitForFinished(-1);
    wynik = xvfb.exitCode();
    return true;
}

} // namespace instalacja_programu
