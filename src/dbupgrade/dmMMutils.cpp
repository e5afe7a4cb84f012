#include "dbupgrade/dmMMutils.h"

#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"

#include <QRegularExpression>

namespace dmMMutils {

namespace {

// The first word of a definition, without quotes.
QString pierwszeSlowo(const QString &tekst)
{
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return {};
    const QChar q = t.at(0);
    if (q == QLatin1Char('"') || q == QLatin1Char('`') || q == QLatin1Char('[')) {
        const QChar zamk = q == QLatin1Char('[') ? QLatin1Char(']') : q;
        const qsizetype k = t.indexOf(zamk, 1);
        return k > 0 ? t.mid(1, k - 1) : t.mid(1);
    }
    qsizetype i = 0;
    while (i < t.size() && !t.at(i).isSpace() && t.at(i) != QLatin1Char('('))
        ++i;
    return t.left(i);
}

// Splits the inside of CREATE TABLE (...) at the commas outside parentheses and quotes.
QStringList podzielDefinicje(const QString &wnetrze)
{
    QStringList out;
    int glebokosc = 0;
    QChar cudzyslow;
    QString biezacy;
    for (qsizetype i = 0; i < wnetrze.size(); ++i) {
        const QChar c = wnetrze.at(i);
        if (!cudzyslow.isNull()) {
            biezacy += c;
            if (c == cudzyslow)
                cudzyslow = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            cudzyslow = c;
        } else if (c == QLatin1Char('[')) {
            cudzyslow = QLatin1Char(']');
        } else if (c == QLatin1Char('(')) {
            ++glebokosc;
        } else if (c == QLatin1Char(')')) {
            --glebokosc;
        } else if (c == QLatin1Char(',') && glebokosc == 0) {
            out << biezacy.trimmed();
            biezacy.clear();
            continue;
        }
        biezacy += c;
    }
    if (!biezacy.trimmed().isEmpty())
        out << biezacy.trimmed();
    return out;
}

bool jestOgraniczeniem(const QString &definicja)
{
    static const QStringList slowa = {QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"), QStringLiteral("UNIQUE"),
                                      QStringLiteral("CHECK"), QStringLiteral("FOREIGN")};
    return slowa.contains(pierwszeSlowo(definicja).toUpper());
}

QString wCudzyslowie(const QString &nazwa)
{
    return QLatin1Char('"') + QString(nazwa).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The views whose text names the table.
QList<db::ObjectInfo> widokiTabeli(db::Database &baza, const QString &tabela)
{
    QList<db::ObjectInfo> out;
    const QRegularExpression slowo(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(tabela)),
                                   QRegularExpression::CaseInsensitiveOption);
    for (const db::ObjectInfo &w : baza.structure().views())
        if (slowo.match(w.definition).hasMatch())
            out << w;
    return out;
}

void wymagajLokalnej(const db::Database &baza)
{
    if (baza.isServer())
        throw EDatabaseError(QStringLiteral("Przebudowa tabeli dotyczy tylko bazy lokalnej."));
}

} // namespace

int TStrukturaTabeli::indeks(const QString &kolumna) const
{
    const QString n = kolumna.trimmed().toUpper();
    for (int i = 0; i < kolumny.size(); ++i)
        if (kolumny.at(i).nazwa == n)
            return i;
    return -1;
}

TStrukturaTabeli StrukturaTabeli(db::Database &baza, const QString &tabela)
{
    wymagajLokalnej(baza);
    const QString szukana = db::Database::storageTableName(tabela);
    db::Introspection &struktura = baza.structure();
    const QString sql = struktura.tableDefinition(szukana);
    if (sql.isEmpty())
        throw EDatabaseError(QStringLiteral("Brak tabeli %1.").arg(szukana));
    TStrukturaTabeli s;
    // The name as stored.
    for (const QString &t : struktura.tables())
        if (t.compare(szukana, Qt::CaseInsensitive) == 0)
            s.nazwa = t;
    const qsizetype od = sql.indexOf(QLatin1Char('('));
    const qsizetype do_ = sql.lastIndexOf(QLatin1Char(')'));
    if (od < 0 || do_ <= od)
        throw EDatabaseError(QStringLiteral("Nie można odczytać struktury tabeli %1.").arg(s.nazwa));
    for (const QString &d : podzielDefinicje(sql.mid(od + 1, do_ - od - 1))) {
        if (jestOgraniczeniem(d)) {
            s.ograniczenia << d;
            continue;
        }
        TKolumna k;
        k.nazwa = pierwszeSlowo(d).toUpper();
        k.definicja = d;
        k.zrodlo = k.nazwa;
        s.kolumny << k;
    }
    return s;
}

void PrzebudujTabele(db::Database &baza, const QString &tabela, const QList<TKolumna> &kolumny,
                     const std::optional<QStringList> &ograniczenia)
{
    const TStrukturaTabeli s = StrukturaTabeli(baza, tabela);
    const QString tymczasowa = s.nazwa + QStringLiteral("_PRZEBUDOWA");
    db::Introspection &struktura = baza.structure();
    QStringList indeksy;
    for (const db::IndexInfo &ix : struktura.indexes(s.nazwa))
        if (!ix.definition.isEmpty())
            indeksy << ix.definition;
    QStringList wyzwalacze;
    for (const db::ObjectInfo &tr : struktura.triggers(s.nazwa))
        wyzwalacze << tr.definition;
    const QList<db::ObjectInfo> widoki = widokiTabeli(baza, s.nazwa);

    QStringList definicje, docelowe, zrodlowe;
    for (const TKolumna &k : kolumny) {
        definicje << QStringLiteral("    ") + k.definicja;
        if (!k.zrodlo.isEmpty() && s.indeks(k.zrodlo) >= 0) {
            docelowe << wCudzyslowie(k.nazwa);
            zrodlowe << wCudzyslowie(s.kolumny.at(s.indeks(k.zrodlo)).nazwa);
        }
    }
    for (const QString &o : ograniczenia.value_or(s.ograniczenia))
        definicje << QStringLiteral("    ") + o;

    db::execute(baza, QStringLiteral("SAVEPOINT PRZEBUDOWA_TABELI"));
    try {
        for (const db::ObjectInfo &v : widoki)
            db::execute(baza, QStringLiteral("DROP VIEW %1").arg(wCudzyslowie(v.name)));
        db::execute(baza, QStringLiteral("CREATE TABLE %1 (\n%2\n)").arg(tymczasowa, definicje.join(QStringLiteral(",\n"))));
        db::execute(baza, QStringLiteral("INSERT INTO %1 (rowid%2%3) SELECT rowid%2%4 FROM %5")
                          .arg(tymczasowa, docelowe.isEmpty() ? QString() : QStringLiteral(", "),
                               docelowe.join(QStringLiteral(", ")), zrodlowe.join(QStringLiteral(", ")), wCudzyslowie(s.nazwa)));
        db::execute(baza, QStringLiteral("DROP TABLE %1").arg(wCudzyslowie(s.nazwa)));
        db::execute(baza, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(tymczasowa, wCudzyslowie(s.nazwa)));
        for (const QString &ix : indeksy)
            db::execute(baza, ix);
        for (const QString &tr : wyzwalacze)
            db::execute(baza, tr);
        for (const db::ObjectInfo &v : widoki)
            db::execute(baza, v.definition);
        db::execute(baza, QStringLiteral("RELEASE PRZEBUDOWA_TABELI"));
    } catch (...) {
        try {
            db::execute(baza, QStringLiteral("ROLLBACK TO PRZEBUDOWA_TABELI"));
            db::execute(baza, QStringLiteral("RELEASE PRZEBUDOWA_TABELI"));
        } catch (...) {
            // The failure of the rebuild is the one to report.
        }
        throw;
    }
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
    static const QRegularExpression tekst(QStringLiteral("^(VARCHAR|CHAR|CHARACTER|TEXT)\\b"), QRegularExpression::CaseInsensitiveOption);
    t.remove(zestaw);
    t.remove(segment);
    t.remove(collate);
    t.replace(takNie, QStringLiteral("CHAR(1)"));
    // A memo is declared TEXT locally, as the schema's local DDL declares it.
    t.replace(memo, QStringLiteral("TEXT"));
    t = t.simplified();
    if (tekst.match(t).hasMatch()) {
        // The collation goes right after the type, before any constraint.
        static const QRegularExpression typ(QStringLiteral("^\\w+\\s*(\\(\\s*\\d+\\s*\\))?"), QRegularExpression::CaseInsensitiveOption);
        const auto m = typ.match(t);
        t = m.captured(0) + QStringLiteral(" COLLATE PL") + t.mid(m.capturedEnd(0));
    }
    return t.simplified();
}

void DodajPolaPdx(db::Database &baza, const QString &tabela, const QList<TNowePole> &pola)
{
    const TStrukturaTabeli s = StrukturaTabeli(baza, tabela);
    QList<TNowePole> nowe;
    for (const TNowePole &p : pola)
        if (s.indeks(p.nazwa) < 0)
            nowe << p;
    if (nowe.isEmpty())
        return;
    const int razem = int(s.kolumny.size() + nowe.size());
    QList<std::optional<TKolumna>> sloty(razem);
    std::stable_sort(nowe.begin(), nowe.end(), [](const TNowePole &a, const TNowePole &b) { return a.pozycja < b.pozycja; });
    for (const TNowePole &p : nowe) {
        int i = std::clamp(p.pozycja, 1, razem) - 1;
        while (i < razem && sloty.at(i))
            ++i;
        if (i >= razem) {
            i = razem - 1;
            while (i >= 0 && sloty.at(i))
                --i;
        }
        const QString typ = TypKolumny(p.typBDE, p.rozmiar);
        TKolumna k;
        k.nazwa = p.nazwa.trimmed().toUpper();
        k.definicja = k.nazwa + QLatin1Char(' ') + (p.typBDE == 1 ? typ + QStringLiteral(" COLLATE PL") : typ);
        sloty[i] = k;
    }
    QList<TKolumna> kolumny;
    int j = 0;
    for (int i = 0; i < razem; ++i)
        kolumny << (sloty.at(i) ? *sloty.at(i) : s.kolumny.at(j++));
    PrzebudujTabele(baza, s.nazwa, kolumny);
}

void UstawKontrolePola(db::Database &baza, const QString &tabela, const QString &pole, std::optional<int> minimum,
                       std::optional<int> maksimum, std::optional<int> domyslna, bool wymagane)
{
    const TStrukturaTabeli s = StrukturaTabeli(baza, tabela);
    const int i = s.indeks(pole);
    if (i < 0)
        throw EDatabaseError(QStringLiteral("Tabela %1 nie ma pola %2.").arg(s.nazwa, pole));
    // The declared type stays; the old checks give way to the new ones.
    QString typ;
    for (const db::ColumnInfo &c : baza.structure().columns(s.nazwa))
        if (c.name == s.kolumny.at(i).nazwa)
            typ = c.type;
    QString def = s.kolumny.at(i).nazwa + QLatin1Char(' ') + (typ.isEmpty() ? QStringLiteral("INTEGER") : typ);
    if (domyslna)
        def += QStringLiteral(" DEFAULT %1").arg(*domyslna);
    if (wymagane)
        def += QStringLiteral(" NOT NULL");
    QStringList warunki;
    if (minimum)
        warunki << QStringLiteral("%1 >= %2").arg(s.kolumny.at(i).nazwa).arg(*minimum);
    if (maksimum)
        warunki << QStringLiteral("%1 <= %2").arg(s.kolumny.at(i).nazwa).arg(*maksimum);
    if (!warunki.isEmpty())
        def += QStringLiteral(" CHECK (%1 IS NULL OR (%2))").arg(s.kolumny.at(i).nazwa, warunki.join(QStringLiteral(" AND ")));
    QList<TKolumna> kolumny = s.kolumny;
    kolumny[i].definicja = def;
    PrzebudujTabele(baza, s.nazwa, kolumny);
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
    const int i = s.indeks(pole);
    if (i < 0)
        throw EDatabaseError(QStringLiteral("Tabela %1 nie ma pola %2.").arg(s.nazwa, pole));
    QList<TKolumna> kolumny = s.kolumny;
    kolumny[i].definicja = definicja;
    PrzebudujTabele(baza, s.nazwa, kolumny);
}

void PrzeniesKolumneNaKoniec(db::Database &baza, const QString &tabela, const QString &pole)
{
    const TStrukturaTabeli s = StrukturaTabeli(baza, tabela);
    const int i = s.indeks(pole);
    if (i < 0)
        throw EDatabaseError(QStringLiteral("Tabela %1 nie ma pola %2.").arg(s.nazwa, pole));
    if (i == s.kolumny.size() - 1)
        return;
    QList<TKolumna> kolumny = s.kolumny;
    kolumny.append(kolumny.takeAt(i));
    PrzebudujTabele(baza, s.nazwa, kolumny);
}

} // namespace dmMMutils
