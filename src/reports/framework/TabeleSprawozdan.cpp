#include "reports/framework/TabeleSprawozdan.h"

#include "reports/framework/OpisTypuSprawozdania.h"
#include "core/schema/SchemaCatalogue.h"
#include "core/schema/WersjaBazy.h"
#include "platform/base/Errors.h"


namespace TabeleSprawozdan {

namespace {

struct Kod {
    const char *kod;
    const char *tabela;
    bool wgKolej;   // position lists: ordered by KOLEJ
};

// Row codes and their tables. "N" is decided by the period (TabelaKodu).
const Kod kKody[] = {
    {"D", "JBD2", false},       {"W", "JBW2", false},       {"DSUM", "JBD2SUM", false},
    {"WSUM", "JBW2SUM", false}, {"F", "JBF2", false},       {"Z", "JBZ2", false},
    {"ZKZ", "JBZ2KZ", false},   {"ZPW", "JBZ2PW", false},   {"ZKP", "JBZ2KP", false},
    {"ZJEDNOSTKI", "JBZ2JEDNOSTKI", false},                 {"ZZB", "JBZ2ZB", false},
    {"P", "JBP2", false},       {"U", "JBU2", false},       {"NA", "JBN21", true},
    {"NB", "JBN21B", true},     {"ZNZ", "JBZN2", true},     {"ZNN", "JBZN2", true},
    {"NWS", "JBNWS", false},    {"RB30", "JBRB30", false},  {"RB31", "JBRB31", false},
    {"RB32", "JBRB32", false},  {"RB33", "JBRB33", false},  {"RB34", "JBRB34", false},
    {"RB50", "JBRB50", false},  {"RBZZ", "JBRBZZ", false},  {"RBZZDU", "JBRBZZDU", false},
    {"BILJ", "JBBILJ", false},  {"BILL", "JBBILJ", false},  {"PRBN", "JBPRBN", false},
    {"PRBZE", "JBPRBZE", false}, {"PRBZF", "JBPRBZF", false}, {"PRBZK", "JBPRBZK", false},
    {"PRBZP", "JBPRBZP", false}, {"ST", "JBRBST", false},   {"ZS", "JBZS", true},
    {"FJ", "JBFJ", true},       {"WS", "JBWS", true},       {"UN", "JBUN", true},
    {"UZ", "JBUZ", true},
};

const Kod *znajdz(const QString &kod)
{
    for (const Kod &k : kKody)
        if (kod == QLatin1String(k.kod))
            return &k;
    return nullptr;
}

db::schema::TableDef definicja(const QString &tabela)
{
    const auto t = SchemaCatalogue().tableAt(tabela, WersjaBazy());
    if (!t)
        throw EDatabaseError(QStringLiteral("Brak opisu tabeli %1 w katalogu bazy.").arg(tabela));
    return *t;
}

bool pomijanaWPRB(const QString &kolumna)
{
    return kolumna == QLatin1String("WK") || kolumna == QLatin1String("PK") || kolumna == QLatin1String("GK")
        || kolumna == QLatin1String("GT");
}

} // namespace

QString TabelaKodu(const QString &kod, bool noweFormularzeN)
{
    if (kod == QLatin1String("N"))
        return noweFormularzeN ? QStringLiteral("JBN21") : QStringLiteral("JBN2");
    const Kod *k = znajdz(kod);
    return k ? QString::fromLatin1(k->tabela) : QString();
}

QString TekstWczytania(const QString &kod, bool trybBufora, bool noweFormularzeN)
{
    const QString tabela = TabelaKodu(kod, noweFormularzeN);
    if (tabela.isEmpty())
        return {};
    const Kod *k = znajdz(kod);
    const bool wgKolej = k ? k->wgKolej : noweFormularzeN;   // "N": JBN21 is a position list
    QString s = QStringLiteral("SELECT * FROM ") + (trybBufora ? QStringLiteral("BUF_") : QString()) + tabela
        + QStringLiteral(" WHERE IDSPRAW= :IDSPRAW");
    if (kod == QLatin1String("ZNZ") || kod == QLatin1String("ZNN"))
        s += QStringLiteral(" AND (PODTYPSPR='%1')").arg(kod);
    if (trybBufora)
        s += QStringLiteral(" AND BUF_ID=:BUF_ID");
    s += wgKolej ? QStringLiteral(" ORDER BY KOLEJ") : QStringLiteral(" ORDER BY IDD");
    return s;
}

QString TekstUsuwania(const QString &tabela, const QString &kodCzesci)
{
    QString s = QStringLiteral("DELETE FROM ") + tabela + QStringLiteral(" WHERE IDSPRAW=:IDSPRAW");
    if (kodCzesci == QLatin1String("ZNZ") || kodCzesci == QLatin1String("ZNN"))
        s += QStringLiteral(" AND (PODTYPSPR='%1')").arg(kodCzesci);
    return s;
}

bool JestTabelaPRB(const QString &tabela)
{
    return tabela.startsWith(QLatin1String("JBPRB"));
}

QString TekstWstawiania(const QString &tabela)
{
    const db::schema::TableDef t = definicja(tabela);
    const bool prb = JestTabelaPRB(tabela);
    QStringList kolumny, parametry;
    for (int i = 1; i < t.columns.size(); ++i) {
        const QString &n = t.columns.at(i).name;
        if (prb && pomijanaWPRB(n))
            continue;
        kolumny << n;
        parametry << QLatin1Char(':') + n;
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tabela, kolumny.join(QStringLiteral(", ")), parametry.join(QStringLiteral(", ")));
}

QVector<db::FieldDef> PolaPamieci(const QString &tabela)
{
    const db::schema::TableDef t = definicja(tabela);
    QVector<db::FieldDef> pola;
    for (const db::schema::ColumnDef &c : t.columns) {
        db::FieldDef f;
        f.name = c.name;
        f.type = c.fieldType();
        if (c.isText() && c.kind != db::schema::ColumnKind::Memo)
            f.size = c.size;
        pola << f;
    }
    pola << db::FieldDef{QStringLiteral("JESTU"), db::FieldType::String, 1};
    return pola;
}

QStringList TabeleTypu(const QString &typ, bool noweFormularzeN)
{
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ, noweFormularzeN);
    return opis ? opis->tabeleWierszy : QStringList();
}

} // namespace TabeleSprawozdan
