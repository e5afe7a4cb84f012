#include "dbupgrade/KrokiStruktury.h"

#include "core/schema/WersjaBazy.h"
#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/SkryptStartowy.h"
#include "dbupgrade/SqlAktualizacji.h"
#include "dbupgrade/StrukturaBazy.h"
#include "dbupgrade/dmMMutils.h"
#include "dbupgrade/uSprawS_sPRPOZ.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"
#include "platform/ui/DialogService.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace aktualizacja::struktura {

namespace {

using db::schema::ColumnDef;
using db::schema::TableDef;

const QDate Otwarty(2080, 12, 31);

// A report is approved when its closing date lies on or after this day.
const QDate PoczatekZatwierdzen(1999, 1, 1);

// The condition of a header that is not approved (its closing date is empty
// or earlier than PoczatekZatwierdzen, bound as the one value).
QString niezatwierdzony()
{
    return QStringLiteral("(DATAZAK IS NULL OR DATAZAK < ?)");
}

TableDef wzor(TAktualizacjaBazy &a, const QString &tabela)
{
    const auto t = a.Kontekst().KatalogBazy().tableAt(tabela);
    if (!t)
        throw EAbstractError(QStringLiteral("Katalog bazy nie opisuje tabeli %1.").arg(tabela));
    return *t;
}

// A column as the server's ALTER TABLE ... ADD writes it, without NOT NULL:
// rows that exist get their values before the column is made required.
QString kolumnaSerwera(db::Database &b, const ColumnDef &c)
{
    QString s = c.name + QLatin1Char(' ') + c.typeText(db::Engine::Firebird);
    if (!c.defaultValue.isEmpty())
        s += QStringLiteral(" DEFAULT ") + c.defaultValue;
    const QString sortowanie = OpcjeDdl(b).firebirdCollation;
    if ((c.kind == db::schema::ColumnKind::VarChar || c.kind == db::schema::ColumnKind::Char) && !sortowanie.isEmpty())
        s += QStringLiteral(" COLLATE ") + sortowanie;
    return s;
}

QString kolumnaLokalna(const ColumnDef &c, bool wymagana)
{
    QString s = DefinicjaKolumnyLokalnej(c);
    static const QRegularExpression nn(QStringLiteral("\\s+NOT\\s+NULL\\b"), QRegularExpression::CaseInsensitiveOption);
    s.remove(nn);
    if (wymagana)
        s += QStringLiteral(" NOT NULL");
    return s;
}

// The server: the columns `ruchome` go to their places in the catalogue's
// order (columns the catalogue does not know stay after the known ones); the
// table's other columns stay where they are. Each move is a change of the
// table's format, of which the server allows a limited number: only the
// fewest columns move (those outside the longest run already in order), each
// right after the column the catalogue puts before it. A column moved to the
// front by a start killed half way moves back alone.
void ustawPozycje(db::Database &b, const TableDef &t, const QStringList &ruchome)
{
    QStringList obecne = b.structure().columnNames(t.name);
    QStringList chciana;
    for (const ColumnDef &c : t.columns)
        if (obecne.contains(c.name))
            chciana << c.name;
    for (const QString &k : std::as_const(obecne))
        if (!t.column(k))
            chciana << k;
    // The longest run of the present order that is in the wanted order, the
    // columns that may not move always in it (weighted so).
    const qsizetype n = obecne.size();
    QList<int> miejsce(n), waga(n), najlepsza(n), poprzednia(n, -1);
    for (qsizetype i = 0; i < n; ++i) {
        miejsce[i] = int(chciana.indexOf(obecne.at(i)));
        waga[i] = ruchome.contains(obecne.at(i)) ? 1 : int(n) + 1;
        najlepsza[i] = waga[i];
        for (qsizetype j = 0; j < i; ++j)
            if (miejsce[j] < miejsce[i] && najlepsza[j] + waga[i] > najlepsza[i]) {
                najlepsza[i] = najlepsza[j] + waga[i];
                poprzednia[i] = int(j);
            }
    }
    QSet<QString> zostaja;
    if (n > 0) {
        int i = int(std::max_element(najlepsza.begin(), najlepsza.end()) - najlepsza.begin());
        for (; i >= 0; i = poprzednia[i])
            zostaja.insert(obecne.at(i));
    }
    for (qsizetype c = 0; c < chciana.size(); ++c) {
        const QString &k = chciana.at(c);
        if (zostaja.contains(k) || !ruchome.contains(k))
            continue;
        obecne.removeOne(k);
        const qsizetype cel = c == 0 ? 0 : obecne.indexOf(chciana.at(c - 1)) + 1;
        obecne.insert(cel, k);
        Wykonaj(b, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 POSITION %3").arg(t.name, k).arg(cel + 1));
        zostaja.insert(k);
    }
}

bool wymagana(const TableDef &t, const ColumnDef &c)
{
    return c.notNull || t.primaryKey.contains(c.name);
}

// A column of a table outside the catalogue (the sibling program's), added
// when the table is there and lacks it, and its empty values filled.
void dodajKolumneObca(TAktualizacjaBazy &a, const QString &tabela, const QString &kolumna, const QString &typ,
                      const QString &wypelnienie)
{
    if (!a.JestTabela(tabela))
        return;
    db::Database &b = a.Baza();
    if (!b.structure().hasColumn(tabela, kolumna))
        Wykonaj(b, QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(tabela, kolumna, b.isServer() ? typ : dmMMutils::TypLokalny(typ)));
    if (!wypelnienie.isEmpty())
        Popraw(b, tabela, QStringLiteral("%1 = %2").arg(kolumna, wypelnienie), QStringLiteral("WHERE %1 IS NULL").arg(kolumna));
}

void dodajWierszPraw(db::Database &b, const QString &modul, const QString &opcja)
{
    if (!JestWiersz(b, QStringLiteral("SELECT 1 FROM RIGHPAT WHERE MODUL = ? AND OPCJA = ?"), {modul, opcja}))
        Wykonaj(b, QStringLiteral("INSERT INTO RIGHPAT (MODUL, OPCJA, VAL1) VALUES (?, ?, 'Tak')"), {modul, opcja});
    // Every user with a right gets the new one, once.
    Wykonaj(b,
            QStringLiteral("INSERT INTO RIGHTS (USERID, GRUPA, OPCJA, VAL1, OPERATOR) "
                           "SELECT DISTINCT R.USERID, CAST(? AS VARCHAR(20)), CAST(? AS VARCHAR(32)), 'Tak', 'ADM' FROM RIGHTS R WHERE NOT EXISTS "
                           "(SELECT 1 FROM RIGHTS Q WHERE Q.USERID = R.USERID AND Q.GRUPA = ? AND Q.OPCJA = ?)"),
            {modul, opcja, modul, opcja});
}

QStringList nazwy(std::initializer_list<const char *> l)
{
    QStringList out;
    for (const char *n : l)
        out << QString::fromLatin1(n);
    return out;
}

QList<Kolumna> zerami(const QStringList &k)
{
    QList<Kolumna> out;
    for (const QString &n : k)
        out << Kolumna{n, QStringLiteral("0")};
    return out;
}

QList<Kolumna> bezWypelnienia(const QStringList &k)
{
    QList<Kolumna> out;
    for (const QString &n : k)
        out << Kolumna{n};
    return out;
}

// The table and its buffer copy alike.
void dodajZBuforem(TAktualizacjaBazy &a, const QString &tabela, const QList<Kolumna> &kolumny)
{
    DodajKolumny(a, tabela, kolumny);
    DodajKolumny(a, QStringLiteral("BUF_") + tabela, kolumny);
}

// The columns of a report table and, on the server, of its buffer copy; on
// the local storage the repairs of every start give buffer copies the
// columns of their tables, in the catalogue's order.
void dodajZBuforemSerwera(TAktualizacjaBazy &a, const QString &tabela, const QList<Kolumna> &kolumny)
{
    DodajKolumny(a, tabela, kolumny);
    if (a.IsInterbase())
        DodajKolumny(a, QStringLiteral("BUF_") + tabela, kolumny);
}

// The table's indexes as `t` lays them out: a missing one is made, one of
// that name over other columns is made again; one over a column the table
// lacks waits for it.
void zapewnijIndeksy(TAktualizacjaBazy &a, const TableDef &t)
{
    db::Database &b = a.Baza();
    const QStringList kolumny = b.structure().columnNames(t.name);
    const QList<db::IndexInfo> indeksy = b.structure().indexes(t.name);
    for (const db::schema::IndexDef &ix : t.indexes) {
        if (!std::all_of(ix.columns.begin(), ix.columns.end(), [&](const QString &k) { return kolumny.contains(k.toUpper()); }))
            continue;
        QStringList chciane;
        for (const QString &k : ix.columns)
            chciane << k.toUpper();
        const auto jest = std::find_if(indeksy.begin(), indeksy.end(),
                                       [&](const db::IndexInfo &i) { return i.name.compare(ix.name, Qt::CaseInsensitive) == 0; });
        if (jest != indeksy.end()) {
            if (jest->columns == chciane && jest->unique == ix.unique)
                continue;
            Wykonaj(b, QStringLiteral("DROP INDEX %1").arg(ix.name));
        } else if (b.structure().indexExists(ix.name)) {
            // Index names are one set for the whole database: a name taken
            // by another table's index is not made twice.
            continue;
        }
        Wykonaj(b, QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                       .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), ix.name, t.name, chciane.join(QStringLiteral(", "))));
    }
}

// The table's own triggers (its generator's, its time stamp's) as its DDL
// makes them, each made when missing; one over a column the table lacks
// waits for it.
void zapewnijWyzwalaczeTabeli(TAktualizacjaBazy &a, const TableDef &t)
{
    db::Database &b = a.Baza();
    static const QRegularExpression wyzwalacz(QStringLiteral("^\\s*CREATE\\s+TRIGGER\\s+(\\w+)"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &s : db::schema::tableDdl(TabelaWBazie(b, t), b.engine(), OpcjeDdl(b))) {
        const QRegularExpressionMatch m = wyzwalacz.match(s);
        if (m.hasMatch() && !b.structure().triggerExists(m.captured(1)))
            Wykonaj(b, s);
    }
}

} // namespace

// ---- building blocks ---------------------------------------------------------------------------

bool UtworzTabele(TAktualizacjaBazy &a, const QString &tabela)
{
    const auto t = a.Kontekst().KatalogBazy().tableAt(tabela);
    return t && UtworzTabele(a, *t);
}

bool UtworzTabele(TAktualizacjaBazy &a, const TableDef &t)
{
    db::Database &b = a.Baza();
    const bool nowa = !a.JestTabela(t.name);
    // The local storage upgrades in one transaction: a table there is whole.
    if (!nowa && !b.isServer())
        return false;
    // Generators first: the table's triggers name them. One another table
    // shares, or one left behind, keeps its value.
    for (const ColumnDef *c : t.generatorColumns()) {
        if (b.isServer() && b.structure().generatorExists(c->generator))
            continue;
        for (QString s : db::schema::generatorDdl(c->generator, b.engine())) {
            if (!b.isServer())
                s.replace(QStringLiteral("INSERT INTO GEN_VALUES"), QStringLiteral("INSERT OR IGNORE INTO GEN_VALUES"));
            Wykonaj(b, s);
        }
    }
    if (nowa && !b.isServer()) {
        for (const QString &s : db::schema::tableDdl(t, b.engine(), OpcjeDdl(b)))
            Wykonaj(b, s);
        a.ZmienionoStrukture();
        ZapewnijWyzwalacze(a, t.name);
        return true;
    }
    // The server commits each statement on its own: the table (with its
    // key) is made when missing, then whatever of its indexes and triggers a
    // start killed between two commits left out.
    if (nowa) {
        Wykonaj(b, db::schema::tableDdl(t, b.engine(), OpcjeDdl(b)).constFirst());
        a.ZmienionoStrukture();
    }
    zapewnijIndeksy(a, t);
    zapewnijWyzwalaczeTabeli(a, t);
    ZapewnijWyzwalacze(a, t.name);
    return nowa;
}

void DodajKolumny(TAktualizacjaBazy &a, const QString &tabela, const QList<Kolumna> &kolumny)
{
    if (!a.JestTabela(tabela))
        return;
    db::Database &b = a.Baza();
    const TableDef t = wzor(a, tabela);
    const QStringList obecne = b.structure().columnNames(t.name);
    QStringList dodane;
    // A column the catalogue does not give the table (a buffer copy of its
    // own layout) is not wanted there.
    QList<Kolumna> kolumnyTabeli;
    for (const Kolumna &k : kolumny)
        if (t.column(k.nazwa.toUpper()))
            kolumnyTabeli << k;
    for (const Kolumna &k : std::as_const(kolumnyTabeli)) {
        const QString n = k.nazwa.toUpper();
        if (!obecne.contains(n) && !dodane.contains(n))
            dodane << n;
    }
    // A required column needs a value for every row there before anything
    // changes: a row without one stops the step with the table as it was.
    for (const QString &n : std::as_const(dodane)) {
        const ColumnDef &c = *t.column(n);
        // (A local table rebuilt with the column gives its rows the default.)
        if (!wymagana(t, c) || !c.generator.isEmpty() || (!c.defaultValue.isEmpty() && !b.isServer()))
            continue;
        QString wypelnienie;
        for (const Kolumna &k : std::as_const(kolumnyTabeli))
            if (k.nazwa.toUpper() == n)
                wypelnienie = k.wypelnienie;
        const bool brak = wypelnienie.isEmpty()
            ? JestWiersz(b, QStringLiteral("SELECT 1 FROM %1").arg(t.name))
            : JestWiersz(b, QStringLiteral("SELECT 1 FROM %1 WHERE (%2) IS NULL").arg(t.name, wypelnienie));
        if (brak)
            throw EDatabaseError(QStringLiteral("Nie można dodać wymaganej kolumny %1 do tabeli %2: nie każdy jej wiersz ma dla niej "
                                                "wartość. Bazy nie zmieniono.")
                                     .arg(n, t.name));
    }
    if (!dodane.isEmpty()) {
        if (b.isServer()) {
            for (const QString &n : std::as_const(dodane))
                Wykonaj(b, QStringLiteral("ALTER TABLE %1 ADD %2").arg(t.name, kolumnaSerwera(b, *t.column(n))));
        } else {
            QList<dmMMutils::TKolumna> nowe;
            const dmMMutils::TStrukturaTabeli s = dmMMutils::StrukturaTabeli(b, t.name);
            for (const ColumnDef &c : t.columns) {
                const int i = s.indexOf(c.name);
                if (i >= 0)
                    nowe << s.columns.at(i);
                else if (dodane.contains(c.name))
                    nowe << dmMMutils::TKolumna{c.name, kolumnaLokalna(c, false), QString()};
            }
            for (const dmMMutils::TKolumna &k : s.columns)
                if (!t.column(k.name))
                    nowe << k;
            dmMMutils::PrzebudujTabele(b, s.name, nowe);
        }
    }
    for (const Kolumna &k : std::as_const(kolumnyTabeli))
        if (!k.wypelnienie.isEmpty())
            Popraw(b, t.name, QStringLiteral("%1 = %2").arg(k.nazwa.toUpper(), k.wypelnienie),
                   QStringLiteral("WHERE %1 IS NULL").arg(k.nazwa.toUpper()));
    // A required column is made required only when every row has a value.
    for (const QString &n : std::as_const(dodane)) {
        const ColumnDef &c = *t.column(n);
        if (!wymagana(t, c) || (!b.isServer() && !c.generator.isEmpty()))
            continue;
        if (JestWiersz(b, QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NULL").arg(t.name, n)))
            throw EDatabaseError(
                QStringLiteral("Kolumna %1 tabeli %2 ma puste wartości i nie może być wymagana.").arg(n, t.name));
        if (b.isServer())
            Wykonaj(b, QStringLiteral("ALTER TABLE %1 ALTER %2 SET NOT NULL").arg(t.name, n));
        else
            dmMMutils::ZmienDefinicjeKolumny(b, t.name, n, kolumnaLokalna(c, true));
    }
    if (!b.isServer())
        return;
    // The server commits each change on its own: a start killed after a
    // column was added left it where it was added, and maybe not yet
    // required. Each listed column ends as the catalogue has it (a column
    // that was there before keeps its empty values and is then left as it is).
    QStringList obecneListowane;
    for (const db::ColumnInfo &k : b.structure().columns(t.name)) {
        const auto l = std::find_if(kolumnyTabeli.cbegin(), kolumnyTabeli.cend(),
                                    [&](const Kolumna &x) { return x.nazwa.toUpper() == k.name; });
        if (l == kolumnyTabeli.cend())
            continue;
        obecneListowane << k.name;
        if (!k.notNull && !dodane.contains(k.name) && wymagana(t, *t.column(k.name))
            && !JestWiersz(b, QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NULL").arg(t.name, k.name)))
            Wykonaj(b, QStringLiteral("ALTER TABLE %1 ALTER %2 SET NOT NULL").arg(t.name, k.name));
    }
    ustawPozycje(b, t, obecneListowane);
}

void ZapewnijIndeksy(TAktualizacjaBazy &a, const QString &tabela)
{
    if (a.JestTabela(tabela))
        zapewnijIndeksy(a, wzor(a, tabela));
}

void ZapewnijKluczGlowny(TAktualizacjaBazy &a, const QString &tabela)
{
    if (!a.JestTabela(tabela))
        return;
    db::Database &b = a.Baza();
    const TableDef t = wzor(a, tabela);
    if (t.primaryKey.isEmpty())
        return;
    QStringList chciany;
    for (const QString &k : t.primaryKey)
        chciany << k.toUpper();
    if (b.structure().primaryKey(t.name) == chciany)
        return;
    const QString nazwa = t.primaryKeyName.isEmpty() ? QStringLiteral("PK_") + t.name : t.primaryKeyName;
    if (b.isServer()) {
        const QString stary = b.structure().primaryKeyConstraint(t.name);
        if (!stary.isEmpty())
            Wykonaj(b, QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(t.name, stary));
        Wykonaj(b, QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY (%3)").arg(t.name, nazwa, chciany.join(QStringLiteral(", "))));
        return;
    }
    const dmMMutils::TStrukturaTabeli s = dmMMutils::StrukturaTabeli(b, t.name);
    QStringList ograniczenia;
    for (const QString &o : s.constraints)
        if (!o.contains(QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive))
            ograniczenia << o;
    ograniczenia.prepend(QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)").arg(nazwa, chciany.join(QStringLiteral(", "))));
    QList<dmMMutils::TKolumna> kolumny = s.columns;
    static const QRegularExpression pk(QStringLiteral("\\s+PRIMARY\\s+KEY\\b"), QRegularExpression::CaseInsensitiveOption);
    for (dmMMutils::TKolumna &k : kolumny)
        k.definition.remove(pk);
    dmMMutils::PrzebudujTabele(b, s.name, kolumny, ograniczenia);
}

void UsunKolumny(TAktualizacjaBazy &a, const QString &tabela, const QStringList &kolumny)
{
    if (!a.JestTabela(tabela))
        return;
    db::Database &b = a.Baza();
    const QString nazwa = db::Database::storageTableName(tabela);
    const QStringList obecne = b.structure().columnNames(nazwa);
    QStringList usuwane;
    for (const QString &k : kolumny)
        if (obecne.contains(k.toUpper()))
            usuwane << k.toUpper();
    if (usuwane.isEmpty())
        return;
    if (b.isServer()) {
        for (const QString &k : std::as_const(usuwane))
            Wykonaj(b, QStringLiteral("ALTER TABLE %1 DROP %2").arg(nazwa, k));
        return;
    }
    const dmMMutils::TStrukturaTabeli s = dmMMutils::StrukturaTabeli(b, nazwa);
    QList<dmMMutils::TKolumna> zostaja;
    for (const dmMMutils::TKolumna &k : s.columns)
        if (!usuwane.contains(k.name))
            zostaja << k;
    dmMMutils::PrzebudujTabele(b, s.name, zostaja);
}

void ZmienTypKolumny(TAktualizacjaBazy &a, const QString &tabela, const QString &kolumna)
{
    if (!a.JestTabela(tabela))
        return;
    db::Database &b = a.Baza();
    const TableDef t = wzor(a, tabela);
    const ColumnDef *c = t.column(kolumna.toUpper());
    if (!c)
        throw EAbstractError(QStringLiteral("Katalog bazy nie opisuje kolumny %1 tabeli %2.").arg(kolumna, t.name));
    for (const db::ColumnInfo &k : b.structure().columns(t.name)) {
        if (k.name != c->name)
            continue;
        if (!c->isText() || c->kind == db::schema::ColumnKind::Memo || k.length == c->size)
            return;
        if (b.isServer())
            Wykonaj(b, QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE %3").arg(t.name, c->name, c->typeText(db::Engine::Firebird)));
        else
            dmMMutils::ZmienDefinicjeKolumny(b, t.name, c->name, kolumnaLokalna(*c, k.notNull));
        return;
    }
}

void ZapewnijWyzwalacze(TAktualizacjaBazy &a, const QString &tabela)
{
    db::Database &b = a.Baza();
    const QString nazwa = db::Database::storageTableName(tabela);
    for (const auto &w : a.Kontekst().KatalogBazy().triggersAt()) {
        if (w.table.compare(nazwa, Qt::CaseInsensitive) != 0)
            continue;
        const QStringList ddl = db::schema::triggerDdl(w, b.engine());
        if (ddl.isEmpty() || !a.JestTabela(w.table) || b.structure().triggerExists(w.name))
            continue;
        for (const QString &s : ddl)
            Wykonaj(b, s);
    }
}

void ZapewnijWidoki(TAktualizacjaBazy &a)
{
    db::Database &b = a.Baza();
    QStringList widoki;
    for (const auto &w : b.structure().views())
        widoki << w.name.toUpper();
    for (const auto &w : a.Kontekst().KatalogBazy().viewsAt()) {
        if (widoki.contains(w.name) || !a.JestTabela(QStringLiteral("GRUPYPAR")) || !a.JestTabela(QStringLiteral("S_GRPAR")))
            continue;
        for (const QString &s : db::schema::viewDdl(w, b.engine()))
            Wykonaj(b, s);
    }
}

bool StrukturaJakWKatalogu(TAktualizacjaBazy &a)
{
    db::Database &b = a.Baza();
    // The local storage upgrades in one transaction: nothing of an
    // interrupted start stays there.
    if (!b.isServer())
        return true;
    // Every table is asked about: the structure is read whole, once.
    const db::StructureSnapshot migawka(b);
    const auto &katalog = a.Kontekst().KatalogBazy();
    // Generators first: the tables' triggers name them.
    const QStringList generatory = b.structure().generators();
    for (const QString &g : katalog.generators())
        if (!generatory.contains(g.toUpper()))
            for (const QString &s : db::schema::generatorDdl(g, b.engine()))
                Wykonaj(b, s);
    for (const TableDef &t : katalog.layout()) {
        if (UtworzTabele(a, t.name))
            continue;
        QStringList chciane;
        for (const ColumnDef &c : t.columns)
            chciane << c.name;
        const QStringList obecne = b.structure().columnNames(t.name);
        if (!std::all_of(chciane.cbegin(), chciane.cend(), [&](const QString &k) { return obecne.contains(k); }))
            DodajKolumny(a, t.name, bezWypelnienia(chciane));
        // The catalogue's columns in its order, any others after them.
        QStringList porzadek;
        for (const QString &k : b.structure().columnNames(t.name))
            if (chciane.contains(k))
                porzadek << k;
        if (porzadek != chciane)
            ustawPozycje(b, t, chciane);
        ZapewnijKluczGlowny(a, t.name);
        // The indexes and triggers over the columns made just now.
        zapewnijIndeksy(a, t);
        zapewnijWyzwalaczeTabeli(a, t);
        ZapewnijWyzwalacze(a, t.name);
    }
    ZapewnijWidoki(a);
    return true;
}

// ---- the first pass ---------------------------------------------------------------------------

bool Prawa37(TAktualizacjaBazy &a)
{
    UtworzTabele(a, QStringLiteral("RIGHTJB"));
    if (!a.JestTabela(QStringLiteral("RIGHPAT")) || !a.JestTabela(QStringLiteral("RIGHTS")))
        return true;
    WTransakcji(a.Baza(), [&] {
        for (const char *opcja : {"Wszystkie JB", "Logowanie w JST"})
            dodajWierszPraw(a.Baza(), QStringLiteral("Uprawnienia"), QString::fromLatin1(opcja));
    });
    return true;
}

bool KluczBufJbObs(TAktualizacjaBazy &a)
{
    ZapewnijKluczGlowny(a, QStringLiteral("BUF_JBOBS"));
    ZapewnijIndeksy(a, QStringLiteral("BUF_JBOBS"));
    return true;
}

bool Prawa371(TAktualizacjaBazy &a)
{
    if (!a.JestTabela(QStringLiteral("RIGHPAT")) || !a.JestTabela(QStringLiteral("RIGHTS")))
        return true;
    db::Database &b = a.Baza();
    WTransakcji(b, [&] {
        for (const char *typ : {"BILB", "BILJ", "BILL", "D", "F", "FJ", "N", "P", "PRBN", "PRBZ", "RB30", "RB31", "RB32",
                                "RB33", "RB34", "RB50", "RBZZ", "ST", "U", "UN", "UZ", "W", "WS", "Z", "ZS", "BILS"}) {
            const QString t = QString::fromLatin1(typ);
            if (!JestWiersz(b, QStringLiteral("SELECT 1 FROM RIGHPAT WHERE MODUL = 'Sprawozdania' AND OPCJA = ?"), {t}))
                Wykonaj(b, QStringLiteral("INSERT INTO RIGHPAT (MODUL, OPCJA, VAL1) VALUES ('Sprawozdania', ?, 'Tak')"), {t});
        }
        dodajWierszPraw(b, QStringLiteral("Uprawnienia"), QStringLiteral("Wszystkie sprawozdania"));
    });
    return true;
}

bool TabelePodpisow(TAktualizacjaBazy &a)
{
    for (const char *t : {"JBSPRAWOZDPODPISY", "BUF_JBSPRAWOZDPODPISY"}) {
        UtworzTabele(a, QString::fromLatin1(t));
        ZapewnijIndeksy(a, QString::fromLatin1(t));
    }
    return true;
}

// Each table's column is reported on its own; the next table is still done
// and the step answers false (the ladder then stops).
bool KolumnaR14(TAktualizacjaBazy &a)
{
    constexpr auto R = aktualizacja::SkutekBloku::Raport;
    bool ok = a.Blok(QStringLiteral("Nie dodano wymaganego pola R14 do tabeli JBW2"), R, [&] {
        dodajZBuforem(a, QStringLiteral("JBW2"), {{QStringLiteral("R14"), QStringLiteral("0")}});
        return true;
    });
    if (a.WspolnaInstalacja())
        ok = a.Blok(QStringLiteral("Nie dodano wymaganego pola R14 do tabeli W2"), R, [&] {
                 dodajKolumneObca(a, QStringLiteral("W2"), QStringLiteral("R14"), QStringLiteral("DOUBLE PRECISION"), QStringLiteral("0"));
                 return true;
             }) && ok;
    return ok;
}

bool KolumnaAR14(TAktualizacjaBazy &a)
{
    constexpr auto R = aktualizacja::SkutekBloku::Raport;
    bool ok = a.Blok(QStringLiteral("Nie dodano wymaganego pola AR14 do tabeli JBW2SUM"), R, [&] {
        dodajZBuforem(a, QStringLiteral("JBW2SUM"), {{QStringLiteral("AR14"), QStringLiteral("0")}});
        return true;
    });
    if (a.WspolnaInstalacja())
        ok = a.Blok(QStringLiteral("Nie dodano wymaganego pola AR14 do tabeli W2SUM"), R, [&] {
                 dodajKolumneObca(a, QStringLiteral("W2SUM"), QStringLiteral("AR14"), QStringLiteral("DOUBLE PRECISION"),
                                  QStringLiteral("0"));
                 return true;
             }) && ok;
    return ok;
}

bool KolumnaIduBuforaUwag(TAktualizacjaBazy &a)
{
    db::Database &b = a.Baza();
    if (!b.isServer() || !a.JestTabela(QStringLiteral("BUF_JBUWAGI")))
        return true;
    if (b.structure().triggerExists(QStringLiteral("BUF_JBUWAGI_IDU")))
        Wykonaj(b, QStringLiteral("DROP TRIGGER BUF_JBUWAGI_IDU"));
    // The default goes; the values of the rows waiting in the buffer stay.
    for (const db::ColumnInfo &k : b.structure().columns(QStringLiteral("BUF_JBUWAGI")))
        if (k.name == QLatin1String("IDU") && !k.defaultValue.isEmpty() && !k.domainDefault)
            Wykonaj(b, QStringLiteral("ALTER TABLE BUF_JBUWAGI ALTER IDU DROP DEFAULT"));
    return true;
}

bool KolumnyA1PA2W(TAktualizacjaBazy &a)
{
    // Only the sibling program's budget-result report has these columns.
    for (const char *k : {"A1P", "A1W", "A2P", "A2W"}) {
        if (a.WspolnaInstalacja())
            dodajKolumneObca(a, QStringLiteral("F2"), QString::fromLatin1(k), QStringLiteral("DOUBLE PRECISION"), QStringLiteral("0"));
        dodajKolumneObca(a, QStringLiteral("BUF_F2"), QString::fromLatin1(k), QStringLiteral("DOUBLE PRECISION"), QStringLiteral("0"));
    }
    return true;
}

bool CzescSprawozdania(TAktualizacjaBazy &a)
{
    UtworzTabele(a, QStringLiteral("S_SPRCZAST"));
    for (const char *t : {"JBSPRAWAKT", "JBSPRAWOZD", "BUF_JBSPRAWAKT", "BUF_JBSPRAWOZD"}) {
        const QString n = QString::fromLatin1(t);
        DodajKolumny(a, n, {{QStringLiteral("CZAST"), QStringLiteral("0")}});
        ZapewnijKluczGlowny(a, n);
        ZapewnijIndeksy(a, n);
    }
    if (a.WspolnaInstalacja())
        for (const char *t : {"SPRAWAKT", "SPRAWOZD", "BUF_SPRAWAKT", "BUF_SPRAWOZD"})
            dodajKolumneObca(a, QString::fromLatin1(t), QStringLiteral("CZAST"), QStringLiteral("INTEGER"), QStringLiteral("0"));
    UtworzTabele(a, QStringLiteral("SPRCZAST_JB"));
    return true;
}

bool FlagiPar4(TAktualizacjaBazy &a)
{
    QList<Kolumna> k{{QStringLiteral("PAR4G"), QStringLiteral("'0123456789'")}};
    for (int i = 0; i <= 9; ++i)
        k << Kolumna{QStringLiteral("PAR4_%1").arg(i), QStringLiteral("'T'")};
    DodajKolumny(a, QStringLiteral("S_GRPAR"), k);
    ZapewnijWyzwalacze(a, QStringLiteral("S_GRPAR"));
    return true;
}

bool WidokiGrupParagrafow(TAktualizacjaBazy &a)
{
    // The group's attributes live in S_GRPAR; the paragraphs keep only the link.
    QStringList k = nazwy({"PRZEPLYW", "KOD_GRPAR", "NAZWA", "PAR4G"});
    for (int i = 0; i <= 9; ++i)
        k << QStringLiteral("PAR4_%1").arg(i);
    const auto wzorGrup = a.Kontekst().KatalogBazy().tableAt(QStringLiteral("GRUPYPAR"));
    QStringList usuwane;
    for (const QString &n : std::as_const(k))
        if (!wzorGrup || !wzorGrup->column(n))
            usuwane << n;
    UsunKolumny(a, QStringLiteral("GRUPYPAR"), usuwane);
    ZapewnijWidoki(a);
    return true;
}

bool SkroconeNazwy(TAktualizacjaBazy &a)
{
    const bool s = a.Baza().isServer();
    auto poczatek = [s](const char *kolumna) {
        return s ? QStringLiteral("SUBSTRING(%1 FROM 1 FOR 10)").arg(QString::fromLatin1(kolumna))
                 : QStringLiteral("SUBSTR(%1, 1, 10)").arg(QString::fromLatin1(kolumna));
    };
    dodajZBuforem(a, QStringLiteral("JBDOP"), {{QStringLiteral("NAZWA_S"), poczatek("URZAD")}});
    dodajZBuforem(a, QStringLiteral("JBOBS"), {{QStringLiteral("NAZWA_S"), poczatek("NAZWA")}});
    return true;
}

// ---- the main ladder ---------------------------------------------------------------------------

bool PolaJbDop265(TAktualizacjaBazy &a)
{
    // Every unit of that time was a budget unit paying in in full; a unit
    // that has its kind already keeps it.
    dodajZBuforem(a, QStringLiteral("JBDOP"), {{QStringLiteral("RODZ_JEDN"), QStringLiteral("'JB'")},
                                              {QStringLiteral("STOP_PRZYN"), QStringLiteral("100")}});
    return true;
}

bool PoleIdSBilPoz270(TAktualizacjaBazy &a)
{
    db::Database &b = a.Baza();
    constexpr auto K = aktualizacja::SkutekBloku::Krytyczny;
    a.Blok(QStringLiteral("Nie dodano pola ID_BILPOZ do tabeli JBBilJ."), K, [&] {
        dodajZBuforemSerwera(a, QStringLiteral("JBBILJ"), {{QStringLiteral("ID_S_BILPOZ")}});
        return true;
    });
    // The unit's own positions are numbered above the dictionary's.
    a.Blok(QStringLiteral("Nie dokonano aktualizacji pola ID_S_BILPOZ w tabeli JBBILPOZ."), K, [&] {
        if (a.JestTabela(QStringLiteral("JBBILPOZ")))
            Popraw(b, QStringLiteral("JBBILPOZ"), QStringLiteral("ID_S_BILPOZ = ID_BILPOZ + 10000"), QStringLiteral("WHERE ID_S_BILPOZ = 0"));
        return true;
    });
    a.Blok(QStringLiteral("Nie dokonano aktualizacji pola ID_S_BILPOZ w tabeli JBBilJ."), K, [&] {
        if (a.JestTabela(QStringLiteral("JBBILPOZ")) && a.JestTabela(QStringLiteral("JBBILJ")))
            Popraw(b, QStringLiteral("JBBILJ"),
                   QStringLiteral("ID_S_BILPOZ = (SELECT MAX(P.ID_S_BILPOZ) FROM JBBILPOZ P WHERE P.ID_BILPOZ = JBBILJ.ID_BILPOZ "
                                  "AND P.ID_JB = JBBILJ.ID_JB)"),
                   QStringLiteral("WHERE ID_S_BILPOZ IS NULL AND EXISTS (SELECT 1 FROM JBBILPOZ P WHERE P.ID_BILPOZ = JBBILJ.ID_BILPOZ "
                                  "AND P.ID_JB = JBBILJ.ID_JB)"));
        return true;
    });
    return true;
}

bool PowiazaniaBilansu271(TAktualizacjaBazy &a)
{
    db::Database &b = a.Baza();
    if (a.JestTabela(QStringLiteral("JBBILPOZ"))) {
        // A parent written as a dictionary position becomes the unit's row of
        // that position in the same balance sheet: the same unit, JST, year,
        // period and sub-period, and the same side. A parent that is a row of
        // that balance sheet already is left as it is.
        const QString takiSam = QStringLiteral("S.ID_JB = JBBILPOZ.ID_JB AND S.ID_JST = JBBILPOZ.ID_JST AND S.ROK = JBBILPOZ.ROK "
                                               "AND S.OKRES = JBBILPOZ.OKRES AND S.OKRES2 = JBBILPOZ.OKRES2 AND S.TYP = JBBILPOZ.TYP");
        Popraw(b, QStringLiteral("JBBILPOZ"),
               QStringLiteral("PARENT = (SELECT MAX(S.ID_BILPOZ) FROM JBBILPOZ S WHERE S.ID_S_BILPOZ = JBBILPOZ.PARENT AND %1)").arg(takiSam),
               QStringLiteral("WHERE PARENT <> 0 AND (STATUS IS NULL OR STATUS <> 'U') "
                              "AND EXISTS (SELECT 1 FROM JBBILPOZ S WHERE S.ID_S_BILPOZ = JBBILPOZ.PARENT AND %1) "
                              "AND NOT EXISTS (SELECT 1 FROM JBBILPOZ S WHERE S.ID_BILPOZ = JBBILPOZ.PARENT AND %1)")
                   .arg(takiSam));
        Popraw(b, QStringLiteral("JBBILPOZ"), QStringLiteral("ID_S_BILPOZ = ID_BILPOZ + 10000"),
               QStringLiteral("WHERE STATUS = 'U' AND (ID_S_BILPOZ IS NULL OR ID_S_BILPOZ <> ID_BILPOZ + 10000)"));
    }
    // The pseudo-units, each only when missing.
    a.DodajJednostkiPozorne();
    for (const char *t : {"JBDOP", "JBOBS"})
        if (a.JestTabela(QString::fromLatin1(t)))
            Popraw(b, QString::fromLatin1(t), QStringLiteral("TYP_JB = 'J'"),
                   QStringLiteral("WHERE ID_JB < 90000 AND (TYP_JB IS NULL OR TYP_JB <> 'J')"));
    if (a.Kontekst().OdswiezJednostkiWOkresach && a.JestTabela(QStringLiteral("OKRESD"))
        && JestWiersz(b, QStringLiteral("SELECT 1 FROM OKRESD")))
        a.Kontekst().OdswiezJednostkiWOkresach();
    return true;
}

bool PolaU2P2IDochodyUtracone273(TAktualizacjaBazy &a)
{
    db::Database &b = a.Baza();
    DodajKolumny(a, QStringLiteral("JBU2"), {{QStringLiteral("G9")}});
    DodajKolumny(a, QStringLiteral("JBP2"), bezWypelnienia(nazwy({"U6", "U7"})));
    if (!a.JestTabela(QStringLiteral("JBSPRAWOZD")))
        return true;
    // The lost-income reports of 2003 begun by an earlier version: those not
    // approved lose their amounts (they may be wrong), and the user is told.
    const QString naglowki = QStringLiteral("FROM JBSPRAWOZD WHERE TYPSPR = 'U' AND ROK = '03' AND WERSJA > -1");
    if (!JestWiersz(b, QStringLiteral("SELECT 1 ") + naglowki))
        return true;
    if (!b.isServer() && a.JestTabela(QStringLiteral("JBU2"))) {
        const QStringList obecne = b.structure().columnNames(QStringLiteral("JBU2"));
        QStringList zerowane;
        for (const QString &k : nazwy({"K", "J1", "J2", "J3", "J4", "I4", "L", "H1A", "H1B", "H2A", "H2B"}))
            if (obecne.contains(k))
                zerowane << k + QStringLiteral(" = 0");
        if (!zerowane.isEmpty())
            Popraw(b, QStringLiteral("JBU2"), zerowane.join(QStringLiteral(", ")),
                   QStringLiteral("WHERE IDSPRAW IN (SELECT IDSPRAW %1 AND %2)").arg(naglowki, niezatwierdzony()), {},
                   {PoczatekZatwierdzen});
    }
    ui::dialogs().messageDialog(ui::DialogKind::Warning,
                                QStringLiteral("OSTRZEŻENIE!!! W bazie danych programu są sprawozdania/wnioski o dochodach utraconych "
                                               "zainicjowane wcześniejszą wersją programu. Sprawozdania takie mogą zawierać błędne "
                                               "wartości i jeśli to możliwe należy je usunąć lub wykonać ich korektę!"),
                                ui::Button::Ok);
    return true;
}

bool UsunAktBezPlanu274(TAktualizacjaBazy &a)
{
    if (!a.JestTabela(QStringLiteral("JBSPRAWAKT")) || !a.JestTabela(QStringLiteral("JBSPRAWPLAN")))
        return true;
    const QString warunek = QStringLiteral("WHERE PODTYP <> 0 AND PODTYP NOT IN (SELECT PODTYP FROM JBSPRAWPLAN WHERE PODTYP IS NOT NULL)");
    if (JestWiersz(a.Baza(), QStringLiteral("SELECT 1 FROM JBSPRAWAKT ") + warunek))
        Wykonaj(a.Baza(), QStringLiteral("DELETE FROM JBSPRAWAKT ") + warunek);
    return true;
}

bool OznaczStareSprawozdania(TAktualizacjaBazy &a, const QString &typSpr)
{
    static const struct {
        const char *typ, *tabela, *etykieta, *warunek;
    } typy[] = {
        {"D", "JBD2", " o dochodach budżetowych", " AND STATUS = '0'"},
        {"RBZZ", "JBRBZZ", " Rb-27ZZ", " AND STATUS = '0'"},
        {"RB50", "JBRB50", " Rb-50", " AND STATUS = '0' AND SYMBOL = 'D'"},
        {"RB30", "JBRB30", " Rb-30", " AND (KOD = 'M' OR KOD = 'G')"},
        {"RB31", "JBRB31", " Rb-31", " AND (KOD = 'M' OR KOD = 'G')"},
        {"RB32", "JBRB32", " Rb-32", " AND (KOD = 'M' OR KOD = 'G')"},
        {"RB33", "JBRB33", " Rb-33", " AND (KOD = 'M' OR KOD = 'G')"},
    };
    const auto *t = std::find_if(std::begin(typy), std::end(typy), [&](const auto &x) { return typSpr == QLatin1String(x.typ); });
    if (t == std::end(typy) || !a.JestTabela(QStringLiteral("JBSPRAWOZD")))
        return false;
    db::Database &b = a.Baza();
    const QString naglowki = QStringLiteral("FROM JBSPRAWOZD WHERE TYPSPR = ? AND ROK = '04' AND WERSJA > -1");
    if (!JestWiersz(b, QStringLiteral("SELECT 1 ") + naglowki, {typSpr}))
        return false;
    const QString tabela = QString::fromLatin1(t->tabela);
    if (a.JestTabela(tabela) && b.structure().hasColumn(tabela, QStringLiteral("PAR4")))
        Popraw(b, tabela, QStringLiteral("PAR4 = '0'"),
               QStringLiteral("WHERE IDSPRAW IN (SELECT IDSPRAW %1 AND %2) AND (PAR4 IS NULL OR PAR4 = '')%3")
                   .arg(naglowki, niezatwierdzony(), QString::fromLatin1(t->warunek)),
               {}, {typSpr, PoczatekZatwierdzen});
    ui::dialogs().messageDialog(ui::DialogKind::Warning,
                                QStringLiteral("OSTRZEŻENIE!!! W bazie danych programu są sprawozdania") + QString::fromUtf8(t->etykieta)
                                    + QStringLiteral(" zainicjowane wcześniejszą wersją programu. Sprawozdania takie mogą zawierać "
                                                     "błędną klasyfikację budżetową i jeśli to możliwe należy je usunąć lub wykonać ich "
                                                     "korektę!"),
                                ui::Button::Ok);
    return true;
}

bool CzwartaCyfraParagrafu275(TAktualizacjaBazy &a)
{
    constexpr auto K = aktualizacja::SkutekBloku::Krytyczny;
    for (const auto &[t, sprawozdanie] : {std::pair{"JBD2", "D"}, {"JBRBZZ", "RBZZ"}}) {
        const QString tabela = QString::fromLatin1(t);
        a.Blok(QStringLiteral("Nie dodano pola PAR4 do sprawozdania %1.").arg(QLatin1String(sprawozdanie)), K, [&] {
            dodajZBuforem(a, tabela, {{QStringLiteral("PAR4")}});
            return true;
        });
        a.Blok(QStringLiteral("Nie udało się zmienić indexu w tabeli %1.").arg(tabela), K, [&] {
            ZapewnijIndeksy(a, tabela);
            return true;
        });
    }
    a.Blok(QStringLiteral("Nie dodano pola TYPSPR do tabeli UWAGI."), K, [&] {
        dodajZBuforem(a, QStringLiteral("JBUWAGI"), {{QStringLiteral("TYPSPR")}});
        return true;
    });
    for (const char *typ : {"D", "RBZZ", "RB50", "RB30", "RB31", "RB32", "RB33"})
        a.Blok(QStringLiteral("Aktualizacja pola PAR4 w sprawozdaniu %1 nie powiodła się.").arg(QLatin1String(typ)), K,
               [&] {
                   // False only says there was nothing to mark.
                   OznaczStareSprawozdania(a, QString::fromLatin1(typ));
                   return true;
               });
    return true;
}

bool PolaIdGrpPar301(TAktualizacjaBazy &a)
{
    for (const char *t : {"S_PARD", "S_PARW"})
        a.Blok(QStringLiteral("Nie dodano pola ID_GrpPar do tabeli %1.").arg(QLatin1String(t)), aktualizacja::SkutekBloku::Krytyczny, [&] {
            DodajKolumny(a, QString::fromLatin1(t), {{QStringLiteral("ID_GRPPAR")}});
            return true;
        });
    return true;
}

bool IdObcyIVal4302(TAktualizacjaBazy &a)
{
    dodajZBuforem(a, QStringLiteral("JBDOP"), {{QStringLiteral("ID_OBCY")}});
    // A plan row tied to a collective statement keeps its tie; only empty
    // values become 0. The buffer's column fails with the general message alone.
    for (const auto &[t, komunikat] : {std::pair{"JBSPRAWPLAN", "Nie dodano pola IVAL4 do tabeli JBSPRAWPLAN."}, {"BUF_JBSPRAWPLAN", ""}}) {
        const QString tabela = QString::fromLatin1(t);
        a.Blok(QString::fromUtf8(komunikat), aktualizacja::SkutekBloku::Krytyczny, [&] {
            DodajKolumny(a, tabela, {{QStringLiteral("IVAL4"), QStringLiteral("0")}});
            return true;
        });
        ZapewnijIndeksy(a, tabela);
    }
    return true;
}

bool PolaPdp320(TAktualizacjaBazy &a)
{
    DodajKolumny(a, QStringLiteral("JBP2"), bezWypelnienia(nazwy({"U6", "U7"})));
    const QStringList pdp = nazwy({"UUU1P", "UUU4", "UUU5", "UUU6", "UUU7", "UUU8", "UUU9", "UUU10", "UUU11", "UUU111"});
    db::Database &b = a.Baza();
    if (a.JestTabela(QStringLiteral("JBP2"))) {
        const bool byly = b.structure().hasColumn(QStringLiteral("JBP2"), QStringLiteral("UUU1P"));
        DodajKolumny(a, QStringLiteral("JBP2"), bezWypelnienia(pdp));
        // Rows that have none of the ten amounts get zeros in all of them.
        if (!byly) {
            QStringList zera, puste;
            for (const QString &k : pdp) {
                zera << k + QStringLiteral(" = 0");
                puste << k + QStringLiteral(" IS NULL");
            }
            Popraw(b, QStringLiteral("JBP2"), zera.join(QStringLiteral(", ")), QStringLiteral("WHERE ") + puste.join(QStringLiteral(" AND ")));
        }
    }
    dodajZBuforemSerwera(a, QStringLiteral("JBD2"), {{QStringLiteral("R11"), QStringLiteral("0")}});
    dodajZBuforemSerwera(a, QStringLiteral("JBD2SUM"), {{QStringLiteral("AR11"), QStringLiteral("0")}});
    return true;
}

bool Kolumny34(TAktualizacjaBazy &a)
{
    dodajZBuforemSerwera(a, QStringLiteral("JBD2"), zerami(nazwy({"R11Z", "R11R"})));
    dodajZBuforemSerwera(a, QStringLiteral("JBD2SUM"), zerami(nazwy({"AR11Z", "AR11R"})));
    dodajZBuforemSerwera(a, QStringLiteral("JBW2"), zerami(nazwy({"R12U", "R12B"})));
    dodajZBuforemSerwera(a, QStringLiteral("JBW2SUM"), zerami(nazwy({"AR12U", "AR12B"})));
    if (a.WspolnaInstalacja()) {
        const QString f = QStringLiteral("DOUBLE PRECISION"), z = QStringLiteral("0");
        for (const auto &[t, k] : {std::pair{"D2", "R11Z"}, {"D2", "R11R"}, {"D2SUM", "AR11Z"}, {"D2SUM", "AR11R"}, {"W2", "R12U"},
                                   {"W2", "R12B"}, {"W2SUM", "AR12U"}, {"W2SUM", "AR12B"}})
            dodajKolumneObca(a, QString::fromLatin1(t), QString::fromLatin1(k), f, z);
    }
    const QStringList zr = nazwy({"UUU1PZ", "UUU1PR", "UUU4Z", "UUU4R", "UUU5Z", "UUU5R", "UUU6Z", "UUU6R", "UUU7Z", "UUU7R", "UUU8Z",
                                  "UUU8R", "UUU9Z", "UUU9R", "UUU10Z", "UUU10R", "UUU11Z", "UUU11R", "UUU111Z", "UUU111R"});
    db::Database &b = a.Baza();
    if (a.JestTabela(QStringLiteral("JBP2"))) {
        const bool byly = b.structure().hasColumn(QStringLiteral("JBP2"), QStringLiteral("UUU1PZ"));
        DodajKolumny(a, QStringLiteral("JBP2"), bezWypelnienia(zr));
        if (!byly) {
            QStringList zera, puste;
            for (const QString &k : zr) {
                zera << k + QStringLiteral(" = 0");
                puste << k + QStringLiteral(" IS NULL");
            }
            Popraw(b, QStringLiteral("JBP2"), zera.join(QStringLiteral(", ")), QStringLiteral("WHERE ") + puste.join(QStringLiteral(" AND ")));
        }
    }
    return true;
}

bool PolaUwag35(TAktualizacjaBazy &a)
{
    dodajZBuforem(a, QStringLiteral("JBUWAGI"), bezWypelnienia(nazwy({"UWAGIA3", "UWAGIA4", "UWAGIF1", "UWAGIF2", "UWAGIF3", "UWAGIF4"})));
    return true;
}

bool DaneGrupRb50351(TAktualizacjaBazy &a)
{
    if (!a.JestTabela(QStringLiteral("JBOBS")) || !a.JestTabela(QStringLiteral("JBRB50")))
        return true;
    db::Database &b = a.Baza();
    // The Rb-50 rows of a unit group take the group's identification of that quarter.
    const auto grupy = db::selectRows(b, QStringLiteral("SELECT REGON, REGON_2, WK, PK, GK, GT, PT, ROK, OKRES, ID_JST, ID_JB FROM JBOBS "
                                                        "WHERE ID_JB >= 90000 AND ROK >= '06' AND OKRES IN ('1', '2', '3', '4')"));
    for (const QVariantList &g : grupy) {
        const QVariantList zmiana = g.mid(0, 7);
        const QVariantList warunek = {Tekst(g.value(7)), Tekst(g.value(8)), g.value(9), g.value(10)};
        Popraw(b, QStringLiteral("JBRB50"), QStringLiteral("REGON = ?, REGON_2 = ?, WK = ?, PK = ?, GK = ?, GT = ?, PT = ?"),
               QStringLiteral("WHERE ROK = ? AND KWARTAL = ? AND ID_JST = ? AND ID_JB = ? AND NOT (REGON IS NOT DISTINCT FROM ? AND "
                              "REGON_2 IS NOT DISTINCT FROM ? AND WK IS NOT DISTINCT FROM ? AND PK IS NOT DISTINCT FROM ? AND "
                              "GK IS NOT DISTINCT FROM ? AND GT IS NOT DISTINCT FROM ? AND PT IS NOT DISTINCT FROM ?)")
                   .replace(QStringLiteral("IS NOT DISTINCT FROM"), b.isServer() ? QStringLiteral("IS NOT DISTINCT FROM") : QStringLiteral("IS")),
               zmiana, warunek + zmiana);
    }
    return true;
}

bool PolaBils353(TAktualizacjaBazy &a)
{
    for (const char *t : {"BILS", "BUF_BILS", "JBBILS", "BUF_JBBILS"})
        for (const char *k : {"SPOCZ_WN", "SPOCZ_MA", "SKON_WN", "SKON_MA"})
            dodajKolumneObca(a, QString::fromLatin1(t), QString::fromLatin1(k), QStringLiteral("DOUBLE PRECISION"), QString());
    return true;
}

bool PolaUwag36(TAktualizacjaBazy &a)
{
    dodajZBuforem(a, QStringLiteral("JBUWAGI"), bezWypelnienia(nazwy({"UWAGIA5", "UWAGIF5"})));
    return true;
}

bool DodajPolaMnoznikowWBilansach(TAktualizacjaBazy &a)
{
    // New rows without a value count with the multiplier 1 and no sign rule;
    // the rows there get the same.
    const QList<Kolumna> k = {{QStringLiteral("MNOZNIK"), QStringLiteral("1")},
                              {QStringLiteral("DOPUSZCZAZNAK"), QStringLiteral("0")},
                              {QStringLiteral("HINTEDYCJI")}};
    // BILPOZ holds this program's positions of the JST's balance sheets as well.
    for (const char *t : {"S_SPRPOZ", "S_BILANSPOZ", "JBBILPOZ", "BUF_JBBILPOZ", "BILPOZ", "BUF_BILPOZ"})
        DodajKolumny(a, QString::fromLatin1(t), k);
    if (a.JestTabela(QStringLiteral("S_SPRPOZ")))
        Popraw(a.Baza(), QStringLiteral("S_SPRPOZ"), QStringLiteral("MNOZNIK = -1"),
               QStringLiteral("WHERE ID_S_SPRPO IN (64, 65, 54) AND (MNOZNIK IS NULL OR MNOZNIK <> -1)"));
    return true;
}

bool DodajPolaF2(TAktualizacjaBazy &a)
{
    if (!a.WspolnaInstalacja())
        return true;
    for (const char *t : {"F2", "BUF_F2"})
        for (const char *k : {"D231P", "D231W"})
            dodajKolumneObca(a, QString::fromLatin1(t), QString::fromLatin1(k), QStringLiteral("DOUBLE PRECISION"), QString());
    return true;
}

namespace {

// The rules of 2008 between the fund statement (FJ) and the unit balance
// sheet: the six rules compare the current year's states, and six new ones
// the previous year's. A rule of that name there already is not added again.
void kolumnyZ2008Tabeli(TAktualizacjaBazy &a);
void zakonczRegulyZN2007(TAktualizacjaBazy &a);

void regulyFjBilj2008(TAktualizacjaBazy &a)
{
    db::Database &b = a.Baza();
    const QDate dataM(2008, 2, 29);
    static const struct {
        const char *tabela, *typ, *funkcja, *wyrazenie, *tresc;
    } biezace[] = {
        {"JBS_BLEDY", "FJ", "FJ_I_BILJ_A_I", "BO=A.I",
         "Stan na koniec roku bieżącego \"Funduszu jednostki na początek okresu\" (I) powinien być równy stanowi na początek roku "
         "\"Funduszu jednostki\" (AI) w pasywach bilansu jednostki"},
        {"JBS_BLEDY", "FJ", "FJ_1_1_BILJ_A_II_1_1", "1.1=A.II.1.1",
         "Stan na koniec roku bieżącego \"Zysku bilansowego za rok ubiegły\" (1.1) powinien być równy stanowi na początek roku "
         "\"Zysku netto\" w pasywach bilansu jednostki (A.II.1.1)"},
        {"JBS_BLEDY", "FJ", "FJ_2_1_BILJ_A_II_1_2", "1.2=A.II.1.2",
         "Stan na koniec roku bieżącego \"Straty za rok ubiegły\" (2.1) powinien być równy stanowi na początek roku "
         "\"Straty netto\" w pasywach bilansu jednostki (A.II.1.2)"},
        {"JBS_BLEDYPL", "BILJ", "BILJ_A_I_FJ_I", "A.I.=I.",
         "Stan \"Funduszu jednostki\" (A.I.) na początek roku powinien być równy stanowi \"Funduszu jednostki na początek okresu\" "
         "(I) na koniec roku bieżącego w zmianach w funduszu jedn."},
        {"JBS_BLEDYPL", "BILJ", "BILJ_A_II_1_1_FJ_I_I", "A.II.1.1=1.1",
         "Stan na początek roku \"Zysku netto\" (A.II.1.1) powinien być równy stanowi \"Zysku bilansowego za rok ubiegły\" (1.1) "
         "na koniec roku bieżącego w zmianach w funduszu jedn."},
        {"JBS_BLEDYPL", "BILJ", "BILJ_A_II_1_2_FJ_2_I", "A.II.1.2=1.2",
         "Stan na początek roku \"Straty netto\" (A.II.1.2) powinien być równy stanowi \"Straty za rok ubiegły\" (2.1) na koniec "
         "roku bieżącego w zmianach w funduszu jedn."},
    };
    static const struct {
        const char *tabela, *typ, *pole, *funkcja, *wyrazenie, *tresc;
    } poprzednie[] = {
        {"JBS_BLEDY", "FJ", "PREV", "FJ_II_PREV_BILJ_A_I", "BZ=A.I",
         "Stan na koniec roku bieżącego \"Funduszu jednostki na koniec okresu\" (II) powinien być równy stanowi na koniec roku "
         "\"Funduszu jednostki\" (AI) w pasywach bilansu jednostki"},
        {"JBS_BLEDY", "FJ", "PREV", "FJ_3a_PREV_BILJ_A_II_1_1", "3.a)=A.II.1.1",
         "Stan na koniec roku poprzedniego \"Zysku netto\" (3.a)) powinien być równy stanowi na początek roku \"Zysku netto\" "
         "w pasywach bilansu jednostki (A.II.1.1)"},
        {"JBS_BLEDY", "FJ", "PREV", "FJ_3b_PREV_BILJ_A_II_1_2", "3.b)=A.II.1.2",
         "Stan na koniec roku poprzedniego \"Straty netto\" (3.b)) powinien być równy stanowi na początek roku \"Straty netto\" "
         "w pasywach bilansu jednostki (A.II.1.2)"},
        {"JBS_BLEDYPL", "BILJ", "SPOCZ", "BILJ_A_I_FJ_II_PREV", "A.I.=II.",
         "Stan \"Funduszu jednostki\" (A.I.) na początek roku powinien być równy stanowi \"Funduszu jednostki na koniec okresu\" "
         "(II) na koniec roku poprzedniego w zmianach w funduszu jedn."},
        {"JBS_BLEDYPL", "BILJ", "SPOCZ", "BILJ_A_II_1_1_FJ_3a_PREV", "A.II.1.1=3.a)",
         "Stan na początek roku \"Zysku netto\" (A.II.1.1) powinien być równy stanowi \"Zysku netto\" (3.a)) na koniec roku "
         "poprzedniego w zmianach w funduszu jedn."},
        {"JBS_BLEDYPL", "BILJ", "SPOCZ", "BILJ_A_II_1_2_FJ_3b_PREV", "A.II.1.2=3.b)",
         "Stan na początek roku \"Straty netto\" (A.II.1.2) powinien być równy stanowi \"Straty netto\" (3.b)) na koniec roku "
         "poprzedniego w zmianach w funduszu jedn."},
    };
    if (!a.JestTabela(QStringLiteral("JBS_BLEDY")) || !a.JestTabela(QStringLiteral("JBS_BLEDYPL")))
        return;
    WTransakcji(b, [&] {
        for (const auto &r : biezace) {
            const QString tabela = QString::fromLatin1(r.tabela);
            const QVariantList zmiana = {QString::fromUtf8(r.tresc), QString::fromLatin1(r.wyrazenie), dataM};
            Popraw(b, tabela,
                   QStringLiteral("POLE = '%1', TRESC = ?, WYRAZENIE = ?, SPRAWOZDAN = 'GMPW', WARTOSC = 'T', LICZBA = 'T', ONLINE = 'N', "
                                  "TYP = 'B', DATA_MOD = ?, PRZEKAZ = '1', ZRODLO = 'MF'")
                       .arg(tabela == QLatin1String("JBS_BLEDY") ? QStringLiteral("CURR") : QStringLiteral("SPOCZ")),
                   // A row of that rule under the new field already is not made twice.
                   QStringLiteral("WHERE TYPSPR = ? AND FUNKCJA = ? AND (POLE = '%2' OR NOT EXISTS (SELECT 1 FROM %1 Q "
                                  "WHERE Q.TYPSPR = %1.TYPSPR AND Q.FUNKCJA = %1.FUNKCJA AND Q.KOLEJN = %1.KOLEJN AND Q.POLE = '%2'))")
                       .arg(tabela, tabela == QLatin1String("JBS_BLEDY") ? QStringLiteral("CURR") : QStringLiteral("SPOCZ")),
                   zmiana, {QString::fromLatin1(r.typ), QString::fromLatin1(r.funkcja)});
        }
        for (const auto &r : poprzednie) {
            const QString tabela = QString::fromLatin1(r.tabela);
            // A name longer than the rule tables hold is not written: those
            // rules live on under their later, shorter names.
            const ColumnDef *funkcja = wzor(a, tabela).column(QStringLiteral("FUNKCJA"));
            if (funkcja && funkcja->size > 0 && int(qstrlen(r.funkcja)) > funkcja->size)
                continue;
            if (JestWiersz(b, QStringLiteral("SELECT 1 FROM %1 WHERE TYPSPR = ? AND FUNKCJA = ?").arg(tabela),
                           {QString::fromLatin1(r.typ), QString::fromLatin1(r.funkcja)}))
                continue;
            Wykonaj(b,
                    QStringLiteral("INSERT INTO %1 (TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, SPRAWOZDAN, WARTOSC, LICZBA, "
                                   "ONLINE, TYP, DATA_MOD, PRZEKAZ) VALUES (?, ?, 1, ?, ?, ?, ?, 'GMPW', 'T', 'T', 'N', 'B', ?, '1')")
                        .arg(tabela),
                    {QString::fromLatin1(r.typ), QString::fromLatin1(r.pole), QString::fromLatin1(r.funkcja), QString::fromLatin1(r.pole),
                     QString::fromUtf8(r.tresc), QString::fromLatin1(r.wyrazenie), dataM});
        }
    });
}

} // namespace

bool KolumnyZ2008(TAktualizacjaBazy &a)
{
    db::Database &b = a.Baza();
    a.Blok(QStringLiteral("Nie dodano nowych pól do sprawozdania o zobowiązaniach.\r[Z2 2008]"), aktualizacja::SkutekBloku::Krytyczny, [&] {
        kolumnyZ2008Tabeli(a);
        return true;
    });
    // The rules of the liabilities and receivables reports of 2007 end with
    // that year; a failure here and in the rules of FJ/BILJ is only shown.
    a.Blok(QStringLiteral("Nie zdezaktywowano definicji błędów do sprawozdania o zobowiązaniach.\r[bl Z2 2008]"),
           aktualizacja::SkutekBloku::Komunikat, [&] {
               zakonczRegulyZN2007(a);
               return true;
           });
    a.Blok(QStringLiteral("Nie zaktualizowano definicji błędów do sprawozdań FJ/BILJ.\r[bl FJ/BILJ 2008]"),
           aktualizacja::SkutekBloku::Komunikat, [&] {
               regulyFjBilj2008(a);
               if (a.JestTabela(QStringLiteral("S_SPRPOZ")) && b.structure().hasColumn(QStringLiteral("S_SPRPOZ"), QStringLiteral("MNOZNIK")))
                   Popraw(b, QStringLiteral("S_SPRPOZ"), QStringLiteral("MNOZNIK = -1"),
                          QStringLiteral("WHERE ID_S_SPRPO IN (64, 65, 54) AND (MNOZNIK IS NULL OR MNOZNIK <> -1)"));
               return true;
           });
    return true;
}

namespace {

void kolumnyZ2008Tabeli(TAktualizacjaBazy &a)
{
    db::Database &b = a.Baza();
    if (a.JestTabela(QStringLiteral("JBZ2")) && !b.structure().hasColumn(QStringLiteral("JBZ2"), QStringLiteral("EKI"))) {
        // The columns of 2008 of the liabilities report: every one the
        // catalogue has after EKI that the table lacks, zero in the rows there.
        const TableDef t = wzor(a, QStringLiteral("JBZ2"));
        const QStringList obecne = b.structure().columnNames(QStringLiteral("JBZ2"));
        QList<Kolumna> nowe;
        for (int i = t.columnIndex(QStringLiteral("EKI")); i >= 0 && i < t.columns.size(); ++i) {
            const ColumnDef &c = t.columns.at(i);
            if (!obecne.contains(c.name) && c.kind == db::schema::ColumnKind::Double)
                nowe << Kolumna{c.name, QStringLiteral("0")};
        }
        DodajKolumny(a, QStringLiteral("JBZ2"), nowe);
        QList<Kolumna> bufor;
        for (const Kolumna &k : std::as_const(nowe))
            bufor << Kolumna{k.nazwa};
        DodajKolumny(a, QStringLiteral("BUF_JBZ2"), bufor);
    }
}

void zakonczRegulyZN2007(TAktualizacjaBazy &a)
{
    db::Database &b = a.Baza();
    const QDate koniec(2007, 12, 31);
    // A rule that begins after 2007 (the program's sums of the year's report
    // of 2007, in force on the day after it) is none of 2007's.
    for (const char *t : {"JBS_BLEDY", "S_BLEDY"}) {
        // S_BLEDY: the sibling program's copies of the same rules, where it shares the database.
        const QString tabela = QString::fromLatin1(t);
        if (!a.JestTabela(tabela))
            continue;
        Popraw(b, tabela, QStringLiteral("DKON = ?"),
               QStringLiteral("WHERE TYPSPR = 'Z' AND FUNKCJA <> 'Z_E_1' AND FUNKCJA <> 'Z_E3_3' AND (DKON IS NULL OR DKON <> ?) "
                              "AND (DPOCZ IS NULL OR DPOCZ <= ?)"),
               {koniec}, {koniec, koniec});
        Popraw(b, tabela, QStringLiteral("DKON = ?"),
               QStringLiteral("WHERE TYPSPR = 'N' AND (DKON IS NULL OR DKON <> ?) AND (DPOCZ IS NULL OR DPOCZ <= ?)"), {koniec},
               {koniec, koniec});
    }
}

} // namespace

bool JednostkiRbN361(TAktualizacjaBazy &a)
{
    if (!a.JestTabela(QStringLiteral("JBSPRAWOZD")))
        return true;
    db::Database &b = a.Baza();
    // The rows of the Rb-N reports of the first quarter of 2008 take the unit of their header.
    for (const char *t : {"JBN21", "JBN21B"}) {
        const QString n = QString::fromLatin1(t);
        if (!a.JestTabela(n))
            continue;
        const QString naglowek = QStringLiteral("(SELECT MAX(S.ID_JB) FROM JBSPRAWOZD S WHERE S.IDSPRAW = %1.IDSPRAW)").arg(n);
        Popraw(b, n, QStringLiteral("ID_JB = %1").arg(naglowek),
               QStringLiteral("WHERE IDSPRAW IN (SELECT IDSPRAW FROM JBSPRAWOZD WHERE ROK = '08' AND OKRES = '1' AND TYPSPR = 'N') "
                              "AND (ID_JB IS NULL OR ID_JB <> %1)")
                   .arg(naglowek));
    }
    return true;
}

bool DodajPolaProcentUdzialu(TAktualizacjaBazy &a)
{
    for (const char *t : {"JBDOP", "BUF_JBDOP"})
        DodajKolumny(a, QString::fromLatin1(t), {{QStringLiteral("PROCENTUDZIALU"), QStringLiteral("100")}});
    return true;
}

bool DodajPolaFJ2008kw4(TAktualizacjaBazy &a)
{
    dodajZBuforem(a, QStringLiteral("JBFJ"), bezWypelnienia(nazwy({"POGRUB", "MNOZNIKSUM"})));
    return true;
}

bool PozycjeRbN2010(TAktualizacjaBazy &a)
{
    db::Database &b = a.Baza();
    // The positions of section NA valid from 2010 and those of the ZN report,
    // as shipped; a position there already is left alone.
    // The server's open positions of section NA below 208 give way to those of 2010.
    if (b.isServer() && a.JestTabela(QStringLiteral("S_SPRPOZ")))
        Popraw(b, QStringLiteral("S_SPRPOZ"), QStringLiteral("DKON = ?"), QStringLiteral("WHERE ID_S_SPRPO < 208 AND TYPSPR = 'NA' AND DKON = ?"),
               {QDate(2009, 12, 31)}, {Otwarty});
    for (const char *typ : {"NA", "ZNZ", "ZNN"})
        uSprawS_sPRPOZ::UzupelnijPozycjeTypu(b, QString::fromLatin1(typ));
    for (const char *t : {"JBZN2", "BUF_JBZN2"})
        UtworzTabele(a, QString::fromLatin1(t));
    // The report type ZN and its quarters, each when missing.
    if (a.JestTabela(QStringLiteral("S_TYPSPR")) && !JestWiersz(b, QStringLiteral("SELECT 1 FROM S_TYPSPR WHERE TYPSPR = 'ZN'")))
        Wykonaj(b, QStringLiteral("INSERT INTO S_TYPSPR (TYPSPR, NAZWA, NAZWAS, GMPW) VALUES ('ZN', ?, ?, 'GMPWZ')"),
                {QStringLiteral("Sprawozdanie o stanie zobowiązań oraz należności Sk. Państwa z tyt. zadań zlec."),
                 QStringLiteral("zobowiązania i należności")});
    if (a.JestTabela(QStringLiteral("JBS_TYPOKR")))
        for (const char *okres : {"1", "2", "3", "4"})
            if (!JestWiersz(b, QStringLiteral("SELECT 1 FROM JBS_TYPOKR WHERE TYPSPR = 'ZN' AND OKRES = ?"), {QString::fromLatin1(okres)}))
                Wykonaj(b, QStringLiteral("INSERT INTO JBS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) "
                                          "VALUES ('ZN', ?, 0, 'GMPWZ', '1', '1', '1')"),
                        {QString::fromLatin1(okres)});
    // ... and the right to its reports.
    if (a.JestTabela(QStringLiteral("RIGHPAT")) && a.JestTabela(QStringLiteral("RIGHTS")))
        dodajWierszPraw(b, QStringLiteral("Sprawozdania"), QStringLiteral("ZN"));
    if (!a.JestTabela(QStringLiteral("JBN21")) || !a.JestTabela(QStringLiteral("S_SPRPOZ")))
        return true;
    // The rows of 2010 and later follow the new positions of their ordering code.
    WTransakcji(b, [&] {
        const QString nowa = QStringLiteral("FROM S_SPRPOZ S WHERE S.KOLEJ = JBN21.KOLEJ AND S.TYPSPR = 'NA' AND S.DPOCZ = ? AND S.DKON = ?");
        const QVariantList daty = {QDate(2010, 1, 1), Otwarty};
        if (JestWiersz(b, QStringLiteral("SELECT 1 FROM JBN21 WHERE ROK >= '10' AND KOLEJ = 100000")))
            Wykonaj(b, QStringLiteral("DELETE FROM JBN21 WHERE ROK >= '10' AND KOLEJ = 100000"));
        Popraw(b, QStringLiteral("JBN21"),
               QStringLiteral("NAZWA = (SELECT MAX(S.NAZWA) %1), PARENT = (SELECT MAX(S.PARENT) %1), ID_S_SPRPO = (SELECT MAX(S.ID_S_SPRPO) %1)")
                   .arg(nowa),
               QStringLiteral("WHERE ROK >= '10' AND EXISTS (SELECT 1 %1 AND (S.ID_S_SPRPO <> JBN21.ID_S_SPRPO OR JBN21.ID_S_SPRPO IS NULL))")
                   .arg(nowa),
               daty + daty + daty, daty);
    });
    return true;
}

bool IndeksRejestru378(TAktualizacjaBazy &a)
{
    ZapewnijIndeksy(a, QStringLiteral("JBSPRAWOZD"));
    return true;
}

bool TabeleParametrow(TAktualizacjaBazy &a)
{
    for (const char *t : {"JBSPRAWOZDPARAMS", "BUF_JBSPRAWOZDPARAMS"})
        UtworzTabele(a, QString::fromLatin1(t));
    return true;
}

bool Pozycja412(TAktualizacjaBazy &a)
{
    if (!a.JestTabela(QStringLiteral("S_SPRPOZ")))
        return true;
    db::Database &b = a.Baza();
    const QDate koniec(2010, 12, 31);
    Popraw(b, QStringLiteral("S_SPRPOZ"), QStringLiteral("DKON = ?"), QStringLiteral("WHERE ID_S_SPRPO = 343 AND (DKON IS NULL OR DKON <> ?)"),
           {koniec}, {koniec});
    if (!JestWiersz(b, QStringLiteral("SELECT 1 FROM S_SPRPOZ WHERE ID_S_SPRPO = 412")))
        Wykonaj(b, QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, DPOCZ, DKON, POGRUB, MNOZNIKSUM) "
                                  "VALUES (412, 'FJ', ?, 379, 343, 100000, ?, ?, 'T', 1)"),
                {QStringLiteral("I. Fundusz jednostki na początek okresu (BO)"), QDate(2011, 1, 1), Otwarty});
    return true;
}

bool SekcjeRb34(TAktualizacjaBazy &a)
{
    db::Database &b = a.Baza();
    for (const char *t : {"JBRB34", "RB34"})
        if (a.JestTabela(QString::fromLatin1(t)))
            Popraw(b, QString::fromLatin1(t), QStringLiteral("DZIAL = '', ROZDZIAL = ''"), QStringLiteral("WHERE DZIAL = '0' AND SYMBOL = '0'"));
    if (a.WspolnaInstalacja() && a.JestTabela(QStringLiteral("SPRAWAKT")) && a.JestTabela(QStringLiteral("SPRAWPLAN")))
        Popraw(b, QStringLiteral("SPRAWAKT"), QStringLiteral("PRZEKAZ = '1'"),
               QStringLiteral("WHERE TYPSPR = 'RB34' AND (PRZEKAZ IS NULL OR PRZEKAZ <> '1') AND PODTYP IN "
                              "(SELECT PODTYP FROM SPRAWPLAN WHERE TYPSPR = 'RB34' AND VAL1 = '0')"));
    return true;
}

bool PolaUwag392(TAktualizacjaBazy &a)
{
    db::Database &b = a.Baza();
    if (b.isServer() && b.structure().triggerExists(QStringLiteral("S_SPRPOZ_ID_S_SPRPO_TRIG")))
        Wykonaj(b, QStringLiteral("DROP TRIGGER S_SPRPOZ_ID_S_SPRPO_TRIG"));
    dodajZBuforem(a, QStringLiteral("JBUWAGI"), bezWypelnienia(nazwy({"UWAGIA6", "UWAGIF6", "UWAGIA7", "UWAGIF7"})));
    return true;
}

bool RodziceBilansu395(TAktualizacjaBazy &a)
{
    db::Database &b = a.Baza();
    for (const auto &[id, rodzic] : {std::pair{237, 231}, std::pair{239, 72}}) {
        if (a.JestTabela(QStringLiteral("S_BILANSPOZ")))
            Popraw(b, QStringLiteral("S_BILANSPOZ"), QStringLiteral("PARENT = ?"),
                   QStringLiteral("WHERE ID_S_BILPOZ = ? AND (PARENT IS NULL OR PARENT <> ?)"), {rodzic}, {id, rodzic});
        if (!a.JestTabela(QStringLiteral("JBBILPOZ")))
            continue;
        // Each balance sheet's row of the position follows its own sheet's
        // row of the new parent: the same unit, JST, year, period and sub-period.
        const QString rodzicArkusza = QStringLiteral(
            "(SELECT MAX(P.ID_BILPOZ) FROM JBBILPOZ P WHERE P.ID_S_BILPOZ = ? AND P.ID_JB = JBBILPOZ.ID_JB AND P.ID_JST = JBBILPOZ.ID_JST "
            "AND P.ROK = JBBILPOZ.ROK AND P.OKRES = JBBILPOZ.OKRES AND P.OKRES2 = JBBILPOZ.OKRES2)");
        Popraw(b, QStringLiteral("JBBILPOZ"), QStringLiteral("PARENT = %1").arg(rodzicArkusza),
               QStringLiteral("WHERE ID_S_BILPOZ = ? AND PARENT IS DISTINCT FROM %1").arg(rodzicArkusza)
                   .replace(QStringLiteral("IS DISTINCT FROM"), b.isServer() ? QStringLiteral("IS DISTINCT FROM") : QStringLiteral("IS NOT")),
               {rodzic}, {id, rodzic});
    }
    return true;
}

bool SkroconeNazwy50(TAktualizacjaBazy &a)
{
    for (const char *t : {"JBDOP", "JBOBS", "BUF_JBDOP", "BUF_JBOBS"})
        if (a.JestTabela(QString::fromLatin1(t)) && a.Baza().structure().hasColumn(QString::fromLatin1(t), QStringLiteral("NAZWA_S")))
            ZmienTypKolumny(a, QString::fromLatin1(t), QStringLiteral("NAZWA_S"));
    if (a.JestTabela(QStringLiteral("S_BILANSPOZ")))
        Popraw(a.Baza(), QStringLiteral("S_BILANSPOZ"), QStringLiteral("DKON = ?"),
               QStringLiteral("WHERE ID_S_BILPOZ = 191 AND (DKON IS NULL OR DKON <> ?)"), {Otwarty}, {Otwarty});
    return true;
}

bool DodajLoginUzytkownika(TAktualizacjaBazy &a)
{
    // Every user logs in with the identifier until choosing a login.
    DodajKolumny(a, QStringLiteral("USER_"), {{QStringLiteral("LOGIN"), QStringLiteral("TRIM(USERID)")}});
    return true;
}

bool TabeleNws(TAktualizacjaBazy &a)
{
    for (const char *t : {"JBNWS", "BUF_JBNWS"})
        UtworzTabele(a, QString::fromLatin1(t));
    // The right to the reports of the type, as a new database has it.
    if (a.JestTabela(QStringLiteral("RIGHPAT")) && a.JestTabela(QStringLiteral("RIGHTS")))
        WTransakcji(a.Baza(), [&] { dodajWierszPraw(a.Baza(), QStringLiteral("Sprawozdania"), QStringLiteral("NWS")); });
    return true;
}

// The signature steps work table by table, each under the table's own text:
// its failure is told with that text and ends the program, what was made
// before it stays.
namespace {

void tabelaPodpisu(TAktualizacjaBazy &a, const QString &komunikat, const std::function<void()> &praca)
{
    a.Blok(komunikat, aktualizacja::SkutekBloku::Krytyczny, [&] {
        praca();
        return true;
    });
}

QString aktualizacjaTabeliPodpisu(const QString &tabela)
{
    return QStringLiteral("Błąd w trakcie aktualizacji struktur dla podpisu elektronicznego (\"%1\").").arg(tabela);
}

// A column of the sibling program's signature or XML table, where a combined
// installation has the table; in a buffer copy the buffer's own column stays
// the last one. The local storage's buffer copies of the sibling are its own
// (the sibling brings them up): they are left as they are.
void kolumnaPodpisuSiostry(TAktualizacjaBazy &a, const QString &tabela, const QString &kolumna, const QString &typ,
                           const QString &wypelnienie = {})
{
    if (!a.JestTabela(tabela) || (!a.Baza().isServer() && tabela.startsWith(QLatin1String("BUF_"))))
        return;
    tabelaPodpisu(a, aktualizacjaTabeliPodpisu(tabela), [&] {
        db::Database &b = a.Baza();
        dodajKolumneObca(a, tabela, kolumna, typ, wypelnienie);
        // Looked at whatever the column was: a start killed after adding it
        // left BUF_ID before it.
        const QStringList kolumny = b.structure().columnNames(tabela);
        if (b.isServer() && tabela.startsWith(QLatin1String("BUF_")) && kolumny.contains(QStringLiteral("BUF_ID"))
            && kolumny.last() != QLatin1String("BUF_ID"))
            Wykonaj(b, QStringLiteral("ALTER TABLE %1 ALTER BUF_ID POSITION %2").arg(tabela).arg(kolumny.size()));
    });
}

} // namespace

bool DodajTabelePodpisElektroniczny(TAktualizacjaBazy &a)
{
    for (const char *t : {"S_EPODPIS_WERYFIKAC", "JBSPRAWOZDEPODPIS", "BUF_JBSPRAWOZDEPODPIS", "JBSPRAWOZDXML", "BUF_JBSPRAWOZDXML"}) {
        const QString tabela = QString::fromLatin1(t);
        tabelaPodpisu(a, QStringLiteral("Błąd w trakcie dodawania struktur dla podpisu elektronicznego (%1).").arg(tabela),
                      [&] { UtworzTabele(a, tabela); });
    }
    return true;
}

bool AktualizujTabelePodpisElektroniczny(TAktualizacjaBazy &a)
{
    for (const char *t : {"JBSPRAWOZDXML", "BUF_JBSPRAWOZDXML"}) {
        const QString tabela = QString::fromLatin1(t);
        tabelaPodpisu(a, aktualizacjaTabeliPodpisu(tabela), [&] {
            DodajKolumny(a, tabela, {{QStringLiteral("TYPPODPISU"), tabela.startsWith(QLatin1String("BUF_")) ? QString() : QStringLiteral("0")}});
            ZmienTypKolumny(a, tabela, QStringLiteral("XMLELEMENTID"));
        });
    }
    // Every stored signature is tied to the newest XML of its report in the
    // export's form. The column is required: a signature without any such
    // XML stops the step, nothing half-done.
    tabelaPodpisu(a, aktualizacjaTabeliPodpisu(QStringLiteral("JBSPRAWOZDEPODPIS")), [&] {
        const QString xml =
            QStringLiteral("(SELECT MAX(X.ID_SPRAWXML) FROM JBSPRAWOZDXML X WHERE X.TYPPODPISU = 0 AND X.IDSPRAW = JBSPRAWOZDEPODPIS.IDSPRAW)");
        if (a.JestTabela(QStringLiteral("JBSPRAWOZDEPODPIS")) && a.JestTabela(QStringLiteral("JBSPRAWOZDXML")))
            DodajKolumny(a, QStringLiteral("JBSPRAWOZDEPODPIS"), {{QStringLiteral("ID_SPRAWXML"), xml}});
        ZapewnijIndeksy(a, QStringLiteral("JBSPRAWOZDEPODPIS"));
    });
    tabelaPodpisu(a, aktualizacjaTabeliPodpisu(QStringLiteral("BUF_JBSPRAWOZDEPODPIS")),
                  [&] { DodajKolumny(a, QStringLiteral("BUF_JBSPRAWOZDEPODPIS"), {{QStringLiteral("ID_SPRAWXML")}}); });
    // The sibling program's tables of a combined installation alike: the XML's
    // signature type (0 in the rows there), its wider element id, and each
    // stored signature tied to the newest XML of its report.
    for (const char *t : {"SPRAWOZDXML", "BUF_SPRAWOZDXML"}) {
        const QString tabela = QString::fromLatin1(t);
        kolumnaPodpisuSiostry(a, tabela, QStringLiteral("TYPPODPISU"), QStringLiteral("SMALLINT"),
                              tabela.startsWith(QLatin1String("BUF_")) ? QString() : QStringLiteral("0"));
        if (a.JestTabela(tabela) && a.Baza().isServer() && a.Baza().structure().hasColumn(tabela, QStringLiteral("XMLELEMENTID")))
            tabelaPodpisu(a, aktualizacjaTabeliPodpisu(tabela), [&] {
                Wykonaj(a.Baza(), QStringLiteral("ALTER TABLE %1 ALTER COLUMN XMLELEMENTID TYPE VARCHAR(255) CHARACTER SET WIN1250").arg(tabela));
            });
    }
    kolumnaPodpisuSiostry(a, QStringLiteral("SPRAWOZDEPODPIS"), QStringLiteral("ID_SPRAWXML"), QStringLiteral("INTEGER"),
                          a.JestTabela(QStringLiteral("SPRAWOZDXML"))
                              ? QStringLiteral("(SELECT MAX(X.ID_SPRAWXML) FROM SPRAWOZDXML X WHERE X.TYPPODPISU = 0 "
                                               "AND X.IDSPRAW = SPRAWOZDEPODPIS.IDSPRAW)")
                              : QString());
    kolumnaPodpisuSiostry(a, QStringLiteral("BUF_SPRAWOZDEPODPIS"), QStringLiteral("ID_SPRAWXML"), QStringLiteral("INTEGER"));
    return true;
}

bool AktualizujPodpisElektroniczny2(TAktualizacjaBazy &a)
{
    for (const char *t : {"JBSPRAWOZDEPODPIS", "BUF_JBSPRAWOZDEPODPIS"}) {
        const QString tabela = QString::fromLatin1(t);
        tabelaPodpisu(a, aktualizacjaTabeliPodpisu(tabela), [&] { DodajKolumny(a, tabela, {{QStringLiteral("ZUPOWAZNIENIA")}}); });
    }
    // The signatures stored before the mark were all qualified ones.
    if (a.JestTabela(QStringLiteral("JBSPRAWOZDEPODPIS")))
        Popraw(a.Baza(), QStringLiteral("JBSPRAWOZDEPODPIS"), QStringLiteral("CZY_KWALIFIKOWANY = 1"),
               QStringLiteral("WHERE CZY_KWALIFIKOWANY IS NULL OR CZY_KWALIFIKOWANY <> 1"));
    // The sibling program's signatures of a combined installation alike.
    for (const char *t : {"SPRAWOZDEPODPIS", "BUF_SPRAWOZDEPODPIS"})
        kolumnaPodpisuSiostry(a, QString::fromLatin1(t), QStringLiteral("ZUPOWAZNIENIA"), QStringLiteral("SMALLINT"));
    if (a.JestTabela(QStringLiteral("SPRAWOZDEPODPIS")) && a.Baza().structure().hasColumn(QStringLiteral("SPRAWOZDEPODPIS"), QStringLiteral("CZY_KWALIFIKOWANY")))
        tabelaPodpisu(a, aktualizacjaTabeliPodpisu(QStringLiteral("SPRAWOZDEPODPIS")), [&] {
            Popraw(a.Baza(), QStringLiteral("SPRAWOZDEPODPIS"), QStringLiteral("CZY_KWALIFIKOWANY = 1"),
                   QStringLiteral("WHERE CZY_KWALIFIKOWANY IS NULL OR CZY_KWALIFIKOWANY <> 1"));
        });
    return true;
}

// ---- the local government's budget-result tables (server) ------------------------------------------

namespace {

// A table of the local government's budget-result report that every server
// database holds, beside its copy in the import buffer ("BUF_" + the name,
// with BUF_ID last and generators and triggers of its own).
struct TabelaWynikuJst {
    const char *nazwa;
    const char *pozycje;     // the columns between NAZWA and KOLEJ
    const char *generator;   // the generator of IDD; the copy's has "BUF_" after "GEN_"
};

const TabelaWynikuJst tabeleWynikuJst[] = {
    {"F2H", "KOD VARCHAR(10) CHARACTER SET WIN1250, KZ DOUBLE PRECISION, KZ1 DOUBLE PRECISION, KZ2 DOUBLE PRECISION, "
            "KZP DOUBLE PRECISION",
     "GEN_F2_IDD"},
    {"F2UZUPELNIENIE", "R1 DOUBLE PRECISION, R4 DOUBLE PRECISION", "GEN_F2UZUPELNIENIE_IDD"},
};

// One table of the pair (or its buffer copy), each of its objects made where
// it is missing: a step that ran halfway finishes, one that ran changes nothing.
void utworzTabeleWynikuJst(TAktualizacjaBazy &a, const TabelaWynikuJst &t, bool bufor)
{
    db::Database &b = a.Baza();
    const QString nazwa = (bufor ? QStringLiteral("BUF_") : QString()) + QString::fromLatin1(t.nazwa);
    QString generator = QString::fromLatin1(t.generator);
    if (bufor)
        generator.insert(4, QStringLiteral("BUF_"));
    if (!a.JestTabela(nazwa)) {
        const QString tekst = QStringLiteral(" CHARACTER SET WIN1250");
        Wykonaj(b, QStringLiteral("CREATE TABLE %1 (IDD INTEGER NOT NULL, IDSPRAW INTEGER, ID_JST INTEGER, REGON VARCHAR(9)%2, "
                                  "WK CHAR(2)%2, PK CHAR(2)%2, GK CHAR(2)%2, GT CHAR(1)%2, PT CHAR(1)%2, ROK CHAR(2)%2, KWARTAL CHAR(2)%2, "
                                  "DAT_SKW DATE, UWAGI BLOB SUB_TYPE TEXT SEGMENT SIZE 80%2, ID_S_SPRPO INTEGER, NAZWA VARCHAR(255)%2, "
                                  "%3, KOLEJ INTEGER, PARENT INTEGER, POGRUB T_YESNO, MNOZNIKSUM DOUBLE PRECISION%4, "
                                  "CONSTRAINT PK_%1 PRIMARY KEY (IDD))")
                           .arg(nazwa, tekst, QString::fromLatin1(t.pozycje), bufor ? QStringLiteral(", BUF_ID INTEGER") : QString()));
        a.ZmienionoStrukture();
    }
    const QString indeks = nazwa + QStringLiteral("_IDSPRAW");
    if (!b.structure().indexExists(indeks))
        Wykonaj(b, QStringLiteral("CREATE INDEX %1 ON %2 (IDSPRAW)").arg(indeks, nazwa));
    if (!b.structure().generatorExists(generator))
        for (const QString &sql : db::schema::generatorDdl(generator, b.engine()))
            Wykonaj(b, sql);
    const QString wyzwalacz = QStringLiteral("TRIG_%1_BI").arg(nazwa);
    if (!b.structure().triggerExists(wyzwalacz))
        Wykonaj(b, QStringLiteral("CREATE TRIGGER %1 FOR %2 ACTIVE BEFORE INSERT POSITION 0 AS BEGIN NEW.IDD = GEN_ID(%3, 1); END")
                       .arg(wyzwalacz, nazwa, generator));
}

} // namespace

bool TabeleWynikuBudzetuJst(TAktualizacjaBazy &a)
{
    // Server structures: the local storage has none of them.
    if (!a.IsInterbase())
        return true;
    db::Database &b = a.Baza();
    // The yes/no domain of the flags; a database that lacks it gets it first.
    if (!b.structure().domainExists(QStringLiteral("T_YESNO")))
        Wykonaj(b, QStringLiteral("CREATE DOMAIN T_YESNO AS CHAR(1) CHARACTER SET WIN1250"));
    for (const TabelaWynikuJst &t : tabeleWynikuJst)
        for (const bool bufor : {false, true})
            utworzTabeleWynikuJst(a, t, bufor);
    return true;
}

bool TabeleWynikuJstIPolaP2_AA(TAktualizacjaBazy &a)
{
    // The tables and the columns are two works: a failure of one leaves the other to be done.
    try {
        TabeleWynikuBudzetuJst(a);
    } catch (...) {
        a.ZmienionoStrukture();
    }
    return DodajPolaP2_AA(a);
}

bool DodajPolaP2_AA(TAktualizacjaBazy &a)
{
    const QStringList aa = nazwy({"AA1WP", "AA4W", "AA5W", "AA6W", "AA7W", "AA8W", "AA9W", "AA10W", "AA11W", "AA111W"});
    DodajKolumny(a, QStringLiteral("JBP2"), zerami(aa));
    DodajKolumny(a, QStringLiteral("BUF_JBP2"), bezWypelnienia(aa));
    if (a.WspolnaInstalacja())
        for (const QString &k : aa) {
            dodajKolumneObca(a, QStringLiteral("P2"), k, QStringLiteral("DOUBLE PRECISION"), QStringLiteral("0"));
            dodajKolumneObca(a, QStringLiteral("BUF_P2"), k, QStringLiteral("DOUBLE PRECISION"), QString());
        }
    return true;
}

bool WierszIsGrpw(TAktualizacjaBazy &a)
{
    db::Database &b = a.Baza();
    if (!JestWiersz(b, QStringLiteral("SELECT 1 FROM CONF WHERE KOD = 'IsGrpw'")))
        Wykonaj(b, QStringLiteral("INSERT INTO CONF (KOD, OPIS, PARNUM) VALUES ('IsGrpw', ?, 0)"), {QStringLiteral("Postać Rb-28S(W)")});
    return true;
}

bool KodyGrupParagrafow405(TAktualizacjaBazy &a)
{
    DodajKolumny(a, QStringLiteral("S_GRPAR"), {{QStringLiteral("TYP_GRPAR"), QStringLiteral("0")}, {QStringLiteral("KOD_GRPAR")}});
    ZmienTypKolumny(a, QStringLiteral("S_GRPAR"), QStringLiteral("NAZWA"));
    ZapewnijIndeksy(a, QStringLiteral("S_GRPAR"));
    for (const char *t : {"JBW2", "JBW2SUM"})
        dodajZBuforem(a, QString::fromLatin1(t), {{QStringLiteral("KOD_GRPAR")}});
    if (a.WspolnaInstalacja())
        for (const char *t : {"W2", "W2SUM", "BUF_W2", "BUF_W2SUM"})
            dodajKolumneObca(a, QString::fromLatin1(t), QStringLiteral("KOD_GRPAR"), QStringLiteral("VARCHAR(5)"), QString());
    return true;
}

bool NazwaSkrotGrup407(TAktualizacjaBazy &a)
{
    db::Database &b = a.Baza();
    if (a.JestTabela(QStringLiteral("S_BILANSPOZ"))) {
        const QDate koniec(2017, 12, 31);
        Popraw(b, QStringLiteral("S_BILANSPOZ"), QStringLiteral("DKON = ?"),
               QStringLiteral("WHERE ID_S_BILPOZ = 254 AND (DKON IS NULL OR DKON <> ?)"), {koniec}, {koniec});
    }
    DodajKolumny(a, QStringLiteral("S_GRPAR"), {{QStringLiteral("NAZWA_SKROT"), QStringLiteral("NAZWA")}});
    return true;
}

bool KodyGrupZero(TAktualizacjaBazy &a)
{
    // The group code is a text: "0" was written where a row belongs to no group.
    if (a.JestTabela(QStringLiteral("JBW2")) && a.Baza().structure().hasColumn(QStringLiteral("JBW2"), QStringLiteral("KOD_GRPAR")))
        Popraw(a.Baza(), QStringLiteral("JBW2"), QStringLiteral("KOD_GRPAR = NULL"), QStringLiteral("WHERE KOD_GRPAR = '0'"));
    return true;
}

bool BufIdP2409(TAktualizacjaBazy &a)
{
    // The buffer id keeps its values and stands last, as the catalogue has it.
    db::Database &b = a.Baza();
    const QString t = QStringLiteral("BUF_JBP2"), id = QStringLiteral("BUF_ID");
    if (!a.JestTabela(t))
        return true;
    const QStringList kolumny = b.structure().columnNames(t);
    if (!kolumny.contains(id) || kolumny.last() == id)
        return true;
    if (b.isServer())
        Wykonaj(b, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 POSITION %3").arg(t, id).arg(kolumny.size()));
    else
        dmMMutils::PrzeniesKolumneNaKoniec(b, t, id);
    return true;
}

} // namespace aktualizacja::struktura
