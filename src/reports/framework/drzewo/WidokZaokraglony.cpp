/*
 * Keeps a rounded, view-only copy beside the exact rows and decides which of the two is shown.
 * Wybierz stores the choice and Odswiez rebuilds the copy through WypelnijZaokraglone, which
 * copies fields by name, rounds the amounts and can sum the parents again. Edits of the copy end
 * in OdmowEdycji, whose handlers are held back while the copy is being filled.
 */
#include "reports/framework/drzewo/WidokZaokraglony.h"

#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/ui/DialogService.h"

#include <QCoreApplication>

namespace drzewo {

// Both tables are kept by reference and must outlive the view. Handlers already set on the copy
// for these two events are replaced.
WidokZaokraglony::WidokZaokraglony(db::MemTable &dokladne, db::MemTable &zaokraglone, QStringList pola)
    : m_dokladne(dokladne), m_zaokraglone(zaokraglone), m_pola(std::move(pola))
{
    m_zaokraglone.beforeEdit = &WidokZaokraglony::OdmowEdycji;
    m_zaokraglone.beforeInsert = &WidokZaokraglony::OdmowEdycji;
}

db::MemTable &WidokZaokraglony::Pokazywane() const
{
    return Zaokraglona() ? m_zaokraglone : m_dokladne;
}

void WidokZaokraglony::Wybierz(Reprezentacja r)
{
    // Set before Odswiez, which reads it. Going back to Grosze rebuilds nothing and leaves the old
    // copy in place until a rounded view is chosen again.
    m_biezaca = r;
    Odswiez();
}

void WidokZaokraglony::Odswiez()
{
    if (!Zaokraglona())
        return;
    WypelnijZaokraglone(m_dokladne, m_zaokraglone, m_biezaca, m_pola, m_sumy);
}

const QString &WidokZaokraglony::KomunikatTylkoPodglad()
{
    static const QString tekst =
        QStringLiteral("Aktualnie wybrana reprezentacja danych służy tylko do przeglądu sprawozdania.\r\n"
                       "W celu edycji danych proszę zmienić reprezentację wyświetlania danych na dokładność w groszach.");
    return tekst;
}

void WidokZaokraglony::OdmowEdycji(db::DataSet &)
{
    // The edit is refused at once; the information is told once the key or
    // edit that asked for it is over (a box here would run its own loop in
    // the middle of a grid opening its cell editor), and only once for the
    // keys typed meanwhile.
    static bool czeka = false;
    if (!czeka) {
        czeka = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                ui::dialogs().messageDialog(ui::DialogKind::Information, KomunikatTylkoPodglad(), ui::Button::Ok);
                // Cleared only after the dialog call returns, so requests refused until then do
                // not queue another message. The flag is static and thus shared by all views.
                czeka = false;
            },
            Qt::QueuedConnection);
    }
    // Thrown on every call, even when no new message is queued, so the edit never goes ahead.
    throw EAbort();
}

// Rounded children need not add up to the rounded parent: 1.50 and 1.50 show as 2 and 2, while
// their exact sum 3.00 shows as 3. With sumy the parent becomes 4.
void WidokZaokraglony::WypelnijZaokraglone(const db::DataSet &zrodlo, db::MemTable &cel, Reprezentacja r,
                                           const QStringList &pola, const SumyDrzewa *sumy)
{
    if (!cel.active())
        cel.open();
    {
        WstrzymaneZdarzenia wstrzymane(cel, pola);
        if (cel.isEditing())
            cel.cancel();
        cel.emptyTable();
        // Each field of the copy takes the source's field of the same name.
        QVector<int> zKolumny(cel.fieldCount(), -1);
        QVector<bool> zaokraglij(cel.fieldCount(), false);
        for (int i = 0; i < cel.fieldCount(); ++i) {
            const db::Field &f = cel.fields(i);
            // Calculated fields, like fields the source lacks, keep the index -1 and get no value
            // in the new rows.
            if (f.isCalculated())
                continue;
            if (const db::Field *z = zrodlo.findField(f.fieldName()))
                zKolumny[i] = z->index();
            zaokraglij[i] = pola.contains(f.fieldName(), Qt::CaseInsensitive);
        }
        std::vector<QVector<QVariant>> wiersze;
        wiersze.reserve(size_t(zrodlo.recordCount()));
        for (int w = 0; w < zrodlo.recordCount(); ++w) {
            QVector<QVariant> wiersz(cel.fieldCount());
            for (int i = 0; i < cel.fieldCount(); ++i) {
                if (zKolumny.at(i) < 0)
                    continue;
                QVariant v = zrodlo.rowValue(w, zKolumny.at(i));
                // A null amount stays null instead of turning into 0.
                if (zaokraglij.at(i) && !v.isNull())
                    v = drzewo::Zaokraglona(v.toDouble(), r);
                wiersz[i] = v;
            }
            wiersze.push_back(std::move(wiersz));
        }
        cel.appendRows(std::move(wiersze));
    }
    // Runs after the rows are in place and the guard above has ended; WstawSumy sets up its own.
    // It uses the list of parents prepared earlier, which must fit the keys copied here.
    if (sumy)
        sumy->WstawSumy(cel);
    cel.first();
}

} // namespace drzewo
