/*
 * Joins the classification checks to what the user sees: an outcome becomes a list laid over a
 * cell, a moved cursor, an aborted post or a text in a memo. Small form helpers stand beside them
 * for writing a paragraph, stepping on with Enter and finding a grid by name. The functions share
 * no state and work on the rows and widgets handed in.
 */
#include "reports/framework/formularz/uRTUtilsJB_Formularz.h"

#include "platform/base/Errors.h"
#include "platform/db/DataSet.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/formularz/BledneKomorki.h"
#include "reports/framework/formularz/KontrolaKlasyfikacji.h"
#include "reports/framework/formularz/ListaKlasyfikacji.h"
#include "reports/framework/formularz/uWydrukUtils.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace uRTUtilsJB {

bool UstawKlasyfikacjeKolumny(KontrolaKlasyfikacji &kontrola, db::DataGrid *siatka, ListaKlasyfikacji *lista,
                              bool wymus, const QString &rodzaj)
{
    if (!siatka || !siatka->dataModel() || !siatka->dataModel()->dataSet())
        return false;
    const int kolumna = siatka->currentIndex().column();
    const db::Field *pole = siatka->dataModel()->field(kolumna);
    const WyborKlasyfikacji w = kontrola.UstawKlasyfikacjeKolumny(siatka->dataModel()->dataSet(),
                                                                  pole ? pole->fieldName() : QString(), kolumna, wymus,
                                                                  rodzaj);
    if (!lista)
        return w.pokazListe;
    // The list gets the outcome even when it is not to be shown; only its placing depends on
    // pokazListe. UstawNaKomorce works in coordinates of the grid's parent, so the list lands on
    // the cell when both have the same parent.
    lista->Pokaz(w, siatka->dataModel()->dataSet());
    if (w.pokazListe && lista->parentWidget())
        uWydrukUtils::UstawNaKomorce(*siatka, *lista, kolumna, siatka->currentIndex().row());
    return w.pokazListe;
}

void SprawdzParagrafWiersza(KontrolaKlasyfikacji &kontrola, db::DataSet &wiersze, bool wydatki, db::DataGrid *siatka)
{
    const int kolumna = siatka ? siatka->currentIndex().column() : 0;
    const KontrolaKlasyfikacji::WynikWiersza w = kontrola.SprawdzParagrafWiersza(wiersze, wydatki, kolumna);
    if (w.zapisz)
        return;
    // qMax turns the -1 of a grid without a current row into row 0. The cursor has to move before
    // the throw, as nothing after it runs.
    if (w.doPierwszejKolumny && siatka && siatka->model())
        siatka->setCurrentIndex(siatka->model()->index(qMax(siatka->currentIndex().row(), 0), 1));
    throw EAbort();
}

void PokazOpisKlasyfikacji(const BledneKomorki &bledy, const db::DataSet &wiersze, const QString &pole,
                           QPlainTextEdit *memo)
{
    if (memo)
        memo->setPlainText(bledy.OpisBleduPola(wiersze, pole));
}

void WpiszParagrafDlaKodu(db::DataSet &wiersze, const QString &tekst, const QString &kod)
{
    // The conversion is only a test; the trimmed text itself is written, so "0010" is passed on
    // with its zeros. An empty text fails the test, so a paragraph cannot be cleared this way.
    bool liczba = false;
    tekst.trimmed().toLongLong(&liczba);
    if (wiersze.readOnly() || !liczba)
        return;
    // No bookmark is taken, so the rows are not returned to their earlier position afterwards.
    if (!wiersze.locate(QStringLiteral("KOD"), kod))
        return;
    wiersze.edit();
    wiersze.fieldByName(QStringLiteral("PAR")).setAsString(tekst.trimmed());
    wiersze.post();
}

void EnterNaNastepnePole(QWidget *formularz, QWidget *ostatniePole, int &klawisz)
{
    if (!formularz || !ostatniePole)
        return;
    QWidget *aktywne = formularz->focusWidget();
    if (!aktywne || (klawisz != Qt::Key_Return && klawisz != Qt::Key_Enter)
        || !aktywne->objectName().startsWith(QLatin1String("Ed_")))
        return;
    // The key is taken on the last field too, where only the message follows.
    klawisz = 0;
    if (aktywne != ostatniePole) {
        if (QWidget *nastepne = aktywne->nextInFocusChain())
            nastepne->setFocus(Qt::TabFocusReason);
    } else {
        ui::dialogs().messageDialog(ui::DialogKind::Information, QStringLiteral("To już ostatnie pole sprawozdania."),
                                    ui::Button::Ok);
    }
}

db::DataGrid *SiatkaDlaTabeli(QWidget *formularz, const db::DataSet &wiersze)
{
    if (!formularz)
        return nullptr;
    QString nazwa = wiersze.objectName();
    // A table named "TblPlan" leads to the grid "GridPlan"; the search goes through nested
    // children and gives null when none matches.
    nazwa.replace(QLatin1String("Tbl"), QLatin1String("Grid"));
    return formularz->findChild<db::DataGrid *>(nazwa);
}

} // namespace uRTUtilsJB
