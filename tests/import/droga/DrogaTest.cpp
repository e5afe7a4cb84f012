// The whole road, on the storage under test: a unit's database holds one
// approved report of each type, with its findings, parameters and
// signatories, and sends them as an export archive (the dispatch writer) and,
// for the types the XML readers take, as XML packages. A JST's database, where
// the unit has another identifier, reads each into its buffer, matches the
// unit by its REGON and loads everything. Every header value the unit set and
// every row equal the unit's, under the JST's identifier of the unit.
//
// A type is one row of the table; a type the XML readers learn is one more
// row of the XML table.
#include "../ArchiwumImportu.h"
#include "core/schema/SchemaCatalogue.h"
#include "dispatch/PaczkaXml.h"
#include "import/dopasowanie/DopasowanieJB.h"
#include "import/wczytanie/WczytanieDoBazy.h"
#include "import/xml/TdtmUnArchXJB.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"

#include <cmath>

using namespace import;
using db::schema::ColumnKind;
using wysylka::ArchiwumEksportu;
using wysylka::RodzajWysylki;
using wysylka::TrybArchiwum;

namespace {

constexpr int kJbNadawcy = 11;
constexpr int kJbOdbiorcy = 31;

struct Typ {
    const char *typ;
    QList<const char *> tabele;
    int wiersze = 2;   // rows per table (one for a one-row report)
    const char *plan = nullptr;   // VAL1 of the report's plan entry (a planned report)
};

// The report types of the basic archive, each with its row tables.
const QList<Typ> &typyArchiwum()
{
    static const QList<Typ> t = {
        {"D", {"JBD2"}},   {"W", {"JBW2"}},   {"P", {"JBP2"}, 1}, {"U", {"JBU2"}, 1}, {"ST", {"JBRBST"}, 1},
        {"WS", {"JBWS"}},  {"UN", {"JBUN"}},  {"UZ", {"JBUZ"}},   {"NWS", {"JBNWS"}},
        {"N", {"JBN21", "JBN21B"}}, {"Z", {"JBZ2", "JBZ2KZ", "JBZ2PW", "JBZ2KP", "JBZ2JEDNOSTKI", "JBZ2ZB"}, 1},
        {"ZN", {"JBZN2"}, 2, "85"},
    };
    return t;
}

// The financial statements' archive: the statements with their remarks.
const QList<Typ> &typyBilansowe()
{
    static const QList<Typ> t = {{"ZS", {"JBZS"}}, {"FJ", {"JBFJ"}}};
    return t;
}

// The types the XML package writer and readers carry.
const QList<Typ> &typyXml()
{
    static const QList<Typ> t = {{"D", {"JBD2"}}, {"W", {"JBW2"}}};
    return t;
}

// A value as compared: amounts to the cent, dates as days, texts trimmed, empty as none.
QString norm(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("∅");
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double x = std::round(v.toDouble() * 100) / 100;
        return QString::number(x == 0.0 ? 0.0 : x, 'f', 2);
    }
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().date().toString(Qt::ISODate);
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray()).trimmed();
    default: {
        const QString s = v.toString().trimmed();
        return s.isEmpty() ? QStringLiteral("∅") : s;
    }
    }
}

class DrogaTest : public ArchiwumImportu {
protected:
    // The JST's database, a new one for each road.
    db::Database &odbiorca(const QString &nazwa)
    {
        const db::ConnectionSettings s = testing_support::kopiaBazyWzorcowej(m_dir.path(), nazwa);
        EXPECT_FALSE(s.path.isEmpty());
        m_odbiorca = std::make_unique<db::Database>(QStringLiteral("DB_") + nazwa);
        m_odbiorca->setSettings(s);
        m_odbiorca->open();
        db::Database &b = *m_odbiorca;
        // The same unit (by REGON) under the JST's own identifier, and another unit.
        for (const auto &[id, regon, nazwaJb] : {std::tuple{kJbOdbiorcy, "123456789", "Szkoła O'Neilla"},
                                                 std::tuple{kJbOdbiorcy + 1, "987654321", "Przedszkole"}}) {
            b.execute(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, NAZWA, REGON, REGON_2, WK, PK, GK, GT, PT) "
                                     "VALUES ('19', '4', 0, ?, ?, ?, ?, '00000', '12', '61', '01', '1', '1')"),
                      {kJst, id, QString::fromUtf8(nazwaJb), QString::fromLatin1(regon)});
            b.execute(QStringLiteral("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA) VALUES (?, ?, 1)"), {id, kJst});
        }
        if (b.isServer() && b.inTransaction())
            b.commit();
        return b;
    }

    // A value of every column of a row table but the common head and the keys.
    static QVariantMap wartosci(const QString &tabela, const QString &typ, int nr, const char *plan)
    {
        const auto def = SchemaCatalogue().tableAt(tabela);
        static const QSet<QString> wspolne = {"IDD", "IDSPRAW", "ID_JB", "ID_JST", "REGON", "REGON_2", "ROK", "KWARTAL",
                                              "WK", "PK", "GK", "GT", "PT", "UWAGI"};
        QVariantMap w;
        int j = 0;
        for (const auto &c : def->columns) {
            ++j;
            if (wspolne.contains(c.name) || !c.generator.isEmpty())
                continue;
            switch (c.kind) {
            case ColumnKind::VarChar:
            case ColumnKind::Char:
                w[c.name] = QStringLiteral("%1%2").arg(j % 10).arg(nr).left(c.size);
                break;
            case ColumnKind::SmallInt:
            case ColumnKind::Integer:
            case ColumnKind::BigInt:
                w[c.name] = 10 * nr + j;
                break;
            case ColumnKind::Double:
            case ColumnKind::Numeric:
                w[c.name] = 1000.25 + j + 0.5 * nr;
                break;
            case ColumnKind::Date:
                w[c.name] = QDate(2019, 12, 1 + (j + nr) % 28);
                break;
            default:
                break;
            }
        }
        const auto ustaw = [&](const char *k, const QVariant &v) {
            if (def->column(QLatin1String(k)))
                w[QLatin1String(k)] = v;
        };
        if (typ == QLatin1String("D") || typ == QLatin1String("W")) {
            ustaw("DZIAL", QStringLiteral("801"));
            // Paragraphs of the classification: revenue 0830 and 0970, expenditure 4010 and 4210.
            ustaw("ROZDZIAL", QStringLiteral("80101"));
            ustaw("STATUS", QStringLiteral("0"));
            if (typ == QLatin1String("D"))
                ustaw("PAR", nr == 0 ? QStringLiteral("083") : QStringLiteral("097"));
            else
                ustaw("PAR", nr == 0 ? QStringLiteral("401") : QStringLiteral("421"));
            ustaw("PAR4", QStringLiteral("0"));
            ustaw("KOD_GRPAR", QVariant());
        }
        if (typ.startsWith(QLatin1String("RB3"))) {
            // A planned report's rows name the plan entry's kind, section and chapter.
            ustaw("KOD", nr == 0 ? QStringLiteral("M") : QStringLiteral("X"));
            ustaw(typ == QLatin1String("RB34") ? "SYMBOL" : "RODZ", QLatin1String(plan));
            ustaw("DZIAL", QStringLiteral("801"));
            ustaw("ROZDZIAL", QStringLiteral("80101"));
            ustaw("PAR", nr == 0 ? QStringLiteral("083") : QStringLiteral("401"));
            ustaw("PAR4", QStringLiteral("0"));
        }
        if (typ == QLatin1String("RB34"))
            ustaw("STATUS", QStringLiteral("0"));
        if (typ == QLatin1String("ZN"))
            ustaw("CZESC", QLatin1String(plan));
        ustaw("DAT_SKW", QDate(2019, 12, 31));
        return w;
    }

    // The unit's approved reports, each with findings, a parameter and signatories.
    void raportyNadawcy(const QList<Typ> &typy)
    {
        jednostka(kJbNadawcy, QStringLiteral("Szkoła O'Neilla"));
        int id = 1000;
        for (const Typ &t : typy) {
            ++id;
            int podtyp = 0;
            if (t.plan) {
                podtyp = 700 + id;
                planRb(podtyp, kJbNadawcy, QLatin1String(t.typ), QLatin1String(t.plan));
            }
            sprawozdanie({id, kJbNadawcy, QLatin1String(t.typ), true, QStringLiteral("1"), false, podtyp});
            sql(QStringLiteral("UPDATE JBSPRAWOZD SET STAMP=?, OPERATOR='ADM' WHERE IDSPRAW=?"), {QStringLiteral("ST%1").arg(id), id});
            for (const char *tab : t.tabele)
                for (int nr = 0; nr < t.wiersze; ++nr)
                    wiersz(QLatin1String(tab), id, kJbNadawcy, wartosci(QLatin1String(tab), QLatin1String(t.typ), nr, t.plan));
            sql(QStringLiteral("INSERT INTO JBBLEDY (FORM, IDSPRAW, PRZEKAZ, TYP, OPIS, ROZNICA) VALUES (?, ?, '1', 'O', ?, 0.01)"),
                {QLatin1String(t.typ), id, QStringLiteral("uwaga weryfikacji %1").arg(t.typ)});
            sql(QStringLiteral("INSERT INTO JBSPRAWOZDPARAMS (IDSPRAW, NAZWA, WARTOSC) VALUES (?, 'P', ?)"),
                {id, QStringLiteral("wartość %1").arg(t.typ)});
            sql(QStringLiteral("INSERT INTO JBSPRAWOZDPODPISY (ID, IDSPRAW, PRZEWZARZ, SKARBNIK) VALUES (?, ?, ?, 'Łucja Żak')"),
                {id, id, QStringLiteral("Kierownik %1").arg(t.typ)});
            if (QLatin1String(t.typ) == "ZS" || QLatin1String(t.typ) == "FJ")
                sql(QStringLiteral("INSERT INTO JBUWAGI (IDSPRAW, ID_JB, ID_JST, REGON, REGON_2, ROK, KWARTAL, TYPSPR, IDU, UWAGIA1, "
                                   "UWAGIM1, UWAGIF1) VALUES (?, ?, ?, '123456789', '00000', '19', '4', ?, 3, ?, ?, 12.5)"),
                    {id, kJbNadawcy, kJst, QLatin1String(t.typ), QStringLiteral("uwaga %1").arg(t.typ),
                     QStringLiteral("Długa – ąę %1").arg(t.typ)});
        }
    }

    // The buffered unit matched by REGON and the buffer loaded, as the wizard does.
    void dopasujIWczytaj(db::Database &b, bool pelneArchiwum)
    {
        DopasowanieJB d(b, b);
        d.BufId = kBuf;
        d.RokPliku = QStringLiteral("19");
        d.OkresPliku = QStringLiteral("4");
        d.Dopas_PrzepiszJBDoMem();
        ASSERT_TRUE(d.WszystkieDopasowane());
        for (const WierszDopasowania &r : d.MemJB)
            ASSERT_EQ(r.ID_JB_New, kJbOdbiorcy) << r.REGON.toStdString();
        ASSERT_TRUE(d.ZatwierdzDopasowanie());
        dialogs->answer(ui::Button::Yes);
        dialogs->answer(ui::Button::Ok);
        WczytanieDoBazy w(b, kBuf);
        w.PelneArchiwum = pelneArchiwum;
        w.RokPliku = QStringLiteral("19");
        w.JednostkiDopasowane = QSet<int>{kJbOdbiorcy};
        EXPECT_TRUE(w.WczytajWszystkie()) << w.Wynik().Podsumowanie().toStdString();
        EXPECT_EQ(w.Wynik().odrzucone, 0) << w.Wynik().Podsumowanie().toStdString();
    }

    // Rows of a select as texts, in order, with the named columns left out.
    static QStringList tekst(db::Database &b, const QString &s, const QVariantList &w, const QSet<QString> &bez = {})
    {
        QStringList wynik;
        for (const QVariantMap &r : db::selectMaps(b, s, w)) {
            QStringList p;
            for (auto it = r.cbegin(); it != r.cend(); ++it)
                if (!bez.contains(it.key().toUpper()))
                    p << it.key().toUpper() + QLatin1Char('=') + norm(it.value());
            wynik << p.join(QStringLiteral("; "));
        }
        return wynik;
    }

    // Each report of the unit equals its loaded copy in the JST's database.
    // `zArchiwum`: findings, parameters and signatories travel too (the XML
    // package carries the report's rows and header only).
    void porownaj(db::Database &b, const QList<Typ> &typy, bool zArchiwum)
    {
        int id = 1000;
        for (const Typ &t : typy) {
            ++id;
            SCOPED_TRACE(t.typ);
            const QList<QVariantList> nB = testing_support::wiersze(
                b, QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB=? AND TYPSPR=?"), {kJbOdbiorcy, QLatin1String(t.typ)});
            ASSERT_EQ(nB.size(), 1);
            const int n = nB[0][0].toInt();
            const QString kolNag = QStringLiteral("ROK, OKRES, OKRES2, ID_JST, TYPSPR, WERSJA, DATAROZP, DATAZAK, DAT_SKW, STAMP, "
                                                  "UWAGI, CZAST, OPERATOR");
            EXPECT_EQ(tekst(b, QStringLiteral("SELECT %1 FROM JBSPRAWOZD WHERE IDSPRAW=?").arg(kolNag), {n}),
                      tekst(baza(), QStringLiteral("SELECT %1 FROM JBSPRAWOZD WHERE IDSPRAW=?").arg(kolNag), {id}));
            EXPECT_EQ(testing_support::wiersze(b, QStringLiteral("SELECT WERSJA, IDSPRAW FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR=?"),
                                               {kJbOdbiorcy, QLatin1String(t.typ)}),
                      (QList<QVariantList>{{1, n}}));
            for (const char *tab : t.tabele) {
                SCOPED_TRACE(tab);
                const QString s = QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW=? ORDER BY IDD").arg(QLatin1String(tab));
                const QStringList u = tekst(b, s, {n}, {"IDD", "IDSPRAW", "ID_JB"});
                EXPECT_EQ(u.size(), t.wiersze);
                EXPECT_EQ(u, tekst(baza(), s, {id}, {"IDD", "IDSPRAW", "ID_JB"}));
                EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW=? AND ID_JB<>?")
                                                        .arg(QLatin1String(tab)),
                                                  {n, kJbOdbiorcy}),
                          0);
            }
            if (t.plan) {
                // The plan entry came with the report, under the JST's unit, and names the report.
                const QString plan = QStringLiteral("SELECT p.TYPSPR, p.VAL1, p.DZIAL, p.ROZDZIAL FROM JBSPRAWPLAN p JOIN JBSPRAWOZD h "
                                                    "ON h.PODTYP=p.PODTYP WHERE h.IDSPRAW=? AND p.ID_JB=h.ID_JB");
                EXPECT_EQ(tekst(b, plan, {n}), tekst(baza(), plan, {id}));
                EXPECT_EQ(tekst(b, plan, {n}).size(), 1);
            }
            const QString uwagi = QStringLiteral("SELECT TYPSPR, UWAGIA1, UWAGIM1, UWAGIF1 FROM JBUWAGI WHERE IDSPRAW=?");
            EXPECT_EQ(tekst(b, uwagi, {n}), tekst(baza(), uwagi, {id}));
            if (zArchiwum) {
                const QString podpisy = QStringLiteral("SELECT PRZEWZARZ, SKARBNIK FROM JBSPRAWOZDPODPISY WHERE IDSPRAW=?");
                EXPECT_EQ(tekst(b, podpisy, {n}), tekst(baza(), podpisy, {id}));
                const QString bledy = QStringLiteral("SELECT FORM, TYP, OPIS, ROZNICA FROM JBBLEDY WHERE IDSPRAW=?");
                EXPECT_EQ(tekst(b, bledy, {n}), tekst(baza(), bledy, {id}));
                const QString parametr = QStringLiteral("SELECT WARTOSC FROM JBSPRAWOZDPARAMS WHERE IDSPRAW=? AND NAZWA='P'");
                EXPECT_EQ(tekst(b, parametr, {n}), tekst(baza(), parametr, {id}));
            }
        }
        // Nothing under the sender's identifier of the unit.
        EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE ID_JB<>?"), {kJbOdbiorcy}), 0);
    }

    std::unique_ptr<db::Database> m_odbiorca;
};

TEST_F(DrogaTest, ArchiwaJednostkiWczytaneDoBazyJst)
{
    for (const auto &[tryb, typy] : {std::pair{TrybArchiwum::Podstawowe, typyArchiwum()}, std::pair{TrybArchiwum::Bilansowe, typyBilansowe()}}) {
        SCOPED_TRACE(int(tryb));
        // The unit's database holds the reports of this archive alone.
        for (const char *t : {"JBSPRAWOZD", "JBSPRAWAKT", "JBOBS", "JBDOP", "JBBLEDY", "JBSPRAWOZDPARAMS", "JBSPRAWOZDPODPISY", "JBUWAGI",
                              "JBSPRAWPLAN"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        raportyNadawcy(typy);
        ArchiwumEksportu a(baza(), ustawienia(QStringLiteral("temp%1").arg(int(tryb))));
        const wysylka::WynikArchiwum w = a.Eksportuj(RodzajWysylki::Calosc, tryb);
        ASSERT_EQ(w.wyslane, typy.size());
        const QString k = rozpakujDoKatalogu(w.archiwum, w.haslo);
        const QString x = QStringLiteral("X") + w.nazwa.mid(1, w.nazwa.size() - 5) + QStringLiteral(".DBF");

        db::Database &b = odbiorca(QStringLiteral("jst_archiwum%1").arg(int(tryb)));
        TdtmUnArchJB s(b, b, kBuf, kJst);
        ASSERT_TRUE(s.WczytajDoBufora(x, k)) << dialogs->texts().join(u'\n').toStdString();
        dialogs->clear();
        dopasujIWczytaj(b, s.PelneArchiwum);
        porownaj(b, typy, true);
    }
}

TEST_F(DrogaTest, PaczkiXmlJednostkiWczytaneDoBazyJst)
{
    raportyNadawcy(typyXml());
    db::Database &b = odbiorca(QStringLiteral("jst_xml"));
    wysylka::TdtmArchX eksport(baza(), m_dir.filePath(QStringLiteral("xml")));
    TdtmUnArchXJB czytnik(b, kBuf);
    int id = 1000;
    for (const Typ &t : typyXml()) {
        SCOPED_TRACE(t.typ);
        const QString plik = m_dir.filePath(QStringLiteral("xml/%1.xml").arg(QLatin1String(t.typ)));
        ASSERT_EQ(eksport.ZapiszPaczke(plik, QLatin1String(t.typ), QStringLiteral("19"), QStringLiteral("4"), 0).zapisane,
                  (QList<int>{++id}));
        ASSERT_TRUE(czytnik.WczytajPlikXml(plik)) << czytnik.Blad().toStdString();
        dopasujIWczytaj(b, false);
    }
    porownaj(b, typyXml(), false);
}

} // namespace
