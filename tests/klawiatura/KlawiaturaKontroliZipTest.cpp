// The archive control worked at the keyboard: opened from the main window's
// launcher, an archive chosen, the repeated report answered on the real
// message box, the reports walked with the arrow keys, a stamp typed in the
// wrong letter case and then as printed (each answered on the real box), the
// report window closed with its mnemonic, the log saved and read back.
#include "OknoProgramu.h"

#include "core/StampCod.h"
#include "dispatch/ArchiwumSesji.h"
#include "dispatch/KontrolaArchiwumOkno.h"
#include "platform/db/DbfTable.h"
#include "platform/excel/ArchiwumZip.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace {

using namespace klawiatura;

// The real message boxes, with the file choosers answered by the test.
class PlikiTestu : public ui::QtDialogService {
public:
    // Both paths must be set before a window asks for a file: the overrides below hand them back
    // as they are at that moment.
    QString otworz, zapisz;
    // Counts the requests for a file to open; the test ends by expecting exactly one.
    int pytanOPlik = 0;

protected:
    std::optional<QString> showOpenFileName(const ui::FileRequest &r) override
    {
        ++pytanOPlik;
        EXPECT_EQ(r.caption, QStringLiteral("Skompresowany plik z danymi"));
        return otworz;
    }
    std::optional<QString> showSaveFileName(const ui::FileRequest &r) override
    {
        // The expected suggestion is "Info-" plus the base name of the chosen archive:
        // M9456101JB.ZIP gives Info-M9456101JB.
        EXPECT_EQ(r.fileName, QStringLiteral("Info-M9456101JB"));
        return zapisz;
    }
};

class KlawiaturaKontroliZip : public OknoProgramu {
protected:
    // Units 1 and 2; two D reports of unit 1 next to each other (a repeat)
    // and a W report of unit 2, each with its stamp.
    QString archiwum(const wysylka::OkresArchiwum &o, const QString &stamp)
    {
        const QString folder = m_pliki.filePath(QStringLiteral("czlony"));
        QDir().mkpath(folder);
        using F = db::FieldType;
        QList<excel::PlikArchiwumZip> pliki;
        // Writes one table to disk and queues it for the archive under its bare name. Values pair
        // with fields by position, so a row may be shorter than the field list but never longer.
        auto tabela = [&](const QString &nazwa, const QVector<db::DbfFieldDef> &pola, const QList<QVariantList> &wiersze) {
            const QString plik = QDir(folder).filePath(nazwa);
            db::DbfTable t(nullptr, plik);
            t.createTable(pola);
            for (const QVariantList &w : wiersze) {
                t.append();
                for (int i = 0; i < w.size(); ++i)
                    t.fieldByName(pola.at(i).name).setValue(w.at(i));
                t.post();
            }
            // The table is closed before its path is queued, because the archive is later packed
            // from the file on disk.
            t.close();
            pliki << excel::PlikArchiwumZip{nazwa, plik};
        };
        // ID_JB 1 and 2 tie these units to the reports in the X table, which carry no unit name of
        // their own.
        tabela(QStringLiteral("J9456101JB.DBF"),
               {{"ROK", F::String, 2}, {"OKRES", F::String, 1}, {"WK", F::String, 2}, {"PK", F::String, 2}, {"GK", F::String, 2},
                {"NAZWA", F::String, 60}, {"ID_JB", F::Integer, 11}},
               {{o.rok, o.kod, o.wk, o.pk, o.gk, QStringLiteral("Szkoła Podstawowa nr 1"), 1},
                {o.rok, o.kod, o.wk, o.pk, o.gk, QStringLiteral("Przedszkole nr 2"), 2}});
        // This table gets its columns but no rows.
        tabela(QStringLiteral("Q9456101JB.DBF"),
               {{"PODTYP", F::Integer, 11}, {"VAL1", F::String, 10}, {"DZIAL", F::String, 3}, {"ROZDZIAL", F::String, 5}}, {});
        const QVector<db::DbfFieldDef> x = {{"IDSPRAW", F::Integer, 11}, {"ID_JST", F::Integer, 11}, {"ID_JB", F::Integer, 11},
                                            {"ROK", F::String, 2},        {"OKRES", F::String, 1},    {"TYPSPR", F::String, 4},
                                            {"PODTYP", F::Integer, 11},   {"WERSJA", F::Integer, 11}, {"DAT_SKW", F::Date, 8},
                                            {"DATAZAK", F::Date, 8},      {"COUNTB", F::Integer, 11}, {"COUNTO", F::Integer, 11},
                                            {"STAMP", F::String, 20},     {"UWAGI", F::String, 60}};
        // The first two rows differ only in IDSPRAW, WERSJA and UWAGI, which makes the second a
        // repeat. The third belongs to unit 2 and has an empty stamp.
        tabela(QStringLiteral("X9456101JB.DBF"), x,
               {{1, 7, 1, o.rok, o.kod, "D", 0, 1, QDate(2020, 1, 9), QDate(2020, 1, 10), 0, 0, stamp, "pierwsze"},
                {2, 7, 1, o.rok, o.kod, "D", 0, 2, QDate(2020, 1, 9), QDate(2020, 1, 10), 0, 0, stamp, "drugie"},
                {3, 7, 2, o.rok, o.kod, "W", 0, 1, QDate(2020, 1, 9), QDate(2020, 1, 10), 1, 2, "", "Uwagi W"}});
        const QString zip = m_pliki.filePath(QStringLiteral("M9456101JB.ZIP"));
        excel::zapiszArchiwumZip(zip, pliki);
        return zip;
    }

    QTemporaryDir m_pliki;
};

TEST_F(KlawiaturaKontroliZip, ArchiveCheckedStampTypedAndLogSaved)
{
    przygotuj({});
    // A fatal failure inside a helper returns only from that helper, so the test has to stop
    // itself here.
    if (HasFatalFailure())
        return;
    // The period comes from the program's own session settings, and both the tables and the stamp
    // are built from it, so no fixed year is written in here.
    const wysylka::OkresArchiwum o = wysylka::UstawieniaArchiwumSesji(KontekstSesjiProgramu()).okres;
    const QString stamp = StampCod::GenerujZnacznik(o.rok, o.kod, QStringLiteral("D"), 100.0, 1, 1);
    auto pliki = std::make_shared<PlikiTestu>();
    pliki->otworz = archiwum(o, stamp);
    pliki->zapisz = m_pliki.filePath(QStringLiteral("log.txt"));
    ui::DialogServiceOverride nadpisanie(pliki);

    // Queued before the control is opened, since the box comes up during the analysis, ahead of
    // the report window.
    odpowiedzi->dodaj(QStringLiteral("Powtórzone sprawozdanie"), QStringLiteral("OK"));
    // The instructions open in the desktop's program: caught here.
    QUrl otwarty;
    // Plain auto takes a copy, so the original opener survives the assignment through the returned
    // reference.
    const auto otwieracz = wysylka::OknoSprawozdanArchiwum::otwieraczDokumentow();
    wysylka::OknoSprawozdanArchiwum::otwieraczDokumentow() = [&](const QUrl &u) {
        otwarty = u;
        return true;
    };
    // Puts the opener back on every way out, including a failed ASSERT. Being declared after
    // otwarty, it is destroyed first, so the replacement never outlives the variable it captures.
    struct Przywroc {
        std::function<bool(const QUrl &)> f;
        ~Przywroc() { wysylka::OknoSprawozdanArchiwum::otwieraczDokumentow() = f; }
    } przywroc{otwieracz};

    // The report window, worked inside its own modal loop when it shows.
    bool raporty = false;
    // The modal report window holds up the code that opened it, so a timer firing inside its loop
    // has to do the work.
    QTimer zegar;
    zegar.setInterval(20);
    QObject::connect(&zegar, &QTimer::timeout, &zegar, [&] {
        auto *w = qobject_cast<wysylka::OknoSprawozdanArchiwum *>(QApplication::activeModalWidget());
        if (!w || !w->isVisible())
            return;
        // Stopped before any keys are sent: the waits below process events, and another tick would
        // start the same steps again.
        zegar.stop();
        raporty = true;
        // Turns null if closing deletes the window, so the later checks never touch a dead
        // pointer.
        QPointer<QWidget> okno(w);
        // A failed ASSERT leaves only this inner lambda; the closing code after it still runs, so
        // the modal loop can end.
        [&](wysylka::OknoSprawozdanArchiwum &s) {
            EXPECT_EQ(odpowiedzi->oczekujace(), 0) << "the repeated report was not reported";
            ASSERT_EQ(s.grid->rowCount(), 3);
            EXPECT_EQ(s.lblJB->text(), QStringLiteral("JB: Szkoła Podstawowa nr 1"));
            s.activateWindow();
            s.grid->setFocus();
            czekaj(20);
            // Two steps from row 0 reach row 2, the only report of unit 2, so the unit label and
            // the remarks must both change.
            nacisnij(Qt::Key_Down);
            nacisnij(Qt::Key_Down);
            EXPECT_EQ(s.grid->currentRow(), 2);
            EXPECT_EQ(s.lblJB->text(), QStringLiteral("JB: Przedszkole nr 2"));
            EXPECT_EQ(s.memUwagi->toPlainText(), QStringLiteral("Uwagi W"));
            nacisnij(Qt::Key_Up);
            nacisnij(Qt::Key_Up);
            EXPECT_EQ(s.grid->currentRow(), 0);

            // The stamp in the wrong letter case, then as printed; Enter checks it.
            s.edZnacznik->setFocus();
            czekaj(20);
            // The answer is queued before typing, because the final newline acts as Enter and
            // brings up the box.
            odpowiedzi->dodaj(QStringLiteral("Znacznik nie jest poprawny."), QStringLiteral("OK"));
            wpisz(stamp.toLower() + QStringLiteral("\n"));
            EXPECT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; })) << "a wrong-case stamp went through";
            // With the old text selected, typing replaces the rejected stamp instead of adding to
            // it.
            s.edZnacznik->selectAll();
            odpowiedzi->dodaj(QStringLiteral("Znacznik poprawny"), QStringLiteral("OK"));
            wpisz(stamp + QStringLiteral("\n"));
            EXPECT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
            // Another report empties the box (it does not hold that report's stamp).
            s.grid->setFocus();
            nacisnij(Qt::Key_Down);
            nacisnij(Qt::Key_Down);
            EXPECT_TRUE(s.edZnacznik->text().isEmpty());
            s.btnCoZrobic->setFocus();
            czekaj(20);
            nacisnij(Qt::Key_Space);
            EXPECT_TRUE(otwarty.toLocalFile().endsWith(QStringLiteral("/KorJB.doc"))) << otwarty.toString().toStdString();
            nacisnij(Qt::Key_Z, Qt::AltModifier);
            EXPECT_TRUE(czekajNa([&] { return !okno || !okno->isVisible(); })) << "Alt+Z did not close the report window";
        }(*w);
        // Fallback for when the mnemonic failed or an ASSERT cut the steps short: a window left
        // open would block the test.
        if (okno && okno->isVisible())
            okno->close();
    });
    // Must start before the control is opened, as that call does not get past the report window by
    // itself.
    zegar.start();

    bool zapisany = false;
    ASSERT_TRUE(otworzOkno(
        "btnKontrolaZip",
        [](QWidget *g) -> QWidget * {
            auto *k = qobject_cast<wysylka::OknoKontroliArchiwum *>(g);
            // The control counts as ready only once its log ends with the closing line, trailing
            // space included; until then the finder returns null.
            return k && k->memLog->toPlainText().endsWith(QStringLiteral("------ Koniec analizy ------ ")) ? k : nullptr;
        },
        [&](QWidget &w) {
            auto &k = *qobject_cast<wysylka::OknoKontroliArchiwum *>(&w);
            const QString log = k.memLog->toPlainText();
            // The stamp accepted in the report window has to show up in the control's log.
            EXPECT_TRUE(log.contains(QStringLiteral("      Znacznik zweryfikowany: ") + stamp)) << log.toStdString();
            ASSERT_TRUE(k.btnZapisz->isEnabled());
            k.btnZapisz->setFocus();
            nacisnij(Qt::Key_Space);
            // Saving is expected to disable the button.
            EXPECT_FALSE(k.btnZapisz->isEnabled());
            zapisany = true;
        }));
    zegar.stop();
    // These flags prove that both callbacks ran; without them, skipped checks would look like a
    // pass.
    ASSERT_TRUE(raporty);
    ASSERT_TRUE(zapisany);
    EXPECT_EQ(pliki->pytanOPlik, 1);
    QFile f(pliki->zapisz);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString tresc = QString::fromUtf8(f.readAll());
    // Three lines from different parts of the analysis: the archive itself, the repeated report
    // and the second unit.
    EXPECT_TRUE(tresc.contains(QStringLiteral("  UWAGA! Plik nie jest chroniony hasłem")));
    EXPECT_TRUE(tresc.contains(QStringLiteral("!!!    UWAGA!! Powtórzone sprawozdanie.")));
    EXPECT_TRUE(tresc.contains(QStringLiteral("  Nazwa JB: Przedszkole nr 2")));
}

} // namespace
