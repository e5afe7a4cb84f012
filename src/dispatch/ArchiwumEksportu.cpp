#include "dispatch/ArchiwumEksportu.h"

#include "core/uTypySpr.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/DbfTable.h"
#include "platform/db/PlikMemo.h"
#include "platform/db/Statement.h"
#include "platform/excel/ArchiwumZip.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/TransakcjaSprawozdan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

namespace wysylka {

struct ArchiwumEksportu::Profil {
    QList<CzlonArchiwum> czlony;
    QStringList typy;
    QString typZdarzenia;
    QString nazwa;            // archive file name
    QString bazowa;
    bool regonPoprawny = true;
    QStringList plikiLuzem;   // members also returned as loose files (debt-by-title group 3)
};

namespace {

QString tekstWartosci(const QVariant &v)
{
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());   // server memos come as UTF-8 bytes
    return v.toString();
}

QString tekstBezDopelnienia(const QVariant &v)
{
    QString s = tekstWartosci(v);
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// A database value as the member's field takes it.
QVariant wartoscDbf(const KolumnaCzlonu &k, const QVariant &v)
{
    if (k.logiczna) {
        // The flag is true exactly when its text is "T" (any case, blanks
        // trimmed). A flag never set stays unknown: written as false, an
        // unset NODATA would tell the JST that the report has rows.
        const QString t = tekstWartosci(v).trimmed();
        if (t.isEmpty())
            return {};
        return t.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
    }
    if (!v.isValid() || v.isNull())
        return {};
    switch (k.pole.type) {
    case db::FieldType::Date:
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        if (v.typeId() == QMetaType::QDate)
            return v;
        return QDate::fromString(tekstWartosci(v).left(10), Qt::ISODate);
    case db::FieldType::String:
    case db::FieldType::Memo: {
        const QString s = tekstBezDopelnienia(v);
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    default:
        return v;
    }
}

// One member table being written, with the source select of its rows.
struct Tabela {
    const CzlonArchiwum *czlon = nullptr;
    std::unique_ptr<db::DbfTable> dbf;
    int wiersze = 0;

    void dopisz(const QVector<QVariant> &wartosci, const std::function<void(const QString &, QVariant &)> &zmien = {})
    {
        dbf->append();
        for (int i = 0; i < czlon->kolumny.size(); ++i) {
            const KolumnaCzlonu &k = czlon->kolumny[i];
            QVariant v = k.wyrazenie.isEmpty() ? QVariant() : wartoscDbf(k, wartosci.value(i));
            if (zmien)
                zmien(k.pole.name, v);
            dbf->fields(i).setValue(v);
        }
        dbf->post();
        ++wiersze;
    }
};

QList<QVariantList> wybierzWiersze(db::Database &b, const QString &sql, const QVariantList &w = {})
{
    return db::selectRows(b, sql, w);
}

QString bladArchiwum(const QString &nazwa, const QString &powod)
{
    return QStringLiteral("Nie udało się przygotować archiwum %1:\n%2").arg(nazwa.isEmpty() ? QStringLiteral("wysyłki") : nazwa, powod);
}

// REGON and REGON_2 of a unit in the period's list of units, without their padding.
std::pair<QString, QString> regonyJednostki(db::Database &b, const OkresArchiwum &okres, int idJb)
{
    const QList<QVariantList> r = wybierzWiersze(
        b, QStringLiteral("SELECT REGON, REGON_2 FROM JBOBS WHERE ROK=? AND OKRES=? AND OKRES2=? AND ID_JB=?"),
        {okres.rok, okres.okres, okres.okres2, idJb});
    if (r.isEmpty())
        throw Exception(bladArchiwum({}, QStringLiteral("jednostki %1 nie ma w wykazie jednostek okresu.").arg(idJb)));
    return {tekstBezDopelnienia(r[0][0]), tekstBezDopelnienia(r[0][1])};
}

} // namespace

QString NazwaBazowaPRB(const OkresArchiwum &okres, const QString &regon, const QString &regon2Wybranej,
                       const QString &regon2Jednostki, bool *regonPoprawny)
{
    const QString r = regon.trimmed();
    const bool poprawny = r.size() == 9;
    if (regonPoprawny)
        *regonPoprawny = poprawny;
    QString n = poprawny ? r : QStringLiteral("GU") + okres.wk + okres.pk + okres.gk + okres.gt;
    n += QStringLiteral("_") + okres.kod + QStringLiteral("_") + okres.rok + QStringLiteral("JB") + regon2Wybranej.trimmed()
        + regon2Jednostki.trimmed();
    return n;
}

void KopiujPliki(const QStringList &pliki, const QString &folder)
{
    const auto blad = [&](const QString &powod) {
        return Exception(QStringLiteral("Kopiowanie pliku do katalogu:\r%1\rnie powiodło się!\n%2")
                             .arg(QDir::toNativeSeparators(folder), powod));
    };
    if (folder.isEmpty() || !QDir().mkpath(folder))
        throw blad(QStringLiteral("Nie można utworzyć katalogu."));
    for (const QString &plik : pliki) {
        const QString cel = QDir(folder).filePath(QFileInfo(plik).fileName());
        if (QFileInfo(cel) == QFileInfo(plik))
            continue;
        const QString tymczasowy = cel + QStringLiteral(".part");
        QFile::remove(tymczasowy);
        QFile zrodlo(plik);
        if (!zrodlo.copy(tymczasowy))
            throw blad(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(plik), zrodlo.errorString()));
        QFile::remove(cel);
        if (!QFile::rename(tymczasowy, cel)) {
            QFile::remove(tymczasowy);
            throw blad(QStringLiteral("Nie można zapisać pliku %1.").arg(QDir::toNativeSeparators(cel)));
        }
    }
}

QString NazwaArchiwumPRB(const QString &bazowa)
{
    return (QStringLiteral("PRB__") + bazowa + QStringLiteral(".ZIP")).toUpper();
}

ArchiwumEksportu::ArchiwumEksportu(db::Database &baza, UstawieniaArchiwum ustawienia)
    : m_baza(baza), m_u(std::move(ustawienia))
{
}

WyborSprawozdan ArchiwumEksportu::Wybierz(RodzajWysylki rodzaj, TrybArchiwum tryb, int idJb, int idZdarzenia) const
{
    Profil p;
    p.typy = TypySprawozdanTrybu(tryb);
    return wybierz(p, rodzaj, idJb, idZdarzenia);
}

WyborSprawozdan ArchiwumEksportu::wybierz(const Profil &p, RodzajWysylki rodzaj, int idJb, int idZdarzenia) const
{
    const OkresArchiwum &o = m_u.okres;
    QString sql = QStringLiteral(
        "SELECT S.IDSPRAW, S.ID_JB, S.ID_JST, S.TYPSPR, S.PODTYP, S.DATAZAK, S.DATAWYSLANIA FROM JBSPRAWOZD S "
        "JOIN JBOBS J ON J.ROK=S.ROK AND J.OKRES=S.OKRES AND J.OKRES2=S.OKRES2 AND J.ID_JST=S.ID_JST AND J.ID_JB=S.ID_JB "
        "WHERE S.ROK=? AND S.OKRES=? AND S.OKRES2=? AND S.CZAST=0");
    QVariantList w = {o.rok, o.okres, o.okres2};
    if (rodzaj == RodzajWysylki::Powtorka) {
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM ZDARZSPR Z WHERE Z.IDSPRAW=S.IDSPRAW AND Z.ID_ZD=?)");
        w << idZdarzenia;
    } else {
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM JBSPRAWAKT A WHERE A.IDSPRAW=S.IDSPRAW AND A.PRZEKAZ='1')");
        if (rodzaj == RodzajWysylki::NieWyslane)
            sql += QStringLiteral(" AND S.DATAWYSLANIA IS NULL");
        if (rodzaj == RodzajWysylki::JednaJB) {
            sql += QStringLiteral(" AND S.ID_JB=?");
            w << idJb;
        }
    }
    sql += QStringLiteral(" ORDER BY J.NAZWA, S.ID_JB, S.ID_JST, S.TYPSPR, S.PODTYP, S.IDSPRAW");

    WyborSprawozdan wynik;
    for (const QVariantList &r : wybierzWiersze(m_baza, sql, w)) {
        SprawozdanieWysylki s;
        s.idSprawozdania = r[0].toInt();
        s.idJb = r[1].toInt();
        s.idJst = r[2].toInt();
        s.typ = tekstBezDopelnienia(r[3]);
        s.podtyp = r[4].toInt();
        s.wyslane = !(r[6].isNull() || !r[6].isValid());
        if (!p.typy.contains(s.typ))
            continue;
        const OpisTypuSprawozdania *opisTypu = TypySprawozdan::Opis(s.typ, o.koniec);
        if (o.blokadaRb34 && opisTypu && opisTypu->wstrzymanyCzastkowy) {
            // The report's own plan row: its unit's row with its PODTYP.
            const QList<QVariantList> plan = wybierzWiersze(
                m_baza, QStringLiteral("SELECT VAL1 FROM JBSPRAWPLAN WHERE PODTYP=? AND ID_JST=? AND ID_JB=?"),
                {s.podtyp, s.idJst, s.idJb});
            if (!plan.isEmpty() && tekstBezDopelnienia(plan[0][0]).trimmed() != QLatin1String("0"))
                continue;
        }
        const QVariant zak = r[5];
        const QDate dataZak = zak.typeId() == QMetaType::QDateTime ? zak.toDateTime().date() : zak.toDate();
        if (!NaglowkiSprawozdan::Zatwierdzona(dataZak)) {
            ++wynik.niezatwierdzone;
            continue;
        }
        wynik.sprawozdania << s;
    }
    return wynik;
}

WynikArchiwum ArchiwumEksportu::Eksportuj(RodzajWysylki rodzaj, TrybArchiwum tryb, int idJb, int idZdarzenia)
{
    Profil p;
    p.typy = TypySprawozdanTrybu(tryb);
    p.typZdarzenia = TypZdarzenia(tryb);
    QString regon;
    if (rodzaj == RodzajWysylki::JednaJB) {
        const auto [r1, r2] = regonyJednostki(m_baza, m_u.okres, idJb);
        regon = r1.trimmed() + r2.trimmed();
    }
    p.bazowa = NazwaBazowa(m_u.okres, regon);
    p.nazwa = NazwaArchiwum(tryb, p.bazowa);
    p.czlony = CzlonyArchiwum(tryb, m_u.okres);
    return eksportuj(p, rodzaj, idJb, idZdarzenia);
}

WyborSprawozdan ArchiwumEksportu::WybierzPRB(RodzajWysylki rodzaj, int idJb, int idZdarzenia) const
{
    Profil p;
    p.typy = TypySprawozdanPRB();
    return wybierz(p, rodzaj, idJb, idZdarzenia);
}

WynikArchiwum ArchiwumEksportu::EksportujPRB(RodzajWysylki rodzaj, int grupa, const QString &regonJst,
                                             const QString &regon2Wybranej, int idJb, int idZdarzenia)
{
    Profil p;
    p.typy = TypySprawozdanPRB();
    p.typZdarzenia = QStringLiteral("ExZN");
    QString regon = regonJst, regon2;
    if (rodzaj == RodzajWysylki::JednaJB) {
        std::tie(regon, regon2) = regonyJednostki(m_baza, m_u.okres, idJb);
    }
    p.bazowa = NazwaBazowaPRB(m_u.okres, regon, regon2Wybranej, regon2, &p.regonPoprawny);
    p.nazwa = NazwaArchiwumPRB(p.bazowa);
    p.czlony = CzlonyArchiwumPRB();
    if (grupa == 3)
        for (const CzlonArchiwum &c : std::as_const(p.czlony))
            if (c.rodzaj == RodzajCzlonu::Wiersze)   // the report-row tables
                p.plikiLuzem << c.litera;
    return eksportuj(p, rodzaj, idJb, idZdarzenia);
}

namespace {

// Nothing of an earlier export may reach this archive.
void oproznijKatalog(const QDir &roboczy)
{
    uTypySpr::UsunPliki(roboczy.path());
    for (const QFileInfo &f : roboczy.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        throw Exception(QStringLiteral("nie można usunąć pliku %1 z katalogu roboczego.")
                            .arg(QDir::toNativeSeparators(f.filePath())));
}

// The member tables of one archive while they are written: each made empty
// in the working folder, filled from the database report by report, closed
// into the list of the archive's files.
class ZapisCzlonow {
public:
    explicit ZapisCzlonow(db::Database &baza) : m_baza(baza) {}

    void utworz(const QList<CzlonArchiwum> &czlony, const QDir &roboczy, const QString &bazowa)
    {
        // Two members under one name would write one file over the other.
        QHash<QString, const CzlonArchiwum *> nazwy;
        for (const CzlonArchiwum &c : czlony) {
            const QString plik = c.nazwaPliku(bazowa).toUpper();
            if (const CzlonArchiwum *inny = nazwy.value(plik))
                throw Exception(QStringLiteral("dwa człony archiwum mają jeden plik %1: %2 i %3.")
                                    .arg(c.nazwaPliku(bazowa), opisCzlonu(*inny), opisCzlonu(c)));
            nazwy.insert(plik, &c);
        }
        for (const CzlonArchiwum &c : czlony) {
            Tabela t;
            t.czlon = &c;
            t.dbf = std::make_unique<db::DbfTable>(nullptr, roboczy.filePath(c.nazwaPliku(bazowa)));
            t.dbf->createTable(c.polaDbf());
            m_tabele.push_back(std::move(t));
        }
    }

    // The member taken from a stored table; nullptr when the archive has none.
    Tabela *tabela(const QString &zrodlo)
    {
        for (Tabela &t : m_tabele)
            if (t.czlon->tabela == zrodlo)
                return &t;
        return nullptr;
    }
    // The member of report rows taken from a stored table.
    Tabela *tabelaWierszy(const QString &zrodlo)
    {
        for (Tabela &t : m_tabele)
            if (t.czlon->rodzaj == RodzajCzlonu::Wiersze && t.czlon->tabela == zrodlo)
                return &t;
        return nullptr;
    }

    // The member's rows of the condition (with its own), each changed by `zmien`; how many.
    int przepisz(Tabela *t, const QString &warunek, const QVariantList &w,
                 const std::function<void(const QString &, QVariant &)> &zmien = {})
    {
        if (!t)
            return 0;
        // The member's own condition goes before the order of the rows.
        QString w0 = warunek, porzadek;
        const qsizetype o = warunek.indexOf(QLatin1String(" ORDER BY "));
        if (o >= 0) {
            w0 = warunek.left(o);
            porzadek = warunek.mid(o);
        }
        QString sql = t->czlon->zapytanie() + QStringLiteral(" WHERE ") + w0;
        if (!t->czlon->warunek.isEmpty())
            sql += QStringLiteral(" AND ") + t->czlon->warunek;
        sql += porzadek;
        int n = 0;
        db::Statement st(m_baza, sql);
        st.bindAll(w);
        st.exec();
        while (st.next()) {
            QVector<QVariant> wartosci;
            int kol = 0;
            for (const KolumnaCzlonu &k : t->czlon->kolumny)
                wartosci << (k.wyrazenie.isEmpty() ? QVariant() : st.value(kol++));
            t->dopisz(wartosci, zmien);
            ++n;
        }
        return n;
    }

    // The first row of the member's select with the condition, when there is one.
    void przepiszPierwszy(Tabela *t, const QString &warunek, const QVariantList &w)
    {
        const QList<QVariantList> r = wybierzWiersze(m_baza, t->czlon->zapytanie() + QStringLiteral(" WHERE ") + warunek, w);
        if (!r.isEmpty())
            t->dopisz(QVector<QVariant>(r[0].begin(), r[0].end()));
    }

    // One report: its header with its passed-on errors counted and the
    // dispatch date, parameters, first signatories, rows, remarks and errors.
    void przepiszSprawozdanie(const SprawozdanieWysylki &s, const OkresArchiwum &o, const QDateTime &teraz, bool uwagi)
    {
        const QVariantList id = {s.idSprawozdania};
        int countB = 0, countO = 0, countI = 0;
        for (const QVariantList &r : wybierzWiersze(
                 m_baza, QStringLiteral("SELECT TYP FROM JBBLEDY WHERE IDSPRAW=? AND PRZEKAZ='1'"), id)) {
            const QString typ = tekstBezDopelnienia(r[0]).trimmed();
            countB += typ == QLatin1String("B") || typ == QLatin1String("K");
            countO += typ == QLatin1String("O");
            countI += typ == QLatin1String("K");
        }
        przepisz(tabela(QStringLiteral("JBSPRAWOZD")), QStringLiteral("IDSPRAW=?"), id,
                 [&](const QString &pole, QVariant &v) {
                     if (pole == QLatin1String("DATAWYSLAN") && v.isNull())
                         v = teraz.date();
                     else if (pole == QLatin1String("COUNTB"))
                         v = countB;
                     else if (pole == QLatin1String("COUNTO"))
                         v = countO;
                     else if (pole == QLatin1String("COUNTI"))
                         v = countI;
                 });
        przepisz(tabela(QStringLiteral("JBSPRAWOZDPARAMS")), QStringLiteral("IDSPRAW=? ORDER BY IDSPRAWOZDPARAMS"), id);
        przepiszPierwszy(tabela(QStringLiteral("JBSPRAWOZDPODPISY")), QStringLiteral("IDSPRAW=? ORDER BY ID"), id);
        // The rows by type: each row member the type declares for the
        // period that this archive has (the annual members in the archive
        // of the year's last quarter only).
        if (const OpisTypuSprawozdania *opisTypu = TypySprawozdan::Opis(s.typ, o.koniec))
            for (const OpisTypuSprawozdania::CzlonArchiwum &c : opisTypu->czlonyArchiwum)
                if (!c.tylkoRoczne || o.kod == QLatin1String("4"))
                    przepisz(tabelaWierszy(c.tabela), QStringLiteral("IDSPRAW=? ORDER BY IDD"), id);
        if (uwagi)
            przepisz(tabela(QStringLiteral("JBUWAGI")), QStringLiteral("IDSPRAW=? ORDER BY IDD"), id,
                     [](const QString &pole, QVariant &v) {
                         if (pole == QLatin1String("IDU"))
                             v = 0;
                     });
        przepisz(tabela(QStringLiteral("JBBLEDY")), QStringLiteral("IDSPRAW=? AND PRZEKAZ='1' ORDER BY IDBL"), id);
    }

    // After a unit's last report: its unit-list row, its first data row, its
    // plan rows and, for the balance archive, its balance positions (each once
    // in the archive).
    void przepiszJednostke(const SprawozdanieWysylki &s, const OkresArchiwum &o, QSet<int> &pozycjeBilansu)
    {
        przepisz(tabela(QStringLiteral("JBOBS")), QStringLiteral("ROK=? AND OKRES=? AND OKRES2=? AND ID_JST=? AND ID_JB=?"),
                 {o.rok, o.okres, o.okres2, s.idJst, s.idJb});
        przepiszPierwszy(tabela(QStringLiteral("JBDOP")), QStringLiteral("ID_JST=? AND ID_JB=? ORDER BY HISTORIA"),
                         {s.idJst, s.idJb});
        przepisz(tabela(QStringLiteral("JBSPRAWPLAN")),
                 QStringLiteral("ID_JST=? AND ID_JB=? AND ROK=? AND KWARTAL=? AND OKRES2=? "
                                "AND (IVAL4 IS NULL OR IVAL4<=0) ORDER BY PODTYP"),
                 {s.idJst, s.idJb, o.rok, o.okres, o.okres2});
        if (Tabela *bil = tabela(QStringLiteral("JBBILPOZ"))) {
            const int kolId = 0;   // ID_BILPOZ is the table's first column
            const QList<QVariantList> r = wybierzWiersze(
                m_baza,
                bil->czlon->zapytanie()
                    + QStringLiteral(" WHERE ID_JST=? AND ROK=? AND OKRES=? AND OKRES2=? AND (ID_JB=0 OR ID_JB=?) "
                                     "ORDER BY ID_JB, ID_BILPOZ"),
                {s.idJst, o.rok, o.okres, o.okres2, s.idJb});
            for (const QVariantList &w : r) {
                const int idPoz = w[kolId].toInt();
                if (pozycjeBilansu.contains(idPoz))
                    continue;
                pozycjeBilansu.insert(idPoz);
                bil->dopisz(QVector<QVariant>(w.begin(), w.end()));
            }
        }
    }

    // The members closed, in the archive's order, with their memo files; the
    // loose members (and their memo files, made empty where a member has
    // none) or else every file of the archive added to `luzem`.
    QList<excel::PlikArchiwumZip> zamknij(const QStringList &plikiLuzem, QStringList &luzem)
    {
        QList<excel::PlikArchiwumZip> pliki;
        for (Tabela &t : m_tabele) {
            t.dbf->close();
            const QString plik = t.dbf->fileName();
            pliki << excel::PlikArchiwumZip{QFileInfo(plik).fileName(), plik};
            if (t.czlon->maMemo()) {
                const QString memo = db::PlikMemo::plikTabeli(plik);
                pliki << excel::PlikArchiwumZip{QFileInfo(memo).fileName(), memo};
            }
            if (plikiLuzem.contains(t.czlon->litera)) {
                luzem << plik;
                luzem << db::PlikMemo::plikTabeli(plik);
                if (!t.czlon->maMemo())
                    db::PlikMemo::utworz(luzem.last());
            }
        }
        if (plikiLuzem.isEmpty())
            for (const excel::PlikArchiwumZip &z : std::as_const(pliki))
                luzem << z.sciezka;
        return pliki;
    }

    // The member a file of the archive (its table or memo file) was written
    // from, for a message ("plik T9456101JB.DBF (człon ST tabeli JBRBST, typ ST)").
    QString opisPliku(const QString &nazwa) const
    {
        const QString rdzen = QFileInfo(nazwa).completeBaseName();
        for (const Tabela &t : m_tabele)
            if (QFileInfo(t.dbf->fileName()).completeBaseName().compare(rdzen, Qt::CaseInsensitive) == 0)
                return QStringLiteral("plik %1 (%2)").arg(nazwa, opisCzlonu(*t.czlon));
        return QStringLiteral("plik %1").arg(nazwa);
    }

    // The member by its code and table, with the types declaring it.
    static QString opisCzlonu(const CzlonArchiwum &c)
    {
        QStringList typy;
        for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
            for (const OpisTypuSprawozdania::CzlonArchiwum &d : o.czlonyArchiwum)
                if (!c.kod.isEmpty() && d.kod == c.kod && d.tabela == c.tabela && !typy.contains(o.kod))
                    typy << o.kod;
        QString opis = QStringLiteral("człon %1").arg(c.kod.isEmpty() ? c.litera : c.kod);
        if (!c.tabela.isEmpty())
            opis += QStringLiteral(" tabeli %1").arg(c.tabela);
        if (!typy.isEmpty())
            opis += (typy.size() == 1 ? QStringLiteral(", typ ") : QStringLiteral(", typy ")) + typy.join(QStringLiteral(", "));
        return opis;
    }

    // The tables let go (their files closed), before the files are removed.
    void zwolnij() { m_tabele.clear(); }

private:
    db::Database &m_baza;
    std::vector<Tabela> m_tabele;
};

// The archive written with its password, read back whole and compared with
// the members before anything is recorded.
// The message names the first file read back other than written, with the
// member it was written from.
void zapiszIPorownaj(const QString &sciezka, const QList<excel::PlikArchiwumZip> &pliki, const QString &haslo,
                     const ZapisCzlonow &czlony)
{
    excel::zapiszArchiwumZip(sciezka, pliki, haslo);
    const auto odczytane = excel::czytajArchiwumZip(sciezka, haslo);
    for (int i = 0; i < pliki.size() || i < odczytane.size(); ++i) {
        if (i < pliki.size() && i < odczytane.size()) {
            QFile f(pliki[i].sciezka);
            if (odczytane[i].first == pliki[i].nazwa && f.open(QIODevice::ReadOnly) && f.readAll() == odczytane[i].second)
                continue;
        }
        throw Exception(QStringLiteral("archiwum %1 po zapisaniu różni się od plików, z których powstało: %2.")
                            .arg(QDir::toNativeSeparators(sciezka),
                                 czlony.opisPliku(i < pliki.size() ? pliki[i].nazwa : odczytane[i].first)));
    }
}

// The dispatch recorded in one transaction: the event of `typZdarzenia` with
// its comment, its reports and the dispatch dates of those not sent before
// (a summary Rb-3x report also stamps its part reports). The event's id into `wynik`.
void zapiszWysylke(db::Database &baza, const QString &typZdarzenia, const OkresArchiwum &o, const QDateTime &teraz,
                   const WyborSprawozdan &wybor, WynikArchiwum &wynik)
{
    TransakcjaSprawozdan tr(&baza);
    db::Statement zd(baza, QStringLiteral("INSERT INTO ZDARZEN (TYP, ROK, OKRES, OKRES2, DATA, TSTAMP, KOMENTARZ) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    zd.returning({QStringLiteral("ID_ZD")}, QStringLiteral("ZDARZEN"));
    zd.bindAll({typZdarzenia, o.rok, o.okres, o.okres2, teraz, teraz,
                QStringLiteral("Eksport sprawozdań. Wysłano %1, spr. nie zatw. %2.").arg(wynik.wyslane).arg(wynik.niezatwierdzone)});
    zd.exec();
    const QVariantList klucz = zd.generatedKey();
    if (klucz.isEmpty() || klucz[0].toInt() <= 0)
        throw Exception(QStringLiteral("baza danych nie nadała numeru zdarzeniu wysyłki."));
    wynik.idZdarzenia = klucz[0].toInt();
    for (const SprawozdanieWysylki &s : wybor.sprawozdania) {
        if (!s.wyslane) {
            baza.execute(QStringLiteral("UPDATE JBSPRAWOZD SET DATAWYSLANIA=? WHERE IDSPRAW=?"), {teraz, s.idSprawozdania});
            if (s.typ.startsWith(QLatin1String("RB3"))) {
                // A summary report (plan IVAL4 -1) also stamps its part reports.
                const QList<QVariantList> plan = wybierzWiersze(
                    baza, QStringLiteral("SELECT IVAL4 FROM JBSPRAWPLAN WHERE PODTYP=?"), {s.podtyp});
                if (!plan.isEmpty() && !plan[0][0].isNull() && plan[0][0].toInt() == -1)
                    baza.execute(QStringLiteral("UPDATE JBSPRAWOZD SET DATAWYSLANIA=? WHERE IDSPRAW IN "
                                                "(SELECT A.IDSPRAW FROM JBSPRAWPLAN P, JBSPRAWAKT A "
                                                "WHERE P.PODTYP=A.PODTYP AND P.IVAL4=?)"),
                                 {teraz, s.podtyp});
            }
        }
        baza.execute(QStringLiteral("INSERT INTO ZDARZSPR (ID_ZD, IDSPRAW) VALUES (?, ?)"), {wynik.idZdarzenia, s.idSprawozdania});
    }
    tr.zatwierdz();
}

} // namespace

WynikArchiwum ArchiwumEksportu::eksportuj(const Profil &p, RodzajWysylki rodzaj, int idJb, int idZdarzenia)
{
    const OkresArchiwum &o = m_u.okres;
    WynikArchiwum wynik;
    wynik.nazwa = p.nazwa;
    wynik.haslo = uTypySpr::HasloArchiwum(p.nazwa);
    wynik.regonPoprawny = p.regonPoprawny;
    wynik.moment = QDateTime::currentDateTime();
    wynik.moment.setTime(QTime(wynik.moment.time().hour(), wynik.moment.time().minute(), wynik.moment.time().second()));
    const QDateTime teraz = wynik.moment;

    if (m_u.folderRoboczy.isEmpty())
        throw Exception(bladArchiwum(p.nazwa, QStringLiteral("nie podano katalogu roboczego stanowiska.")));
    const QDir roboczy(m_u.folderRoboczy);
    if (!QDir().mkpath(roboczy.path()))
        throw Exception(bladArchiwum(p.nazwa, QStringLiteral("nie można utworzyć katalogu roboczego %1.")
                                                  .arg(QDir::toNativeSeparators(roboczy.path()))));
    const QString sciezkaArchiwum = roboczy.filePath(p.nazwa);
    const QString sciezkaKopii = m_u.folderArchiwum.isEmpty() ? QString() : QDir(m_u.folderArchiwum).filePath(p.nazwa);
    // What this export leaves behind when it fails.
    const auto sprzatnij = [&] {
        QFile::remove(sciezkaArchiwum);
        if (!sciezkaKopii.isEmpty())
            QFile::remove(sciezkaKopii);
    };

    ZapisCzlonow czlony(m_baza);
    WyborSprawozdan wybor;
    try {
        oproznijKatalog(roboczy);
        czlony.utworz(p.czlony, roboczy, p.bazowa);
        wybor = wybierz(p, rodzaj, idJb, idZdarzenia);
        wynik.niezatwierdzone = wybor.niezatwierdzone;
        const bool uwagi = czlony.tabela(QStringLiteral("JBUWAGI")) != nullptr;
        QSet<int> pozycjeBilansu;
        for (int i = 0; i < wybor.sprawozdania.size(); ++i) {
            const SprawozdanieWysylki &s = wybor.sprawozdania[i];
            czlony.przepiszSprawozdanie(s, o, teraz, uwagi);
            ++wynik.wyslane;
            const bool ostatniJednostki = i + 1 == wybor.sprawozdania.size()
                || wybor.sprawozdania[i + 1].idJb != s.idJb || wybor.sprawozdania[i + 1].idJst != s.idJst;
            if (ostatniJednostki)
                czlony.przepiszJednostke(s, o, pozycjeBilansu);
            if (m_u.postep)
                m_u.postep(i + 1, int(wybor.sprawozdania.size()));
        }
        czlony.przepisz(czlony.tabela(QStringLiteral("CONF")), QStringLiteral("1=1 ORDER BY IDPAR"), {});

        const QList<excel::PlikArchiwumZip> pliki = czlony.zamknij(p.plikiLuzem, wynik.pliki);
        zapiszIPorownaj(sciezkaArchiwum, pliki, wynik.haslo, czlony);
        wynik.archiwum = sciezkaArchiwum;
        if (!sciezkaKopii.isEmpty()) {
            if (!QDir().mkpath(m_u.folderArchiwum))
                throw Exception(QStringLiteral("nie można utworzyć katalogu archiwum %1.")
                                    .arg(QDir::toNativeSeparators(m_u.folderArchiwum)));
            zapiszIPorownaj(sciezkaKopii, pliki, {}, czlony);
            wynik.kopia = sciezkaKopii;
        }
    } catch (const Exception &e) {
        czlony.zwolnij();
        sprzatnij();
        throw Exception(bladArchiwum(p.nazwa, e.message()));
    } catch (const std::exception &e) {
        czlony.zwolnij();
        sprzatnij();
        throw Exception(bladArchiwum(p.nazwa, QString::fromLocal8Bit(e.what())));
    }
    czlony.zwolnij();

    if (rodzaj == RodzajWysylki::Powtorka)
        return wynik;
    try {
        zapiszWysylke(m_baza, p.typZdarzenia, o, teraz, wybor, wynik);
    } catch (const Exception &e) {
        sprzatnij();
        throw Exception(QStringLiteral("Nie udało się zapisać wysyłki archiwum %1 w bazie danych; żadne sprawozdanie nie "
                                       "zostało oznaczone jako wysłane, a archiwum usunięto.\n%2")
                            .arg(p.nazwa, e.message()));
    }
    return wynik;
}

} // namespace wysylka
