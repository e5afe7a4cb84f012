/*
 * Edits a remark through a memo bound to a data source's field. Showing the dialog unlocks the
 * memory table behind the source; closing it moves the memo's text into the record, posts a
 * pending edit and restores the table's read-only state. The source and the editing permission
 * must therefore be set before the dialog is shown. ShowRowRemark does this for the row of the
 * focused grid.
 */
#include "reports/framework/formularz/UwagiJB.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/FieldBinder.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/dmSprawJB.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Approval means a non-empty DATAZAK in the current record. A missing module, a closed or empty
// table, or a missing field all count as not approved.
bool zatwierdzone(const TdtmSprawJB *modul)
{
    if (!modul || !modul->MemSprawozd || !modul->MemSprawozd->active() || modul->MemSprawozd->isEmpty())
        return false;
    const db::Field *f = modul->MemSprawozd->findField(QStringLiteral("DATAZAK"));
    return f && !f->isNull() && !f->asString().isEmpty();
}

} // namespace

TFrmUwagiJB::TFrmUwagiJB(QWidget *wlasciciel, const TdtmSprawJB *modul) : QDialog(wlasciciel)
{
    setObjectName(QStringLiteral("FrmUwagiJB"));
    setWindowTitle(QStringLiteral("Uwagi do sprawozdania jednostek organizacyjnych"));
    auto *uklad = new QVBoxLayout(this);
    auto *etykieta = new QLabel(QStringLiteral("Uwaga:"), this);
    uklad->addWidget(etykieta);
    MemoUwagi = new QPlainTextEdit(this);
    MemoUwagi->setObjectName(QStringLiteral("MemoUwagi"));
    uklad->addWidget(MemoUwagi);
    RxRichE = new QTextEdit(this);
    RxRichE->setObjectName(QStringLiteral("RxRichE"));
    RxRichE->setReadOnly(true);
    RxRichE->hide();
    uklad->addWidget(RxRichE);
    auto *przyciski = new QHBoxLayout;
    przyciski->addStretch();
    BtnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    przyciski->addWidget(BtnZamknij);
    uklad->addLayout(przyciski);
    connect(BtnZamknij, &QPushButton::clicked, this, &QDialog::accept);
    Zatwierdzone = zatwierdzone(modul);
    resize(660, 320);
}

// Covers a dialog destroyed without passing through `done`; after a normal close the flag is
// already cleared and nothing runs twice.
TFrmUwagiJB::~TFrmUwagiJB()
{
    if (m_przygotowany)
        PoZamknieciu();
}

void TFrmUwagiJB::PodlaczPole(db::DataSource *zrodlo, const QString &pole)
{
    m_zrodlo = zrodlo;
    if (!zrodlo || pole.isEmpty())
        return;
    m_powiazanie = new db::FieldBinder(zrodlo, this);
    m_powiazanie->bind(MemoUwagi, pole);
}

void TFrmUwagiJB::PrzedPokazaniem()
{
    // A repeated show must not run this again: it would save the already unlocked state as the one
    // to restore.
    if (m_przygotowany)
        return;
    m_przygotowany = true;
    // Any other kind of dataset gives null here, and then neither its read-only state nor its
    // pending edit is touched.
    m_tabela = m_zrodlo ? qobject_cast<db::MemTable *>(m_zrodlo->dataSet()) : nullptr;
    if (!m_tabela)
        return;
    m_tabelaTylkoDoOdczytu = m_tabela->readOnly();
    m_tabela->setReadOnly(false);
    // Approval wins over the caller's permission: MoznaEdytowac true with Zatwierdzone true still
    // gives a read-only memo.
    MemoUwagi->setReadOnly(!MoznaEdytowac || Zatwierdzone);
}

void TFrmUwagiJB::PoZamknieciu()
{
    if (!m_przygotowany)
        return;
    // Cleared before the post, which may throw, so that a later call from the destructor does not
    // post again.
    m_przygotowany = false;
    if (!m_tabela)
        return;
    db::MemTable *t = m_tabela;
    m_tabela = nullptr;
    try {
        if (t->isEditing()) {
            // the remark is kept whatever the row's own checks say
            db::DataSet::Event przedZapisem = std::move(t->beforePost);
            t->beforePost = nullptr;
            try {
                t->post();
            } catch (...) {
                // The handler was moved out of the table, so it has to be put back on the failing
                // path as well as after a successful post.
                t->beforePost = std::move(przedZapisem);
                t->setReadOnly(m_tabelaTylkoDoOdczytu);
                throw;
            }
            t->beforePost = std::move(przedZapisem);
        }
    } catch (...) {
        t->setReadOnly(m_tabelaTylkoDoOdczytu);
        throw;
    }
    t->setReadOnly(m_tabelaTylkoDoOdczytu);
}

void TFrmUwagiJB::showEvent(QShowEvent *zdarzenie)
{
    PrzedPokazaniem();
    QDialog::showEvent(zdarzenie);
}

void TFrmUwagiJB::done(int wynik)
{
    // the memo's text reaches its field before the table is posted
    MemoUwagi->clearFocus();
    // Must come before PoZamknieciu, which posts the record and forgets the table; text still in
    // the memo would otherwise miss the post.
    if (m_tabela && m_tabela->isEditing())
        m_tabela->updateRecord();
    // An exception from the post leaves before QDialog::done, so the dialog is not finished by
    // this call.
    PoZamknieciu();
    QDialog::done(wynik);
}

namespace UwagiJB {

void ShowRowRemark(bool edytowalny, const QString &dzial, const QString &rozdzial)
{
    QWidget *fokus = QApplication::focusWidget();
    if (!fokus)
        return;
    db::DataGrid *siatka = nullptr;
    // Focus may sit on a child of the grid, such as a cell editor, so the search climbs the
    // parents until it meets a grid.
    for (QWidget *w = fokus; w && !siatka; w = w->parentWidget())
        siatka = qobject_cast<db::DataGrid *>(w);
    if (!siatka) {
        ui::dialogs().messageDialog(ui::DialogKind::Custom, QStringLiteral("Wybierz rekord do edycji."), ui::Button::Ok);
        return;
    }
    db::DataSource *zrodlo = siatka->dataSource();
    if (!zrodlo || !zrodlo->dataSet())
        return;
    db::DataSet *d = zrodlo->dataSet();
    // A field the dataset lacks gives empty text, so the title can still be built.
    auto tekst = [d](const char *pole) {
        const db::Field *f = d->findField(QString::fromLatin1(pole));
        return f ? f->asString() : QString();
    };
    TFrmUwagiJB okno(QApplication::activeWindow(), dtmSprawJB());
    // The four values go into one `arg` call, which replaces all the markers in a single pass; a
    // "%" sequence inside a value is not expanded.
    okno.setWindowTitle(QStringLiteral("Uwaga do dz. %1, rozdz. %2, kod %3, par. %4")
                            .arg(dzial, rozdzial, tekst("KOD"), tekst("PAR")));
    okno.PodlaczPole(zrodlo, QStringLiteral("UWAGI"));
    // Has to precede `exec`: the show event reads it when it sets the memo's read-only state.
    okno.MoznaEdytowac = edytowalny;
    okno.exec();
}

} // namespace UwagiJB
