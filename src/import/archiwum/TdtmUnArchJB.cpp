#include "import/archiwum/TdtmUnArchJB.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "import/dopasowanie/DopasowanieJB.h"

#include "core/schema/SchemaCatalogue.h"
#include "core/uOkresy.h"
#include "core/uTypySpr.h"
#include "dispatch/CzlonyArchiwum.h"
#include "import/archiwum/TCofnijWBuforze.h"
#include "import/bufor/BuforImportu.h"
#include "import/bufor/KluczJednostki.h"
#include "import/bufor/TypOdebrany.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/DbfTable.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/RodzajeTypow.h"
#include "reports/framework/TransakcjaSprawozdan.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <climits>
#include <cmath>
#include <algorithm>
#include <functional>
#include <optional>

namespace import {

using db::schema::ColumnKind;

namespace {

using CzlonTypu = OpisTypuSprawozdania::CzlonArchiwum;

// The common members' letters (the debt by title's after "PRB_"; none: the
// member has a whole name of its own).
struct OpisWspolnego {
    CzlonWspolny czlon;
    const char *litera;
};
const OpisWspolnego kWspolne[] = {
    {CzlonWspolny::Sprawozd, "X"}, {CzlonWspolny::Podpisy, "0"}, {CzlonWspolny::SprawPlan, "Q"}, {CzlonWspolny::JstObs, "J"},
    {CzlonWspolny::JstDop, "I"},   {CzlonWspolny::Bledy, "Y"},   {CzlonWspolny::Kontr, "V"},
};

// The member a file under a whole name of its own is ("JBNWS.dbf", the same in every archive).
bool calaNazwa(const CzlonTypu &c)
{
    return c.plik.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive);
}

// Every member the declarations name with a stored table, once per table (a
// member several types or periods declare is one member).
QVector<const CzlonTypu *> czlonyZadeklarowane()
{
    QVector<const CzlonTypu *> wynik;
    QSet<QString> tabele;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        for (const CzlonTypu &c : o.czlonyArchiwum)
            if (!c.tabela.isEmpty() && !c.plik.isEmpty() && !tabele.contains(c.tabela)) {
                tabele << c.tabela;
                wynik << &c;
            }
    return wynik;
}

// The members under whole names of their own have them in every archive.
void wpiszCaleNazwy(QHash<QString, QString> &nazwy, const QVector<const CzlonTypu *> &czlony)
{
    for (const CzlonTypu *c : czlony)
        if (calaNazwa(*c))
            nazwy.insert(c->tabela, c->plik);
}

// The type's members changed with a period: its declarations (one per
// period) name different ones.
bool czlonyWgOkresu(const QString &kod)
{
    const QVector<CzlonTypu> *pierwsze = nullptr;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        if (o.kod != kod)
            continue;
        if (!pierwsze) {
            pierwsze = &o.czlonyArchiwum;
            continue;
        }
        if (o.czlonyArchiwum.size() != pierwsze->size())
            return true;
        for (qsizetype i = 0; i < pierwsze->size(); ++i)
            if (o.czlonyArchiwum.at(i).tabela != pierwsze->at(i).tabela || o.czlonyArchiwum.at(i).kod != pierwsze->at(i).kod)
                return true;
    }
    return false;
}

// The member of another type's declaration filed under `kod` ("ZKZ" of "Z",
// "BILPOZ" of the balance sheets); nullptr when none.
const CzlonTypu *czlonZalacznika(const QString &kod)
{
    for (const OpisTypuSprawozdania &t : TypySprawozdan::Wszystkie())
        for (const CzlonTypu &c : t.czlonyArchiwum)
            if (c.kod == kod)
                return &c;
    return nullptr;
}

// A member value as a text column takes it: a logical as "T"/"N", a number
// or date as TekstWartosci gives it, a text without its trailing blanks.
QString tekstDoKolumny(const QVariant &v)
{
    QString s;
    if (v.typeId() == QMetaType::Bool)
        s = v.toBool() ? QStringLiteral("T") : QStringLiteral("N");
    else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        s = TekstWartosci(v);
    else
        s = v.toString();
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// A member value converted for a buffer column; *ok false when it does not fit.
QVariant wartoscKolumny(const db::schema::ColumnDef &c, const QVariant &v, bool *ok)
{
    *ok = true;
    if (!v.isValid() || v.isNull())
        return {};
    switch (c.kind) {
    case ColumnKind::VarChar:
    case ColumnKind::Char: {
        const QString s = tekstDoKolumny(v);
        if (s.isEmpty())
            return {};
        if (c.size > 0 && s.size() > c.size) {
            *ok = false;
            return {};
        }
        return s;
    }
    case ColumnKind::Memo:
        return v.typeId() == QMetaType::Bool ? QVariant(v.toBool() ? QStringLiteral("T") : QStringLiteral("N")) : QVariant(v.toString());
    case ColumnKind::Blob:
        return v.toByteArray();
    case ColumnKind::SmallInt:
    case ColumnKind::Integer:
    case ColumnKind::BigInt: {
        // Exactly the number, or refused: a whole number within the column's
        // range (a text in digits, as the package's reader takes it).
        bool dobra = false;
        qint64 n = 0;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
            n = v.toLongLong(&dobra);
            break;
        case QMetaType::Bool:
            n = v.toBool() ? 1 : 0;
            dobra = true;
            break;
        case QMetaType::Double: {
            const double d = v.toDouble();
            dobra = std::isfinite(d) && d == std::floor(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0;
            n = dobra ? qint64(d) : 0;
            break;
        }
        default:
            n = v.toString().trimmed().toLongLong(&dobra);
        }
        const qint64 od = c.kind == ColumnKind::SmallInt ? SHRT_MIN : c.kind == ColumnKind::Integer ? INT_MIN : LLONG_MIN;
        const qint64 doN = c.kind == ColumnKind::SmallInt ? SHRT_MAX : c.kind == ColumnKind::Integer ? INT_MAX : LLONG_MAX;
        if (!dobra || n < od || n > doN) {
            *ok = false;
            return {};
        }
        return c.kind == ColumnKind::BigInt ? QVariant(n) : QVariant(int(n));
    }
    case ColumnKind::Double:
    case ColumnKind::Numeric: {
        bool dobra = false;
        const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&dobra) : v.toDouble(&dobra);
        if (!dobra || !std::isfinite(d)) {
            *ok = false;
            return {};
        }
        return d;
    }
    case ColumnKind::Date:
    case ColumnKind::Timestamp: {
        QDate d;
        if (v.typeId() == QMetaType::QDate)
            d = v.toDate();
        else if (v.typeId() == QMetaType::QDateTime)
            d = v.toDateTime().date();
        else {
            const QString t = v.toString().trimmed();
            d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
            if (!d.isValid())
                d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        }
        if (!d.isValid()) {
            *ok = false;
            return {};
        }
        return c.kind == ColumnKind::Date ? QVariant(d) : QVariant(QDateTime(d, QTime(0, 0)));
    }
    case ColumnKind::Time:
        return v.toString().trimmed();
    }
    return {};
}

// "1 znak", "3 znaki", "12 znaków".
QString liczbaZnakow(qsizetype n)
{
    const qsizetype j = n % 10, d = n % 100;
    const QString slowo = n == 1 ? QStringLiteral("znak")
        : (j >= 2 && j <= 4 && (d < 12 || d > 14)) ? QStringLiteral("znaki")
                                                   : QStringLiteral("znaków");
    return QStringLiteral("%1 %2").arg(n).arg(slowo);
}

QString miejsceWCzlonie(const CzlonDbf &m, int wiersz, const QString &pole)
{
    return QStringLiteral("Plik %1: rekord %2, pole '%3'").arg(m.nazwaPliku()).arg(m.rekord(wiersz)).arg(pole);
}

// A member's value that its buffer column cannot hold refuses the file, in
// words naming the file, the record and the field: stored as nothing, or cut,
// it would be lost without a word.
[[noreturn]] void wartoscNieDoKolumny(const CzlonDbf &m, int wiersz, const QString &pole, const db::schema::ColumnDef &c,
                                      const QVariant &v)
{
    const QString gdzie = miejsceWCzlonie(m, wiersz, pole);
    switch (c.kind) {
    case ColumnKind::SmallInt:
    case ColumnKind::Integer:
    case ColumnKind::BigInt:
        throw EDatabaseError(QStringLiteral("%1: \"%2\" nie jest liczbą całkowitą z zakresu kolumny %3; pliku nie wczytano.")
                                 .arg(gdzie, TekstWartosci(v), c.name));
    case ColumnKind::VarChar:
    case ColumnKind::Char: {
        const QString t = tekstDoKolumny(v);
        const QString pokazany = t.size() > 40 ? t.left(40) + QStringLiteral("…") : t;
        throw EDatabaseError(QStringLiteral("%1: tekst \"%2\" ma %3, więcej niż mieści kolumna %4 (%5); pliku nie wczytano.")
                                 .arg(gdzie, pokazany, liczbaZnakow(t.size()), c.name, liczbaZnakow(c.size)));
    }
    case ColumnKind::Double:
    case ColumnKind::Numeric:
        throw EDatabaseError(QStringLiteral("%1: \"%2\" nie jest liczbą, a kolumna %3 przyjmuje tylko liczby; pliku nie wczytano.")
                                 .arg(gdzie, TekstWartosci(v), c.name));
    case ColumnKind::Date:
    case ColumnKind::Timestamp:
        throw EDatabaseError(QStringLiteral("%1: \"%2\" nie jest datą, a kolumna %3 przyjmuje tylko daty; pliku nie wczytano.")
                                 .arg(gdzie, TekstWartosci(v), c.name));
    default:
        throw EDatabaseError(QStringLiteral("%1: wartości \"%2\" nie można zapisać w kolumnie %3; pliku nie wczytano.")
                                 .arg(gdzie, TekstWartosci(v), c.name));
    }
}

// A field the load needs left blank refuses the file: the row would go in
// with nothing where the buffer keys or requires a value.
[[noreturn]] void brakWartosci(const CzlonDbf &m, int wiersz, const QString &pole, const QString &kolumna)
{
    throw EDatabaseError(QStringLiteral("%1 jest puste, a bez niego wiersza nie można wczytać (kolumna %2 wymaga wartości); "
                                        "pliku nie wczytano.")
                             .arg(miejsceWCzlonie(m, wiersz, pole), kolumna));
}

bool kolumnaKwotyR(const QString &nazwa)
{
    static const QRegularExpression r(QStringLiteral("^R([1-9]|1[0-2])$"));
    return r.match(nazwa).hasMatch();
}

// The members of the debt-by-title archive its types declare, with their files' letters.
QVector<const OpisTypuSprawozdania::CzlonArchiwum *> czlonyPRB()
{
    QVector<const OpisTypuSprawozdania::CzlonArchiwum *> wynik;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (o.archiwum == OpisTypuSprawozdania::Archiwum::Prb)
            for (const OpisTypuSprawozdania::CzlonArchiwum &c : o.czlonyArchiwum)
                if (!c.plik.isEmpty())
                    wynik << &c;
    return wynik;
}

// The parts of a member's name: the text after its member prefix (a declared
// member's letters, else the five of the archive's own members, "PRB_X").
QString resztaPRB(const QString &nazwa)
{
    const QString u = nazwa.toUpper();
    qsizetype dlugosc = 0;
    for (const OpisTypuSprawozdania::CzlonArchiwum *c : czlonyPRB())
        if (u.startsWith(c->plik.toUpper()))
            dlugosc = std::max(dlugosc, c->plik.size());
    return nazwa.mid(dlugosc > 0 ? dlugosc : 5);
}


// Why a load failed, in words for the user: a database engine's refusal of a
// row names the member file and record the row came from and the field, never
// the engine's text with its statement; running out of memory is said so.
QString unArchPowodBledu(const std::exception &e)
{
    const CzlonDbf::Miejsce m = CzlonDbf::OstatnioCzytane();
    const QString gdzie = m.plik.isEmpty() ? QString()
                                           : QStringLiteral("Plik %1, rekord %2: ").arg(m.plik).arg(m.rekord);
    if (const auto *b = dynamic_cast<const EDBEngineError *>(&e)) {
        // "NOT NULL constraint failed: BUF_JBOBS.ROK", "validation error for column "BUF_JBOBS"."ROK"".
        static const QRegularExpression kolumna(
            QStringLiteral("(?:constraint failed: |column \"?)([A-Za-z0-9_$]+)\"?\\.\"?([A-Za-z0-9_$]+)"));
        const QRegularExpressionMatch k = kolumna.match(b->message());
        const QString pole = k.hasMatch() ? QStringLiteral(" %1 (tabela %2)").arg(k.captured(2), k.captured(1)) : QString();
        QString powod;
        switch (b->errorCode()) {
        case EDBEngineError::RequiredFieldMissing:
            powod = QStringLiteral("brak wartości wymaganego pola%1.").arg(pole);
            break;
        case EDBEngineError::KeyViolation:
            powod = QStringLiteral("wiersz o tym samym kluczu jest już w buforze%1.")
                        .arg(pole.isEmpty() ? QString() : QStringLiteral(": pole") + pole);
            break;
        case EDBEngineError::Truncation:
            powod = QStringLiteral("wartość nie mieści się w polu bufora%1.").arg(pole);
            break;
        case EDBEngineError::ForeignKeyViolation:
            powod = QStringLiteral("wiersz odwołuje się do wiersza, którego w buforze nie ma.");
            break;
        case EDBEngineError::LockConflict:
            // The storage's own words are already the program's.
            return gdzie + b->message().section(QStringLiteral("\r\n"), 0, 0);
        default:
            powod = QStringLiteral("baza danych odmówiła zapisu (kod błędu %1).")
                        .arg(b->nativeCode().isEmpty() ? QStringLiteral("nieznany") : b->nativeCode());
        }
        return gdzie + QStringLiteral("wiersza nie można zapisać w buforze: ") + powod;
    }
    if (const auto *w = dynamic_cast<const Exception *>(&e))
        return w->message();
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return gdzie + QStringLiteral("zabrakło pamięci do wczytania pliku.");
    return gdzie + QStringLiteral("nieoczekiwany błąd programu.");
}

// Whether a code read on its own is read: a type by its declaration; a
// member no family declares as a type (an annex's or a part's code) row by
// row into its table, unless the type it belongs to reads it with its own
// rows only (zalacznikiTylkoZTypem).
bool czytanyOsobno(const QString &kod, const OpisTypuSprawozdania *o)
{
    if (o)
        return true;
    for (const OpisTypuSprawozdania &t : TypySprawozdan::Wszystkie())
        if (t.zalacznikiTylkoZTypem.contains(kod))
            return false;
    return true;
}

// The types a whole archive's reading reads at `etap`, in their declared order.
QStringList typyArchiwum(OpisTypuSprawozdania::EtapArchiwum etap)
{
    return TypySprawozdan::TypyWKolejnosciArchiwum([etap](const OpisTypuSprawozdania &o) { return o.etapArchiwum == etap; });
}

} // namespace

QString OkresOkres2ZKodu(const QString &kod)
{
    if (kod.size() != 1)
        return {};
    const QChar c = kod.at(0);
    if (c >= u'1' && c <= u'4')
        return QString(c) + QStringLiteral("000");
    static const QString miesiace = QStringLiteral("ABCDEFGHIJKL");
    const qsizetype m = miesiace.indexOf(c);
    if (m < 0)
        return {};
    static const char *const czesci[] = {"200", "100", "050"};
    return QString::number(m / 3 + 1) + QLatin1String(czesci[m % 3]);
}

TdtmUnArchJB::TdtmUnArchJB(db::Database &baza, db::Database &bufor, int bufId, int idJst)
    : BufId(bufId), m_baza(baza), m_bufor(bufor), m_idJst(idJst), m_tabele(bufor)
{
    m_nazwyWspolnych[CzlonWspolny::SParams] = QStringLiteral("JBSPRAWOZDPARAMS.DBF");
    // A member under a whole name of its own has it before any archive is named.
    wpiszCaleNazwy(m_nazwy, czlonyZadeklarowane());
}

TdtmUnArchJB::~TdtmUnArchJB() = default;

void TdtmUnArchJB::krok()
{
    if (PasekPostepu)
        PasekPostepu();
}

// ---- naming ---------------------------------------------------------------------------------

bool TdtmUnArchJB::Rozpakuj(const QString &folder, const QString &nazwa, const UstawieniaRozpakowania &ustawienia)
{
    RozpakowanieArchiwum rozpakowanie(ustawienia);
    UstawKatalogDbf(rozpakowanie.Rozpakuj(folder, nazwa));
    NazwyTabel(nazwa);
    OtworzTabeleDbf({});
    return true;
}

void TdtmUnArchJB::UstawKatalogDbf(const QString &folder)
{
    ZamknijTabeleDbf();
    m_katalog = folder.isEmpty() ? KatalogTymczasowy : folder;
}

void TdtmUnArchJB::ZamknijTabeleDbf()
{
    m_czytane.clear();
    m_polaKolumn.clear();
    m_ostatniePola = {};
    m_podglad.reset();
}

QString TdtmUnArchJB::NazwaPlikuCzlonu(CzlonWspolny c) const
{
    const auto it = m_nazwyWspolnych.find(c);
    return it == m_nazwyWspolnych.end() ? QString() : it->second;
}

QString TdtmUnArchJB::NazwaPlikuCzlonu(const QString &tabela) const
{
    return m_nazwy.value(tabela);
}

namespace {

// The file of the name in the folder, the name matched in any letter case
// (the archives' names are not case-sensitive where they are written); empty
// when missing.
QString sciezkaWKatalogu(const QString &katalog, const QString &nazwa)
{
    if (nazwa.isEmpty() || katalog.isEmpty())
        return {};
    const QDir dir(katalog);
    if (QFileInfo(dir.filePath(nazwa)).isFile())
        return dir.filePath(nazwa);
    const QStringList pliki = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &p : pliki)
        if (p.compare(nazwa, Qt::CaseInsensitive) == 0)
            return dir.filePath(p);
    return {};
}

} // namespace

QString TdtmUnArchJB::SciezkaCzlonu(CzlonWspolny c) const
{
    return sciezkaWKatalogu(m_katalog, NazwaPlikuCzlonu(c));
}

QString TdtmUnArchJB::SciezkaCzlonu(const QString &tabela) const
{
    return sciezkaWKatalogu(m_katalog, NazwaPlikuCzlonu(tabela));
}

void TdtmUnArchJB::NazwyTabel(const QString &nazwaPodana)
{
    ZamknijTabeleDbf();
    const QString plik = QFileInfo(nazwaPodana).fileName();
    QString n = plik.section(QLatin1Char('.'), 0, 0) + QStringLiteral(".dbf");
    for (const OpisWspolnego &o : kWspolne)
        m_nazwyWspolnych.erase(o.czlon);
    m_nazwy.clear();
    const QVector<const CzlonTypu *> czlony = czlonyZadeklarowane();
    wpiszCaleNazwy(m_nazwy, czlony);

    if (n.toUpper().startsWith(QLatin1String("PRB"))) {
        // The rest after the member prefix ("PRB_X", "PRBZE" .. or "PRBN").
        const QString reszta = resztaPRB(n);
        for (const OpisWspolnego &o : kWspolne)
            if (o.czlon != CzlonWspolny::Kontr)
                m_nazwyWspolnych[o.czlon] = QStringLiteral("PRB_") + QLatin1String(o.litera) + reszta;
        // The writer puts the signatories under "0" and the rest: take that one when it is there.
        if (SciezkaCzlonu(CzlonWspolny::Podpisy).isEmpty())
            m_nazwyWspolnych[CzlonWspolny::Podpisy] = QStringLiteral("0") + reszta;
        // The types' members under their declared letters.
        for (const CzlonTypu *c : czlonyPRB())
            if (!c->tabela.isEmpty())
                m_nazwy.insert(c->tabela, c->plik + reszta);
        return;
    }
    const QString reszta = n.mid(1);
    for (const OpisWspolnego &o : kWspolne)
        m_nazwyWspolnych[o.czlon] = QLatin1String(o.litera) + reszta;
    QSet<QString> prb;
    for (const CzlonTypu *c : czlonyPRB())
        prb << c->tabela;
    for (const CzlonTypu *c : czlony)
        if (!calaNazwa(*c) && !prb.contains(c->tabela))
            m_nazwy.insert(c->tabela, c->plik + reszta);

    // Older writers exchanged the letters of two members (the Rb-ST member's
    // "T" and the statements' remarks' "1"): the member told by its field is
    // the file under its letters that has the field, else the one under its
    // former letters; the other member is then the file under its former
    // letters when that file was read without the field, else under its own.
    for (const CzlonTypu *c : czlony) {
        if (c->pole.isEmpty() || c->plikDawny.isEmpty() || calaNazwa(*c) || prb.contains(c->tabela))
            continue;
        const QString wlasna = c->plik + reszta, dawna = c->plikDawny + reszta;
        bool otwarty = false, zPolem = false;
        if (const QString sciezka = sciezkaWKatalogu(m_katalog, wlasna); !sciezka.isEmpty()) {
            try {
                db::DbfTable tab(nullptr, sciezka);
                tab.open();
                otwarty = true;
                zPolem = tab.findField(c->pole) != nullptr;
            } catch (const Exception &) {
                // A file that cannot be opened is taken as not there: the older name is read (otwarty stays false).
            }
        }
        m_nazwy.insert(c->tabela, otwarty && zPolem ? wlasna : dawna);
        for (const CzlonTypu *d : czlony)
            if (d != c && d->pole.isEmpty() && d->plikDawny == c->plik && d->plik == c->plikDawny)
                m_nazwy.insert(d->tabela, otwarty && !zPolem ? wlasna : dawna);
    }
}

const CzlonDbf *TdtmUnArchJB::czytaj(const QString &sciezka, const QStringList &porzadek)
{
    if (sciezka.isEmpty())
        return nullptr;
    auto &m = m_czytane[sciezka];
    if (!m) {
        m = std::make_shared<CzlonDbf>(CzlonDbf::Czytaj(sciezka));
        if (!porzadek.isEmpty())
            m->uporzadkuj(porzadek);
    }
    return m.get();
}

const CzlonDbf *TdtmUnArchJB::czlon(CzlonWspolny c)
{
    // Headers and findings go by IDSPRAW.
    const bool wgRaportu = c == CzlonWspolny::Sprawozd || c == CzlonWspolny::Bledy;
    return czytaj(SciezkaCzlonu(c), wgRaportu ? QStringList{QStringLiteral("IDSPRAW")} : QStringList());
}

const CzlonDbf *TdtmUnArchJB::czlon(const CzlonTypu &c)
{
    const CzlonDbf *m = czytaj(SciezkaCzlonu(c.tabela), c.porzadek);
    if (!m)
        return nullptr;
    // A file named with a shared letter is read only by the loader of its kind.
    return wysylka::TypZNazwyPliku(m->nazwaPliku(), m_katalog) == c.kod ? m : nullptr;
}

bool TdtmUnArchJB::OtworzTabeleDbf(const QString &typ)
{
    try {
        // The members of every declaration of the type (of every period), or
        // the one member of an annex's code.
        QStringList tabele;
        for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
            if (o.kod == typ)
                for (const CzlonTypu &c : o.czlonyArchiwum)
                    if (!c.tabela.isEmpty() && !tabele.contains(c.tabela)) {
                        tabele << c.tabela;
                        czytaj(SciezkaCzlonu(c.tabela), c.porzadek);
                    }
        if (tabele.isEmpty())
            if (const CzytanyKod k = rozpoznaj(typ); k.czlon)
                czytaj(SciezkaCzlonu(k.czlon->tabela), k.czlon->porzadek);
        for (const CzlonWspolny c : {CzlonWspolny::Sprawozd, CzlonWspolny::Podpisy, CzlonWspolny::SprawPlan, CzlonWspolny::Bledy,
                                     CzlonWspolny::JstObs, CzlonWspolny::JstDop})
            czlon(c);
    } catch (const Exception &) {
        return false;
    }
    return true;
}

void TdtmUnArchJB::UtworzIndeksy()
{
    // The members are ordered as they are read (czytaj()); reading them again
    // applies the order to what was read before.
    m_czytane.clear();
    m_polaKolumn.clear();
    m_ostatniePola = {};
    OtworzTabeleDbf(QString());
}

db::DbfTable *TdtmUnArchJB::TabelaPodgladu(const QString &nazwa, const QString &folder)
{
    UstawKatalogDbf(folder);
    NazwyTabel(nazwa);
    const QString plik = QFileInfo(nazwa).fileName();
    const QString u = plik.toUpper();
    QString sciezka;
    if (u.startsWith(QLatin1String("X")) || u.startsWith(QLatin1String("PRB_X"))) {
        sciezka = SciezkaCzlonu(CzlonWspolny::Sprawozd);
    } else if (u.startsWith(QLatin1String("0")) || u.startsWith(QLatin1String("PRB_0"))) {
        sciezka = SciezkaCzlonu(CzlonWspolny::Podpisy);
    } else {
        const CzytanyKod k = rozpoznaj(wysylka::TypZNazwyPliku(plik, m_katalog));
        if (!k.czlon)
            return nullptr;
        sciezka = SciezkaCzlonu(k.czlon->tabela);
    }
    if (sciezka.isEmpty())
        return nullptr;
    m_podglad = std::make_unique<db::DbfTable>(nullptr, sciezka);
    m_podglad->open();
    return m_podglad.get();
}

bool TdtmUnArchJB::noweFormularze(const QString &kod)
{
    // The forms of the working period (the file's); without it, of the type's member's rows.
    QString rok = RokPliku, okres = OkresPliku;
    if (rok.isEmpty() || okres.isEmpty()) {
        const OpisTypuSprawozdania *o = TypySprawozdan::Opis(kod);
        const CzlonDbf *m = o && !o->czlonyArchiwum.isEmpty()
            ? czytaj(SciezkaCzlonu(o->czlonyArchiwum.first().tabela), o->czlonyArchiwum.first().porzadek)
            : nullptr;
        if (!m || m->liczbaWierszy() == 0)
            return true;
        rok = m->tekst(0, QStringLiteral("ROK"));
        okres = m->tekst(0, QStringLiteral("KWARTAL"));
    }
    const QDate koniec = uOkresy::KoniecOkresu(rok, okres);
    return !koniec.isValid() || koniec >= TypySprawozdan::PoczatekFormularzy2008;
}

TdtmUnArchJB::CzytanyKod TdtmUnArchJB::rozpoznaj(const QString &kod)
{
    CzytanyKod k;
    k.kod = kod;
    k.typ = kod;
    if (kod.isEmpty())
        return k;
    // A type whose members changed with a period: its declaration for the
    // file's period (they changed with the forms of 2008).
    k.opis = czlonyWgOkresu(kod) ? TypySprawozdan::Opis(kod, noweFormularze(kod)) : TypySprawozdan::Opis(kod);
    if (k.opis && !k.opis->czlonyArchiwum.isEmpty() && !k.opis->czlonyArchiwum.first().tabela.isEmpty())
        k.czlon = &k.opis->czlonyArchiwum.first();
    else if (!(k.opis && !k.opis->czlonyArchiwum.isEmpty()))
        k.czlon = czlonZalacznika(kod);
    if (k.czlon && k.czlon->tabela.isEmpty())
        k.czlon = nullptr;
    k.czytany = czytanyOsobno(kod, k.opis);
    // A group's balance sheet is filed as the unit's, its remarks under either type.
    if (k.opis && !k.opis->typJednostki.isEmpty())
        k.typ = k.opis->typJednostki;
    if (k.opis && k.opis->typJednostki == k.typ)
        k.typGrupy = k.opis->typGrupy;
    return k;
}

const CzlonDbf *TdtmUnArchJB::TabelaDbf(const QString &kod)
{
    const CzytanyKod k = rozpoznaj(kod);
    return k.czlon ? czlon(*k.czlon) : nullptr;
}

QString TdtmUnArchJB::TabelaBufora(const QString &kod)
{
    const CzytanyKod k = rozpoznaj(kod);
    return k.czlon ? QStringLiteral("BUF_") + k.czlon->tabela : QString();
}

// ---- the buffer -------------------------------------------------------------------------------

void TdtmUnArchJB::CzyscBufor()
{
    import::CzyscBufor(m_bufor, BufId);
    // The rows written from now on are all the workstation's rows.
    m_tabele.zacznijZnaneWiersze();
}

const db::schema::TableDef &TdtmUnArchJB::opis(const QString &tabela)
{
    return m_tabele.opis(tabela);
}

int TdtmUnArchJB::wstaw(const QString &tabela, const Wartosci &w, const QString &kluczGeneratora)
{
    // The key the buffer gives the row is taken there, never looked up afterwards.
    return m_tabele.wstaw({tabela, w}, kluczGeneratora);
}

void TdtmUnArchJB::kopiujPozycyjnie(const CzlonDbf &m, int wiersz, const QString &tabela, const QStringList &pomin,
                                    bool pominBrakujace, WierszPozycyjny &w, const QStringList &wymagane)
{
    const auto &def = opis(tabela);
    const auto &kolumny = def.columns;
    const qsizetype n = kolumny.size();
    w.tabela = tabela;
    w.wartosci.resize(n);
    w.podane.fill('\0', n);
    // A member's rows come one after another into one table: the fields of
    // the last member, table and columns left out are at hand without a lookup.
    PolaOstatnie &o = m_ostatniePola;
    if (!(o.czlon == &m && o.tabela == tabela && o.pomin == pomin && o.wymagane == wymagane && o.plik == m.plik())) {
        PolaKolumn &znane = m_polaKolumn[m.plik() + QLatin1Char('|') + tabela + QLatin1Char('|') + pomin.join(QLatin1Char(','))
                                         + QLatin1Char('|') + wymagane.join(QLatin1Char(','))];
        if (znane.pola.isEmpty()) {
            znane.pola.reserve(n);
            for (const auto &c : kolumny) {
                int k = m.indeks(c.name);
                if (k < 0)
                    k = m.indeks(wysylka::NazwaPolaDbf(c.name));
                znane.pola << k;
                znane.pominiete << char(pomin.contains(c.name));
                // BUF_ID is the loader's own, never the member's.
                znane.wymagane << char(c.name != QLatin1String("BUF_ID")
                                       && (c.notNull || def.primaryKey.contains(c.name) || wymagane.contains(c.name)));
            }
        }
        o = {&m, m.plik(), tabela, pomin, wymagane, &znane};
    }
    const PolaKolumn &pola = *o.pola;
    const QVector<QVariant> *rekord = nullptr;
    for (qsizetype i = 0; i < n; ++i) {
        QVariant &v = w.wartosci[i];
        v = QVariant();
        const int k = pola.pola.at(i);
        if (k < 0) {
            if (!pominBrakujace && !pola.pominiete.at(i))
                w.podane[i] = 1;
            continue;
        }
        if (!rekord)
            rekord = &m.wiersz(wiersz);
        // The field is checked against its column even where the loader sets
        // the column itself: the loader keys the row on what it holds.
        bool ok = true;
        v = wartoscKolumny(kolumny.at(i), rekord->at(k), &ok);
        if (!ok)
            wartoscNieDoKolumny(m, wiersz, m.pola().at(k).name, kolumny.at(i), rekord->at(k));
        if (v.isNull() && pola.wymagane.at(i))
            brakWartosci(m, wiersz, m.pola().at(k).name, kolumny.at(i).name);
        if (pola.pominiete.at(i)) {
            v = QVariant();
            continue;
        }
        w.podane[i] = 1;
    }
}

TdtmUnArchJB::Wartosci TdtmUnArchJB::kopiujWgNazw(const CzlonDbf &m, int wiersz, const QString &tabela,
                                                  const QStringList &pomin, bool pominBrakujace, const QStringList &wymagane)
{
    WierszPozycyjny p;
    kopiujPozycyjnie(m, wiersz, tabela, pomin, pominBrakujace, p, wymagane);
    const auto &kolumny = opis(tabela).columns;
    Wartosci w;
    w.reserve(kolumny.size() + 4);
    for (qsizetype i = 0; i < kolumny.size(); ++i)
        if (p.podane.at(i))
            w.insert(kolumny.at(i).name, p.wartosci.at(i));
    return w;
}

void TdtmUnArchJB::sprawdzWymagane(const CzlonDbf &m, int wiersz, const QString &pole, const QString &kolumna)
{
    const int k = m.indeks(pole);
    if (k >= 0 && TekstWartosci(m.wiersz(wiersz).at(k)).isEmpty())
        brakWartosci(m, wiersz, m.pola().at(k).name, kolumna);
}

namespace {

// The fields of a report row its buffer unit is found by, with the unit's
// columns. A row without an identifier gets a temporary unit of its codes.
struct PoleJednostki {
    const char *pole;
    const char *kolumna;
    bool mozePustePole;
};
const PoleJednostki kPolaJednostki[] = {
    {"ROK", "ROK", false}, {"KWARTAL", "OKRES", false}, {"ID_JB", "ID_JB", true}, {"REGON", "REGON", true}, {"REGON_2", "REGON_2", true}};

} // namespace

void TdtmUnArchJB::sprawdzPolaJednostki(const CzlonDbf &m, int wiersz, bool prb, bool tylkoPuste)
{
    // The unit's columns the buffer requires (its year, period and
    // identifier) come from the row: a row without one has no unit.
    const auto &def = opis(QStringLiteral("BUF_JBOBS"));
    for (const PoleJednostki &p : kPolaJednostki) {
        const db::schema::ColumnDef *c = def.column(QLatin1String(p.kolumna));
        if (!c)
            continue;
        const int k = m.indeks(QLatin1String(p.pole));
        if (k < 0)
            continue;
        const QVariant &v = m.wiersz(wiersz).at(k);
        if (c->notNull && !p.mozePustePole && TekstWartosci(v).isEmpty())
            brakWartosci(m, wiersz, m.pola().at(k).name, QStringLiteral("BUF_JBOBS.") + c->name);
        if (tylkoPuste)
            continue;
        // The debt by title writes the year in four digits; the unit keeps two.
        QVariant doKolumny = v;
        if (prb && c->name == QLatin1String("ROK") && TekstWartosci(v).size() == 4)
            doKolumny = TekstWartosci(v).right(2);
        bool ok = true;
        wartoscKolumny(*c, doKolumny, &ok);
        if (!ok)
            wartoscNieDoKolumny(m, wiersz, m.pola().at(k).name, *c, doKolumny);
    }
}

void TdtmUnArchJB::UstawJednostkeBufora(const CzlonDbf &m, int w, bool prb)
{
    // A member's rows come unit by unit: a row whose unit fields hold what
    // the row before held is of the unit that row was given, with no text
    // made of them and nothing looked up.
    static const QString pola[] = {QStringLiteral("ROK"), QStringLiteral("KWARTAL"), QStringLiteral("REGON"),
                                   QStringLiteral("REGON_2"), QStringLiteral("ID_JB")};
    std::array<QVariant, 5> surowe;
    const QVector<QVariant> &wiersz = m.wiersz(w);
    for (size_t i = 0; i < surowe.size(); ++i) {
        const int k = m.indeks(pola[i]);
        if (k >= 0)
            surowe[i] = wiersz.at(k);
    }
    if (m_jedn.ustawiona && m_jedn.prb == prb && m_jedn.surowe == surowe && m_jedn.plik == m.plik())
        return;
    ustawJednostkeBufora(m, w, prb);
    m_jedn.plik = m.plik();
    m_jedn.prb = prb;
    m_jedn.surowe = std::move(surowe);
}

void TdtmUnArchJB::ustawJednostkeBufora(const CzlonDbf &m, int w, bool prb)
{
    // A row without its unit's year or period, or with a field the unit is
    // found by that the unit's column cannot hold (a number that is no
    // unit's identifier among them, rather than wrapped round into another
    // unit's), is refused.
    sprawdzPolaJednostki(m, w, prb);
    QString rok = m.tekst(w, QStringLiteral("ROK"));
    if (prb && rok.size() == 4)
        rok = rok.right(2);
    const QString okres = m.tekst(w, QStringLiteral("KWARTAL"));
    const QString regon = m.tekst(w, QStringLiteral("REGON"));
    const QString regon2 = Regon2(m.wartosc(w, QStringLiteral("REGON_2")));
    const QVariant idJbW = m.wartosc(w, QStringLiteral("ID_JB"));
    bool okId = false;
    const double idJbLiczba = idJbW.isNull() ? 0 : idJbW.toDouble(&okId);
    const int idJb = okId ? int(idJbLiczba) : 0;
    auto zgodna = [&](int id) {
        return m_jedn.ustawiona && m_jedn.rok == rok && m_jedn.okres == okres && m_jedn.idJb == id && m_jedn.regon == regon
               && m_jedn.regon2 == regon2;
    };
    auto ustaw = [&](const QVariantList &r) {
        m_jedn.idJb = r.at(0).toInt();
        m_jedn.idJst = r.at(1).toInt();
        m_jedn.okres2 = r.at(2).toInt();
        m_jedn.rok = rok;
        m_jedn.okres = okres;
        m_jedn.regon = regon;
        m_jedn.regon2 = regon2;
        m_jedn.ustawiona = true;
    };
    auto dodaj = [&](int id) {
        Wartosci u;
        u.insert(QStringLiteral("BUF_ID"), BufId);
        u.insert(QStringLiteral("ID_JB"), id);
        u.insert(QStringLiteral("ID_JST"), m_idJst);
        u.insert(QStringLiteral("ROK"), rok);
        u.insert(QStringLiteral("OKRES"), okres);
        u.insert(QStringLiteral("OKRES2"), 0);
        // The codes the unit is found by fit its columns (sprawdzPolaJednostki);
        // the others are the row's own, kept in the row, and the unit takes
        // none that its column cannot hold (the debt by title's PT is the
        // title group, not the JST part).
        const auto &def = opis(QStringLiteral("BUF_JBOBS"));
        for (const char *k : {"REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT"}) {
            bool ok = true;
            const QVariant v = wartoscKolumny(*def.column(QLatin1String(k)), m.tekst(w, QLatin1String(k)), &ok);
            u.insert(QLatin1String(k), ok ? v : QVariant());
        }
        wstaw(QStringLiteral("BUF_JBOBS"), u);
        ustaw({id, m_idJst, 0});
    };
    const QString warunek = QStringLiteral(" AND ROK=? AND OKRES=? AND COALESCE(REGON,'')=? AND ") + WarunekRegon2(QStringLiteral("REGON_2"));
    if (okId) {
        if (zgodna(idJb))
            return;
        // A unit whose identifier no unit row of this read has: each lookup
        // below would find nothing (a county's members bring a new unit
        // every few hundred rows, and the lookups cost more with each unit).
        if (!m_tabele.mozeBycJednostka(QStringLiteral("BUF_JBOBS"), idJb)) {
            dodaj(idJb);
            return;
        }
        const auto r = m_tabele.wiersze(QStringLiteral("SELECT ID_JB, ID_JST, OKRES2 FROM BUF_JBOBS WHERE BUF_ID=? AND ID_JB=?")
                                                   + warunek + QStringLiteral(" ORDER BY OKRES2, ID_JST"),
                                      {BufId, idJb, rok, okres, regon, regon2});
        if (!r.isEmpty()) {
            ustaw(r.first());
            return;
        }
        // A row that leaves its unit's REGON or REGON_2 empty (a group's
        // combined balance sheet carries the group's REGON only, or none)
        // is of the one unit row of its identifier in the period whose codes
        // it does not contradict. In a whole archive, whose unit list states
        // its units, a row is of the one unit row of its identifier whatever
        // REGON it states (the unit's REGON corrected after the report's
        // approval: the approved rows keep the REGON they were approved
        // with, the unit list states the unit's today), so that a report is
        // never split between its unit and a unit without an identifier.
        const auto u = m_tabele.wiersze(QStringLiteral("SELECT ID_JB, ID_JST, OKRES2, REGON, REGON_2 FROM BUF_JBOBS WHERE BUF_ID=? "
                                                       "AND ID_JB=? AND ROK=? AND OKRES=? ORDER BY OKRES2, ID_JST"),
                                        {BufId, idJb, rok, okres});
        if (u.size() == 1
            && (PelneArchiwum
                || ((regon.isEmpty() || regon2.isEmpty()) && (regon.isEmpty() || u.first().at(3).toString().trimmed() == regon)
                    && (regon2.isEmpty() || Regon2(u.first().at(4)) == regon2)))) {
            ustaw(u.first());
            return;
        }
        // A unit row of that key with other codes would collide: the row then
        // gets a temporary unit as one without an identifier.
        const int zajete = m_tabele.wartosc(QStringLiteral("SELECT COUNT(*) FROM BUF_JBOBS WHERE BUF_ID=? AND ID_JB=? AND ROK=? "
                                                              "AND OKRES=? AND OKRES2=0 AND ID_JST=?"),
                                      {BufId, idJb, rok, okres, m_idJst}).toInt();
        if (zajete == 0) {
            dodaj(idJb);
            return;
        }
    }
    if (m_jedn.ustawiona && m_jedn.idJb < 0 && m_jedn.rok == rok && m_jedn.okres == okres && m_jedn.regon == regon
        && m_jedn.regon2 == regon2)
        return;
    const auto r = m_tabele.wiersze(QStringLiteral("SELECT ID_JB, ID_JST, OKRES2 FROM BUF_JBOBS WHERE BUF_ID=? AND ID_JB<0")
                                               + warunek + QStringLiteral(" ORDER BY ID_JB DESC"),
                                  {BufId, rok, okres, regon, regon2});
    if (!r.isEmpty()) {
        ustaw(r.first());
        return;
    }
    const QVariant min = m_tabele.wartosc(QStringLiteral("SELECT MIN(ID_JB) FROM BUF_JBOBS WHERE BUF_ID=?"), {BufId});
    const int najmniejszy = min.isNull() ? 0 : min.toInt();
    dodaj(najmniejszy < 0 ? najmniejszy - 1 : -1);
}

TdtmUnArchJB::Wartosci TdtmUnArchJB::wierszJednostki(const QString &typ, const QString &kolumnaOkresu) const
{
    Wartosci w;
    w.insert(QStringLiteral("BUF_ID"), BufId);
    w.insert(QStringLiteral("ROK"), m_jedn.rok);
    w.insert(kolumnaOkresu, m_jedn.okres);
    w.insert(QStringLiteral("OKRES2"), m_jedn.okres2);
    w.insert(QStringLiteral("ID_JST"), m_jedn.idJst);
    w.insert(QStringLiteral("ID_JB"), m_jedn.idJb);
    w.insert(QStringLiteral("TYPSPR"), typ);
    return w;
}

int TdtmUnArchJB::DodajNaglowekBufora(const QString &typ, int podtyp)
{
    Wartosci h = wierszJednostki(typ, QStringLiteral("OKRES"));
    h.insert(QStringLiteral("PODTYP"), podtyp);
    h.insert(QStringLiteral("AUTOSUM"), QStringLiteral("N"));
    h.insert(QStringLiteral("WERSJA"), 0);
    h.insert(QStringLiteral("CZAST"), 0);
    const int id = wstaw(QStringLiteral("BUF_JBSPRAWOZD"), h, QStringLiteral("IDSPRAW"));
    krok();
    return id;
}

int TdtmUnArchJB::naglowek(const QString &typ, int podtyp)
{
    if (m_nagl.idSpraw && m_nagl.rok == m_jedn.rok && m_nagl.okres == m_jedn.okres && m_nagl.okres2 == m_jedn.okres2
        && m_nagl.idJb == m_jedn.idJb && m_nagl.typ == typ && m_nagl.podtyp == podtyp)
        return m_nagl.idSpraw;
    const QVariant id = !m_tabele.mozeBycJednostka(QStringLiteral("BUF_JBSPRAWOZD"), m_jedn.idJb)
        ? QVariant()
        : m_tabele.wartosc(QStringLiteral("SELECT MIN(IDSPRAW) FROM BUF_JBSPRAWOZD WHERE BUF_ID=? AND ROK=? "
                                          "AND OKRES=? AND OKRES2=? AND ID_JB=? AND TYPSPR=? AND PODTYP=?"),
                           {BufId, m_jedn.rok, m_jedn.okres, m_jedn.okres2, m_jedn.idJb, typ, podtyp});
    m_nagl = {id.isNull() ? DodajNaglowekBufora(typ, podtyp) : id.toInt(), m_jedn.rok, m_jedn.okres, typ, m_jedn.okres2,
              m_jedn.idJb, podtyp};
    return m_nagl.idSpraw;
}

int TdtmUnArchJB::wierszRaportu(const QString &tabela, const CzlonDbf &m, int w, int idSpraw, bool zeraKwot,
                                const Wartosci &poprawki)
{
    przygotujWiersz(tabela, m, w);
    return wstawWiersz(tabela, m, w, idSpraw, zeraKwot, poprawki);
}

void TdtmUnArchJB::przygotujWiersz(const QString &tabela, const CzlonDbf &m, int w)
{
    const auto &def = opis(tabela);
    // The table's layout for a report row, found once per table.
    UkladWiersza &u = m_ukladyWierszy[tabela];
    if (u.kwotaR.isEmpty() && !def.columns.isEmpty()) {
        u.pomin = {QStringLiteral("IDSPRAW"), QStringLiteral("BUF_ID"), QStringLiteral("ID_JB"), QStringLiteral("ID_JST")};
        if (!def.columns.first().generator.isEmpty())
            u.pomin << def.columns.first().name;
        for (const auto &c : def.columns)
            u.kwotaR << kolumnaKwotyR(c.name);
        u.bufId = def.columnIndex(QStringLiteral("BUF_ID"));
        u.idSpraw = def.columnIndex(QStringLiteral("IDSPRAW"));
        u.idJb = def.columnIndex(QStringLiteral("ID_JB"));
        u.idJst = def.columnIndex(QStringLiteral("ID_JST"));
        // The members of the table write some columns under other fields' names.
        for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
            for (const CzlonTypu &c : o.czlonyArchiwum)
                if (QStringLiteral("BUF_") + c.tabela == tabela)
                    for (const QString &k : c.kolumny)
                        if (const qsizetype r = k.indexOf(QLatin1Char('=')); r > 0)
                            u.polaKolumn.insert(k.mid(r + 1).toUpper(), k.left(r).toUpper());
    }
    kopiujPozycyjnie(m, w, tabela, u.pomin, false, m_wierszRaportu);
}

int TdtmUnArchJB::wstawWiersz(const QString &tabela, const CzlonDbf &m, int w, int idSpraw, bool zeraKwot,
                              const Wartosci &poprawki)
{
    const auto &def = opis(tabela);
    const UkladWiersza &u = m_ukladyWierszy[tabela];
    WierszPozycyjny &v = m_wierszRaportu;
    for (auto it = poprawki.cbegin(); it != poprawki.cend(); ++it) {
        const int i = def.columnIndex(it.key());
        if (i < 0)
            continue;
        // A fix-up's value is held to its column as a field's is, and told by
        // the field it was made of: the column's own, the one the member
        // writes it under, else the field whose name the column's begins
        // with (PAR4, the fourth digit the archive joins to PAR).
        bool ok = true;
        v.wartosci[i] = wartoscKolumny(def.columns.at(i), it.value(), &ok);
        if (!ok) {
            QString pole = u.polaKolumn.value(it.key());
            if (pole.isEmpty() && m.ma(it.key()))
                pole = it.key();
            if (pole.isEmpty())
                for (const db::DbfFieldDef &f : m.pola())
                    if (it.key().startsWith(f.name.toUpper()) && f.name.size() > pole.size())
                        pole = f.name;
            wartoscNieDoKolumny(m, w, pole.isEmpty() ? it.key() : pole, def.columns.at(i), it.value());
        }
        v.podane[i] = 1;
    }
    if (zeraKwot)
        for (qsizetype i = 0; i < v.wartosci.size(); ++i)
            if (v.podane.at(i) && u.kwotaR.at(i) && v.wartosci.at(i).isNull())
                v.wartosci[i] = 0.0;
    const auto ustaw = [&v](int i, const QVariant &x) {
        if (i < 0)
            return;
        v.wartosci[i] = x;
        v.podane[i] = 1;
    };
    ustaw(u.bufId, BufId);
    ustaw(u.idSpraw, idSpraw);
    ustaw(u.idJb, m_jedn.idJb);
    ustaw(u.idJst, m_jedn.idJst);
    return m_tabele.wstaw(v);
}

void TdtmUnArchJB::sprawdzKlasyfikacje(const CzytanyKod &k, const CzlonDbf &m, int w)
{
    if (!k.opis)
        return;
    const auto &kl = k.opis->wczytywanie.klasyfikacja;
    if (kl.dzial.isEmpty() || m.tekst(w, kl.pole) != kl.wartosc)
        return;
    if (m.ma(kl.dzial) && !m.tekst(w, kl.dzial).isEmpty())
        return;
    QStringList podane;
    for (const QString &p : kl.podrzedne)
        if (const QString t = m.tekst(w, p); !t.isEmpty())
            podane << QStringLiteral("%1 \"%2\"").arg(p, t);
    if (podane.isEmpty())
        return;
    const QString pole = m.ma(kl.dzial) ? m.pola().at(m.indeks(kl.dzial)).name : kl.dzial;
    throw EDatabaseError(QStringLiteral("%1: wiersz klasyfikacji (%2 \"%3\") podaje %4, a dział jest %5; bez działu wiersz nie "
                                        "należy do żadnej klasyfikacji; pliku nie wczytano.")
                             .arg(miejsceWCzlonie(m, w, pole), kl.pole, kl.wartosc, podane.join(QStringLiteral(", ")),
                                  m.ma(kl.dzial) ? QStringLiteral("pusty") : QStringLiteral("nieobecny w pliku (brak pola)")));
}

QString TdtmUnArchJB::IdCzesciBudzetowej(const QString &kod)
{
    const auto r = db::selectRows(m_baza, QStringLiteral("SELECT CZB_ID FROM S_CZESCIB WHERE CZESCBUDZET=? AND ARCH='N'"), {kod});
    return r.size() == 1 ? TekstWartosci(r.first().at(0)) : QString();
}

bool TdtmUnArchJB::JestPlanZbiorczy(const QString &typ, const QString &rok, int idJb, const QString &okres)
{
    return import::JestPlanZbiorczy(m_baza, typ, rok, idJb, okres);
}

// ---- loading ------------------------------------------------------------------------------------

void TdtmUnArchJB::przygotujPytania(const CzytanyKod &czytany)
{
    // A whole archive: the types whose member may be of an older structure,
    // then the types kept under a financial plan's classification, each in
    // the archive's order.
    const auto klasyfikacja = [](const OpisTypuSprawozdania *o) { return o && o->plan == OpisTypuSprawozdania::Plan::Klasyfikacja; };
    const auto struktura = [](const OpisTypuSprawozdania *o) { return o && !o->wczytywanie.dawnaStruktura.kolumny.isEmpty(); };
    QVector<CzytanyKod> kody{czytany};
    if (czytany.kod.isEmpty()) {
        kody.clear();
        for (const QString &typ : TypySprawozdan::TypyWKolejnosciArchiwum([&](const OpisTypuSprawozdania &o) { return struktura(&o); })
                 + TypySprawozdan::TypyWKolejnosciArchiwum([&](const OpisTypuSprawozdania &o) { return klasyfikacja(&o); }))
            kody << rozpoznaj(typ);
    }
    for (const CzytanyKod &k : std::as_const(kody)) {
        const QString &typ = k.kod;
        if (!struktura(k.opis) && !klasyfikacja(k.opis))
            continue;
        const CzlonDbf *m = k.czlon ? czlon(*k.czlon) : nullptr;
        if (!m || m->liczbaWierszy() == 0)
            continue;
        // The first row's year and period are asked about: a row its table
        // cannot hold is refused here, naming its field, before any question.
        przygotujWiersz(QStringLiteral("BUF_") + k.czlon->tabela, *m, 0);
        sprawdzKlasyfikacje(k, *m, 0);
        const QString rok = m->tekst(0, QStringLiteral("ROK"));
        const QString okres = m->tekst(0, QStringLiteral("KWARTAL"));
        if (klasyfikacja(k.opis)) {
            if (JestPlanZbiorczy(typ, rok, 0, okres))
                ui::dialogs().messageDialog(ui::DialogKind::Warning,
                                            QStringLiteral("W wykazie sprawozdań występują jednostki, \r\n"
                                                           "dla których istnieją niestandardowe sprawozdania typu %1.\r\n"
                                                           "Dla tych jednostek sprawozdania typu %1 nie będą mogły być zaimportowane. ")
                                                .arg(typ));
            continue;
        }
        const auto &dawna = k.opis->wczytywanie.dawnaStruktura;
        const bool stara = std::any_of(dawna.kolumny.cbegin(), dawna.kolumny.cend(), [&](const QString &c) { return !m->ma(c); });
        const QDate koniec = uOkresy::KoniecOkresu(rok, okres);
        if (!stara || !koniec.isValid() || (dawna.od.isValid() && koniec < dawna.od))
            continue;
        const QString pytanie = QStringLiteral("Importowane sprawozdanie o %1 ma nieaktualną wersję struktury (nie posiada wszystkich pól). "
                                               "Czy kontynuowac wczytywanie tego sprawozdania?")
                                    .arg(k.opis->oCzym);
        if (ui::dialogs().messageDialog(ui::DialogKind::Warning, pytanie, ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
            m_wycofane << typ;
    }
}

bool TdtmUnArchJB::WczytajDoBufora(const QString &nazwa, const QString &folder)
{
    RekordyNiezgodne = false;
    m_wycofane.clear();
    CzlonDbf::ZapomnijOstatnioCzytane();
    QString kod;
    CzytanyKod czytany;
    try {
        UstawKatalogDbf(folder);
        NazwyTabel(nazwa);
        kod = wysylka::TypZNazwyPliku(QFileInfo(nazwa).fileName(), m_katalog);
        // The common members read (in their order) and then the type's: each file once.
        UtworzIndeksy();
        OtworzTabeleDbf(kod);
        krok();
        // The code is recognised once: its declaration and member serve every stage.
        czytany = rozpoznaj(kod);
        przygotujPytania(czytany);
        TransakcjaSprawozdan t(&m_bufor);
        {
            // The rows of a table go in by one prepared insert, for this transaction only.
            TabeleBufora::Przygotowane przygotowane(m_tabele);
            CzyscBufor();
            krok();
            m_jedn = {};
            m_nagl = {};
            m_podtypy.clear();
            m_slownikBilPoz.clear();
            m_uwagiWczytane.clear();
            m_sprawdzoneCale.clear();
            if (!kod.isEmpty()) {
                PelneArchiwum = false;
                // A balance sheet's rows come with the unit's balance positions;
                // a balance sheet no type declares (the remarks member read
                // alone stands for one) brings the positions alone.
                if (czytany.opis ? czytany.opis->wczytywanie.pozycjeBilansu : TypySprawozdan::Bilans(kod) != nullptr)
                    WczytajPozycjeBilansu();
                wczytaj(czytany);
            } else {
                PelneArchiwum = true;
                WczytajArchiwum();
            }
        }
        t.zatwierdz();
    } catch (const std::exception &e) {
        // The transaction is rolled back; the workstation's buffer is left empty,
        // so that no report of an earlier file is taken for one of this file.
        try {
            CzyscBufor();
        } catch (const std::exception &) {
            ZDutils::ZapiszBladWDzienniku(QStringLiteral("TdtmUnArchJB.WczytajDoBufora"), QStringLiteral("CzyscBufor"));
        }
        m_tabele.wezZnaneWiersze();
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Wczytanie pliku %1 do bufora nie powiodło się; w buforze nic nie zapisano.\r\n%2")
                                        .arg(QFileInfo(nazwa).fileName(), unArchPowodBledu(e)));
        return false;
    }
    // What the read knows of the rows it wrote, taken at once: the buffer may change afterwards.
    const ZnaneWiersze znane = m_tabele.wezZnaneWiersze();
    // A report of an older structure the user declined is told as not read,
    // each type in the archive's order.
    for (const QString &typ : TypySprawozdan::TypyWKolejnosciArchiwum([this](const OpisTypuSprawozdania &o) {
             return m_wycofane.contains(o.kod);
         }))
        if (const OpisTypuSprawozdania *o = TypySprawozdan::Opis(typ))
            ui::dialogs().messageDialog(ui::DialogKind::Information,
                                        QStringLiteral("Sprawozdania o %1 z pliku %2 nie wczytano: ma nieaktualną wersję struktury "
                                                       "(nie posiada wszystkich pól), a wczytywania go nie kontynuowano.")
                                            .arg(o->oCzym, QFileInfo(nazwa).fileName()));
    if (RekordyNiezgodne)
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("W zaczytywanym pliku wystąpiły rekordy niezgodne z nazwą zbioru."));
    try {
        SprawdzBufor(czytany, &znane);
    } catch (const std::exception &e) {
        // The rows read stay in the buffer; the user learns that they were not checked.
        const auto *wyjatek = dynamic_cast<const Exception *>(&e);
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Sprawdzenie wczytanych sprawozdań nie powiodło się.\r\n%1")
                                        .arg(wyjatek ? wyjatek->message() : QString::fromLocal8Bit(e.what())));
    }
    return true;
}

void TdtmUnArchJB::SprawdzBufor(const QString &kod)
{
    SprawdzBufor(rozpoznaj(kod), nullptr);
}

void TdtmUnArchJB::SprawdzBufor(const CzytanyKod &czytany, const ZnaneWiersze *znane)
{
    Zdarzenia.Wyczysc();
    if (!czytany.kod.isEmpty() && !czytany.opis)
        return;
    QString rok = RokPliku, okres = OkresPliku;
    if (rok.isEmpty() || okres.isEmpty()) {
        const auto r = db::selectRows(m_bufor, QStringLiteral("SELECT ROK, OKRES FROM BUF_JBSPRAWOZD WHERE BUF_ID=? ORDER BY IDSPRAW"),
                                      {BufId});
        if (r.isEmpty())
            return;
        rok = TekstWartosci(r.first().at(0));
        okres = TekstWartosci(r.first().at(1));
    }
    if (czytany.opis) {
        import::SprawdzBufor(m_baza, m_bufor, BufId, *czytany.opis, rok, okres, TypJst, Zdarzenia, znane);
        import::SprawdzSumyBufora(m_bufor, BufId, *czytany.opis, Zdarzenia, znane);
    } else {
        import::SprawdzBufor(m_baza, m_bufor, BufId, rok, okres, TypJst, Zdarzenia, znane);
        import::SprawdzSumyBufora(m_bufor, BufId, Zdarzenia, znane);
    }
}

void TdtmUnArchJB::wczytajPlany()
{
    const CzlonDbf *q = czlon(CzlonWspolny::SprawPlan);
    if (!q)
        return;
    for (int w = 0; w < q->liczbaWierszy(); ++w) {
        Wartosci p = kopiujWgNazw(*q, w, QStringLiteral("BUF_JBSPRAWPLAN"), {QStringLiteral("PODTYP"), QStringLiteral("BUF_ID")}, true);
        p.insert(QStringLiteral("BUF_ID"), BufId);
        // Plans of Rb-50, Rb-27ZZ, Rb-ZN and debt by title name a budget part in VAL1.
        if (p.value(QStringLiteral("DZIAL")).isNull() && p.value(QStringLiteral("VAL3")).isNull()) {
            const QString id = IdCzesciBudzetowej(p.value(QStringLiteral("VAL1")).toString());
            if (!id.isEmpty())
                p.insert(QStringLiteral("VAL3"), id);
        }
        const int nowy = wstaw(QStringLiteral("BUF_JBSPRAWPLAN"), p, QStringLiteral("PODTYP"));
        const QVariant stary = q->wartosc(w, QStringLiteral("PODTYP"));
        if (!stary.isNull())
            m_podtypy.insert(int(stary.toDouble()), nowy);
    }
    krok();
}

void TdtmUnArchJB::wczytajNaglowki()
{
    const CzlonDbf *x = czlon(CzlonWspolny::Sprawozd);
    if (!x)
        throw EDatabaseError(QStringLiteral("Brak pliku nagłówków sprawozdań %1 w katalogu %2.")
                                 .arg(NazwaPlikuCzlonu(CzlonWspolny::Sprawozd), QDir::toNativeSeparators(m_katalog)));
    const CzlonDbf *parametry = czlon(CzlonWspolny::SParams);
    const CzlonDbf *podpisy = czlon(CzlonWspolny::Podpisy);
    const CzlonDbf *bledy = czlon(CzlonWspolny::Bledy);
    // A header is the report of its key (the buffer's unique index of
    // reports): none of its fields may be left blank. Nor may the counts of
    // passed-on findings, which the archive always gives (0 for none).
    QStringList klucz = {QStringLiteral("COUNTB"), QStringLiteral("COUNTO"), QStringLiteral("COUNTI")};
    for (const auto &i : opis(QStringLiteral("BUF_JBSPRAWOZD")).indexes)
        if (i.unique)
            for (const QString &c : i.columns)
                if (c != QLatin1String("BUF_ID"))
                    klucz << c;
    // The parameters, signatories and findings belong to the header whose
    // IDSPRAW they hold: each row is read and checked once, those of no
    // header too, and a row without an IDSPRAW (it would be left out without
    // a word) refuses the file.
    using WgNaglowka = QHash<QString, QList<Wartosci>>;
    const auto wgNaglowka = [this](const CzlonDbf *m, const QString &tabela, const QString &kluczWlasny) {
        WgNaglowka wynik;
        if (!m)
            return wynik;
        for (int r = 0; r < m->liczbaWierszy(); ++r) {
            sprawdzWymagane(*m, r, QStringLiteral("IDSPRAW"), QStringLiteral("IDSPRAW"));
            wynik[m->tekst(r, QStringLiteral("IDSPRAW"))]
                << kopiujWgNazw(*m, r, tabela, {kluczWlasny, QStringLiteral("IDSPRAW"), QStringLiteral("BUF_ID")}, true);
        }
        return wynik;
    };
    const WgNaglowka wgParametrow = wgNaglowka(parametry, QStringLiteral("BUF_JBSPRAWOZDPARAMS"), QStringLiteral("IDSPRAWOZDPARAMS"));
    // The signatories' key is the buffer's own: the sender's would collide with another workstation's.
    const WgNaglowka wgPodpisow = wgNaglowka(podpisy, QStringLiteral("BUF_JBSPRAWOZDPODPISY"), QStringLiteral("ID"));
    const WgNaglowka wgBledow = wgNaglowka(bledy, QStringLiteral("BUF_JBBLEDY"), QStringLiteral("IDBL"));
    const auto wstawZalezne = [this](const QString &tabela, const QString &kluczWlasny, Wartosci v, int id) {
        v.insert(QStringLiteral("IDSPRAW"), id);
        v.insert(QStringLiteral("BUF_ID"), BufId);
        wstaw(tabela, v, kluczWlasny);
    };
    for (int w = 0; w < x->liczbaWierszy(); ++w) {
        krok();
        const QString stary = x->tekst(w, QStringLiteral("IDSPRAW"));
        // Versions below 0 are the database's own placeholders, never a
        // report's; a fraction is no version either.
        // A version the header leaves blank is no version (the package's
        // reader refuses an empty one too).
        if (x->ma(QStringLiteral("WERSJA")) && x->wartosc(w, QStringLiteral("WERSJA")).isNull())
            throw EDatabaseError(QStringLiteral("Plik %1: rekord %2, pole 'WERSJA': wersja sprawozdania jest pusta; wersja musi "
                                                "być liczbą całkowitą od 0 wzwyż.")
                                     .arg(x->nazwaPliku())
                                     .arg(x->rekord(w)));
        if (const QVariant wersja = x->wartosc(w, QStringLiteral("WERSJA")); !wersja.isNull()) {
            const double v = wersja.toDouble();
            if (v < 0 || v != std::floor(v))
                throw EDatabaseError(QStringLiteral("Plik %1: rekord %2, pole 'WERSJA': wersja sprawozdania \"%3\" %4; wersja musi "
                                                    "być liczbą całkowitą od 0 wzwyż.")
                                         .arg(x->nazwaPliku())
                                         .arg(x->rekord(w))
                                         .arg(x->tekst(w, QStringLiteral("WERSJA")),
                                              v < 0 ? QStringLiteral("jest ujemna") : QStringLiteral("nie jest liczbą całkowitą")));
        }
        Wartosci h = kopiujWgNazw(*x, w, QStringLiteral("BUF_JBSPRAWOZD"),
                                  {QStringLiteral("IDSPRAW"), QStringLiteral("BUF_ID"), QStringLiteral("CZAST"), QStringLiteral("ZMIANA")}, true,
                                  klucz);
        h.insert(QStringLiteral("BUF_ID"), BufId);
        h.insert(QStringLiteral("CZAST"), 0);
        // A group's report of a type kept apart for groups (the combined
        // balance sheet) is received as the unit's type of its pair, as
        // every road receives it; its rows, in the member the units share,
        // go under it as a unit's do.
        h.insert(QStringLiteral("TYPSPR"), TypOdebrany(h.value(QStringLiteral("TYPSPR")).toString()));
        const int podtyp = h.value(QStringLiteral("PODTYP")).toInt();
        if (podtyp != 0 && m_podtypy.contains(podtyp))
            h.insert(QStringLiteral("PODTYP"), m_podtypy.value(podtyp));
        const int id = wstaw(QStringLiteral("BUF_JBSPRAWOZD"), h, QStringLiteral("IDSPRAW"));

        for (const Wartosci &v : wgParametrow.value(stary))
            wstawZalezne(QStringLiteral("BUF_JBSPRAWOZDPARAMS"), QStringLiteral("IDSPRAWOZDPARAMS"), v, id);
        // One signatories' row per report, the first.
        if (const QList<Wartosci> podpisyRaportu = wgPodpisow.value(stary); !podpisyRaportu.isEmpty())
            wstawZalezne(QStringLiteral("BUF_JBSPRAWOZDPODPISY"), QStringLiteral("ID"), podpisyRaportu.first(), id);
        for (const Wartosci &v : wgBledow.value(stary))
            wstawZalezne(QStringLiteral("BUF_JBBLEDY"), QStringLiteral("IDBL"), v, id);
    }
    krok();
}

void TdtmUnArchJB::wczytajJednostki()
{
    if (const CzlonDbf *i = czlon(CzlonWspolny::JstDop))
        for (int w = 0; w < i->liczbaWierszy(); ++w) {
            Wartosci v = kopiujWgNazw(*i, w, QStringLiteral("BUF_JBDOP"), {QStringLiteral("BUF_ID")}, true);
            v.insert(QStringLiteral("BUF_ID"), BufId);
            wstaw(QStringLiteral("BUF_JBDOP"), v);
        }
    if (const CzlonDbf *j = czlon(CzlonWspolny::JstObs))
        for (int w = 0; w < j->liczbaWierszy(); ++w) {
            Wartosci v = kopiujWgNazw(*j, w, QStringLiteral("BUF_JBOBS"), {QStringLiteral("BUF_ID")}, true);
            v.insert(QStringLiteral("BUF_ID"), BufId);
            wstaw(QStringLiteral("BUF_JBOBS"), v);
        }
    krok();
}

void TdtmUnArchJB::WczytajArchiwum()
{
    using Etap = OpisTypuSprawozdania::EtapArchiwum;
    CzyscBufor();
    wczytajPlany();
    wczytajNaglowki();
    wczytajJednostki();
    for (const QString &kod : typyArchiwum(Etap::Sprawozdania)) {
        WczytajTyp(kod);
        krok();
    }
    for (const QString &kod : typyArchiwum(Etap::PrzedPozycjami))
        WczytajTyp(kod);
    WczytajPozycjeBilansu();
    for (const QString &kod : typyArchiwum(Etap::PoPozycjach))
        WczytajTyp(kod);
    krok();
}

void TdtmUnArchJB::sprawdzNazwe(const CzlonDbf &m, bool prb)
{
    if (!KodyPliku)
        return;
    const KodyNazwyPliku &k = *KodyPliku;
    const QString folder = QFileInfo(m.plik()).absolutePath();
    const bool niezgodne = prb ? RekordyNiezgodnePRB(m.nazwaPliku(), folder, k.okres, k.rok)
                               : RekordyNiezgodneZNazwa(m.nazwaPliku(), folder, k.gt, k.gk, k.pk, k.wk, k.okres, k.rok);
    if (niezgodne)
        RekordyNiezgodne = true;
}

void TdtmUnArchJB::WczytajTyp(const QString &kod)
{
    wczytaj(rozpoznaj(kod));
}

void TdtmUnArchJB::wczytaj(const CzytanyKod &k)
{
    if (!k.czytany)
        return;
    const CzlonDbf *m = k.czlon ? czlon(*k.czlon) : nullptr;
    if (!m)
        return;
    const bool planowy = k.opis && k.opis->kluczPlanu;
    sprawdzNazwe(*m, k.opis && k.opis->archiwum == OpisTypuSprawozdania::Archiwum::Prb);
    if (planowy)
        wczytajWgPlanu(k, *m);
    else
        wczytajWiersze(k, *m);
}

void TdtmUnArchJB::wczytajWiersze(const CzytanyKod &k, const CzlonDbf &czytany)
{
    const CzlonDbf *m = &czytany;
    const QString &kod = k.kod;
    const QString tabela = QStringLiteral("BUF_") + k.czlon->tabela;
    if (m_wycofane.contains(kod)) {
        // The user declined a report of an old structure: nothing of the type is
        // read, and the report the archive's headers brought is withdrawn.
        TCofnijWBuforze c(m_bufor);
        c.TypSpr = kod;
        c.BufId = BufId;
        c.Cofnij();
        m_tabele.zapomnijZnaneWiersze();
        return;
    }
    // A type of an older structure has its rows fixed up as it declares, the
    // fix-ups seeing those of the fields they read that the member has.
    std::function<void(const QVariantMap &, QVariantMap &)> poprawki;
    QStringList polaPoprawek;
    if (k.opis && !k.opis->wczytywanie.dawnaStruktura.kolumny.isEmpty() && k.opis->wczytywanie.poprawki) {
        poprawki = k.opis->wczytywanie.poprawki;
        const QStringList &czytane = k.opis->wczytywanie.polaPoprawek;
        for (const db::DbfFieldDef &f : m->pola())
            if (czytane.isEmpty() || czytane.contains(f.name.toUpper()))
                polaPoprawek << f.name.toUpper();
    }
    // Rows naming the unit's balance positions are read with them only.
    const bool pozycje = k.opis && k.opis->wczytywanie.pozycjeBilansu;
    if (pozycje && !saPozycjeBilansu())
        return;
    bool brak = false;
    const auto zalaczniki = k.opis ? zalacznikiRaportu(k, &brak) : nullptr;
    if (brak)
        return;
    // The type reads the archive's shared remarks member with its rows (the
    // statements declare it among their members).
    const bool uwagi = k.opis && std::any_of(k.opis->czlonyArchiwum.cbegin(), k.opis->czlonyArchiwum.cend(),
                                             [](const CzlonTypu &c) { return c.tabela == QLatin1String("JBUWAGI"); });
    // Every record is one row of the table: their keys are taken at once.
    m_tabele.zarezerwujKlucze(tabela, m->liczbaWierszy());
    for (int w = 0; w < m->liczbaWierszy(); ++w) {
        // The row is read and checked before its unit and header are found or made of it.
        przygotujWiersz(tabela, *m, w);
        sprawdzKlasyfikacje(k, *m, w);
        UstawJednostkeBufora(*m, w);
        const int id = naglowek(k.typ, 0);
        if (poprawki) {
            // The amounts the fix-ups leave empty stay empty, as a plan row's do.
            QVariantMap pola, v;
            for (const QString &pole : std::as_const(polaPoprawek))
                pola.insert(pole, m->tekst(w, pole));
            poprawki(pola, v);
            Wartosci p;
            for (auto i = v.cbegin(); i != v.cend(); ++i)
                p.insert(i.key(), i.value());
            wstawWiersz(tabela, *m, w, id, false, p);
        } else if (pozycje) {
            // The position as the buffer numbered it when the positions were read.
            Wartosci p;
            const QVariant pozycja = m->wartosc(w, QStringLiteral("ID_BILPOZ"));
            if (!pozycja.isNull() && m_slownikBilPoz.contains(int(pozycja.toDouble())))
                p.insert(QStringLiteral("ID_BILPOZ"), m_slownikBilPoz.value(int(pozycja.toDouble())));
            wstawWiersz(tabela, *m, w, id, true, p);
        } else {
            wstawWiersz(tabela, *m, w, id, true, {});
        }
        if (zalaczniki)
            zalaczniki(*m, w, id);
        if (uwagi)
            ladujUwagi(*m, w, k, k.typ, id);
    }
    if (const OpisTypuSprawozdania *o = k.opis; o && o->wczytywanie.pozycje2010Od)
        przenumerujPozycje2010(tabela, o->wczytywanie.pozycje2010Od, o->wczytywanie.pozycje2010Do);
}

void TdtmUnArchJB::ladujUwagi(const CzlonDbf &m, int w, const CzytanyKod &k, const QString &typRaportu, int idSpraw)
{
    // A report's remarks are read once, all of them: the archive numbers
    // every remark 0, so the number cannot tell one remark from another.
    if (m_uwagiWczytane.contains(idSpraw))
        return;
    m_uwagiWczytane << idSpraw;
    const CzlonDbf *u = czytaj(SciezkaCzlonu(QStringLiteral("JBUWAGI")), {});
    if (!u || u->ma(QStringLiteral("RR")))
        return;
    // A remark goes with the report of its unit's fields and its type: every
    // remark is checked once, those of no report read too, and one without
    // them (it would be left out without a word) refuses the file.
    const QStringList pomin = {QStringLiteral("IDD"), QStringLiteral("IDSPRAW"), QStringLiteral("BUF_ID"), QStringLiteral("ID_JB"),
                               QStringLiteral("ID_JST")};
    if (!m_sprawdzoneCale.contains(u)) {
        m_sprawdzoneCale << u;
        for (int r = 0; r < u->liczbaWierszy(); ++r) {
            sprawdzPolaJednostki(*u, r, false, true);
            sprawdzWymagane(*u, r, QStringLiteral("TYPSPR"), QStringLiteral("TYPSPR"));
            kopiujWgNazw(*u, r, QStringLiteral("BUF_JBUWAGI"), pomin, false);
        }
    }
    const QString rok = m.tekst(w, QStringLiteral("ROK")), kw = m.tekst(w, QStringLiteral("KWARTAL")),
                  idJb = m.tekst(w, QStringLiteral("ID_JB"));
    // A unit's remarks come under its type, a group's combined balance
    // sheet's under the group's (or, written by an older sender, the
    // unit's): each is stored under the type of the report it came with.
    const QString &typ = k.typ, &typGrupy = k.typGrupy;
    for (int r = 0; r < u->liczbaWierszy(); ++r) {
        const QString typUwagi = u->tekst(r, QStringLiteral("TYPSPR"));
        if (u->tekst(r, QStringLiteral("ROK")) != rok || u->tekst(r, QStringLiteral("KWARTAL")) != kw
            || u->tekst(r, QStringLiteral("ID_JB")) != idJb
            || (typUwagi != typ && (typGrupy.isEmpty() || typUwagi != typGrupy)))
            continue;
        Wartosci v = kopiujWgNazw(*u, r, QStringLiteral("BUF_JBUWAGI"), pomin, false);
        v.insert(QStringLiteral("IDSPRAW"), idSpraw);
        v.insert(QStringLiteral("BUF_ID"), BufId);
        v.insert(QStringLiteral("ID_JB"), m_jedn.idJb);
        v.insert(QStringLiteral("ID_JST"), m_jedn.idJst);
        v.insert(QStringLiteral("IDU"), 0);
        v.insert(QStringLiteral("TYPSPR"), typRaportu);
        wstaw(QStringLiteral("BUF_JBUWAGI"), v);
    }
}

} // namespace import
