/*
 * Spreads the rows of m_unz over six in-memory page tables by the start of their code and later
 * joins them again. The constructor builds each table with a rounded twin and does the first
 * split; after that the edits live in the pages alone, so ScalStrony has to run before m_unz is
 * read. Rows without a page travel from split to merge in m_pozaStronami. PrzeliczWiersze keeps no
 * state and works on the dataset it is given.
 */
#include "reports/revenue/supplementary/dmUZ.h"

#include "reports/framework/drzewo/KwotyWierszy.h"
#include "reports/framework/drzewo/SumyDrzewa.h"
#include "reports/framework/drzewo/WidokZaokraglony.h"
#include "reports/framework/ZakresSum.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/revenue/supplementary/dmSprawJB_UNZ.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"

#include <cmath>

namespace {

const char *const kNazwy[TdtmUZ::kStron] = {"1A", "1B", "2C1", "2C2", "2C3", "2C4"};

// Only the first letter decides, whatever its case or leading spaces: "a1" has no total, while an
// empty or unknown code counts as having one.
bool maSumeWiersza(const QString &kod)
{
    return !kod.trimmed().startsWith(QLatin1Char('A'), Qt::CaseInsensitive);
}

} // namespace

TdtmUZ::TdtmUZ(db::MemTable &unz, QObject *wlasciciel) : QObject(wlasciciel), m_unz(unz)
{
    setObjectName(QStringLiteral("dtmUZ"));
    const QVector<db::FieldDef> pola = RodzinaUNZ::PolaUNZ();
    for (int s = 0; s < kStron; ++s) {
        const QString nazwa = QString::fromLatin1(kNazwy[s]);
        for (bool zaokraglona : {false, true}) {
            auto *t = new db::MemTable(this);
            t->setObjectName(QStringLiteral("MemUZ") + nazwa + (zaokraglona ? QStringLiteral("R") : QString()));
            t->addFieldDefs(pola);
            t->createTable();
            auto *z = new db::DataSource(this, t);
            z->setObjectName(QStringLiteral("SrcUZ") + nazwa + (zaokraglona ? QStringLiteral("R") : QString()));
            (zaokraglona ? m_tabeleR : m_tabele)[size_t(s)] = t;
            (zaokraglona ? m_zrodlaR : m_zrodla)[size_t(s)] = z;
        }
        db::MemTable &r = *m_tabeleR[size_t(s)];
        for (const QString &k : RodzinaUNZ::PolaKwot(QStringLiteral("UZ"))) {
            if (k == QLatin1String("KWOTA7"))
                continue;
            r.fieldByName(k).setDisplayFormat(QStringLiteral("### ### ### ##0"));
            r.fieldByName(k).setEditFormat(QStringLiteral("#0"));
        }
        r.beforeEdit = &drzewo::WidokZaokraglony::OdmowEdycji;
        r.beforeInsert = &drzewo::WidokZaokraglony::OdmowEdycji;
        db::MemTable &t = *m_tabele[size_t(s)];
        // The page number is captured by value because the loop goes on changing s.
        // PoZapisieStrony is looked up at each post, so it may be set after construction.
        t.afterPost = [this, s](db::DataSet &) {
            if (PoZapisieStrony)
                PoZapisieStrony(s);
        };
        // A cleared amount is 0, never empty.
        for (const QString &k : RodzinaUNZ::PolaKwot(QStringLiteral("UZ")))
            t.fieldByName(k).onChange = [](db::Field &pole) {
                if (pole.isNull())
                    pole.setAsFloat(0);
            };
    }
    RozdzielStrony();
}

int TdtmUZ::StronaKodu(const QString &kod)
{
    const QString k = kod.trimmed().toUpper();
    if (k.startsWith(QLatin1Char('A')))
        return Str1A;
    if (k.startsWith(QLatin1Char('B')))
        return Str1B;
    // Only the first two characters count: "c3.1" matches at c = 3 and gives 2 + 3 - 1 = 4, which
    // is Str2C3. A bare "C" or "C5" falls through to -1.
    for (int c = 1; c <= 4; ++c)
        if (k.startsWith(QStringLiteral("C%1").arg(c)))
            return Str2C1 + c - 1;
    return -1;
}

void TdtmUZ::RozdzielStrony()
{
    m_pozaStronami.clear();
    // With m_unz closed only the rows kept aside are dropped; the pages keep what they held.
    if (!m_unz.active())
        return;
    const int pKod = m_unz.fieldByName(QStringLiteral("KOD")).index();
    const int pLp = m_unz.fieldByName(QStringLiteral("LP")).index();
    std::array<std::vector<QVector<QVariant>>, kStron> wiersze;
    for (int r = 0; r < m_unz.recordCount(); ++r) {
        // Values are copied by position, which works because the page tables are built from the
        // same field list, PolaUNZ, as MemUNZ.
        QVector<QVariant> w(m_unz.fieldCount());
        for (int i = 0; i < w.size(); ++i)
            w[i] = m_unz.rowValue(r, i);
        const int s = StronaKodu(w.at(pKod).toString());
        if (s < 0) {
            m_pozaStronami.push_back(std::move(w));
            continue;
        }
        // The size is taken before the row is added, so a page's first row gets 0 + 1 = 1.
        // ScalStrony carries this number back into m_unz.
        if (s != Str1A)
            w[pLp] = int(wiersze[size_t(s)].size()) + 1;
        wiersze[size_t(s)].push_back(std::move(w));
    }
    for (int s = 0; s < kStron; ++s) {
        db::MemTable &t = *m_tabele[size_t(s)];
        drzewo::WstrzymaneZdarzenia wstrzymane(t, RodzinaUNZ::PolaKwot(QStringLiteral("UZ")));
        if (!t.active())
            t.open();
        // An unfinished edit is thrown away here, so edits worth keeping must be merged before a
        // new split.
        if (t.isEditing())
            t.cancel();
        t.emptyTable();
        ZakresSum::BezZakresu bezZakresu(t);
        t.appendRows(std::move(wiersze[size_t(s)]));
        t.first();
    }
}

void TdtmUZ::ScalStrony()
{
    // The loop below reads stored rows, so what is still being typed must be posted first.
    ZatwierdzEdycje();
    std::vector<QVector<QVariant>> wiersze;
    for (const db::MemTable *t : m_tabele) {
        if (!t->active())
            continue;
        for (int r = 0; r < t->recordCount(); ++r) {
            QVector<QVariant> w(t->fieldCount());
            for (int i = 0; i < w.size(); ++i)
                w[i] = t->rowValue(r, i);
            wiersze.push_back(std::move(w));
        }
    }
    // Copied, not moved: the rows stay available for another merge without a split in between.
    for (const QVector<QVariant> &w : m_pozaStronami)
        wiersze.push_back(w);
    drzewo::WstrzymaneZdarzenia wstrzymane(m_unz, RodzinaUNZ::PolaKwot(QStringLiteral("UZ")));
    if (!m_unz.active())
        m_unz.open();
    if (m_unz.isEditing())
        m_unz.cancel();
    // Emptying comes only after all rows are collected, so repeated merges replace the rows and
    // never double them.
    m_unz.emptyTable();
    ZakresSum::BezZakresu bezZakresu(m_unz);
    m_unz.appendRows(std::move(wiersze));
    m_unz.first();
}

void TdtmUZ::ZatwierdzEdycje()
{
    for (db::MemTable *t : m_tabele)
        uRTUtilsJB::ZapiszRekord(t, true, false);
}

void TdtmUZ::WstrzymajKontrolki()
{
    for (int s = 0; s < kStron; ++s) {
        m_tabele[size_t(s)]->disableControls();
        m_tabeleR[size_t(s)]->disableControls();
    }
}

void TdtmUZ::WznowKontrolki()
{
    for (int s = 0; s < kStron; ++s) {
        m_tabeleR[size_t(s)]->enableControls();
        m_tabele[size_t(s)]->enableControls();
    }
}

// ---- row totals ---------------------------------------------------------------------------------------

QString TdtmUZ::PrzeliczWiersze(db::DataSet &dane)
{
    if (!dane.active())
        return {};
    // Held before the post below, which would otherwise call PoZapisieStrony in the middle of this
    // recount.
    drzewo::WstrzymaneZdarzenia wstrzymane(dane, RodzinaUNZ::PolaKwot(QStringLiteral("UZ")));
    if (dane.isEditing())
        dane.post();
    if (dane.isEmpty())
        return {};
    QStringList pola;
    for (int i = 1; i <= 6; ++i)
        pola << QStringLiteral("KWOTA%1").arg(i);
    drzewo::KwotyWierszy kwoty(dane, pola);
    const int pKod = dane.fieldByName(QStringLiteral("KOD")).index();
    for (int r = 0; r < kwoty.wierszy(); ++r) {
        if (!maSumeWiersza(dane.rowValue(r, pKod).toString()))
            continue;
        qint64 suma = 0;
        // Index 0 is the target KWOTA1, so the sum starts at 1: KWOTA2 = 10.00 and KWOTA3 = 5.50
        // with the rest zero give 15.50. Whole-number addition brings in no fractions of its own.
        for (int k = 1; k < pola.size(); ++k)
            suma += kwoty.kwota(r, k);
        kwoty.ustaw(r, 0, suma);
    }
    // A total its cell cannot hold: none is written, the row just typed named first.
    if (QString odmowa = kwoty.odmowa(dane, QStringLiteral("KOD"), dane.currentRow()); !odmowa.isEmpty())
        return odmowa;
    // Only the rows whose total differs are written; the current row kept.
    kwoty.zapisz(dane);
    return {};
}
