/*
 * Applies the key filter's decisions to the grids and edits of the report input, and gives amount
 * and date fields their formats. For a grid key, the column, the report's header and the open
 * paragraph dictionaries are gathered into a context, FiltrKlawiszy judges the character, and the
 * result returns as a changed character and posted cursor keys. Edits take a shorter way with only
 * the decimal flag and separator. The key filters and the formats both pass their flag through
 * Dziesietne, so they agree on decimals.
 */
#include "reports/framework/formularz/uWydrukUtils.h"

#include "core/dmMainJB.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "reports/framework/dmSprawJB.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <algorithm>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QTableView>
#include <QWidget>

namespace uWydrukUtils {

bool Dziesietne(bool argument) { return argument || dmMainJB::JestOkresOd2006_06(); }

KontekstFiltra KontekstBiezacegoSprawozdania(bool dziesietne)
{
    return KontekstSprawozdania(dtmSprawJB(), dziesietne);
}

KontekstFiltra KontekstSprawozdania(TdtmSprawJB *modul, bool dziesietne)
{
    KontekstFiltra k;
    // The flag is taken as given. SiatkaKeyPress passes it through Dziesietne first; a caller that
    // wants the session period to count must do the same.
    k.dziesietne = dziesietne;
    k.separator = QLocale().decimalPoint().at(0);
    if (!modul)
        return k;
    db::MemTable *naglowek = modul->MemSprawozd;
    if (naglowek && naglowek->active() && !naglowek->isEmpty()) {
        db::Field *f = naglowek->findField(QStringLiteral("DATAZAK"));
        k.zatwierdzone = f && !f->isNull() && !f->asString().isEmpty();
    }
    // Only open dictionaries are collected. With none the function is not assigned, which differs
    // from a function that finds no digit. It holds plain pointers, so the context must not
    // outlive the module's queries.
    std::vector<db::Query *> slowniki;
    for (db::Query *q : {modul->rxqrS_ParW4, modul->rxqrS_ParD4})
        if (q && q->active())
            slowniki.push_back(q);
    if (!slowniki.empty()) {
        k.znanaCzwartaCyfra = [slowniki](QChar c) {
            for (db::Query *q : slowniki) {
                // locate moves the query's cursor, so the place is saved first and restored before
                // the answer is used, whether or not the digit was found.
                const db::Bookmark b = q->getBookmark();
                const bool jest = q->locate(QStringLiteral("PAR4"), QString(c));
                if (!b.isNull() && q->bookmarkValid(b))
                    q->gotoBookmark(b);
                if (jest)
                    return true;
            }
            return false;
        };
    }
    return k;
}

namespace {

void wyslijKlawisz(QWidget *cel, int klawisz)
{
    if (!cel)
        return;
    // The keys are posted, not sent, so they are handled only after the current key press has
    // returned. The event queue takes ownership of the events and deletes them.
    QCoreApplication::postEvent(cel, new QKeyEvent(QEvent::KeyPress, klawisz, Qt::NoModifier));
    QCoreApplication::postEvent(cel, new QKeyEvent(QEvent::KeyRelease, klawisz, Qt::NoModifier));
}

} // namespace

void SiatkaKeyPress(db::DataGrid *siatka, QChar &klawisz, bool dziesietne)
{
    SiatkaKeyPress(siatka, klawisz, dziesietne, dtmSprawJB());
}

void SiatkaKeyPress(db::DataGrid *siatka, QChar &klawisz, bool dziesietne, TdtmSprawJB *modul)
{
    if (!siatka || !siatka->dataModel())
        return;
    const int kol = siatka->currentIndex().column();
    db::Field *pole = siatka->dataModel()->field(kol);
    if (!pole)
        return;
    // Finds the last visible column from the right: with five columns and index 4 hidden it is 3.
    // The filter needs it to choose between the next column and the next row.
    int ostatnia = -1;
    for (int c = siatka->dataModel()->columnCount() - 1; c >= 0; --c)
        if (!siatka->isColumnHidden(c)) {
            ostatnia = c;
            break;
        }
    const KolumnaFiltra kolumna{pole->fieldName(), pole->dataType(), kol == ostatnia};
    const WynikKlawisza w =
        FiltrKlawiszy::Siatka(klawisz, kolumna, KontekstSprawozdania(modul, Dziesietne(dziesietne)));
    klawisz = w.odrzucony ? QChar() : w.znak;
    // The cursor keys go to the widget holding the focus, such as an open cell editor; the grid
    // gets them only when no widget has it.
    QWidget *fokus = QApplication::focusWidget() ? QApplication::focusWidget() : siatka;
    switch (w.ruch) {
    case WynikKlawisza::Ruch::NastepnaKolumna:
        wyslijKlawisz(fokus, Qt::Key_Right);
        break;
    case WynikKlawisza::Ruch::PoczatekNastepnegoWiersza:
        wyslijKlawisz(fokus, Qt::Key_Home);
        wyslijKlawisz(fokus, Qt::Key_Down);
        break;
    case WynikKlawisza::Ruch::Brak:
        break;
    }
}

void EdytaKeyPress(QWidget *formularz, QChar &klawisz, bool dziesietne)
{
    if (!formularz)
        return;
    QWidget *fokus = formularz->focusWidget();
    if (!fokus || !fokus->objectName().startsWith(QLatin1String("Ed_")))
        return;
    const WynikKlawisza w = FiltrKlawiszy::Edycja(klawisz, Dziesietne(dziesietne), QLocale().decimalPoint().at(0));
    klawisz = w.odrzucony ? QChar() : w.znak;
}

void UstawFormatyPol(db::DataSet &dane, bool dziesietne, int zakres, const WalidacjaKwoty &walidacja)
{
    dziesietne = Dziesietne(dziesietne);
    for (const auto &p : dane.fieldList()) {
        db::Field &f = *p;
        const db::FieldType t = f.dataType();
        if (t == db::FieldType::Float || t == db::FieldType::Currency) {
            if (zakres == 1) {
                // The limit is the largest double below 10^18, as doubles of this size lie 128
                // apart. Amounts of up to 18 whole digits thus stay within the range, give or take
                // that precision.
                f.setMinValue(-999999999999999872.0);
                f.setMaxValue(999999999999999872.0);
            } else if (zakres == -1) {
                f.setMinValue(0.0);
                f.setMaxValue(0.0);
            }
            if (dziesietne) {
                f.setDisplayFormat(QStringLiteral("### ### ### ### ### ##0.00###"));
                f.setEditFormat(QStringLiteral("#0.00###"));
                // Set only with decimals on; otherwise a validation assigned earlier stays in
                // place.
                if (walidacja)
                    f.onValidate = walidacja;
            } else {
                f.setDisplayFormat(QStringLiteral("### ### ### ### ### ##0"));
                f.setEditFormat(QStringLiteral("#0"));
            }
        } else if (t == db::FieldType::Date) {
            f.setDisplayFormat(QStringLiteral("yyyy-mm-dd"));
            f.setEditMask(QString());
        }
    }
}

void UstawNaKomorce(QTableView &siatka, QWidget &edycja, int kolumna, int wiersz)
{
    // The cell's rectangle is in viewport coordinates; mapTo adds the offset of headers and frame,
    // and the grid's position leads to its parent. A cell at 100 across in a viewport 30 inside a
    // grid standing at 10 gives 10 + 130 + 2 = 142. An invalid index gives an empty rectangle and
    // so an edit of no size.
    const QRect komorka = siatka.visualRect(siatka.model() ? siatka.model()->index(wiersz, kolumna) : QModelIndex());
    const QPoint w = siatka.viewport()->mapTo(&siatka, komorka.topLeft());
    edycja.setGeometry(siatka.x() + w.x() + 2, siatka.y() + w.y() + 2, komorka.width(), komorka.height());
}

} // namespace uWydrukUtils
