#pragma once
// The partial-report chooser: when partial reports are switched on, which
// partial report (CZAST) of an Rb-27S or Rb-28S is opened. A grid on the
// list memCzastki: the unit's existing reports of the type and period (the
// whole one and its parts), the whole report when it does not exist yet,
// and the parts assigned to the unit for the whole period.
#include <QDialog>
#include <QString>

struct KontekstSesji;
class QPushButton;
namespace db {
class DataGrid;
class DataSource;
class MemTable;
} // namespace db

class TfrmWyborSprCzast : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWyborSprCzast(QWidget *parent = nullptr);

    db::MemTable *memCzastki;   // IDSPRAW, CZAST, WERSJA, NAZWA, KOD, WersjaSl, StatusSpraw, NODATA; by CZAST
    db::DataSource *srcCzastki;
    db::DataGrid *Grid;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
};

namespace fmWyborSprCzast {
// The chosen CZAST; -1 when cancelled; 0 at once when partial reports are
// off (k.Czastkowe).
int WybierzCzastke(const QString &typ, const QString &rok, const QString &okres, int idJb, const KontekstSesji &k);
// Fills the list of the chooser `forma` (its first record current).
void WypelnijListe(TfrmWyborSprCzast &forma, const QString &typ, const QString &rok, const QString &okres, int idJb,
                   const KontekstSesji &k);
} // namespace fmWyborSprCzast
