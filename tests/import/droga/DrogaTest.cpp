// The whole road, on the storage under test: a unit's database holds one
// approved report of each type, with its findings, parameters and
// signatories, and sends them as export archives (the dispatch writer: the
// basic one, the Rb-50/Rb-27ZZ one, the financial statements' one with the
// balance positions, the debt-by-title one) and, for the types the export
// wizard's package writer and the XML readers both carry, as XML packages. A
// JST's database, where the unit has another identifier, reads each into its
// buffer, matches the unit by its REGON and loads everything. Every header
// value the unit set and every row equal the unit's, under the JST's
// identifier of the unit; a planned report finds its plan entry; a balance
// row stands on the JST's counterpart of its position; a signed report keeps
// its stored XML and its signature.
//
// A type is one row of its archive's table; a type the XML readers learn is
// one more row of the XML table. The package writer writes no B-Jed, and no
// writer sends a report's own XML and signatures: the signed report's are put
// into the buffer as the reader of signed packages leaves them, and the load
// must keep them.
#include "../ArchiwumImportu.h"
#include "../KluczePaczek.h"
#include "TekstyWierszy.h"
#include "core/schema/SchemaCatalogue.h"
#include "dispatch/PaczkaXml.h"
#include "dispatch/PodpisSprawozdania.h"
#include "import/archiwum/RozpakowanieArchiwum.h"
#include "import/dopasowanie/DopasowanieJB.h"
#include "import/kreator/DyskWizJB.h"
#include "import/wczytanie/WczytanieDoBazy.h"
#include "import/xml/TdtmImport.h"
#include "import/xml/TdtmUnArchXJB.h"
#include "platform/base/Errors.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"

#include <cmath>
#include <deque>
#include <functional>
#include <stdexcept>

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
    // The chapter of a planned Rb-30..33 report (its plan entry and rows);
    // empty: a plan of the section alone.
    const char *rozdzial = "80101";
};

// The archives of the writer, each with its report types and row tables.
enum class Rodzaj { Podstawowe, Rb50Rbzz, Bilansowe, Prb };
struct Archiwum {
    Rodzaj rodzaj;
    QList<Typ> typy;
};

const QList<Archiwum> &archiwa()
{
    static const QList<Archiwum> a = {
        {Rodzaj::Podstawowe,
         {
             {"D", {"JBD2"}},   {"W", {"JBW2"}},   {"P", {"JBP2"}, 1}, {"U", {"JBU2"}, 1}, {"ST", {"JBRBST"}, 1},
             {"WS", {"JBWS"}},  {"UN", {"JBUN"}},  {"UZ", {"JBUZ"}},   {"NWS", {"JBNWS"}},
             {"N", {"JBN21", "JBN21B"}}, {"Z", {"JBZ2", "JBZ2KZ", "JBZ2PW", "JBZ2KP", "JBZ2JEDNOSTKI", "JBZ2ZB"}, 1},
             {"ZN", {"JBZN2"}, 2, "85/02"},
             {"RB30", {"JBRB30"}, 2, "A1"},
             // A plan of a section alone: its entry has no chapter.
             {"RB31", {"JBRB31"}, 2, "B2", ""},
             {"RB32", {"JBRB32"}, 2, "C3"},
             {"RB33", {"JBRB33"}, 2, "D4"},
             {"RB34", {"JBRB34"}, 2, "5"},
         }},
        {Rodzaj::Rb50Rbzz, {{"RB50", {"JBRB50"}, 2, "85/02"}, {"RBZZ", {"JBRBZZ", "JBRBZZDU"}, 2, "85/04"}}},
        // The financial statements with their remarks, the balance sheet with its positions.
        {Rodzaj::Bilansowe, {{"ZS", {"JBZS"}}, {"FJ", {"JBFJ"}}, {"BILJ", {"JBBILJ"}}}},
        {Rodzaj::Prb, {{"PRBN", {"JBPRBN"}, 1, "2"}, {"PRBZ", {"JBPRBZE", "JBPRBZF", "JBPRBZK", "JBPRBZP"}, 1, "3"}}},
    };
    return a;
}

// The types the export wizard's package writer and the XML readers carry.
const QList<Typ> &typyXml()
{
    static const QList<Typ> t = {
        {"D", {"JBD2"}},   {"W", {"JBW2"}},  {"N", {"JBN21", "JBN21B"}}, {"ZN", {"JBZN2"}, 2, "85/02"},
        {"FJ", {"JBFJ"}},  {"WS", {"JBWS"}}, {"RBZZ", {"JBRBZZ", "JBRBZZDU"}, 2, "85/04"},
        {"P", {"JBP2"}, 1}, {"Z", {"JBZ2", "JBZ2KZ", "JBZ2ZB", "JBZ2KP", "JBZ2PW"}, 1},
        {"RB30", {"JBRB30"}, 2, "A1"}, {"UN", {"JBUN"}}, {"UZ", {"JBUZ"}},
    };
    return t;
}

// The sender's balance positions: a shared one and the unit's own under it.
constexpr int kPozycjaWspolna = 500, kPozycjaWlasna = 502, kSlownikWspolnej = 300;
// The JST's counterpart of the shared position.
constexpr int kPozycjaWspolnaJst = 900;

// The signature of the signed report: of its stored XML, with its moment.
QString podpisElementu(const QString &id)
{
    return QStringLiteral("<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"Podpis-1\"><ds:SignedInfo>"
                          "<ds:Reference URI=\"#%1\"><ds:DigestValue>c3VtYQ==</ds:DigestValue></ds:Reference></ds:SignedInfo>"
                          "<ds:SignatureValue>cG9kcGlz</ds:SignatureValue><ds:Object><xades:QualifyingProperties "
                          "xmlns:xades=\"http://uri.etsi.org/01903/v1.3.2#\"><xades:SigningTime>2020-01-10T08:15:00Z"
                          "</xades:SigningTime></xades:QualifyingProperties></ds:Object></ds:Signature>")
        .arg(id);
}

using droga::norm;

class DrogaTest : public ArchiwumImportu {
protected:
    // The JST's database, a new one for each road.
    db::Database &odbiorca(const QString &nazwa)
    {
        m_odbiorca = testing_support::otwartaKopiaBazyWzorcowej(m_dir.path(), nazwa, QStringLiteral("DB_") + nazwa);
        if (!m_odbiorca)
            throw std::runtime_error("nie udało się skopiować bazy wzorcowej");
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
    static QVariantMap wartosci(const QString &tabela, const Typ &t, int nr)
    {
        const QString typ = QLatin1String(t.typ);
        const QString plan = QLatin1String(t.plan);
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
            // A revenue row (G) and an expenditure row (M).
            ustaw("KOD", nr == 0 ? QStringLiteral("G") : QStringLiteral("M"));
            ustaw(typ == QLatin1String("RB34") ? "SYMBOL" : "RODZ", plan);
            ustaw("DZIAL", QStringLiteral("801"));
            ustaw("ROZDZIAL", *t.rozdzial ? QVariant(QLatin1String(t.rozdzial)) : QVariant());
            ustaw("PAR", nr == 0 ? QStringLiteral("083") : QStringLiteral("401"));
            ustaw("PAR4", QStringLiteral("0"));
        }
        if (typ == QLatin1String("RB34")) {
            ustaw("STATUS", QStringLiteral("0"));
            // The archive's Rb-34 rows carry no budget part.
            ustaw("CZESC", QVariant());
        }
        if (typ == QLatin1String("RB50") || typ == QLatin1String("RBZZ")) {
            // Rows of the plan's budget part, paragraphs of the classification.
            ustaw("CZESC", plan);
            ustaw("STATUS", QStringLiteral("0"));
            ustaw("DZIAL", QStringLiteral("801"));
            ustaw("ROZDZIAL", QStringLiteral("80101"));
            ustaw("PAR", nr == 0 ? QStringLiteral("083") : QStringLiteral("401"));
            ustaw("PAR4", QStringLiteral("0"));
        }
        if (typ == QLatin1String("ZN"))
            ustaw("CZESC", plan);
        if (typ.startsWith(QLatin1String("PRB")))
            ustaw("PT", plan);
        if (typ == QLatin1String("BILJ")) {
            // A row on the shared position, a row on the unit's own one.
            ustaw("ID_BILPOZ", nr == 0 ? kPozycjaWspolna : kPozycjaWlasna);
            ustaw("ID_S_BILPOZ", nr == 0 ? kSlownikWspolnej : kPozycjaWlasna + 10000);
        }
        ustaw("DAT_SKW", QDate(2019, 12, 31));
        // The unit's codes, as the program writes its rows (a code the row
        // holds for its plan kept).
        for (const auto &[k, v] : {std::pair{"WK", "12"}, {"PK", "61"}, {"GK", "01"}, {"GT", "1"}, {"PT", "1"}})
            if (!w.contains(QLatin1String(k)))
                ustaw(k, QLatin1String(v));
        return w;
    }

    // A balance position of a database for the unit's period.
    static void pozycja(db::Database &b, int id, int idJb, int rodzic, int slownik, const QString &nazwa, const char *status)
    {
        b.execute(QStringLiteral("INSERT INTO JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, NAZWA, MOZNADODAC, "
                                 "WIDOCZNE, KOLEJ, PARENT, TYPSPR, DPOCZ, DKON, STATUS, MAP, ID_S_BILPOZ) VALUES "
                                 "(?, ?, ?, '19', '4', 0, 'A', ?, 'T', 'T', ?, ?, 'BILJ', ?, ?, ?, 'N', ?)"),
                  {id, kJst, idJb, nazwa, rodzic ? 101 : 100, rodzic, QDate(2019, 1, 1), QDate(2080, 12, 31),
                   QLatin1String(status), slownik});
        if (b.isServer() && b.inTransaction())
            b.commit();
    }

    // The unit's approved reports, each with findings, a parameter and signatories.
    void raportyNadawcy(const QList<Typ> &typy)
    {
        jednostka(kJbNadawcy, QStringLiteral("Szkoła O'Neilla"));
        int id = 1000;
        for (const Typ &t : typy) {
            ++id;
            const QString typ = QLatin1String(t.typ);
            int podtyp = 0;
            if (t.plan) {
                // The plan entry: kind, section and chapter of a Rb-30..34, the part (or type) of the others.
                podtyp = 700 + id;
                const bool rb3 = typ.startsWith(QLatin1String("RB3"));
                sql(QStringLiteral("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, VAL2, DZIAL, "
                                   "ROZDZIAL) VALUES (?, ?, ?, '19', '4', 0, ?, ?, ?, ?, ?)"),
                    {podtyp, kJst, kJbNadawcy, typ, QLatin1String(t.plan), QString::number(podtyp),
                     rb3 ? QVariant(QStringLiteral("801")) : QVariant(),
                     rb3 && *t.rozdzial ? QVariant(QLatin1String(t.rozdzial)) : QVariant()});
            }
            if (typ == QLatin1String("BILJ")) {
                pozycja(baza(), kPozycjaWspolna, 0, 0, kSlownikWspolnej, QStringLiteral("Aktywa trwałe"), "B");
                pozycja(baza(), kPozycjaWlasna, kJbNadawcy, kPozycjaWspolna, kPozycjaWlasna + 10000,
                        QStringLiteral("Własna – środki trwałe"), "I");
            }
            sprawozdanie({id, kJbNadawcy, typ, true, QStringLiteral("1"), false, podtyp});
            sql(QStringLiteral("UPDATE JBSPRAWOZD SET STAMP=?, OPERATOR='ADM' WHERE IDSPRAW=?"), {QStringLiteral("ST%1").arg(id), id});
            for (const char *tab : t.tabele)
                for (int nr = 0; nr < t.wiersze; ++nr)
                    wiersz(QLatin1String(tab), id, kJbNadawcy, wartosci(QLatin1String(tab), t, nr));
            sql(QStringLiteral("INSERT INTO JBBLEDY (FORM, IDSPRAW, PRZEKAZ, TYP, OPIS, ROZNICA) VALUES (?, ?, '1', 'O', ?, 0.01)"),
                {typ, id, QStringLiteral("uwaga weryfikacji %1").arg(typ)});
            sql(QStringLiteral("INSERT INTO JBSPRAWOZDPARAMS (IDSPRAW, NAZWA, WARTOSC) VALUES (?, 'P', ?)"),
                {id, QStringLiteral("wartość %1").arg(typ)});
            sql(QStringLiteral("INSERT INTO JBSPRAWOZDPODPISY (ID, IDSPRAW, PRZEWZARZ, SKARBNIK) VALUES (?, ?, ?, 'Łucja Żak')"),
                {id, id, QStringLiteral("Kierownik %1").arg(typ)});
            if (zUwagami(typ))
                sql(QStringLiteral("INSERT INTO JBUWAGI (IDSPRAW, ID_JB, ID_JST, REGON, REGON_2, ROK, KWARTAL, TYPSPR, IDU, UWAGIA1, "
                                   "UWAGIM1, UWAGIF1) VALUES (?, ?, ?, '123456789', '00000', '19', '4', ?, 3, ?, ?, 12.5)"),
                    {id, kJbNadawcy, kJst, typ, QStringLiteral("uwaga %1").arg(typ), QStringLiteral("Długa – ąę %1").arg(typ)});
        }
    }
    // The types whose remarks travel with them.
    static bool zUwagami(const QString &typ)
    {
        return typ == QLatin1String("ZS") || typ == QLatin1String("FJ") || typ == QLatin1String("BILJ");
    }

    // The buffered units matched by REGON, as the wizard does; wszystkie: each
    // of them must be found, as the receiving unit.
    void dopasuj(db::Database &b, bool wszystkie = true)
    {
        DopasowanieJB d(b, b);
        d.BufId = kBuf;
        d.RokPliku = QStringLiteral("19");
        d.OkresPliku = QStringLiteral("4");
        d.Dopas_PrzepiszJBDoMem();
        if (wszystkie) {
            ASSERT_TRUE(d.WszystkieDopasowane());
            for (const WierszDopasowania &r : d.MemJB)
                ASSERT_EQ(r.ID_JB_New, kJbOdbiorcy) << r.REGON.toStdString();
        }
        ASSERT_TRUE(d.ZatwierdzDopasowanie());
    }

    // The load of the buffer set as the wizard sets it for the matched unit.
    static void ustawWczytanie(WczytanieDoBazy &w, bool pelneArchiwum)
    {
        w.PelneArchiwum = pelneArchiwum;
        w.RokPliku = QStringLiteral("19");
        w.JednostkiDopasowane = QSet<int>{kJbOdbiorcy};
    }

    // The next n questions answered: the reload question with naPonowne, the
    // others with Tak where offered, else OK.
    void odpowiadaj(int n, ui::Button naPonowne)
    {
        for (int i = 0; i < n; ++i)
            dialogs->answerWith([naPonowne](const ui::MessageRequest &m) {
                if (m.text.contains(QStringLiteral("Czy wczytać ponownie")))
                    return naPonowne;
                return m.buttons.contains(ui::Button::Yes) ? ui::Button::Yes : ui::Button::Ok;
            });
    }

    // The buffered unit matched by REGON and the buffer loaded, as the wizard does.
    void dopasujIWczytaj(db::Database &b, bool pelneArchiwum)
    {
        dopasuj(b);
        if (HasFatalFailure())
            return;
        dialogs->answer(ui::Button::Yes);
        dialogs->answer(ui::Button::Ok);
        WczytanieDoBazy w(b, kBuf);
        ustawWczytanie(w, pelneArchiwum);
        EXPECT_TRUE(w.WczytajWszystkie()) << w.Wynik().Podsumowanie().toStdString();
        EXPECT_EQ(w.Wynik().odrzucone, 0) << w.Wynik().Podsumowanie().toStdString();
    }

    // Rows of a select as texts, in order, with the named columns left out.
    static QStringList tekst(db::Database &b, const QString &s, const QVariantList &w, const QSet<QString> &bez = {})
    {
        return droga::teksty(b, s, w, bez);
    }

    // Each report of the unit equals its loaded copy in the JST's database.
    // `zArchiwum`: findings, signatories and remarks travel too (the XML
    // package carries the report's rows and header only), and parameters
    // with `zParametrami` (the debt-by-title archive has no member for them).
    void porownaj(db::Database &b, const QList<Typ> &typy, bool zArchiwum, bool zParametrami = true)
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
            // Balance rows name this database's positions (checked below).
            const QSet<QString> bez = QLatin1String(t.typ) == "BILJ" ? QSet<QString>{"IDD", "IDSPRAW", "ID_JB", "ID_BILPOZ", "ID_S_BILPOZ"}
                                                                      : QSet<QString>{"IDD", "IDSPRAW", "ID_JB"};
            for (const char *tab : t.tabele) {
                SCOPED_TRACE(tab);
                const QString s = QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW=? ORDER BY IDD").arg(QLatin1String(tab));
                const QStringList u = tekst(b, s, {n}, bez);
                EXPECT_EQ(u.size(), t.wiersze);
                EXPECT_EQ(u, tekst(baza(), s, {id}, bez));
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
            if (QLatin1String(t.typ) == "BILJ") {
                // The shared position's row on the JST's counterpart, the own
                // position's row on the unit's own position under it.
                const QString poz = QStringLiteral("SELECT p.NAZWA, p.ID_JB, p.PARENT, p.STATUS FROM JBBILJ r JOIN JBBILPOZ p ON "
                                                   "p.ID_BILPOZ=r.ID_BILPOZ AND p.ID_S_BILPOZ=r.ID_S_BILPOZ WHERE r.IDSPRAW=? ORDER BY r.IDD");
                EXPECT_EQ(tekst(b, poz, {n}), (QStringList{QStringLiteral("ID_JB=0; NAZWA=Aktywa trwałe; PARENT=0; STATUS=B"),
                                                           QStringLiteral("ID_JB=%1; NAZWA=Własna – środki trwałe; PARENT=%2; STATUS=U")
                                                               .arg(kJbOdbiorcy)
                                                               .arg(kPozycjaWspolnaJst)}));
            }
            if (zArchiwum) {
                const QString uwagi = QStringLiteral("SELECT TYPSPR, UWAGIA1, UWAGIM1, UWAGIF1 FROM JBUWAGI WHERE IDSPRAW=?");
                EXPECT_EQ(tekst(b, uwagi, {n}), tekst(baza(), uwagi, {id}));
                const QString podpisy = QStringLiteral("SELECT PRZEWZARZ, SKARBNIK FROM JBSPRAWOZDPODPISY WHERE IDSPRAW=?");
                EXPECT_EQ(tekst(b, podpisy, {n}), tekst(baza(), podpisy, {id}));
                const QString bledy = QStringLiteral("SELECT FORM, TYP, OPIS, ROZNICA FROM JBBLEDY WHERE IDSPRAW=?");
                EXPECT_EQ(tekst(b, bledy, {n}), tekst(baza(), bledy, {id}));
                const QString parametr = QStringLiteral("SELECT WARTOSC FROM JBSPRAWOZDPARAMS WHERE IDSPRAW=? AND NAZWA='P'");
                if (zParametrami) {
                    EXPECT_EQ(tekst(b, parametr, {n}), tekst(baza(), parametr, {id}));
                }
            }
        }
        // Nothing under the sender's identifier of the unit.
        EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE ID_JB<>?"), {kJbOdbiorcy}), 0);
    }

    // The unit's Rb-27S alone, as the tests of spoiled members start it.
    QList<Typ> tylkoRb27S()
    {
        const QList<Typ> typy = {{"D", {"JBD2"}}};
        for (const char *t : {"JBSPRAWOZD", "JBSPRAWAKT", "JBOBS", "JBDOP", "JBBLEDY", "JBSPRAWOZDPARAMS", "JBSPRAWOZDPODPISY", "JBD2"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        raportyNadawcy(typy);
        return typy;
    }

    // The whole archive exported and unpacked: the true members, a copy of
    // them to spoil, the names of its X and D members and the D member's
    // file in the copy.
    struct ArchiwumDoZepsucia {
        QString x, d, prawdziwe, kopia, plikD;
    };
    ArchiwumDoZepsucia archiwumDoZepsucia(const QString &temp, const QString &nazwaKopii)
    {
        ArchiwumDoZepsucia a;
        ArchiwumEksportu eksport(baza(), ustawienia(temp));
        const wysylka::WynikArchiwum w = eksport.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum::Podstawowe);
        EXPECT_EQ(w.wyslane, 1);
        for (const QString &plik : w.pliki) {
            const QString n = QFileInfo(plik).fileName();
            if (n.startsWith(QLatin1String("X"), Qt::CaseInsensitive))
                a.x = n;
            if (n.startsWith(QLatin1String("D"), Qt::CaseInsensitive) && n.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive))
                a.d = n;
        }
        EXPECT_FALSE(a.x.isEmpty());
        EXPECT_FALSE(a.d.isEmpty());
        a.prawdziwe = rozpakujDoKatalogu(w.archiwum, w.haslo);
        a.kopia = katalog(nazwaKopii);
        for (const QFileInfo &f : QDir(a.prawdziwe).entryInfoList(QDir::Files)) {
            QFile::copy(f.filePath(), QDir(a.kopia).filePath(f.fileName()));
            if (!a.d.isEmpty() && f.fileName().compare(a.d, Qt::CaseInsensitive) == 0)
                a.plikD = QDir(a.kopia).filePath(f.fileName());
        }
        EXPECT_FALSE(a.plikD.isEmpty()) << a.d.toStdString();
        return a;
    }

    std::unique_ptr<db::Database> m_odbiorca;
};

// The fields of a dBase member's header: name -> offset in the record, width
// and type letter; with the header's length, the record's and the count.
struct PolaCzlonu {
    struct Pole {
        int przesuniecie, szerokosc;
        char typ;
    };
    int dlugoscNaglowka = 0, dlugoscRekordu = 0, rekordy = 0;
    QHash<QByteArray, Pole> pola;

    explicit PolaCzlonu(const QByteArray &b)
    {
        dlugoscNaglowka = quint8(b[8]) | (quint8(b[9]) << 8);
        dlugoscRekordu = quint8(b[10]) | (quint8(b[11]) << 8);
        rekordy = quint8(b[4]) | (quint8(b[5]) << 8);
        int przesuniecie = 1;
        for (int o = 32; o + 32 <= dlugoscNaglowka && b[o] != '\r'; o += 32) {
            const int szerokosc = quint8(b[o + 16]);
            pola.insert(b.mid(o, 11).split('\0').value(0), {przesuniecie, szerokosc, b[o + 11]});
            przesuniecie += szerokosc;
        }
    }
    // Where the field of a record starts in the file.
    int poczatek(int rekord, const QByteArray &pole) const
    {
        return dlugoscNaglowka + rekord * dlugoscRekordu + pola.value(pole).przesuniecie;
    }
};

TEST_F(DrogaTest, ArchiwaJednostkiWczytaneDoBazyJst)
{
    for (const Archiwum &a : archiwa()) {
        SCOPED_TRACE(int(a.rodzaj));
        // The unit's database holds the reports of this archive alone.
        for (const char *t : {"JBSPRAWOZD", "JBSPRAWAKT", "JBOBS", "JBDOP", "JBBLEDY", "JBSPRAWOZDPARAMS", "JBSPRAWOZDPODPISY", "JBUWAGI",
                              "JBSPRAWPLAN", "JBBILPOZ"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        raportyNadawcy(a.typy);
        ArchiwumEksportu eksport(baza(), ustawienia(QStringLiteral("temp%1").arg(int(a.rodzaj))));
        wysylka::WynikArchiwum w;
        switch (a.rodzaj) {
        case Rodzaj::Podstawowe: w = eksport.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum::Podstawowe); break;
        case Rodzaj::Rb50Rbzz: w = eksport.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum::Rb50Rbzz); break;
        case Rodzaj::Bilansowe: w = eksport.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum::Bilansowe); break;
        case Rodzaj::Prb:
            w = eksport.EksportujPRB(RodzajWysylki::Calosc, 2, QStringLiteral("987000111"), QStringLiteral("00000"));
            break;
        }
        ASSERT_EQ(w.wyslane, a.typy.size());
        const QString k = rozpakujDoKatalogu(w.archiwum, w.haslo);
        // The header member, by its letter.
        QString x;
        for (const QString &p : w.pliki) {
            const QString n = QFileInfo(p).fileName();
            if (n.startsWith(QLatin1String("X"), Qt::CaseInsensitive) || n.startsWith(QLatin1String("PRB_X"), Qt::CaseInsensitive))
                x = n;
        }
        ASSERT_FALSE(x.isEmpty()) << w.pliki.join(u' ').toStdString();

        db::Database &b = odbiorca(QStringLiteral("jst_archiwum%1").arg(int(a.rodzaj)));
        // The JST's counterpart of the shared balance position, under its own id.
        pozycja(b, kPozycjaWspolnaJst, 0, 0, kSlownikWspolnej, QStringLiteral("Aktywa trwałe"), "B");
        TdtmUnArchJB s(b, b, kBuf, kJst);
        ASSERT_TRUE(s.WczytajDoBufora(x, k)) << dialogs->texts().join(u'\n').toStdString();
        dialogs->clear();
        dopasujIWczytaj(b, s.PelneArchiwum);
        porownaj(b, a.typy, true, a.rodzaj != Rodzaj::Prb);

        if (a.rodzaj != Rodzaj::Bilansowe)
            continue;
        // The same archive loaded again (the reload chosen for all, each open
        // version overwritten): the unit's own position is reused, not added again.
        const int pozycje = testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM JBBILPOZ"));
        dialogs->clear();
        odpowiadaj(3 * a.typy.size() + 2, ui::Button::YesToAll);
        WczytanieDoBazy ponownie(b, kBuf);
        ustawWczytanie(ponownie, s.PelneArchiwum);
        ponownie.SprawdzHaslo = [] { return true; };
        EXPECT_TRUE(ponownie.WczytajWszystkie()) << ponownie.Wynik().Podsumowanie().toStdString();
        EXPECT_EQ(ponownie.Wynik().wczytane, a.typy.size()) << dialogs->texts().join(u'\n').toStdString();
        EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM JBBILPOZ")), pozycje);
        EXPECT_EQ(dialogs->texts().filter(QStringLiteral("Czy wczytać ponownie")).size(), 1);
        porownaj(b, a.typy, true);
        dialogs->clear();
    }
}

TEST_F(DrogaTest, PaczkiXmlJednostkiWczytaneDoBazyJst)
{
    raportyNadawcy(typyXml());
    // The revenue report is signed: its stored XML and a signature of it.
    const int podpisany = 1001;
    ASSERT_EQ(QLatin1String(typyXml().first().typ), "D");
    wysylka::TdtmArchX eksport(baza(), m_dir.filePath(QStringLiteral("xml")));
    const wysylka::XmlSprawozdania xml = eksport.XmlJednegoSprawozdania(podpisany);
    sql(QStringLiteral("INSERT INTO JBSPRAWOZDXML (ID_SPRAWXML, IDSPRAW, CZY_EPODPISANE, WYEKSPORTOWANY_XML, XMLELEMENTID, TYPPODPISU) "
                       "VALUES (77, ?, 1, ?, ?, 0)"),
        {podpisany, xml.xml, xml.idElementu});
    sql(QStringLiteral("INSERT INTO JBSPRAWOZDEPODPIS (ID_EPODPIS, IDSPRAW, DANE, ROLA, PODPISUJACY, DATA_WAZNOSCI, CZY_KWALIFIKOWANY, "
                       "ID_SPRAWXML) VALUES (78, ?, ?, 'Główna księgowa', 'Żaneta Łęcka', ?, 1, 77)"),
        {podpisany, podpisElementu(xml.idElementu), QDate(2020, 1, 10)});

    db::Database &b = odbiorca(QStringLiteral("jst_xml"));
    TdtmUnArchXJB czytnik(b, kBuf);
    int id = 1000;
    for (const Typ &t : typyXml()) {
        SCOPED_TRACE(t.typ);
        const QString plik = m_dir.filePath(QStringLiteral("xml/%1.xml").arg(QLatin1String(t.typ)));
        ASSERT_EQ(eksport.ZapiszPaczke(plik, QLatin1String(t.typ), QStringLiteral("19"), QStringLiteral("4"), 0).zapisane,
                  (QList<int>{++id}));
        ASSERT_TRUE(czytnik.WczytajPlikXml(plik)) << czytnik.Blad().toStdString();
        EXPECT_TRUE(czytnik.Zdarzenia().isEmpty()) << czytnik.Zdarzenia().value(0).opis.toStdString();
        if (id == podpisany) {
            // Neither this package nor the archive carries a report's own XML
            // and signatures: the buffer gets them as the reader of the
            // signed packages writes them (the signing moment as the date).
            ASSERT_EQ(czytnik.Naglowki().size(), 1);
            const int bufSpr = czytnik.Naglowki().first();
            b.execute(QStringLiteral("INSERT INTO BUF_JBSPRAWOZDXML (ID_SPRAWXML, IDSPRAW, CZY_EPODPISANE, WYEKSPORTOWANY_XML, "
                                     "XMLELEMENTID, TYPPODPISU, BUF_ID) VALUES (5, ?, 1, ?, ?, 0, ?)"),
                      {bufSpr, xml.xml, xml.idElementu, kBuf});
            b.execute(QStringLiteral("INSERT INTO BUF_JBSPRAWOZDEPODPIS (ID_EPODPIS, IDSPRAW, DANE, ROLA, PODPISUJACY, DATA_WAZNOSCI, "
                                     "CZY_KWALIFIKOWANY, ID_SPRAWXML, BUF_ID) VALUES (6, ?, ?, 'Główna księgowa', 'Żaneta Łęcka', ?, "
                                     "1, 5, ?)"),
                      {bufSpr, podpisElementu(xml.idElementu), QDate(2020, 1, 10), kBuf});
            if (b.isServer() && b.inTransaction())
                b.commit();
        }
        dopasujIWczytaj(b, false);
    }
    porownaj(b, typyXml(), false);

    // The signed report keeps its stored XML and its signature, as signed.
    const int n = testing_support::liczba(b, QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE TYPSPR='D'"));
    const QString xmlSql = QStringLiteral("SELECT XMLELEMENTID, WYEKSPORTOWANY_XML, TYPPODPISU, CZY_EPODPISANE FROM JBSPRAWOZDXML "
                                          "WHERE IDSPRAW=?");
    EXPECT_EQ(tekst(b, xmlSql, {n}), tekst(baza(), xmlSql, {podpisany}));
    const QString podpisSql = QStringLiteral("SELECT e.DANE, e.ROLA, e.PODPISUJACY, e.DATA_WAZNOSCI, e.CZY_KWALIFIKOWANY, x.XMLELEMENTID "
                                             "FROM JBSPRAWOZDEPODPIS e JOIN JBSPRAWOZDXML x ON x.ID_SPRAWXML=e.ID_SPRAWXML "
                                             "WHERE e.IDSPRAW=? AND x.IDSPRAW=e.IDSPRAW");
    EXPECT_EQ(tekst(b, podpisSql, {n}), tekst(baza(), podpisSql, {podpisany}));
    EXPECT_EQ(tekst(b, podpisSql, {n}).size(), 1);
}

// Most units have no REGON_2: the unit's database holds it as NULL, as an
// empty text or as blanks, the archive member as five blanks, the JST's
// database in any of those forms. Each report arrives under the JST's unit
// with its approval, stamp and dates, through the archive and the XML package.
TEST_F(DrogaTest, PustyRegon2JednostkiCalaDroga)
{
    struct Przypadek {
        QVariant nadawca, odbiorca;
    };
    const QVariant nul;
    const Przypadek przypadki[] = {
        {nul, nul},
        {QStringLiteral(""), nul},
        {QStringLiteral("     "), QStringLiteral("")},
        {nul, QStringLiteral("     ")},
        {QStringLiteral(""), QStringLiteral("")},
    };
    const QList<Typ> typy = {
        {"D", {"JBD2"}}, {"W", {"JBW2"}}, {"Z", {"JBZ2", "JBZ2KZ", "JBZ2PW", "JBZ2KP", "JBZ2JEDNOSTKI", "JBZ2ZB"}, 1},
        {"RB30", {"JBRB30"}, 2, "A1"},
    };
    int i = 0;
    for (const Przypadek &p : przypadki) {
        ++i;
        SCOPED_TRACE(i);
        for (const char *t : {"JBSPRAWOZD", "JBSPRAWAKT", "JBOBS", "JBDOP", "JBBLEDY", "JBSPRAWOZDPARAMS", "JBSPRAWOZDPODPISY",
                              "JBUWAGI", "JBSPRAWPLAN"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        for (const Typ &t : typy)
            for (const char *tab : t.tabele)
                sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tab)));
        raportyNadawcy(typy);
        sql(QStringLiteral("UPDATE JBOBS SET REGON_2=?"), {p.nadawca});
        for (const Typ &t : typy)
            for (const char *tab : t.tabele)
                sql(QStringLiteral("UPDATE %1 SET REGON_2=?").arg(QLatin1String(tab)), {p.nadawca});

        ArchiwumEksportu eksport(baza(), ustawienia(QStringLiteral("temp_r2_%1").arg(i)));
        const wysylka::WynikArchiwum w = eksport.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum::Podstawowe);
        ASSERT_EQ(w.wyslane, typy.size());
        const QString k = rozpakujDoKatalogu(w.archiwum, w.haslo);
        QString x;
        for (const QString &plik : w.pliki)
            if (QFileInfo(plik).fileName().startsWith(QLatin1String("X"), Qt::CaseInsensitive))
                x = QFileInfo(plik).fileName();
        ASSERT_FALSE(x.isEmpty());

        db::Database &b = odbiorca(QStringLiteral("jst_r2_%1").arg(i));
        b.execute(QStringLiteral("UPDATE JBOBS SET REGON_2=?"), {p.odbiorca});
        if (b.isServer() && b.inTransaction())
            b.commit();
        TdtmUnArchJB s(b, b, kBuf, kJst);
        ASSERT_TRUE(s.WczytajDoBufora(x, k)) << dialogs->texts().join(u'\n').toStdString();
        // One unit in the buffer: the headers and the rows under it.
        EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(DISTINCT ID_JB) FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"), {kBuf}),
                  1);
        EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"), {kBuf}),
                  typy.size());
        dialogs->clear();
        dopasujIWczytaj(b, s.PelneArchiwum);
        porownaj(b, typy, true);
        dialogs->clear();

        // The package of the revenue report, read into the same database's empty buffer.
        db::Database &c = odbiorca(QStringLiteral("jst_r2x_%1").arg(i));
        c.execute(QStringLiteral("UPDATE JBOBS SET REGON_2=?"), {p.odbiorca});
        if (c.isServer() && c.inTransaction())
            c.commit();
        wysylka::TdtmArchX paczki(baza(), m_dir.filePath(QStringLiteral("xml_r2_%1").arg(i)));
        const QString plik = m_dir.filePath(QStringLiteral("xml_r2_%1/D.xml").arg(i));
        ASSERT_EQ(paczki.ZapiszPaczke(plik, QStringLiteral("D"), QStringLiteral("19"), QStringLiteral("4"), 0).zapisane,
                  (QList<int>{1001}));
        TdtmUnArchXJB czytnik(c, kBuf);
        ASSERT_TRUE(czytnik.WczytajPlikXml(plik)) << czytnik.Blad().toStdString();
        dopasujIWczytaj(c, false);
        porownaj(c, typy.mid(0, 1), false);
        dialogs->clear();
    }
}

// Every archive the writer makes is unpacked as the wizard unpacks it: with
// the program's password, without the warning about an unprotected archive,
// every member there.
TEST_F(DrogaTest, WlasneArchiwumRozpakowaneBezOstrzezenia)
{
    for (const Archiwum &a : archiwa()) {
        SCOPED_TRACE(int(a.rodzaj));
        for (const char *t : {"JBSPRAWOZD", "JBSPRAWAKT", "JBOBS", "JBDOP", "JBBLEDY", "JBSPRAWOZDPARAMS", "JBSPRAWOZDPODPISY", "JBUWAGI",
                              "JBSPRAWPLAN", "JBBILPOZ"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        raportyNadawcy(a.typy);
        ArchiwumEksportu eksport(baza(), ustawienia(QStringLiteral("temp_rozp%1").arg(int(a.rodzaj))));
        wysylka::WynikArchiwum w;
        switch (a.rodzaj) {
        case Rodzaj::Podstawowe: w = eksport.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum::Podstawowe); break;
        case Rodzaj::Rb50Rbzz: w = eksport.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum::Rb50Rbzz); break;
        case Rodzaj::Bilansowe: w = eksport.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum::Bilansowe); break;
        case Rodzaj::Prb:
            w = eksport.EksportujPRB(RodzajWysylki::Calosc, 2, QStringLiteral("987000111"), QStringLiteral("00000"));
            break;
        }
        ASSERT_EQ(w.wyslane, a.typy.size());
        UstawieniaRozpakowania u;
        u.KatalogArchiwum = katalog(QStringLiteral("kopie%1").arg(int(a.rodzaj)));
        u.KatalogTymczasowy = katalog(QStringLiteral("tymczasowy%1").arg(int(a.rodzaj)));
        dialogs->clear();
        for (int i = 0; i < 4; ++i)
            dialogs->answerWith([](const ui::MessageRequest &m) {
                return m.buttons.contains(ui::Button::Yes) ? ui::Button::Yes : ui::Button::Ok;
            });
        RozpakowanieArchiwum r(u);
        const QString folder = r.Rozpakuj(QFileInfo(w.archiwum).absolutePath(), QFileInfo(w.archiwum).fileName());
        EXPECT_EQ(dialogs->texts().filter(QStringLiteral("nie jest chroniony")).size(), 0) << dialogs->texts().join(u'\n').toStdString();
        for (const QString &p : w.pliki)
            EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QFileInfo(p).fileName()))) << p.toStdString();
        dialogs->clear();
    }
}

// An approved revenue report whose chapter sum row is its rows' sum, sent as
// an archive; a copy of its D member has one amount changed after the sums
// (the stamp and the sum row as they were). Read alone, or after the true
// archive was loaded: the changed report is marked in the buffer, arrives
// open and unstamped, its chapter keeps one sum (the rows'), and no
// question calls the approved report in the database an open one.
TEST_F(DrogaTest, ZmienionaKwotaWCzlonieDTrafiaJakoOtwarta)
{
    struct Przypadek {
        const char *nazwa;
        bool najpierwPrawdziwe;   // the true archive loaded before
        bool zmieniony;           // the D member with a changed amount
    };
    const Przypadek przypadki[] = {
        {"prawdziwe", false, false},
        {"zmienione", false, true},
        {"zmienione po prawdziwym", true, true},
    };
    const QList<Typ> typy = tylkoRb27S();
    const QStringList kwoty = {"R1", "R2", "R3", "R4", "R9", "R10", "R5", "R6", "R7", "R8", "R11", "R11Z", "R11R"};
    QStringList sumyKwot;
    for (const QString &k : kwoty)
        sumyKwot << QStringLiteral("SUM(%1)").arg(k);
    sql(QStringLiteral("INSERT INTO JBD2 (IDSPRAW, ID_JB, ID_JST, REGON, REGON_2, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, %1) "
                       "SELECT IDSPRAW, MAX(ID_JB), MAX(ID_JST), MAX(REGON), MAX(REGON_2), MAX(ROK), MAX(KWARTAL), DZIAL, ROZDZIAL, "
                       "'1', '0', %2 FROM JBD2 WHERE IDSPRAW=1001 GROUP BY IDSPRAW, DZIAL, ROZDZIAL")
            .arg(kwoty.join(u','), sumyKwot.join(u',')));
    const ArchiwumDoZepsucia a = archiwumDoZepsucia(QStringLiteral("temp_zmiana"), QStringLiteral("zmienione"));
    ASSERT_FALSE(a.plikD.isEmpty());
    const QString &x = a.x, &prawdziwe = a.prawdziwe, &zmienione = a.kopia;
    {
        // One byte of the member: the first digit of R1 in the first row in
        // force becomes another (1000.xx -> 8000.xx); the fields found
        // through the dBase header.
        QFile f(a.plikD);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly));
        QByteArray b = f.readAll();
        const PolaCzlonu c(b);
        ASSERT_TRUE(c.pola.contains("R1") && c.pola.contains("STATUS")) << QList<QByteArray>(c.pola.keys()).join(" ").toStdString();
        bool zmieniony = false;
        for (int r = 0; r < c.rekordy && !zmieniony; ++r) {
            if (b.mid(c.poczatek(r, "STATUS"), c.pola["STATUS"].szerokosc).trimmed() != "0")
                continue;
            const int r1 = c.poczatek(r, "R1");
            const QByteArray stara = b.mid(r1, c.pola["R1"].szerokosc);
            const int cyfra = int(stara.indexOf(stara.trimmed().left(1)));
            ASSERT_GE(cyfra, 0);
            b[r1 + cyfra] = b[r1 + cyfra] == '8' ? '9' : '8';
            zmieniony = true;
        }
        ASSERT_TRUE(zmieniony);
        f.seek(0);
        f.write(b);
        f.close();
    }
    const auto wczytaj = [&](db::Database &b, const QString &folder, bool ponownie) {
        TdtmUnArchJB s(b, b, kBuf, kJst);
        EXPECT_TRUE(s.WczytajDoBufora(x, folder)) << dialogs->texts().join(u'\n').toStdString();
        dialogs->clear();
        const int zdarzImp = testing_support::liczba(b, QStringLiteral("SELECT COALESCE(MAX(ZDARZIMP), 0) FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"),
                                                     {kBuf});
        dopasuj(b);
        dialogs->clear();
        odpowiadaj(6, ui::Button::Yes);
        WczytanieDoBazy l(b, kBuf);
        ustawWczytanie(l, true);
        l.SprawdzHaslo = [] { return true; };
        EXPECT_TRUE(l.WczytajWszystkie()) << l.Wynik().Podsumowanie().toStdString();
        EXPECT_EQ(l.Wynik().wczytane, 1) << dialogs->texts().join(u'\n').toStdString();
        EXPECT_EQ(dialogs->texts().filter(QStringLiteral("Czy wczytać ponownie")).size(), ponownie ? 1 : 0);
        EXPECT_EQ(dialogs->texts().filter(QStringLiteral("nie zatwierdzone")).size(), 0) << dialogs->texts().join(u'\n').toStdString();
        dialogs->clear();
        return zdarzImp;
    };
    int i = 0;
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        db::Database &b = odbiorca(QStringLiteral("jst_zmiana%1").arg(++i));
        if (p.najpierwPrawdziwe)
            EXPECT_EQ(wczytaj(b, prawdziwe, false), 0);
        EXPECT_EQ(wczytaj(b, p.zmieniony ? zmienione : prawdziwe, p.najpierwPrawdziwe), p.zmieniony ? 1 : 0);
        const QList<QVariantList> n = testing_support::wiersze(
            b, QStringLiteral("SELECT IDSPRAW, DATAZAK, STAMP FROM JBSPRAWOZD WHERE ID_JB=? AND TYPSPR='D' ORDER BY WERSJA DESC"),
            {kJbOdbiorcy});
        ASSERT_FALSE(n.isEmpty());
        const int idSpr = n[0][0].toInt();
        EXPECT_EQ(n[0][1].isNull(), p.zmieniony);
        EXPECT_EQ(norm(n[0][2]), p.zmieniony ? QStringLiteral("wersja robocza") : QStringLiteral("ST1001"));
        // One sum of the chapter: the sender's sum row equals the rebuilt one, to the cent.
        const QString suma = QStringLiteral("SELECT ROUND(r.R1*100,0), ROUND(s.AR1*100,0), ROUND(r.R11R*100,0), ROUND(s.AR11R*100,0) "
                                            "FROM JBD2 r JOIN JBD2SUM s ON s.IDSPRAW=r.IDSPRAW AND TRIM(s.DZIAL)=TRIM(r.DZIAL) AND "
                                            "TRIM(s.ROZDZIAL)=TRIM(r.ROZDZIAL) WHERE r.IDSPRAW=? AND r.STATUS='1'");
        const QList<QVariantList> sumy = testing_support::wiersze(b, suma, {idSpr});
        ASSERT_EQ(sumy.size(), 1);
        EXPECT_EQ(sumy[0][0].toLongLong(), sumy[0][1].toLongLong());
        EXPECT_EQ(sumy[0][2].toLongLong(), sumy[0][3].toLongLong());
        const qint64 wierszy = testing_support::wiersze(
                                   b, QStringLiteral("SELECT SUM(ROUND(R1*100,0)) FROM JBD2 WHERE IDSPRAW=? AND STATUS='0'"), {idSpr})
                                   .value(0)
                                   .value(0)
                                   .toLongLong();
        EXPECT_EQ(sumy[0][1].toLongLong(), wierszy);
    }
}

// Every record's field of a dBase member set to one text (right-aligned
// for a number field, left for a text field).
void ustawPoleCzlonu(const QString &plik, const QByteArray &pole, const QByteArray &wartosc)
{
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) << plik.toStdString();
    QByteArray b = f.readAll();
    const PolaCzlonu c(b);
    ASSERT_TRUE(c.pola.contains(pole)) << pole.constData();
    const PolaCzlonu::Pole p = c.pola.value(pole);
    const QByteArray t = p.typ == 'C' ? wartosc.leftJustified(p.szerokosc, ' ', true) : wartosc.rightJustified(p.szerokosc, ' ', true);
    for (int r = 0; r < c.rekordy; ++r)
        b.replace(c.poczatek(r, pole), p.szerokosc, t);
    f.seek(0);
    f.write(b);
}

// Another unit's member put into this unit's archive under this unit's name
// (its D member with another unit's identifier and REGON): the report's
// header says it has rows, and none of them arrived. The report is refused
// with the reason and replaces nothing: on a first import nothing is stored,
// and after the true archive, the reload chosen for all, the approved report
// in the JST keeps its rows, stamp and approval.
TEST_F(DrogaTest, CzlonInnejJednostkiPodNazwaTejNiczegoNieZastepuje)
{
    const QList<Typ> typy = tylkoRb27S();
    // Saved with rows, as a form saves it.
    sql(QStringLiteral("UPDATE JBSPRAWOZD SET NODATA='N'"));
    const ArchiwumDoZepsucia a = archiwumDoZepsucia(QStringLiteral("temp_obcy"), QStringLiteral("pomieszane"));
    ASSERT_FALSE(a.plikD.isEmpty());
    const QString &x = a.x, &prawdziwe = a.prawdziwe, &pomieszane = a.kopia;
    ustawPoleCzlonu(a.plikD, "ID_JB", "13");
    ustawPoleCzlonu(a.plikD, "REGON", "654321982");

    const auto wczytaj = [&](db::Database &b, const QString &folder, bool zaladowane) {
        TdtmUnArchJB s(b, b, kBuf, kJst);
        EXPECT_TRUE(s.WczytajDoBufora(x, folder)) << dialogs->texts().join(u'\n').toStdString();
        dialogs->clear();
        // The other unit's rows are of a unit the JST does not match.
        dopasuj(b, false);
        dialogs->clear();
        odpowiadaj(8, ui::Button::YesToAll);
        WczytanieDoBazy l(b, kBuf);
        ustawWczytanie(l, true);
        l.SprawdzHaslo = [] { return true; };
        l.WczytajWszystkie();
        // The other unit's rows make a report of their own, of a unit not matched.
        EXPECT_EQ(l.Wynik().wczytane, zaladowane ? 1 : 0) << l.Wynik().Podsumowanie().toStdString();
        if (zaladowane)
            EXPECT_EQ(l.Wynik().odrzucone, 0) << l.Wynik().Podsumowanie().toStdString();
        const QString podsumowanie = l.Wynik().Podsumowanie();
        dialogs->clear();
        return podsumowanie;
    };
    const QString powod = QStringLiteral("a w pliku nie ma żadnego jego wiersza");
    {
        SCOPED_TRACE("pierwszy import");
        db::Database &b = odbiorca(QStringLiteral("jst_obcy1"));
        EXPECT_TRUE(wczytaj(b, pomieszane, false).contains(powod));
        EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD")), 0);
        EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM JBD2")), 0);
    }
    {
        SCOPED_TRACE("po prawdziwym");
        db::Database &b = odbiorca(QStringLiteral("jst_obcy2"));
        wczytaj(b, prawdziwe, true);
        porownaj(b, typy, true);
        EXPECT_TRUE(wczytaj(b, pomieszane, false).contains(powod));
        // The approved report as the unit sent it: one version, its stamp, its rows.
        porownaj(b, typy, true);
        EXPECT_EQ(testing_support::wiersze(b, QStringLiteral("SELECT COUNT(*), MIN(STAMP) FROM JBSPRAWOZD WHERE DATAZAK IS NOT NULL")),
                  (QList<QVariantList>{{1, QStringLiteral("ST1001")}}));
    }
}

// An archive changed or damaged on the way, or sent by a unit the JST does
// not have: each ends with a message and leaves nothing half-done (no
// member in the temporary folder, nothing in the buffer, no report loaded).
// The same archive imported a second time, the reload refused: each report
// is asked about, none is loaded again and the database stays as the first
// import left it. (A member changed under its sums: ZmienionaKwotaWCzlonieDTrafiaJakoOtwarta.)
TEST_F(DrogaTest, ZepsuteArchiwumKonczySieKomunikatem)
{
    enum class Etap { Rozpakowanie, Bufor, Dopasowanie, PonownyImport };
    struct Przypadek {
        const char *nazwa;
        Etap etap;   // where the road stops
        std::function<void(const QString &zip, const QString &czlony)> zepsuj;
        const char *komunikat;
    };
    const auto bajtPliku = [](const QString &plik, qint64 pozycja, char wartosc) {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly));
        ASSERT_LT(pozycja, f.size());
        f.seek(pozycja);
        f.write(&wartosc, 1);
    };
    // Where the D member's stored data lies in the archive, found through the
    // central directory by its name (whatever else the archive holds and
    // however large it is): its local header's offset, then the data after
    // the header's name and extra field. The middle of the data, past the
    // encryption header: a changed byte there fails the member's checksum.
    const auto srodekDanychD = [](const QString &zip) -> qint64 {
        QFile f(zip);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray b = f.readAll();
        auto u16 = [&](qsizetype i) { return qint64(quint8(b[i])) | (qint64(quint8(b[i + 1])) << 8); };
        auto u32 = [&](qsizetype i) { return u16(i) | (u16(i + 2) << 16); };
        const qsizetype koniec = b.lastIndexOf(QByteArray("PK\x05\x06", 4));
        if (koniec < 0 || koniec + 22 > b.size())
            return -1;
        qsizetype w = qsizetype(u32(koniec + 16));
        for (qint64 n = u16(koniec + 10); n > 0 && w + 46 <= b.size() && b.mid(w, 4) == QByteArray("PK\x01\x02", 4); --n) {
            const qint64 rozmiar = u32(w + 20), dlugoscNazwy = u16(w + 28);
            const QByteArray nazwa = b.mid(w + 46, dlugoscNazwy).toUpper();
            if (nazwa.startsWith('D') && nazwa.endsWith(".DBF")) {
                const qint64 lokalny = u32(w + 42);
                if (lokalny + 30 > b.size())
                    return -1;
                const qint64 dane = lokalny + 30 + u16(lokalny + 26) + u16(lokalny + 28);
                return rozmiar > 24 && dane + rozmiar <= b.size() ? dane + 12 + (rozmiar - 12) / 2 : -1;
            }
            w += 46 + dlugoscNazwy + u16(w + 30) + u16(w + 32);
        }
        return -1;
    };
    const auto czlonD = [](const QString &folder) {
        for (const QFileInfo &i : QDir(folder).entryInfoList(QDir::Files))
            if (i.fileName().startsWith(QLatin1String("D"), Qt::CaseInsensitive)
                && i.suffix().compare(QLatin1String("DBF"), Qt::CaseInsensitive) == 0)
                return i.filePath();
        return QString();
    };
    const Przypadek przypadki[] = {
        {"zmieniony bajt archiwum", Etap::Rozpakowanie,
         [&](const QString &zip, const QString &) {
             const qint64 pozycja = srodekDanychD(zip);
             ASSERT_GT(pozycja, 0) << "no D member in " << zip.toStdString();
             QFile f(zip);
             ASSERT_TRUE(f.open(QIODevice::ReadOnly));
             f.seek(pozycja);
             char bajt = 0;
             ASSERT_TRUE(f.getChar(&bajt));
             f.close();
             bajtPliku(zip, pozycja, char(~bajt));
         },
         "Rozpakowanie pliku do katalogu tymczasowego się nie powiodło"},
        {"ucięte archiwum", Etap::Rozpakowanie,
         [](const QString &zip, const QString &) {
             QFile f(zip);
             f.resize(f.size() / 2);
         },
         "Rozpakowanie pliku do katalogu tymczasowego się nie powiodło"},
        {"nagłówek dBase kłamie o liczbie rekordów", Etap::Bufor,
         [&](const QString &, const QString &czlony) { bajtPliku(czlonD(czlony), 4, char(90)); },
         "nie powiodło się; w buforze nic nie zapisano"},
        {"nieznana jednostka", Etap::Dopasowanie,
         [&](const QString &, const QString &) {}, "nie jest dopasowana"},
        {"drugi import tego samego archiwum", Etap::PonownyImport, [](const QString &, const QString &) {},
         "Czy wczytać ponownie"},
    };
    const QList<Typ> typy = {{"D", {"JBD2"}}, {"W", {"JBW2"}}};
    int i = 0;
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        ++i;
        for (const char *t : {"JBSPRAWOZD", "JBSPRAWAKT", "JBOBS", "JBDOP", "JBBLEDY", "JBSPRAWOZDPARAMS", "JBSPRAWOZDPODPISY", "JBD2",
                              "JBW2"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        raportyNadawcy(typy);
        if (p.etap == Etap::Dopasowanie)
            for (const char *t : {"JBOBS", "JBD2", "JBW2"})
                sql(QStringLiteral("UPDATE %1 SET REGON='555555555'").arg(QLatin1String(t)));
        ArchiwumEksportu eksport(baza(), ustawienia(QStringLiteral("temp_zepsute%1").arg(i)));
        const wysylka::WynikArchiwum w = eksport.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum::Podstawowe);
        ASSERT_EQ(w.wyslane, typy.size());
        db::Database &b = odbiorca(QStringLiteral("jst_zepsute%1").arg(i));
        UstawieniaRozpakowania u;
        u.KatalogArchiwum = katalog(QStringLiteral("zepsute_kopie%1").arg(i));
        u.KatalogTymczasowy = katalog(QStringLiteral("zepsute_tymczasowy%1").arg(i));
        if (p.etap == Etap::Rozpakowanie)
            p.zepsuj(w.archiwum, {});
        dialogs->clear();
        for (int k = 0; k < 6; ++k)
            dialogs->answerWith([](const ui::MessageRequest &m) {
                return m.buttons.contains(ui::Button::Yes) ? ui::Button::Yes : ui::Button::Ok;
            });
        RozpakowanieArchiwum r(u);
        QString folder;
        try {
            folder = r.Rozpakuj(QFileInfo(w.archiwum).absolutePath(), QFileInfo(w.archiwum).fileName());
        } catch (const EAbort &) {
        }
        const auto komunikat = [&] {
            return dialogs->texts().filter(QString::fromUtf8(p.komunikat)).size();
        };
        if (p.etap == Etap::Rozpakowanie) {
            EXPECT_TRUE(folder.isEmpty());
            EXPECT_EQ(komunikat(), 1) << dialogs->texts().join(u'\n').toStdString();
            EXPECT_TRUE(QDir(u.KatalogTymczasowy).entryList(QDir::Files).isEmpty());
            // Nor is it kept among the copies of received archives.
            EXPECT_TRUE(QDir(u.KatalogArchiwum).entryList(QDir::Files).isEmpty());
            continue;
        }
        ASSERT_FALSE(folder.isEmpty()) << dialogs->texts().join(u'\n').toStdString();
        if (p.etap == Etap::Bufor)
            p.zepsuj(w.archiwum, folder);
        QString x;
        for (const QString &n : QDir(folder).entryList(QDir::Files))
            if (n.startsWith(QLatin1String("X"), Qt::CaseInsensitive) && n.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive))
                x = n;
        ASSERT_FALSE(x.isEmpty());
        TdtmUnArchJB s(b, b, kBuf, kJst);
        const bool wczytane = s.WczytajDoBufora(x, folder);
        if (p.etap == Etap::Bufor) {
            EXPECT_FALSE(wczytane);
            EXPECT_EQ(komunikat(), 1) << dialogs->texts().join(u'\n').toStdString();
            EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"), {kBuf}), 0);
            EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM BUF_JBD2 WHERE BUF_ID=?"), {kBuf}), 0);
            continue;
        }
        ASSERT_TRUE(wczytane) << dialogs->texts().join(u'\n').toStdString();
        if (p.etap == Etap::PonownyImport) {
            dialogs->clear();
            dopasujIWczytaj(b, s.PelneArchiwum);
            if (HasFatalFailure())
                return;
            const auto stanBazy = [&] {
                QStringList st;
                for (const char *t : {"JBSPRAWOZD", "JBSPRAWAKT", "JBD2", "JBW2", "JBSPRAWOZDPODPISY", "JBBLEDY"})
                    st << tekst(b, QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(t)), {});
                return st;
            };
            const QStringList poPierwszym = stanBazy();
            ASSERT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD")), typy.size());
            TdtmUnArchJB drugi(b, b, kBuf, kJst);
            ASSERT_TRUE(drugi.WczytajDoBufora(x, folder)) << dialogs->texts().join(u'\n').toStdString();
            DopasowanieJB d(b, b);
            d.BufId = kBuf;
            d.RokPliku = QStringLiteral("19");
            d.OkresPliku = QStringLiteral("4");
            d.Dopas_PrzepiszJBDoMem();
            ASSERT_TRUE(d.WszystkieDopasowane());
            ASSERT_TRUE(d.ZatwierdzDopasowanie());
            dialogs->clear();
            odpowiadaj(3 * typy.size() + 2, ui::Button::No);
            WczytanieDoBazy l(b, kBuf);
            ustawWczytanie(l, drugi.PelneArchiwum);
            l.WczytajWszystkie();
            EXPECT_EQ(l.Wynik().wczytane, 0) << l.Wynik().Podsumowanie().toStdString();
            EXPECT_EQ(komunikat(), typy.size()) << dialogs->texts().join(u'\n').toStdString();
            EXPECT_EQ(stanBazy(), poPierwszym);
            dialogs->clear();
            continue;
        }
        DopasowanieJB d(b, b);
        d.BufId = kBuf;
        d.RokPliku = QStringLiteral("19");
        d.OkresPliku = QStringLiteral("4");
        d.Dopas_PrzepiszJBDoMem();
        EXPECT_FALSE(d.WszystkieDopasowane());
        d.ZatwierdzDopasowanie();
        WczytanieDoBazy l(b, kBuf);
        l.PelneArchiwum = true;
        l.RokPliku = QStringLiteral("19");
        l.WczytajWszystkie();
        EXPECT_EQ(l.Wynik().wczytane, 0);
        EXPECT_GE(komunikat(), 1) << dialogs->texts().join(u'\n').toStdString();
        EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD")), 0);
        EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM JBD2")), 0);
        dialogs->clear();
    }
}

// The plan entry of a buffered planned report is found by the key parts of
// its first row whether an empty part is stored as NULL or as an empty text,
// on either side; a different part never matches. A report of several row
// tables is found by the first one's row.
// A report kept under its grantor's budget part, approved and signed in the
// unit, reaches the JST first in its archive and then in a package of the
// current layout holding the report elements the unit signed (the program's
// own shape, whose header names no grantor: its rows carry the part), with
// their signatures beside it. Every such type the declarations give: the
// package's plan row keeps the grantor, and the report is the one the
// archive loaded, so the reload question is put; "No" leaves the database as
// the archive left it, "Yes" overwrites that version. Never a second current
// report of the same stamp, never a plan row without its grantor.
TEST_F(DrogaTest, SprawozdanieCzesciBudzetowejZPaczkiToTeSamoCoZArchiwum)
{
    ASSERT_TRUE(KluczePaczek::daj().blad.isEmpty()) << KluczePaczek::daj().blad.toStdString();
    podpis::podpisywacz().UstawFolderZaufanych(KluczePaczek::daj().sciezka(QStringLiteral("zaufane")));
    // The types, from the declarations; the texts the fixture's rows point at kept here.
    std::deque<QByteArray> teksty;
    const auto c = [&](const QString &t) { return teksty.emplace_back(t.toUtf8()).constData(); };
    QList<Typ> typy;
    QList<wysylka::TrybArchiwum> tryby;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        if (o.plan != OpisTypuSprawozdania::Plan::CzescBudzetu)
            continue;
        Typ t{c(o.kod), {}, 2, "85/02"};
        for (const QString &tab : o.tabeleWierszy)
            t.tabele << c(tab);
        typy << t;
        const auto tryb = o.archiwum == OpisTypuSprawozdania::Archiwum::Planow ? wysylka::TrybArchiwum::Rb50Rbzz
                                                                                : wysylka::TrybArchiwum::Podstawowe;
        if (!tryby.contains(tryb))
            tryby << tryb;
    }
    ASSERT_GE(typy.size(), 3);
    raportyNadawcy(typy);

    // ---- the JST: the archives first ----
    db::Database &b = odbiorca(QStringLiteral("jst_czesci"));
    for (const wysylka::TrybArchiwum tryb : std::as_const(tryby)) {
        ArchiwumEksportu eksport(baza(), ustawienia(QStringLiteral("temp_czesci%1").arg(int(tryb))));
        const wysylka::WynikArchiwum w = eksport.Eksportuj(RodzajWysylki::Calosc, tryb);
        ASSERT_GT(w.wyslane, 0);
        QString x;
        for (const QString &p : w.pliki)
            if (QFileInfo(p).fileName().startsWith(QLatin1String("X"), Qt::CaseInsensitive))
                x = QFileInfo(p).fileName();
        TdtmUnArchJB s(b, b, kBuf, kJst);
        ASSERT_TRUE(s.WczytajDoBufora(x, rozpakujDoKatalogu(w.archiwum, w.haslo))) << dialogs->texts().join(u'\n').toStdString();
        dialogs->clear();
        dopasujIWczytaj(b, s.PelneArchiwum);
    }
    porownaj(b, typy, true);
    if (HasFatalFailure())
        return;

    // ---- the package: each report's signed elements (an Rb-50's two parts), signatures beside it ----
    wysylka::TdtmArchX eksport(baza(), m_dir.filePath(QStringLiteral("xml")));
    QByteArray elementy, podpisy;
    int id = 1000;
    for (const Typ &t : typy) {
        ++id;
        const OpisTypuSprawozdania *o = TypySprawozdan::Opis(QLatin1String(t.typ));
        const QStringList czesci = o->czesciPodpisu.isEmpty() ? QStringList{QString()} : o->czesciPodpisu;
        for (const QString &cz : czesci) {
            const wysylka::XmlSprawozdania xml = eksport.XmlJednegoSprawozdania(id, cz);
            podpis::PodpisXmlsec p;
            const auto odp = p.PodpisFragmentu(KluczePaczek::daj().profil(true), kPinPaczek, xml.xml.toUtf8(), xml.idElementu);
            ASSERT_TRUE(odp.has_value()) << p.OpisBledu().toStdString();
            elementy += xml.xml.toUtf8() + "\n";
            podpisy += wysylka::TdtmPodpis::WytnijPodpis(*odp).toUtf8() + "\n";
        }
    }
    const QString plik = m_dir.filePath(QStringLiteral("czesci.xml"));
    const auto zapiszPaczke = [&](const QByteArray &raporty) {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PaczkaSprawozdan><Okres><TypOkresu>Kwartal</TypOkresu><Okres>4</Okres>"
                "<Rok>2019</Rok></Okres><Jednostki><Jednostka><Typ>JB</Typ><Nazwa>Szkoła O'Neilla</Nazwa>"
                "<Regon>12345678900000</Regon><WK>12</WK><PK>61</PK><GK>01</GK><GT>1</GT><PT>1</PT><Sprawozdania>\n"
                + raporty + "</Sprawozdania></Jednostka></Jednostki></PaczkaSprawozdan>\n");
        QFile x(plik + QStringLiteral(".xades"));
        ASSERT_TRUE(x.open(QIODevice::WriteOnly));
        x.write("<Signatures>\n" + podpisy + "</Signatures>\n");
    };
    // A report whose rows name two budget parts is under no one plan row: refused, nothing read.
    {
        QByteArray dwieCzesci = elementy;
        const qsizetype i = dwieCzesci.indexOf("<CZESC>85/02</CZESC>");
        ASSERT_GE(i, 0);
        dwieCzesci.replace(i, 20, "<CZESC>85/06</CZESC>");
        zapiszPaczke(dwieCzesci);
        CzyscBufor(b, kBuf);
        TdtmImport czytnik(b, b, kBuf);
        EXPECT_FALSE(czytnik.WczytajPaczke(plik));
        EXPECT_TRUE(czytnik.Blad().startsWith(QStringLiteral("Plik czesci.xml, wiersz "))
                    && czytnik.Blad().contains(QStringLiteral("podaje część budżetową \"85/02\""))
                    && czytnik.Blad().contains(QStringLiteral("część \"85/06\"")))
            << czytnik.Blad().toStdString();
        EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"), {kBuf}), 0);
    }
    zapiszPaczke(elementy);
    const int planyPrzed = testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM JBSPRAWPLAN"));
    for (const ui::Button ponownie : {ui::Button::No, ui::Button::Yes}) {
        SCOPED_TRACE(ponownie == ui::Button::No ? "reload declined" : "reloaded");
        CzyscBufor(b, kBuf);
        TdtmImport czytnik(b, b, kBuf);
        ASSERT_TRUE(czytnik.WczytajPaczke(plik)) << czytnik.Blad().toStdString();
        EXPECT_TRUE(czytnik.WersjeRobocze().isEmpty()) << czytnik.WersjeRobocze().values().join(u'\n').toStdString();
        UzupelnijNaglowkiXml(b, kBuf, kJst);
        for (const Typ &t : typy)
            EXPECT_EQ(testing_support::wiersze(b, QStringLiteral("SELECT VAL1 FROM BUF_JBSPRAWPLAN WHERE BUF_ID=? AND TYPSPR=?"),
                                               {kBuf, QLatin1String(t.typ)}),
                      (QList<QVariantList>{{QStringLiteral("85/02")}}))
                << t.typ;
        dopasuj(b);
        if (HasFatalFailure())
            return;
        dialogs->clear();
        odpowiadaj(3 * typy.size() + 2, ponownie);
        WczytanieDoBazy w(b, kBuf);
        ustawWczytanie(w, false);
        w.SprawdzHaslo = [] { return true; };
        w.WczytajWszystkie();
        const QString pytania = dialogs->texts().join(u'\n');
        EXPECT_EQ(dialogs->texts().filter(QStringLiteral("Czy wczytać ponownie")).size(), typy.size()) << pytania.toStdString();
        EXPECT_EQ(w.Wynik().wczytane, ponownie == ui::Button::Yes ? typy.size() : 0) << pytania.toStdString();
        for (const Typ &t : typy) {
            SCOPED_TRACE(t.typ);
            // One report of the unit and type, under the plan row the archive brought.
            EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR=?"),
                                              {kJbOdbiorcy, QLatin1String(t.typ)}),
                      1);
            EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE ID_JB=? AND TYPSPR=?"),
                                              {kJbOdbiorcy, QLatin1String(t.typ)}),
                      1);
            EXPECT_EQ(tekst(b, QStringLiteral("SELECT VAL1 FROM JBSPRAWPLAN WHERE ID_JB=? AND TYPSPR=?"), {kJbOdbiorcy, QLatin1String(t.typ)}),
                      QStringList{QStringLiteral("VAL1=85/02")});
        }
        EXPECT_EQ(testing_support::liczba(b, QStringLiteral("SELECT COUNT(*) FROM JBSPRAWPLAN")), planyPrzed)
            << tekst(b, QStringLiteral("SELECT * FROM JBSPRAWPLAN"), {}).join(u'\n').toStdString();
        if (ponownie == ui::Button::No)
            porownaj(b, typy, true);
    }
}

TEST_F(DrogaTest, PodtypPlanuPustaCzescKlucza)
{
    struct Przypadek {
        const char *typ, *tabela, *kolumna;   // the row column that names the plan's VAL1
        QVariant val1, dzial, rozdzial;        // of the plan entry
        QVariant wVal1, wDzial, wRozdzial;     // of the report's first row
        bool znaleziony;
    };
    const QVariant nul, pusty = QStringLiteral("");
    const QString r = QStringLiteral("80101");
    const Przypadek przypadki[] = {
        {"RB31", "BUF_JBRB31", "RODZ", "B2", "801", nul, "B2", "801", nul, true},
        {"RB31", "BUF_JBRB31", "RODZ", "B2", "801", nul, "B2", "801", pusty, true},
        {"RB32", "BUF_JBRB32", "RODZ", "C3", "801", pusty, "C3", "801", nul, true},
        {"RB33", "BUF_JBRB33", "RODZ", nul, "801", r, pusty, "801", r, true},
        {"RB30", "BUF_JBRB30", "RODZ", "A1", "801", r, "A1", "801", r, true},
        {"RB30", "BUF_JBRB30", "RODZ", "A1", "801", r, "A1", "801", nul, false},
        {"RB30", "BUF_JBRB30", "RODZ", "A1", "801", nul, "A1", "801", QStringLiteral("80102"), false},
        {"RB34", "BUF_JBRB34", "SYMBOL", "0", "0", "0", "0", nul, nul, true},
        {"RB34", "BUF_JBRB34", "SYMBOL", nul, "801", nul, "5", "801", pusty, true},
        {"RB50", "BUF_JBRB50", "CZESC", nul, nul, nul, pusty, nul, nul, true},
        {"ZN", "BUF_JBZN2", "CZESC", "85", nul, nul, "85", nul, nul, true},
        {"ZN", "BUF_JBZN2", "CZESC", "85", nul, nul, "83", nul, nul, false},
        // The debt by title by its group, the liabilities by their first part's.
        {"PRBN", "BUF_JBPRBN", "PT", "12", nul, nul, "12", nul, nul, true},
        {"PRBZ", "BUF_JBPRBZE", "PT", "12", nul, nul, "12", nul, nul, true},
        {"PRBZ", "BUF_JBPRBZE", "PT", "12", nul, nul, "13", nul, nul, false},
    };
    int i = 0;
    for (const Przypadek &p : przypadki) {
        ++i;
        SCOPED_TRACE(i);
        for (const char *t : {"JBSPRAWPLAN", "BUF_JBRB30", "BUF_JBRB31", "BUF_JBRB32", "BUF_JBRB33", "BUF_JBRB34", "BUF_JBRB50",
                              "BUF_JBZN2", "BUF_JBPRBN", "BUF_JBPRBZE"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        const QString typ = QLatin1String(p.typ);
        sql(QStringLiteral("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, DZIAL, ROZDZIAL) "
                           "VALUES (?, ?, ?, '19', '4', 0, ?, ?, ?, ?)"),
            {900 + i, kJst, kJbOdbiorcy, typ, p.val1, p.dzial, p.rozdzial});
        const bool rb3 = typ.startsWith(QLatin1String("RB3"));
        sql(QStringLiteral("INSERT INTO %1 (IDD, IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, BUF_ID, %2%3) VALUES (?, ?, ?, ?, '19', '4', ?, ?%4)")
                .arg(QLatin1String(p.tabela), QLatin1String(p.kolumna), rb3 ? QStringLiteral(", DZIAL, ROZDZIAL") : QString(),
                     rb3 ? QStringLiteral(", ?, ?") : QString()),
            rb3 ? QVariantList{i, 50 + i, kJbOdbiorcy, kJst, kBuf, p.wVal1, p.wDzial, p.wRozdzial}
                : QVariantList{i, 50 + i, kJbOdbiorcy, kJst, kBuf, p.wVal1});
        WczytanieDoBazy w(baza(), kBuf);
        const QVariantMap B = {{"TYPSPR", typ}, {"IDSPRAW", 50 + i}, {"ID_JST", kJst}, {"ID_JB", kJbOdbiorcy},
                               {"ROK", QStringLiteral("19")}, {"OKRES", QStringLiteral("4")}, {"OKRES2", 0}};
        EXPECT_EQ(w.PodajPodtyp(B), p.znaleziony ? 900 + i : -1) << p.typ;
    }
}

} // namespace
