/*
 * Moves the rows of one report version between the database and a memory table, mostly by
 * position. The public loaders and writers only set flags and end in wczytajWiersze or zapisz. A
 * load settles once which column goes into which field, collects the rows in vectors and appends
 * them together. A save checks the layout first, then opens or joins a transaction, gathers the
 * head values, deletes the stored rows and inserts the new ones, so a wrong layout is refused
 * before anything is deleted.
 */
#include "reports/framework/WierszeSprawozdania.h"

#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/SqlSprawozdan.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/TransakcjaSprawozdan.h"
#include "reports/framework/WylaczoneKontrolki.h"
#include "reports/framework/ZakresSum.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"

#include <QHash>
#include <cmath>

namespace {

// NULL and empty text count alike; a value of spaces alone is not empty, so such a remark still
// marks its row.
bool pustePole(const QVariant &v)
{
    return v.isNull() || v.toString().isEmpty();
}

} // namespace

// For a closed or empty query jest stays false, and zapisz then takes nothing from the plan: a
// debt-by-title row gets a NULL PT.
WierszeSprawozdania::Plan WierszeSprawozdania::Plan::Z(const db::DataSet &plan)
{
    Plan p;
    if (!plan.active() || plan.isEmpty())
        return p;
    p.jest = true;
    p.VAL1 = plan.fieldByName(QStringLiteral("VAL1")).value();
    p.VAL2 = plan.fieldByName(QStringLiteral("VAL2")).value();
    p.DZIAL = plan.fieldByName(QStringLiteral("DZIAL")).value();
    p.ROZDZIAL = plan.fieldByName(QStringLiteral("ROZDZIAL")).value();
    return p;
}

// The delete is built without a part, so it removes all the version's rows in the table; for a
// table shared by several codes that includes the rows of the other codes.
WierszeSprawozdania::Zapis WierszeSprawozdania::Zapis::Tabeli(const QString &kod, const QString &tabela, int IDSPRAW,
                                                              const KluczSprawozdania &klucz, bool LiczSume)
{
    return {.kod = kod,
            .IDSPRAW = IDSPRAW,
            .klucz = klucz,
            .tekstWstawiania = TabeleSprawozdan::TekstWstawiania(tabela),
            .tekstUsuwania = TabeleSprawozdan::TekstUsuwania(tabela),
            .LiczSume = LiczSume};
}

WierszeSprawozdania::WierszeSprawozdania(db::Database &baza) : WierszeSprawozdania(baza, Ustawienia{}) {}

// The database is held by reference and must outlive this object; the settings are kept as its own
// copy.
WierszeSprawozdania::WierszeSprawozdania(db::Database &baza, Ustawienia ustawienia)
    : m_baza(baza), m_ustawienia(std::move(ustawienia))
{
}

QString WierszeSprawozdania::zapytanie(const QString &kod) const
{
    return TabeleSprawozdan::TekstWczytania(kod, m_ustawienia.tryb.bufor, m_ustawienia.noweFormularzeN);
}

// ---- loading --------------------------------------------------------------------------------------------

void WierszeSprawozdania::wczytaj(int IDSPRAW, db::MemTable &mem, const QString &kod) const
{
    wczytajWiersze(IDSPRAW, mem, kod, false);
}

void WierszeSprawozdania::wczytajJedenRekord(int IDSPRAW, db::MemTable &mem, const QString &kod) const
{
    wczytajWiersze(IDSPRAW, mem, kod, true);
}

void WierszeSprawozdania::wczytajWiersze(int IDSPRAW, db::MemTable &mem, const QString &kod, bool jedenRekord) const
{
    const QString tekst = zapytanie(kod);
    // An unknown code raises before the memory table is touched, so the rows already in it stay.
    if (tekst.isEmpty())
        throw EDatabaseError(QStringLiteral("Nieznany kod tabeli sprawozdania \"%1\".").arg(kod));
    // Declared before bezZakresu and so destroyed after it: the ranges are back on the fields by
    // the time the controls follow the table again.
    WylaczoneKontrolki wk(mem);
    if (!mem.active())
        mem.open();
    // An edit in progress is dropped, not posted, because its record is about to be removed.
    if (mem.isEditing())
        mem.cancel();
    mem.emptyTable();

    db::Statement st(m_baza, tekst);
    st.bind(QStringLiteral("IDSPRAW"), IDSPRAW);
    // The statement has this parameter only in buffer mode.
    if (m_ustawienia.tryb.bufor)
        st.bind(QStringLiteral("BUF_ID"), m_ustawienia.tryb.bufId);
    st.exec();
    const QVector<db::FieldDef> &kolumny = st.columns();

    // Column i goes into field i; the buffer table's last column, BUF_ID, is
    // not copied. The head's identifiers go by name: a few tables store ID_JST
    // before ID_JB.
    const int szerokosc = mem.fieldCount();
    const int kolumn = int(kolumny.size()) - (m_ustawienia.tryb.bufor ? 1 : 0);
    // The shorter of the two layouts decides: columns past the last field are not copied, and
    // fields past the last column stay null. The lower bound of 0 covers an empty column list in
    // buffer mode, which would give -1.
    QVector<int> cel(std::max(0, std::min(kolumn, szerokosc)));
    for (int i = 0; i < cel.size(); ++i) {
        cel[i] = i;
        const QString &nazwa = kolumny.at(i).name;
        // Only positions 1 to 3 can be redirected, and only among themselves. With ID_JST in
        // column 2 and ID_JB in column 3, but the fields the other way round, cel[2] becomes 3 and
        // cel[3] becomes 2. A name not found there keeps its position.
        if (i >= 1 && i <= 3 && nazwa.compare(mem.fields(i).fieldName(), Qt::CaseInsensitive) != 0) {
            const db::Field *f = mem.findField(nazwa);
            if (f && f->index() >= 1 && f->index() <= 3)
                cel[i] = f->index();
        }
        // -1 marks a column whose value is not copied.
        if (mem.fields(cel[i]).isCalculated())
            cel[i] = -1;
    }
    // Searched among all columns, also those that are not copied, since JESTU depends on the
    // remark even when the memory table does not take it.
    int uwagiKol = -1;
    for (int i = 0; i < kolumny.size(); ++i)
        if (kolumny.at(i).name.compare(QLatin1String("UWAGI"), Qt::CaseInsensitive) == 0)
            uwagiKol = i;
    const db::Field *jestU = mem.findField(QStringLiteral("JESTU"));
    const OpisTypuSprawozdania *typ = TypySprawozdan::TypWierszy(kod, m_ustawienia.noweFormularzeN);
    const int pierwszaLp = typ ? typ->pierwszaLp : 0;
    // Holds the number before the first one: pierwszaLp 5 gives 4 here and LP 5 on the first row,
    // while 0 or 1 gives 0 here and LP 1.
    int lp = std::max(0, pierwszaLp - 1);
    // MemWS is numbered even when its type declares no first number; another table is numbered
    // only when its type does.
    const db::Field *polLp = (mem.objectName() == QLatin1String("MemWS") || pierwszaLp > 0) ? mem.findField(QStringLiteral("LP"))
                                                                                           : nullptr;
    // MemZ2ZB keeps a boolean beside each of ZBAU and ZBBU; the indexes are looked up once, before
    // the rows are read.
    const bool z2zb = mem.objectName() == QLatin1String("MemZ2ZB");
    const int zbau = z2zb ? mem.fieldByName(QStringLiteral("ZBAU")).index() : -1;
    const int zbbu = z2zb ? mem.fieldByName(QStringLiteral("ZBBU")).index() : -1;
    const int zbaux = z2zb ? mem.fieldByName(QStringLiteral("ZBAUX")).index() : -1;
    const int zbbux = z2zb ? mem.fieldByName(QStringLiteral("ZBBUX")).index() : -1;

    // Each row is read straight into a record of the memory table's width.
    std::vector<QVector<QVariant>> wiersze;
    while (st.next()) {
        QVector<QVariant> w(szerokosc);
        for (int i = 0; i < cel.size(); ++i)
            if (cel[i] >= 0)
                w[cel[i]] = st.value(i);
        if (jestU && uwagiKol >= 0) {
            // The remark is taken from the record when its column was copied, otherwise straight
            // from the statement.
            const bool skopiowana = uwagiKol < cel.size() && cel[uwagiKol] >= 0;
            if (!pustePole(skopiowana ? w.at(cel[uwagiKol]) : st.value(uwagiKol)))
                w[jestU->index()] = QStringLiteral("U");
        }
        if (z2zb) {
            // The stored value is converted to the type of its field before the comparison, so the
            // flag is true only for 1.
            w[zbaux] = mem.fields(zbau).convert(w.at(zbau)).toInt() == 1;
            w[zbbux] = mem.fields(zbbu).convert(w.at(zbbu)).toInt() == 1;
        }
        if (polLp) {
            if (lp == 0)
                lp = 1;
            else
                ++lp;
            w[polLp->index()] = lp;
        }
        wiersze.push_back(std::move(w));
        if (jedenRekord) {
            // Further rows may be waiting, so the statement is reset before the loop is left.
            st.reset();
            break;
        }
    }
    // With nothing stored, one record of nulls is added; JESTU and LP are null in it too.
    if (jedenRekord && wiersze.empty())
        wiersze.emplace_back(szerokosc);
    // Stored amounts go in as they are where a form holds what is typed to
    // what a column keeps; a version with an amount past a report's stated
    // range is refused, as before.
    ZakresSum::BezZakresu bezZakresu(mem, true);
    mem.appendRows(std::move(wiersze));
}

// ---- writing ------------------------------------------------------------------------------------------

qint64 WierszeSprawozdania::GroszeWiersza(const db::DataSet &mem, int wiersz, int odPola)
{
    // JESTU closes the stored columns and the family's own fields follow it, so counting those
    // would add amounts that are not in the table. Without JESTU the row is summed to its end.
    const db::Field *jestU = mem.findField(QStringLiteral("JESTU"));
    const int doPola = jestU ? jestU->index() : mem.fieldCount();
    qint64 grosze = 0;
    for (int i = odPola; i < doPola; ++i) {
        const db::Field &f = mem.fields(i);
        const db::FieldType t = f.dataType();
        // Integer and text fields are passed over, so codes and identifiers held in them do not
        // enter the sum.
        if (t != db::FieldType::Float && t != db::FieldType::Currency && t != db::FieldType::BCD)
            continue;
        const QVariant v = mem.rowValue(wiersz, i);
        if (v.isNull())
            continue;
        // A currency value comes from the row as a scaled integer and has to be turned back into
        // an amount first; the other two types convert directly.
        const double d = t == db::FieldType::Currency ? db::Currency::fromScaled(v.toLongLong()).toDouble() : v.toDouble();
        // Rounding before adding keeps the total in whole cents: 0.10 and 0.20 give 10 + 20 = 30,
        // with no binary remainder piling up over many rows.
        grosze += std::llround(d * 100.0);
    }
    return grosze;
}

qint64 WierszeSprawozdania::zapiszWiersze(const Zapis &z, db::MemTable &mem) const
{
    // The two flags are prb, the debt-by-title layout, and jedenRekord, the current record alone.
    return zapisz(z, mem, false, false);
}

qint64 WierszeSprawozdania::zapiszJedenRekord(const Zapis &z, db::MemTable &mem) const
{
    return zapisz(z, mem, false, true);
}

qint64 WierszeSprawozdania::zapiszWierszePRB(const Zapis &z, db::MemTable &mem) const
{
    return zapisz(z, mem, true, false);
}

qint64 WierszeSprawozdania::zapiszRekordPRB(const Zapis &z, db::MemTable &mem) const
{
    return zapisz(z, mem, true, true);
}

qint64 WierszeSprawozdania::zapisz(const Zapis &z, db::MemTable &mem, bool prb, bool jedenRekord) const
{
    using namespace SqlSprawozdan;
    if (!mem.active())
        mem.open();
    WylaczoneKontrolki wk(mem);
    // Unlike a load, a save keeps the edit in progress: it is posted so that the values read below
    // include it.
    if (mem.isEditing())
        mem.post();

    // One statement for every row. Parameters: the head is bound by name;
    // from DAT_SKW on (index 12, or 8 for the debt-by-title tables) parameter
    // k takes memory field k + 1 (k + 5), the memory table holding IDD and
    // the full head first.
    db::Statement wstaw(m_baza, z.tekstWstawiania);
    const QStringList nazwy = wstaw.parameterNames();
    // Both layouts start at memory field 13: 12 + 1, or 8 + 5. The debt-by-title insert lacks WK,
    // PK, GK and GT, so its shift is larger by those four fields.
    const int odParametru = prb ? 8 : 12;
    const int przesuniecie = prb ? 5 : 1;
    const int nadmiar = prb ? 6 : 2;
    // A one-record table, and every debt-by-title table, must have exactly the
    // fields the insert binds (and IDD, WK, PK, GK, GT, JESTU or IDD, JESTU):
    // another layout would put values into the wrong columns.
    if ((jedenRekord || prb) && mem.fieldCount() != nazwy.size() + nadmiar)
        throw EDatabaseError(QStringLiteral("Tabela %1 ma %2 pól, a zapis sprawozdania oczekuje %3.")
                                 .arg(mem.objectName())
                                 .arg(mem.fieldCount())
                                 .arg(nazwy.size() + nadmiar));
    // The other tables may carry extra family fields, so only a lower limit is checked. With 20
    // parameters the last one, 19, reads field 20, so at least 21 fields are needed.
    if (nazwy.size() > odParametru && nazwy.size() - 1 + przesuniecie >= mem.fieldCount())
        throw EDatabaseError(QStringLiteral("Tabela %1 ma za mało pól dla zapisu wierszy sprawozdania.").arg(mem.objectName()));

    // From here an exception rolls back a transaction started by this scope; in a joined one, what
    // was already written waits for its owner's decision.
    TransakcjaSprawozdan t(&m_baza);
    const QVariant datSkw = wartosc(m_baza, QStringLiteral("SELECT DAT_SKW FROM JBSPRAWOZD WHERE IDSPRAW= :IDSPRAW"),
                                    {{QStringLiteral("IDSPRAW"), z.IDSPRAW}});
    db::Statement obs(m_baza, QStringLiteral("SELECT REGON,WK,PK,GK,GT,PT,REGON_2 FROM JBOBS WHERE ROK=:ROK AND "
                                             "OKRES=:OKRES AND OKRES2=:OKRES2 AND ID_JST=:ID_JST AND ID_JB=:ID_JB"));
    wiaz(obs, kluczOkresu(z.klucz));
    obs.exec();
    // A missing JBOBS row does not stop the save: the unit's codes are then written as NULL.
    const bool jestJednostka = obs.next();
    auto kodJednostki = [&](const char *n) {
        return jestJednostka ? obs.value(QString::fromLatin1(n)) : QVariant();
    };

    // Values of the head, by parameter name.
    QHash<QString, QVariant> glowa;
    // Keys are in upper case, because the parameter names are upper-cased before they are looked
    // up.
    glowa.insert(QStringLiteral("IDSPRAW"), z.IDSPRAW);
    glowa.insert(QStringLiteral("ID_JST"), z.klucz.ID_JST);
    glowa.insert(QStringLiteral("ID_JB"), z.klucz.ID_JB);
    glowa.insert(QStringLiteral("REGON"), kodJednostki("REGON"));
    glowa.insert(QStringLiteral("REGON_2"), kodJednostki("REGON_2"));
    glowa.insert(QStringLiteral("DAT_SKW"), datSkw);
    glowa.insert(QStringLiteral("KWARTAL"), z.klucz.okres.OKRES);
    const Plan &plan = m_ustawienia.plan;
    if (prb) {
        glowa.insert(QStringLiteral("PT"), plan.jest ? plan.VAL1 : QVariant());
        // The period holds a two-digit year, so "08" is stored as "2008" here, while the other
        // tables take it unchanged.
        glowa.insert(QStringLiteral("ROK"), QStringLiteral("20") + z.klucz.okres.ROK);
    } else {
        for (const char *n : {"WK", "PK", "GK", "GT", "PT"})
            glowa.insert(QString::fromLatin1(n), kodJednostki(n));
        glowa.insert(QStringLiteral("ROK"), z.klucz.okres.ROK);
    }
    // The unit's codes are already copied into the map, so the query is released before the writes
    // begin.
    obs.reset();
    // Values the plan row decides whatever the memory rows hold.
    QHash<QString, QVariant> zPlanuWiersza;
    // The row code's type declares which (polaPlanu).
    if (plan.jest && !prb) {
        if (const OpisTypuSprawozdania *typ = TypySprawozdan::TypWierszy(z.kod, m_ustawienia.noweFormularzeN)) {
            using Z = OpisTypuSprawozdania::PolePlanu::Z;
            for (const OpisTypuSprawozdania::PolePlanu &p : typ->polaPlanu) {
                const QVariant &zPlanu = p.z == Z::VAL2 ? plan.VAL2
                    : p.z == Z::DZIAL                   ? plan.DZIAL
                    : p.z == Z::ROZDZIAL                ? plan.ROZDZIAL
                                                        : plan.VAL1;
                // A constant in the declaration wins over the plan's column, but it too applies
                // only when the plan has a row. The name in p.pole must be in upper case to match
                // a parameter.
                zPlanuWiersza.insert(p.pole, p.stala.isEmpty() ? zPlanu : QVariant(p.stala));
            }
        }
    }
    // An empty remark is stored as NULL on the server (multi-row writers).
    const bool uwagiNull = m_baza.isServer() && !jedenRekord;

    // Only IDSPRAW is bound, so a delete text restricted to a part must carry that part in itself.
    wykonaj(m_baza, z.tekstUsuwania, {{QStringLiteral("IDSPRAW"), z.IDSPRAW}});

    // A one-record save inserts one row even from an empty memory table, with wiersz -1 and the
    // head alone. A multi-row save of an empty table inserts nothing and leaves the version
    // without rows.
    const int wierszy = jedenRekord ? 1 : mem.recordCount();
    const int biezacy = mem.isEmpty() ? -1 : mem.currentRow();
    const int uwagiPole = [&] {
        const db::Field *f = mem.findField(QStringLiteral("UWAGI"));
        return f ? f->index() : -1;
    }();
    // Where the value of one insert parameter comes from. The plan comes first, then the memory
    // field, and the head serves parameters without a field or a save without a record.
    struct Zrodlo {
        int pole = -1;            // memory field from DAT_SKW on, -1 for the head
        QVariant glowa;           // value of the head (also for a record that is not there)
        bool zPlanu = false;      // the plan row decides whatever the rows hold
        bool datSkw = false;      // an empty value takes the header's report date
        db::FieldType typ = db::FieldType::Unknown;
    };
    // Indexed by parameter position, the same index bind takes, so the row loop needs no lookup by
    // name.
    QVector<Zrodlo> zrodla(nazwy.size());
    for (int k = 0; k < nazwy.size(); ++k) {
        const QString nazwa = nazwy.at(k).toUpper();
        Zrodlo &zr = zrodla[k];
        // A name the head does not know gives a null value, which is what such a parameter
        // receives when there is no current record.
        zr.glowa = glowa.value(nazwa);
        // Comes after the head lookup so that the plan's value replaces it, for head parameters as
        // well as those read from memory.
        if (auto it = zPlanuWiersza.constFind(nazwa); it != zPlanuWiersza.constEnd()) {
            zr.glowa = *it;
            zr.zPlanu = true;
        }
        if (k >= odParametru) {
            zr.pole = k + przesuniecie;
            zr.typ = mem.fields(zr.pole).dataType();
            zr.datSkw = nazwa == QLatin1String("DAT_SKW");
        }
    }
    qint64 grosze = 0;
    for (int r = 0; r < wierszy; ++r) {
        const int wiersz = jedenRekord ? biezacy : r;
        for (int k = 0; k < zrodla.size(); ++k) {
            const Zrodlo &zr = zrodla.at(k);
            // Without a current record DAT_SKW still gets the header's date, since glowa holds it,
            // and the other amounts and texts go in as NULL unless the plan sets them.
            if (zr.zPlanu || zr.pole < 0 || wiersz < 0) {
                wstaw.bind(k, zr.glowa, zr.typ);
                continue;
            }
            QVariant v = mem.rowValue(wiersz, zr.pole);
            // Applies to UWAGI alone; empty text in another field is bound as it stands.
            if (zr.pole == uwagiPole && uwagiNull && pustePole(v))
                v = QVariant();
            if (v.isNull() && zr.datSkw)
                v = datSkw;
            wstaw.bind(k, v, zr.typ);
        }
        wstaw.exec();
        // Field 13 is where the values after the head begin in both layouts, so numbers in the
        // head are not summed. The sum reads the memory row, not the values bound, so one imposed
        // by the plan does not change it.
        if (z.LiczSume && wiersz >= 0)
            grosze += GroszeWiersza(mem, wiersz, 13);
    }
    // Has to follow the last insert: leaving before this point rolls back the delete as well, and
    // the old rows stay.
    t.zatwierdz();
    return grosze;
}
