#include "dbupgrade/dmMMutils.h"

#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"
#include "platform/db/TableMaintenance.h"

#include <QRegularExpression>

namespace dmMMutils {

namespace {

void wymagajLokalnej(const db::Database &baza)
{
    if (baza.isServer())
        throw EDatabaseError(QStringLiteral("Przebudowa tabeli dotyczy tylko bazy lokalnej."));
}

} // namespace

TStrukturaTabeli StrukturaTabeli(db::Database &baza, const QString &tabela)
{
    return db::localTableLayout(baza, tabela);
}

void PrzebudujTabele(db::Database &baza, const QString &tabela, const QList<TKolumna> &kolumny,
                     const std::optional<QStringList> &ograniczenia)
{
    db::rebuildLocalTable(baza, tabela, kolumny, ograniczenia);
}

QString TypKolumny(int typBDE, int rozmiar)
{
    switch (typBDE) {
    case 1:
        return QStringLiteral("VARCHAR(%1)").arg(rozmiar > 0 ? rozmiar : 1);
    case 5:
        return QStringLiteral("SMALLINT");
    case 6:
        return QStringLiteral("INTEGER");
    case 7:
        return QStringLiteral("DOUBLE PRECISION");
    default:
        throw EDatabaseError(QStringLiteral("Nieobsługiwany typ pola: %1.").arg(typBDE));
    }
}

QString TypLokalny(const QString &typSerwera)
{
    QString t = typSerwera.simplified();
    static const QRegularExpression zestaw(QStringLiteral("\\bCHARACTER\\s+SET\\s+\\w+"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression segment(QStringLiteral("\\bSEGMENT\\s+SIZE\\s+\\d+"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression collate(QStringLiteral("\\bCOLLATE\\s+\\w+"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression takNie(QStringLiteral("^T_YESNO\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression memo(QStringLiteral("^BLOB\\s+SUB_TYPE\\s+(TEXT|1)\\b"), QRegularExpression::CaseInsensitiveOption);
    t.remove(zestaw);
    t.remove(segment);
    t.remove(collate);
    t.replace(takNie, QStringLiteral("CHAR(1)"));
    // A memo is declared TEXT locally, as the schema's local DDL declares it.
    t.replace(memo, QStringLiteral("TEXT"));
    return t.simplified();
}

void DodajPolaPdx(db::Database &baza, const QString &tabela, const QList<TNowePole> &pola)
{
    wymagajLokalnej(baza);
    QList<db::NewColumn> nowe;
    for (const TNowePole &p : pola) {
        const QString typ = TypKolumny(p.typBDE, p.rozmiar);
        nowe << db::NewColumn{p.nazwa.trimmed().toUpper(), typ, p.pozycja};
    }
    db::insertColumns(baza, tabela, nowe);
}

void UstawKontrolePola(db::Database &baza, const QString &tabela, const QString &pole, std::optional<int> minimum,
                       std::optional<int> maksimum, std::optional<int> domyslna, bool wymagane)
{
    const TStrukturaTabeli s = StrukturaTabeli(baza, tabela);
    const int i = s.indexOf(pole);
    if (i < 0)
        throw EDatabaseError(QStringLiteral("Tabela %1 nie ma pola %2.").arg(s.name, pole));
    // The declared type stays; the old checks give way to the new ones.
    QString typ;
    for (const db::ColumnInfo &c : baza.structure().columns(s.name))
        if (c.name == s.columns.at(i).name)
            typ = c.type;
    QString def = s.columns.at(i).name + QLatin1Char(' ') + (typ.isEmpty() ? QStringLiteral("INTEGER") : typ);
    if (domyslna)
        def += QStringLiteral(" DEFAULT %1").arg(*domyslna);
    if (wymagane)
        def += QStringLiteral(" NOT NULL");
    QStringList warunki;
    if (minimum)
        warunki << QStringLiteral("%1 >= %2").arg(s.columns.at(i).name).arg(*minimum);
    if (maksimum)
        warunki << QStringLiteral("%1 <= %2").arg(s.columns.at(i).name).arg(*maksimum);
    if (!warunki.isEmpty())
        def += QStringLiteral(" CHECK (%1 IS NULL OR (%2))").arg(s.columns.at(i).name, warunki.join(QStringLiteral(" AND ")));
    QList<TKolumna> kolumny = s.columns;
    kolumny[i].definition = def;
    PrzebudujTabele(baza, s.name, kolumny);
}

QString WartoscDomyslnaKolumny(db::Database &baza, const QString &tabela, const QString &pole)
{
    wymagajLokalnej(baza);
    for (const db::ColumnInfo &c : baza.structure().columns(tabela))
        if (c.name.compare(pole.trimmed(), Qt::CaseInsensitive) == 0)
            return c.defaultValue;
    return {};
}

void ZmienDefinicjeKolumny(db::Database &baza, const QString &tabela, const QString &pole, const QString &definicja)
{
    const TStrukturaTabeli s = StrukturaTabeli(baza, tabela);
    const int i = s.indexOf(pole);
    if (i < 0)
        throw EDatabaseError(QStringLiteral("Tabela %1 nie ma pola %2.").arg(s.name, pole));
    QList<TKolumna> kolumny = s.columns;
    kolumny[i].definition = definicja;
    PrzebudujTabele(baza, s.name, kolumny);
}

void PrzeniesKolumneNaKoniec(db::Database &baza, const QString &tabela, const QString &pole)
{
    const TStrukturaTabeli s = StrukturaTabeli(baza, tabela);
    const int i = s.indexOf(pole);
    if (i < 0)
        throw EDatabaseError(QStringLiteral("Tabela %1 nie ma pola %2.").arg(s.name, pole));
    if (i == s.columns.size() - 1)
        return;
    QList<TKolumna> kolumny = s.columns;
    kolumny.append(kolumny.takeAt(i));
    PrzebudujTabele(baza, s.name, kolumny);
}

} // namespace dmMMutils
