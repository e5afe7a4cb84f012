/*
 * Runs two dialogs for checking an archive: the first has the user pick a ZIP file, gets it
 * analysed and shows the growing log, the second lists the reports found and checks a typed stamp.
 * The analysis object belongs to the first dialog and is lent to the second by reference, so the
 * stamp checks write to the same log. The log view is not bound to that object and has to be
 * refreshed after lines are added. A function at the end takes folders and codes from the session
 * and opens the first dialog.
 */
#include "dispatch/KontrolaArchiwumOkno.h"

#include "core/Konfiguracja.h"
#include "core/ui/PokazModalnie.h"
#include "core/StanSesji.h"
#include "core/ui/uPomoc.h"
#include "dispatch/ArchiwumSesji.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogService.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

namespace wysylka {

OknoKontroliArchiwum::OknoKontroliArchiwum(std::unique_ptr<KontrolaArchiwum> kontrola, QWidget *parent)
    : QDialog(parent), m_kontrola(std::move(kontrola))
{
    setObjectName(QStringLiteral("frmKontrZip"));
    setWindowTitle(QStringLiteral("Kontrola zawartości pliku zip"));
    resize(720, 520);
    auto *l = new QVBoxLayout(this);
    lblPlik = new QLabel(this);
    lblPlik->setObjectName(QStringLiteral("lblPlik"));
    l->addWidget(lblPlik);
    memLog = new QPlainTextEdit(this);
    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setReadOnly(true);
    memLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    l->addWidget(memLog, 1);
    auto *przyciski = new QHBoxLayout;
    btnInny = new QPushButton(QStringLiteral("Inny plik ZIP"), this);
    btnZapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    btnPomoc = new QPushButton(QStringLiteral("Pomoc"), this);
    btnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    // Stays off until an archive has been unpacked, and goes off again after a save or when
    // another file is asked for.
    btnZapisz->setEnabled(false);
    for (QPushButton *b : {btnInny, btnZapisz, btnPomoc})
        przyciski->addWidget(b);
    przyciski->addStretch();
    przyciski->addWidget(btnZamknij);
    l->addLayout(przyciski);
    connect(btnInny, &QPushButton::clicked, this, &OknoKontroliArchiwum::innyPlik);
    connect(btnZapisz, &QPushButton::clicked, this, &OknoKontroliArchiwum::zapiszLog);
    connect(btnPomoc, &QPushButton::clicked, this,
            [] { uPomoc::PokazPomoc(QStringLiteral("4.2.5.2 Kontrola pliku Zip"), true); });
    uPomoc::UstawTemat(*this, QStringLiteral("4.2.5.2 Kontrola pliku Zip"));
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);
}

// Defined here, where KontrolaArchiwum is a complete type, as the unique_ptr needs in order to
// delete the object it owns.
OknoKontroliArchiwum::~OknoKontroliArchiwum() = default;

void OknoKontroliArchiwum::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The archive is asked for once, when the window first shows; then only on "Inny plik ZIP".
    if (!m_pytano) {
        // Set before the timer starts, because a show event can come more than once. The zero
        // timer lets this event finish first, so the file picker opens after control is back in
        // the event loop.
        m_pytano = true;
        QTimer::singleShot(0, this, &OknoKontroliArchiwum::wybierzPlik);
    }
}

void OknoKontroliArchiwum::odswiezLog()
{
    memLog->setPlainText(m_kontrola->log().join(QLatin1Char('\n')));
    memLog->moveCursor(QTextCursor::End);
}

void OknoKontroliArchiwum::innyPlik()
{
    m_kontrola->dopisz(QStringLiteral("=================================="));
    btnZapisz->setEnabled(false);
    wybierzPlik();
}

void OknoKontroliArchiwum::wybierzPlik()
{
    m_kontrola->dopisz(QStringLiteral("==== Kontrola zawartości pliku ZIP: ")
                       + QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) + QStringLiteral(" ===="));
    odswiezLog();
    ui::FileRequest r;
    r.caption = QStringLiteral("Skompresowany plik z danymi");
    r.directory = m_ostatni.isEmpty() ? m_folderArchiwum : QFileInfo(m_ostatni).absolutePath();
    r.filter = QStringLiteral("Pliki ZIP (*.zip *.ZIP);;Inne pliki archiwum (*.z* *.Z*)");
    const std::optional<QString> plik = ui::dialogs().openFileName(r);
    if (!plik || plik->isEmpty()) {
        lblPlik->setText(QStringLiteral("Nie wybrano pliku do analizy"));
        m_kontrola->dopisz(QStringLiteral("===Nie wybrano pliku do analizy==="));
        odswiezLog();
        return;
    }
    analizuj(*plik);
}

void OknoKontroliArchiwum::analizuj(const QString &zip)
{
    lblPlik->setText(QDir::toNativeSeparators(zip));
    m_ostatni = zip;
    const WynikKontroli w = m_kontrola->analizuj(zip);
    // Depends on the unpacking, not on the full analysis: the log of an archive that unpacked but
    // could not be read can still be saved.
    if (w.rozpakowane)
        btnZapisz->setEnabled(true);
    odswiezLog();
    if (w.przeanalizowane) {
        OknoSprawozdanArchiwum okno(*m_kontrola, w, this);
        PokazModalnie(okno);
        // Added here because a failed analysis already ends with this line from the failure block.
        // After a good one it has to follow the stamp checks logged while the report window was
        // open.
        m_kontrola->dopisz(QStringLiteral("------ Koniec analizy ------ "));
        odswiezLog();
    }
}

void OknoKontroliArchiwum::zapiszLog()
{
    ui::FileRequest r;
    r.caption = QStringLiteral("Zapisz Log");
    r.defaultSuffix = QStringLiteral("txt");
    r.filter = QStringLiteral("Text (*.txt)");
    const QString nazwa = QFileInfo(m_ostatni).fileName();
    // "A0123.zip" gives "Info-A0123": the four characters cut are the dot and a three-letter
    // extension. The lower bound of 0 matters because left() with a negative length returns the
    // whole text.
    r.fileName = QStringLiteral("Info-") + nazwa.left(qMax(0, nazwa.size() - 4));
    if (!m_ostatni.isEmpty())
        r.directory = QFileInfo(m_ostatni).absolutePath();
    const std::optional<QString> plik = ui::dialogs().saveFileName(r);
    if (!plik || plik->isEmpty())
        return;
    QFile f(*plik);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Nie można zapisać pliku \"%1\".").arg(QDir::toNativeSeparators(*plik)));
        return;
    }
    QTextStream s(&f);
    for (const QString &linia : m_kontrola->log())
        s << linia << '\n';
    // The stream keeps text in a buffer, so without the flush a full disk might show up only after
    // the error test below.
    s.flush();
    if (f.error() != QFileDevice::NoError) {
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Nie można zapisać pliku \"%1\".").arg(QDir::toNativeSeparators(*plik)));
        return;
    }
    // Reached after a successful write; a cancelled or failed save leaves the button on for
    // another try.
    btnZapisz->setEnabled(false);
}

// ---- the reports of the archive

OknoSprawozdanArchiwum::OknoSprawozdanArchiwum(KontrolaArchiwum &kontrola, const WynikKontroli &wynik, QWidget *parent)
    : QDialog(parent), m_kontrola(kontrola), m_wynik(wynik)
{
    setObjectName(QStringLiteral("frmSpraw"));
    setWindowTitle(QStringLiteral("Zawartość pliku ZIP"));
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
    resize(760, 520);
    auto *l = new QVBoxLayout(this);
    // Row i shows report i of the result, and both pokazWiersz and sprawdzZnacznik use the row
    // number as an index into that list. Turning on column sorting would break this link.
    grid = new QTableWidget(int(m_wynik.sprawozdania.size()), 8, this);
    grid->setObjectName(QStringLiteral("RxDBGrid1"));
    grid->setHorizontalHeaderLabels({QStringLiteral("Rok"), QStringLiteral("Kw."), QStringLiteral("Sprawozdanie"),
                                     QStringLiteral("Wersja"), QStringLiteral("Data"), QStringLiteral("Data zatw."),
                                     QStringLiteral("Błędy"), QStringLiteral("Ostrz.")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    auto data = [](const QDate &d) { return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : QString(); };
    for (int i = 0; i < m_wynik.sprawozdania.size(); ++i) {
        const SprawozdanieKontroli &s = m_wynik.sprawozdania.at(i);
        // The order must follow the header labels above. A null count gives a blank cell, while a
        // count of zero shows "0".
        const QStringList kolumny = {s.rok, s.okres, s.nazwaFull, QString::number(s.wersja), data(s.datSkw),
                                     data(s.dataZak), s.countB.isNull() ? QString() : s.countB.toString(),
                                     s.countO.isNull() ? QString() : s.countO.toString()};
        for (int k = 0; k < kolumny.size(); ++k)
            grid->setItem(i, k, new QTableWidgetItem(kolumny.at(k)));
    }
    grid->resizeColumnsToContents();
    l->addWidget(grid, 1);
    lblJB = new QLabel(this);
    lblJB->setObjectName(QStringLiteral("lblJB"));
    l->addWidget(lblJB);
    l->addWidget(new QLabel(QStringLiteral("Dokładnie przepisz z wydruku  znacznik"), this));
    auto *typ = new QHBoxLayout;
    typ->addWidget(new QLabel(QStringLiteral("dla sprawozdania: "), this));
    lblTyp = new QLabel(this);
    typ->addWidget(lblTyp, 1);
    l->addLayout(typ);
    l->addWidget(new QLabel(QStringLiteral("a następnie wciśnij przycisk \"Sprawdź znacznik\"."), this));
    auto *zn = new QHBoxLayout;
    edZnacznik = new QLineEdit(this);
    edZnacznik->setObjectName(QStringLiteral("edZnacznik"));
    btnTestZn = new QPushButton(QStringLiteral("Sprawdź znacznik"), this);
    btnCoZrobic = new QPushButton(QStringLiteral("Co zrobić,\ngdy znaczniki się nie zgadzają"), this);
    zn->addWidget(edZnacznik, 1);
    zn->addWidget(btnTestZn);
    zn->addWidget(btnCoZrobic);
    l->addLayout(zn);
    l->addWidget(new QLabel(QStringLiteral("Uwagi:"), this));
    memUwagi = new QPlainTextEdit(this);
    memUwagi->setReadOnly(true);
    memUwagi->setMaximumHeight(80);
    l->addWidget(memUwagi);
    btnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    auto *dol = new QHBoxLayout;
    dol->addStretch();
    dol->addWidget(btnZamknij);
    l->addLayout(dol);
    connect(btnTestZn, &QPushButton::clicked, this, &OknoSprawozdanArchiwum::sprawdzZnacznik);
    connect(btnCoZrobic, &QPushButton::clicked, this, &OknoSprawozdanArchiwum::coZrobic);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);
    connect(edZnacznik, &QLineEdit::returnPressed, this, &OknoSprawozdanArchiwum::sprawdzZnacznik);
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int wiersz) { pokazWiersz(wiersz); });
    // In a dialog, Enter can press an auto-default button. With that switched off, Enter in the
    // stamp field runs the check through returnPressed and does not press a button as well.
    btnTestZn->setAutoDefault(false);
    btnCoZrobic->setAutoDefault(false);
    btnZamknij->setAutoDefault(false);
    if (grid->rowCount() > 0)
        grid->setCurrentCell(0, 0);
    // Called directly as well, because with no rows no cell change is signalled; currentRow() is
    // then -1 and the labels get their empty state.
    pokazWiersz(grid->currentRow());
    grid->setFocus();
}

void OknoSprawozdanArchiwum::pokazWiersz(int wiersz)
{
    if (wiersz < 0 || wiersz >= m_wynik.sprawozdania.size()) {
        lblJB->setText(QStringLiteral("JB: "));
        lblTyp->clear();
        memUwagi->clear();
        return;
    }
    const SprawozdanieKontroli &s = m_wynik.sprawozdania.at(wiersz);
    lblJB->setText(QStringLiteral("JB: ") + m_kontrola.nazwaJednostki(s.idJb));
    lblTyp->setText(s.nazwaS.isEmpty() ? s.typ : s.nazwaS);
    memUwagi->setPlainText(s.uwagi);
    // Text typed for another report is cleared when the row changes, but a text equal to this
    // report's stamp stays.
    if (edZnacznik->text() != s.stamp)
        edZnacznik->clear();
}

void OknoSprawozdanArchiwum::sprawdzZnacznik()
{
    const int w = grid->currentRow();
    if (w < 0 || w >= m_wynik.sprawozdania.size())
        return;
    // The returned value is not needed here: the check shows its own messages, and its log lines
    // appear in the first dialog once this one closes.
    m_kontrola.sprawdzZnacznik(m_wynik.sprawozdania.at(w), edZnacznik->text());
}

// Gives the stored opener by reference, so a caller can put another function in its place for the
// whole process. The default hands the address to the desktop.
std::function<bool(const QUrl &)> &OknoSprawozdanArchiwum::otwieraczDokumentow()
{
    static std::function<bool(const QUrl &)> f = [](const QUrl &u) { return QDesktopServices::openUrl(u); };
    return f;
}

void OknoSprawozdanArchiwum::coZrobic()
{
    // The instructions open in the desktop's own program; a failure is silent.
    const QString dokument = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("KorJB.doc"));
    // Calling an empty std::function throws, so with a cleared opener nothing is opened.
    if (otwieraczDokumentow())
        otwieraczDokumentow()(QUrl::fromLocalFile(dokument));
}

bool KontrolaPlikuZip(const KontekstSesji &k)
{
    const UstawieniaArchiwum u = UstawieniaArchiwumSesji(k);
    JstKontroli jst{u.okres.wk, u.okres.pk, u.okres.gk};
    QString temp = k.Ustawienia->PathTemp;
    // An empty setting falls back to the system's temporary folder. The "KontrolaZip" level added
    // next matters because each analysis deletes the files in its folder: with PathTemp "C:/Temp"
    // it empties "C:/Temp/KontrolaZip" and leaves files directly in "C:/Temp" alone.
    if (temp.isEmpty())
        temp = QDir::temp().filePath(QStringLiteral("OrvenaJB"));
    // Unpacked into a folder of its own under the workstation's temporary folder.
    temp = QDir(temp).filePath(QStringLiteral("KontrolaZip"));
    OknoKontroliArchiwum okno(std::make_unique<KontrolaArchiwum>(StanSesji().DB_JB, jst, temp), ui::mainWindow());
    // Has to come before the dialog is shown, as the file picker opens by itself on the first show
    // and starts from this folder.
    okno.UstawFolderArchiwum(k.Ustawienia->PathArch);
    return PokazModalnie(okno) != QDialog::Rejected;
}

} // namespace wysylka
