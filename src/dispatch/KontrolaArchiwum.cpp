/*
 * Unpacks a dispatch archive into a temporary folder, reads three of its DBF members and turns
 * them into sorted lists of units and reports while it writes a log. The analysis fills the stored
 * result through a reference, so unit names can be looked up while the reports are still being
 * logged. Errors on the way end in one failure routine, which shows a message and logs the cause.
 * The stamp check works later on a single report of that result and uses the same log.
 */
#include "dispatch/KontrolaArchiwum.h"

#include "core/StampCod.h"
#include "core/uTypySpr.h"
#include "platform/base/Errors.h"
#include "platform/db/DbfTable.h"
#include "platform/db/Query.h"
#include "platform/excel/ArchiwumZip.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/RodzajeTypow.h"
#include "reports/framework/OpisTypuSprawozdania.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <algorithm>

namespace wysylka {

namespace {

const QString kBladAnalizy = QStringLiteral(
    "UWAGA!! Nieudana próba analizy zbioru. Możliwa przyczyna: niepoprawna lub nezgodna z nazwą zawartość zbioru. "
    "Wybierz ponownie właściwy plik z dyskietki lub wygeneruj nowy (poprawny) w programie Marvesa. Dodatkowy opis na "
    "końcu zbioru z opisem zdarzeń.");
const QString kBrakSprawozdan = QStringLiteral(
    "UWAGA!! Wybrany zbiór NIE ZAWIERAŁ sprawozdań! Wybierz ponownie właściwy plik z dyskietki lub wygeneruj nowy "
    "(poprawny) w programie Marvesa. Dodatkowy opis na końcu zbioru z opisem zdarzeń.");
const QString kPowtorzone = QStringLiteral("UWAGA!! Powtórzone sprawozdanie. Dane nie będą poprawnie importowane w RIO.");

void blad(const QString &tekst)
{
    ui::dialogs().messageDialog(ui::DialogKind::Error, tekst);
}

// Trimmed because DBF character fields are padded with spaces to their full width, while the codes
// and types read here are later compared and looked up as exact text.
QString tekstPola(const db::DataSet &t, const char *pole)
{
    return t.fieldByName(QString::fromLatin1(pole)).asString().trimmed();
}
// A null becomes 0, which the report reading relies on: a header with a null PODTYP gets 0 and is
// then not looked up in the plan.
int liczba(const db::DataSet &t, const char *pole)
{
    const QVariant v = t.fieldByName(QString::fromLatin1(pole)).value();
    return v.isNull() ? 0 : v.toInt();
}
// An optional column: empty when the member lacks it.
QString tekstOpcjonalny(const db::DataSet &t, const char *pole)
{
    const db::Field *f = t.findField(QString::fromLatin1(pole));
    return f ? f->asString().trimmed() : QString();
}

} // namespace

KontrolaArchiwum::KontrolaArchiwum(db::Database *baza, JstKontroli jst, QString folderTemp)
    : m_baza(baza), m_jst(std::move(jst)), m_temp(std::move(folderTemp))
{
}

// Built once on the first call. analizuj also uses a part of this list counted from its end, so
// the number of lines matters.
const QStringList &KontrolaArchiwum::blokNiepowodzenia()
{
    static const QStringList linie = {
        QStringLiteral(" Nieudana próba analizy zbioru . Możliwa przyczyna: niepoprawna lub "),
        QStringLiteral(" niezgodna z nazwą zawartość zbioru. Wybrany zbiór"),
        QStringLiteral(" NIE ZAWIERAŁ POPRAWNYCH sprawozdań! Wybierz ponownie właściwy plik z dyskietki "),
        QStringLiteral(" lub wygeneruj nowy (poprawny) w programie Marvesa.  Sprawdź czy wszystkie"),
        QStringLiteral(" sprawozdania, które chcesz wysłać, są zatwierdzone. Następnie wykonaj czynności:"),
        QStringLiteral(" zakładka \"Wczytywanie/eksport danych\" przyciski \"Wyslij na dyskietce\","),
        QStringLiteral(" a następnie  \"Zbuduj zestaw na dysk."),
        QStringLiteral(" "),
        QStringLiteral("------ Koniec analizy ------ "),
    };
    return linie;
}

// The type is trimmed and upper-cased before the lookup, and an unknown one gives an empty text,
// for which analizuj logs no description line.
QString KontrolaArchiwum::opisTypu(const QString &typ)
{
    const OpisTypuSprawozdania *o = TypySprawozdan::Opis(typ.trimmed().toUpper());
    return o ? o->opisKontroli : QString();
}

// With the letter "J", "A0123" becomes "J0123.DBF" and "PRB1A0123" becomes "PRB1J0123.DBF". A name
// too short to have the position to replace just gets the extension: "PRB1" gives "PRB1.DBF".
QString KontrolaArchiwum::nazwaCzlonu(const QString &bazowa, const QString &litera)
{
    QString n = bazowa;
    const int pozycja = n.startsWith(QLatin1String("PRB"), Qt::CaseInsensitive) ? 4 : 0;
    if (n.size() > pozycja)
        n.replace(pozycja, 1, litera);
    return n + QStringLiteral(".DBF");
}

// The two kinds of exception caught below become a false result, with their text in *blad when the
// caller passed a pointer. On success *blad is left as it was.
bool KontrolaArchiwum::rozpakuj(const QString &zip, const QString &folder, const QString &haslo, QString *blad)
{
    try {
        // Read and checked whole in memory first: nothing is written unless
        // every member came out.
        const auto czlony = excel::czytajArchiwumZip(zip, haslo);
        if (czlony.isEmpty())
            throw Exception(QStringLiteral("Archiwum \"%1\" nie zawiera żadnego pliku.").arg(QDir::toNativeSeparators(zip)));
        QDir().mkpath(folder);
        for (const auto &[nazwa, dane] : czlony) {
            // Just the file name of the member is used, so one stored as "dane/J0123.DBF" still
            // lands directly in the folder, where plikCzlonu looks without going into subfolders.
            const QString cel = QDir(folder).filePath(QFileInfo(nazwa).fileName());
            QFile f(cel);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(dane) != dane.size())
                throw Exception(QStringLiteral("Nie można zapisać pliku \"%1\" rozpakowanego z archiwum \"%2\".")
                                    .arg(QDir::toNativeSeparators(cel), QDir::toNativeSeparators(zip)));
        }
        return true;
    } catch (const Exception &e) {
        if (blad)
            *blad = e.message();
    } catch (const std::exception &e) {
        if (blad)
            *blad = QString::fromLocal8Bit(e.what());
    }
    return false;
}

// Letter case is ignored, since a member may be stored as "j0123.dbf" and some file systems tell
// the two apart. A missing member throws; analizuj calls this inside its try, so the whole
// analysis then fails.
QString KontrolaArchiwum::plikCzlonu(const QString &bazowa, const QString &litera) const
{
    const QString nazwa = nazwaCzlonu(bazowa, litera);
    const QStringList pliki = QDir(m_temp).entryList(QDir::Files);
    for (const QString &p : pliki)
        if (p.compare(nazwa, Qt::CaseInsensitive) == 0)
            return QDir(m_temp).filePath(p);
    throw Exception(QStringLiteral("Archiwum nie zawiera pliku \"%1\".").arg(nazwa));
}

void KontrolaArchiwum::niepowodzenie(const QString &przyczyna)
{
    blad(kBladAnalizy);
    if (!przyczyna.isEmpty()) {
        // The cause names the archive, so that a saved log says which file failed.
        const QString nazwa = QFileInfo(m_zip).fileName();
        // For A0123.zip a cause that does not mention the name gets the archive's path put in
        // front, while one that already names A0123.zip is logged unchanged.
        m_log << QStringLiteral("  Przyczyna: ")
                     + (przyczyna.contains(nazwa, Qt::CaseInsensitive)
                            ? przyczyna
                            : QStringLiteral("archiwum \"%1\": %2").arg(QDir::toNativeSeparators(m_zip), przyczyna));
    }
    m_log << blokNiepowodzenia();
}

QString KontrolaArchiwum::nazwaJednostki(int idJb) const
{
    for (const JednostkaKontroli &j : m_wynik.jednostki)
        if (j.idJb == idJb)
            return j.nazwa;
    return {};
}

WynikKontroli KontrolaArchiwum::analizuj(const QString &zip)
{
    m_wynik = WynikKontroli();
    m_zip = zip;
    WynikKontroli &w = m_wynik;

    m_log << QStringLiteral("  Czyszczenie katalogu tymczasowego ");
    QDir temp(m_temp);
    // An empty path would make QDir mean the current directory of the process, whose files must
    // not be deleted here. Files of an earlier archive have to go, because plikCzlonu could take a
    // leftover for a member of the new one.
    if (!m_temp.isEmpty()) {
        temp.mkpath(QStringLiteral("."));
        for (const QString &p : temp.entryList(QDir::Files | QDir::Hidden | QDir::System))
            temp.remove(p);
    }

    m_log << QStringLiteral("  Proba otwarcia pliku zip bez podania hasła");
    // Holds the cause of the latest attempt. When no password is found, the cause from the attempt
    // without one is logged; when a password was tried and failed, the second cause has replaced
    // the first.
    QString przyczyna;
    if (rozpakuj(zip, m_temp, QString(), &przyczyna)) {
        m_log << QStringLiteral("  UWAGA! Plik nie jest chroniony hasłem");
    } else {
        m_log << QStringLiteral("    Plik nie został rozpakowany")
              << QStringLiteral("  Proba otwarcia pliku zip z podaniem hasła.");
        const QString haslo = uTypySpr::HasloArchiwum(zip);
        // An empty password ends the attempts here, because rozpakuj takes an empty one as none
        // and would just repeat the first try.
        if (haslo.isEmpty() || !rozpakuj(zip, m_temp, haslo, &przyczyna)) {
            m_log << QStringLiteral("    Plik nie został rozpakowany");
            niepowodzenie(przyczyna);
            return w;
        }
        w.zHaslem = true;
        m_log << QStringLiteral("    Plik został rozpakowany po podaniu prawidłowego hasła");
    }
    // Set before the members are read, so it stays true when the reading fails; the window uses it
    // to allow saving the log.
    w.rozpakowane = true;

    const QString nazwaPliku = QFileInfo(zip).fileName();
    // Cut at the first dot, not the last: "A0123.B.zip" gives "A0123". A name without a dot is
    // used whole.
    const QString bazowa = nazwaPliku.left(nazwaPliku.indexOf(QLatin1Char('.')) < 0 ? nazwaPliku.size()
                                                                                  : nazwaPliku.indexOf(QLatin1Char('.')));
    try {
        // Units.
        {
            db::DbfTable t(nullptr, plikCzlonu(bazowa, QStringLiteral("J")));
            t.open();
            for (t.first(); !t.eof(); t.next()) {
                JednostkaKontroli j;
                j.rok = tekstPola(t, "ROK");
                j.okres = tekstPola(t, "OKRES");
                j.wk = tekstPola(t, "WK");
                j.pk = tekstPola(t, "PK");
                j.gk = tekstPola(t, "GK");
                j.nazwa = tekstPola(t, "NAZWA");
                j.powiat = tekstOpcjonalny(t, "POWIAT");
                j.wojewodztwo = tekstOpcjonalny(t, "WOJEWODZTW");
                j.idJb = liczba(t, "ID_JB");
                w.jednostki << j;
            }
            std::stable_sort(w.jednostki.begin(), w.jednostki.end(), [](const JednostkaKontroli &a, const JednostkaKontroli &b) {
                return std::tie(a.rok, a.okres, a.wk, a.pk, a.gk) < std::tie(b.rok, b.okres, b.wk, b.pk, b.gk);
            });
        }
        // Report plan: the part (or fund, section, chapter) of a subtype.
        struct Plan {
            QString val1, dzial, rozdzial;
        };
        QHash<int, Plan> plan;
        {
            db::DbfTable t(nullptr, plikCzlonu(bazowa, QStringLiteral("Q")));
            t.open();
            for (t.first(); !t.eof(); t.next()) {
                const int podtyp = liczba(t, "PODTYP");
                // The first plan row of a subtype wins: with two rows for PODTYP 7 the second is
                // ignored.
                if (!plan.contains(podtyp))
                    plan.insert(podtyp, Plan{tekstPola(t, "VAL1"), tekstPola(t, "DZIAL"), tekstPola(t, "ROZDZIAL")});
            }
        }
        // The report-type dictionary of the database.
        QHash<QString, QString> nazwyTypow;
        if (m_baza) {
            db::Query q(nullptr, m_baza);
            q.setSql(QStringLiteral("SELECT TYPSPR, NAZWAS FROM S_TYPSPR"));
            q.open();
            for (q.first(); !q.eof(); q.next())
                nazwyTypow.insert(tekstPola(q, "TYPSPR"), tekstPola(q, "NAZWAS"));
        }
        // Report headers.
        {
            db::DbfTable t(nullptr, plikCzlonu(bazowa, QStringLiteral("X")));
            t.open();
            for (t.first(); !t.eof(); t.next()) {
                SprawozdanieKontroli s;
                s.idSpraw = liczba(t, "IDSPRAW");
                s.idJst = liczba(t, "ID_JST");
                s.idJb = liczba(t, "ID_JB");
                s.rok = tekstPola(t, "ROK");
                s.okres = tekstPola(t, "OKRES");
                s.typ = tekstPola(t, "TYPSPR");
                s.podtyp = liczba(t, "PODTYP");
                s.wersja = liczba(t, "WERSJA");
                s.datSkw = t.fieldByName(QStringLiteral("DAT_SKW")).asDate();
                s.dataZak = t.fieldByName(QStringLiteral("DATAZAK")).asDate();
                // The counts stay variants so that a null remains different from 0; the grid shows
                // a null as blank.
                s.countB = t.fieldByName(QStringLiteral("COUNTB")).value();
                s.countO = t.fieldByName(QStringLiteral("COUNTO")).value();
                s.stamp = t.fieldByName(QStringLiteral("STAMP")).asString().trimmed();
                s.uwagi = tekstOpcjonalny(t, "UWAGI");
                s.nazwaS = nazwyTypow.value(s.typ);
                s.nazwaFull = s.nazwaS;
                // With nazwaS "Rb-X", VAL1 "2", DZIAL "750" and ROZDZIAL "75011" the name is "Rb-X
                // S-2 D-750 R-75011" when PlanZDzialem holds for the type, otherwise "Rb-X Część:
                // 2". Subtype 0, or one missing from the plan, keeps the bare short name.
                if (s.podtyp > 0 && plan.contains(s.podtyp)) {
                    const Plan &p = plan.value(s.podtyp);
                    s.nazwaFull = TypySprawozdan::PlanZDzialem(s.typ)
                                      ? s.nazwaS + QStringLiteral(" S-") + p.val1 + QStringLiteral(" D-") + p.dzial
                                            + QStringLiteral(" R-") + p.rozdzial
                                      : s.nazwaS + QStringLiteral(" Część: ") + p.val1;
                }
                s.nazwaFull = s.nazwaFull.left(263);
                w.sprawozdania << s;
            }
            std::stable_sort(w.sprawozdania.begin(), w.sprawozdania.end(),
                             [](const SprawozdanieKontroli &a, const SprawozdanieKontroli &b) {
                                 return std::tie(a.rok, a.okres, a.idJst, a.typ, a.wersja)
                                        < std::tie(b.rok, b.okres, b.idJst, b.typ, b.wersja);
                             });
        }
    } catch (const Exception &e) {
        // Lists read halfway are dropped, so neither the caller nor nazwaJednostki works with a
        // part of an archive.
        w.jednostki.clear();
        w.sprawozdania.clear();
        niepowodzenie(e.message());
        return w;
    } catch (const std::exception &e) {
        w.jednostki.clear();
        w.sprawozdania.clear();
        niepowodzenie(QString::fromLocal8Bit(e.what()));
        return w;
    }

    for (const JednostkaKontroli &j : std::as_const(w.jednostki)) {
        m_log << QStringLiteral(" ");
        if (j.wk != m_jst.wk || j.pk != m_jst.pk || j.gk != m_jst.gk)
            m_log << QStringLiteral(" !!!UWAGA Plik nie jest zgodny z aktualną bazą programu!") << QStringLiteral(" ");
        m_log << QStringLiteral("  Rok i kwartał: ") + j.rok + QStringLiteral("-") + j.okres << QStringLiteral(" ")
              << QStringLiteral("  Nazwa JB: ") + j.nazwa << QStringLiteral("    Powiat: ") + j.powiat
              << QStringLiteral("    Województwo: ") + j.wojewodztwo;
    }

    // The archive was readable but has no reports. The units stay in the result, yet
    // przeanalizowane remains false, so the report window is not opened.
    if (w.sprawozdania.isEmpty()) {
        blad(kBrakSprawozdan);
        m_log << QStringLiteral(" Wybrany zbiór NIE ZAWIERAŁ sprawozdań! Wybierz ponownie właściwy plik z dyskietki ");
        // Nine lines less six gives an offset of three: the first three lines, which speak of a
        // failed analysis, are left out and the line logged just above stands in for them.
        m_log << blokNiepowodzenia().mid(blokNiepowodzenia().size() - 6);
        return w;
    }

    const SprawozdanieKontroli *poprzednie = nullptr;
    for (const SprawozdanieKontroli &s : std::as_const(w.sprawozdania)) {
        m_log << QStringLiteral(" ");
        const QString opis = opisTypu(s.typ);
        if (!opis.isEmpty())
            m_log << opis + nazwaJednostki(s.idJb);
        m_log << QStringLiteral("    Data sprawozdania: ") + QLocale().toString(s.datSkw, QLocale::ShortFormat);
        // Each report is held against the one before it in the sorted list. The version is not
        // part of the test, so neighbouring versions 1 and 2 of the same type, subtype and unit
        // bring the warning. The analysis goes on after it.
        if (poprzednie && poprzednie->typ == s.typ && poprzednie->podtyp == s.podtyp && poprzednie->idJb == s.idJb) {
            m_log << QStringLiteral("!!!    ") + kPowtorzone;
            blad(kPowtorzone);
        }
        poprzednie = &s;
    }
    w.przeanalizowane = true;
    return w;
}

// The stamp held in the archive is decoded and compared with the header fields of its report
// before the typed text is looked at. A header that disagrees with its own stamp is therefore
// reported even when the text was typed correctly.
bool KontrolaArchiwum::sprawdzZnacznik(const SprawozdanieKontroli &s, const QString &wpisany)
{
    QString rok, okres, typ;
    int wersja = 0, idJb = 0;
    if (!StampCod::OdczytajZnacznik(s.stamp, rok, okres, typ, wersja, idJb))
        return false;   // the routine told the user
    // Differences are collected and reported together: a wrong year and a wrong version give "(
    // rok wersja )".
    QString rozne;
    if (rok != s.rok)
        rozne += QStringLiteral(" rok ");
    if (okres != s.okres)
        rozne += QStringLiteral("kwartal ");
    if (typ != s.typ)
        rozne += QStringLiteral("typ spr. ");
    if (wersja != s.wersja)
        rozne += QStringLiteral("wersja ");
    if (idJb != s.idJb)
        rozne += QStringLiteral("ID jb ");
    if (!rozne.isEmpty()) {
        blad(QStringLiteral("Błąd - nieprawidłowy znacznik (") + rozne + QStringLiteral(")"));
        return false;
    }
    // The comparison is exact, so "aB3" and "ab3" differ. This failure is also logged, unlike a
    // mismatch of the decoded parts.
    if (wpisany != s.stamp) {
        blad(QStringLiteral("Znacznik nie jest poprawny. Sprawdź, czy dokładnie przepisano znacznik (szczególnie DUŻE i "
                            "małe litery ze znacznika na wydruku sprawozdania) i spróbuj ponownie."));
        m_log << QStringLiteral("  ") << QStringLiteral("      Znacznik nie jest poprawny. Sprawdź, czy dokładnie przepisano znacznik")
              << QStringLiteral("      (szczególnie DUŻE i małe litery ze znacznika na wydruku sprawozdania) ")
              << QStringLiteral("      i spróbuj ponownie.");
        return false;
    }
    ui::dialogs().messageDialog(ui::DialogKind::Information, QStringLiteral("Znacznik poprawny"));
    m_log << QStringLiteral(" ") << s.nazwaS << QStringLiteral("      Znacznik zweryfikowany: ") + wpisany;
    return true;
}

} // namespace wysylka
