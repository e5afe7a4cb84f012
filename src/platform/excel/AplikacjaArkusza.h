#pragma once
// The in-process spreadsheet: the program that answers the conversations of
// the service "Excel" (topics "System", each open sheet as "[Book]Sheet" or by
// its name, each open workbook by its name, and the empty topic, which stands
// for any and follows the active sheet), on the workbook model.
//
// It holds the open workbooks, each with its active sheet and every sheet's
// selection, the active workbook, the copied range and the switch of error
// dialogs (there are no dialogs; a refused command gives its Polish reason
// through OpisBledu). Addresses in commands and items are in R1C1 notation
// with either letter pair (Adres.h); its own replies use W and K, "," as the
// decimal separator and PRAWDA/FAŁSZ, as the Polish spreadsheet's.
//
// Commands (Excel 4 macro commands, each "[NAME(arguments)]", several in one
// string run in order until one is refused):
//   ERROR(on)                       error dialogs on or off
//   OPEN("file"), NEW("template")   open a workbook, or a new one made from a
//                                   template (named like it, followed by 1, 2...)
//   SAVE(), SAVE.AS("file")         save the active workbook as xlsx
//   CLOSE(save)                     close the active workbook
//   QUIT()                          close every workbook unsaved and end
//   APP.ACTIVATE, APP.MAXIMIZE      show the active workbook's saved file with
//                                   the desktop's program (UslugiExcel)
//   SELECT("ref"), FORMULA.GOTO("ref")   select on the active sheet; go to any sheet
//   SELECT.LAST.CELL()              the last used cell
//   SELECT.SPECIAL(13)              drawing objects (a workbook has none here)
//   CLEAR(kind)                     1 everything, 2 formats, 3 contents (default)
//   COPY("from"[, "to"]), PASTE(["to"])   copy a range, paste it
//   FORMULA("text"[, "ref"])        enter a text as typed (formulas in A1 notation)
//   COLUMN.WIDTH(width, "ref", standard, type, standard width)
//   ROW.HEIGHT(height, "ref", standard, type, standard height)
//   WORKBOOK.SELECT("sheet"), WORKBOOK.ACTIVATE("sheet or workbook")
//   WORKBOOK.COPY("sheet"[, "workbook"[, position]]), WORKBOOK.DELETE("sheet"),
//   WORKBOOK.NAME("sheet", "new name")
// A reference is an R1C1 address, a defined name, either of them after
// "'[book]sheet'!" or "sheet!".
#include "platform/excel/SerwerDde.h"
#include "platform/excel/Skoroszyt.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace excel {

class AplikacjaArkusza : public SerwerDde {
public:
    struct OtwartySkoroszyt {
        QString nazwa;              // as the spreadsheet lists it: the file's name, or template name + number
        QString plik;               // the file it was opened from or saved as; empty for a new one
        std::unique_ptr<Skoroszyt> skoroszyt;
        bool zmieniony = false;     // changed since it was opened or saved
        bool pokazany = false;      // its saved file was shown with the desktop's program
    };

    AplikacjaArkusza();
    ~AplikacjaArkusza() override;

    QString Usluga() const override { return QStringLiteral("Excel"); }
    bool MaTemat(const QString &temat) const override;
    bool Wykonaj(const QString &temat, const QString &polecenia) override;
    bool Wstaw(const QString &temat, const QString &element, const QString &dane) override;
    std::optional<QString> Podaj(const QString &temat, const QString &element) override;
    bool Zakonczony() const override { return m_zakonczony; }
    QString OpisBledu() const override { return m_blad; }

    const std::vector<std::unique_ptr<OtwartySkoroszyt>> &Otwarte() const { return m_otwarte; }
    bool BledyWlaczone() const { return m_bledyWlaczone; }

private:
    struct Cel {
        OtwartySkoroszyt *otwarty = nullptr;
        Arkusz *arkusz = nullptr;
        Obszar obszar;
    };
    using Argumenty = QList<std::optional<QString>>;
    using Obsluga = std::function<bool(AplikacjaArkusza *, const Argumenty &)>;
    static const QHash<QString, Obsluga> &polecenia();

    bool wykonajJedno(const QString &nazwa, const Argumenty &a);
    bool odmowa(const QString &powod);
    OtwartySkoroszyt *skoroszytONazwie(const QString &nazwa) const;
    Arkusz *arkuszTematu(const QString &temat, OtwartySkoroszyt **otwarty = nullptr) const;
    std::optional<Cel> rozwiaz(const QString &odwolanie) const;
    std::optional<Cel> celLubZaznaczenie(const Argumenty &a, int i) const;
    std::optional<Cel> rozwiazNaArkuszu(OtwartySkoroszyt *o, Arkusz *a, const QString &adres) const;
    Arkusz *aktywnyArkusz() const;
    void zamknij(OtwartySkoroszyt *o);
    bool zapiszJako(OtwartySkoroszyt *o, const QString &plik);
    bool pokaz();

    // the commands
    bool cmdError(const Argumenty &a);
    bool cmdOpen(const Argumenty &a);
    bool cmdNew(const Argumenty &a);
    bool cmdSave(const Argumenty &a);
    bool cmdSaveAs(const Argumenty &a);
    bool cmdClose(const Argumenty &a);
    bool cmdQuit(const Argumenty &a);
    bool cmdSelect(const Argumenty &a);
    bool cmdGoto(const Argumenty &a);
    bool cmdLastCell(const Argumenty &a);
    bool cmdSelectSpecial(const Argumenty &a);
    bool cmdClear(const Argumenty &a);
    bool cmdCopy(const Argumenty &a);
    bool cmdPaste(const Argumenty &a);
    bool cmdFormula(const Argumenty &a);
    bool cmdColumnWidth(const Argumenty &a);
    bool cmdRowHeight(const Argumenty &a);
    bool cmdWorkbookSelect(const Argumenty &a);
    bool cmdWorkbookActivate(const Argumenty &a);
    bool cmdWorkbookCopy(const Argumenty &a);
    bool cmdWorkbookDelete(const Argumenty &a);
    bool cmdWorkbookName(const Argumenty &a);

    std::vector<std::unique_ptr<OtwartySkoroszyt>> m_otwarte;
    OtwartySkoroszyt *m_aktywny = nullptr;
    std::optional<Wycinek> m_schowek;
    QHash<QString, int> m_numeryNowych;   // the last number of a new workbook per template
    bool m_bledyWlaczone = true;
    bool m_zakonczony = false;
    QString m_blad;
};

// The commands of one execute string: "[NAME(arg, "text", ...)][NEXT()]".
// An argument is nullopt when it is left out; a quoted one loses its quotes
// (a doubled quote inside stands for one). nullopt for a malformed string.
struct PolecenieMakra {
    QString nazwa;
    QList<std::optional<QString>> argumenty;
};
std::optional<QList<PolecenieMakra>> czytajPolecenia(const QString &tekst);

} // namespace excel
