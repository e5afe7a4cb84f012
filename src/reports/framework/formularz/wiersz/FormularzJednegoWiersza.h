#pragma once
// The part the input forms of the one-row reports (Rb-PDP, the lost-income
// request, Rb-ST) share over the frame TFrmInpJB: the report's one row of
// amounts in the family module's memory table, shown in edit fields bound to
// it; the fields open to typing exactly while the version is open and the
// user may change it (the two-decimal check of amounts on meanwhile); the row
// posted with the frame's saves, every empty amount saved as 0; the printout
// with the template the form picks for the period and the addressee chosen
// first, plain or signed electronically.
//
// A form derives from it, makes its edit fields (MacierzPol), binds them with
// Powiazania() and lists them with DodajPoleKwoty, and gives its template.
#include "core/OkresSprawozdawczy.h"
#include "reports/framework/ZakresSum.h"
#include "reports/framework/formularz/InpJB.h"
#include "reports/framework/formularz/SumyKomorek.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <functional>

class QAction;
class QLineEdit;
namespace db {
class DataSource;
class FieldBinder;
class MemTable;
} // namespace db

class TFrmInpJednegoWiersza : public TFrmInpJB {
    Q_OBJECT
public:
    // The session of `typ` is open and `modul` is its module; `wiersz` the
    // report's row table, shown through `zrodlo`.
    TFrmInpJednegoWiersza(SesjaSprawozdania &sesja, const QString &typ, TdtmSprawJB *modul, db::MemTable *wiersz,
                          db::DataSource *zrodlo, QWidget *wlasciciel = nullptr);
    ~TFrmInpJednegoWiersza() override;

    db::MemTable *Wiersz() const { return m_wiersz; }
    // The period of the session the form was made for.
    OkresSprawozdawczy Okres() const;
    // The fields are open to typing now.
    bool Edytowalny() const { return m_edytowalny; }
    // The amount fields, in the order they were listed.
    const QList<QLineEdit *> &PolaKwot() const { return m_pola; }
    // The row's field an amount field is bound to (empty: none of them).
    QString PoleKwoty(const QLineEdit *pole) const { return m_nazwyPol.value(pole); }

    // ---- printing -----------------------------------------------------------------------------
    // The template file of the printout, plain (0) or signed (1).
    virtual QString SzablonWydruku(int wariant) const = 0;
    // The template loaded into the printout; false (with the loader's message) when missing.
    bool DrukujSprawozdanie(int wariant);
    // The print command: the template, the addressee (a cancelled choice
    // ends it silently), the frame's preview.
    void Drukuj(int wariant);
    // "Wydruk z podpisem elektronicznym" in the print button's menu:
    // enabled while electronic signing is on.
    QAction *ActionPodpis = nullptr;

    // ---- the frame's hooks ------------------------------------------------------------------------
    void ZatwierdzEdycje(bool zUwag) override;
    void PrzedZapisem() override;
    // The totals of UstawSumy computed anew from the row as it stands.
    QString SumyDoZapisu() override;
    void PrzygotujWydruk() override;
    void WstrzymajKontrolki() override;
    void WznowKontrolki() override;
    void PokazStanWeryfikacji(StanPrzyciskowInpJB &stan) override;
    void BtnViewClick() override;

protected:
    // Runs the action of a control: a silent cancellation ends it quietly,
    // any other failure goes to the exception reporter with the context.
    static void Wykonaj(const char *kontekst, const std::function<void()> &akcja);
    db::FieldBinder &Powiazania() { return *m_powiazania; }
    // An edit of the row's amount `nazwaPola`, bound to it; `zablokowane`:
    // never open to typing in this layout.
    void DodajPoleKwoty(QLineEdit *pole, const QString &nazwaPola, bool zablokowane = false);
    // The totals the form computes from the row's amounts (a layout of the
    // row's fields, as SumyKomorek takes it): each follows its parts as they
    // change while the row is open to typing, and is computed anew on every
    // path that stores the row. A total its field cannot hold is told once,
    // while it stays so, and none is written; a save is then refused.
    void UstawSumy(const UkladSum &uklad);
    // Opens or closes the amount fields (the frame's state); a form with
    // further fields extends it.
    virtual void UstawEdycje(bool edytowalny);
    // The printout's row data set: the stored row of the version.
    virtual void WypelnijZbiorWydruku(TRaportJB &raport, int IDSPRAW);

private:
    // A value the field could not take: told once the current event is handled.
    void odmowa(QWidget *pole, const QString &komunikat);
    // The totals of m_sumy written into the row (`zapis`: for a save, which
    // tells a refusal itself); the refusal, empty when they were written.
    QString przeliczSumy(bool zapis);

    QString m_typ;
    db::MemTable *m_wiersz;
    db::FieldBinder *m_powiazania;
    QList<QLineEdit *> m_pola;
    QSet<QLineEdit *> m_zablokowane;
    QHash<const QLineEdit *, QString> m_nazwyPol;
    bool m_edytowalny = false;
    bool m_odmowaCzeka = false;   // a refusal is waiting to be told
    bool m_mowiOdmowie = false;   // a refusal is being told
    UkladSum m_sumy;
    bool m_liczySumy = false;     // the totals are being written
    ZakresSum::Powiadomienia m_odmowySum;
    // The handlers the parts' fields had before the form's (given back when it goes).
    QList<QPair<QString, std::function<void(db::Field &)>>> m_handlery;
    QPointer<db::MemTable> m_tabelaSum;
};
