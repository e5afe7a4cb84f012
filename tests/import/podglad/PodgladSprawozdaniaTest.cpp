// A buffered report of every type looked at in its own form from the import
// wizard: the form shows this workstation's buffered rows (not the database's
// report of the same unit and period, not another workstation's buffer under
// the same IDSPRAW), changes nothing from the keyboard or its buttons, and
// closes without a row of the database written.
#include "klawiatura/OknoProgramu.h"

#include "import/kreator/PodgladSprawozdania.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCryptographicHash>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// One parameterised test opens the preview of a buffered report for each case in przypadki() and
// checks what the form shows and that the database stays unchanged. przygotujPrzypadek() stores
// competing versions of the same report with different amounts, so the amount on screen tells
// whose rows were read. podglad() then opens the form and works on it from a timer, since the
// opening call blocks in a modal loop. Texts gathered inside that loop are judged after it ends.
// stanBazy() is taken after the preparation and again after closing, and the two are compared
// table by table.
constexpr int kBuf = 41, kObcy = 42;   // this workstation's buffer and another's
// The database's report and this workstation's buffered one share their
// IDSPRAW; another workstation's buffered report has its own (the buffer's
// headers are keyed by IDSPRAW) and a stray row under the shared one.
constexpr int kIdSpraw = 5001, kIdObcy = 5002;
// pokazuje() looks for these as substrings, so they must differ and none may be contained in
// another. The last one serves both rows of the other workstation.
constexpr double kBaza = 1357.91, kBufor = 4321.07, kObcyBufor = 8642.19;

// One report type: the table of its rows, the amount column the form shows,
// the other columns a row needs, the period it is looked at in.
struct Przypadek {
    QString typ;
    // Must start with the two letters "JB": wiersz() cuts them off and puts its own prefix there,
    // so JBD2 becomes BUF_JBD2 for the buffer.
    QString tabela;
    QString kwota;
    // Inserted after the common columns, so an entry here replaces a common value of the same
    // name.
    QVariantMap pola;
    // Two digits of the year. A year other than "19" makes przygotujPrzypadek() add a period, a
    // JST and a unit for it and switch the session over.
    const char *rok = "19";
    // Above zero, the report also gets a plan row in the database and in the buffer.
    int podtyp = 0;
    // A message the opening shows before the form (answered "OK").
    const char *komunikat = nullptr;
};

QString nazwa(const Przypadek &p) { return p.typ + QLatin1Char('/') + QString::fromLatin1(p.rok); }
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Przypadek; otherwise a failure prints the raw bytes of the parameter.
void PrintTo(const Przypadek &p, std::ostream *os) { *os << nazwa(p).toStdString(); }

QVector<Przypadek> przypadki()
{
    // The paragraph is stored in two ways: whole as "0830" here, but split into PAR "083" and PAR4
    // "0" in klasRb.
    const QVariantMap klasD{{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "0830"}};
    const QVariantMap klasW{{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "4010"}};
    const QVariantMap klasRb{{"KOD", "G"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "083"}, {"PAR4", "0"}};
    const QVariantMap pozycja{{"ID_S_SPRPO", 1}, {"NAZWA", "Pozycja pierwsza"}, {"KOLEJ", 1}, {"PARENT", 0}};
    const QVariantMap pozycjaUNZ{{"ID_S_POZ", 1}, {"KOLEJ", 1}, {"KOD", "1"}, {"PARENT", 0}, {"NAZWA", "Pozycja pierwsza"}};
    // Z and N appear twice because they are also looked at in year 07, where N has another table
    // and amount column. The balance sheet cases refer to position 9102, which
    // przygotujPrzypadek() inserts, so the two numbers must be changed together.
    QVector<Przypadek> l{
        {"D", "JBD2", "R1", klasD},
        {"W", "JBW2", "R1", klasW},
        {"Z", "JBZ2", "E", {}},
        {"Z", "JBZ2", "E", {}, "07"},
        {"N", "JBN21", "KR", pozycja},
        {"N", "JBN2", "N", {}, "07"},
        {"RB30", "JBRB30", "R1", klasRb, "19", 21},
        {"RB31", "JBRB31", "R1", klasRb, "19", 22},
        {"RB32", "JBRB32", "R1", klasRb, "19", 23},
        {"RB33", "JBRB33", "R1", klasRb, "19", 24},
        {"RB34", "JBRB34", "R1", {{"KOD", "G"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "097"}, {"PAR4", "0"}},
         "19", 25, "zabraniają edycji sprawozdań RB34"},
        {"RB50", "JBRB50", "KW1",
         {{"CZESC", "85"}, {"SYMBOL", "W"}, {"KODN", "G"}, {"KOD", "A"}, {"DZIAL", "010"}, {"ROZDZIAL", "01010"}, {"STATUS", "0"},
          {"PAR", "201"}, {"PAR4", "0"}},
         "19", 26},
        {"RBZZ", "JBRBZZ", "R1", {{"CZESC", "85"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "0830"}}, "19", 27},
        {"PRBN", "JBPRBN", "N", {{"ROK", "2019"}}, "19", 28},
        {"PRBZ", "JBPRBZE", "E", {{"ROK", "2019"}}, "19", 29},
        {"U", "JBU2", "G", {}},
        {"P", "JBP2", "A1WP", {}},
        {"ST", "JBRBST", "RJST", {}},
        {"ZS", "JBZS", "CURR", pozycja},
        {"FJ", "JBFJ", "CURR", pozycja},
        {"WS", "JBWS", "CURR", pozycja},
        {"UN", "JBUN", "KWOTA1", pozycjaUNZ},
        {"UZ", "JBUZ", "KWOTA2", {{"ID_S_POZ", 4}, {"KOLEJ", 209}, {"KOD", "A05"}, {"PARENT", "A04"}, {"NAZWA", "A1.1.1. grupa I"}}},
        {"NWS", "JBNWS", "R1", {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "401"}, {"PAR4", "0"}}},
        {"ZN", "JBZN2", "KR",
         {{"ID_S_SPRPO", 1}, {"NAZWA", "Pozycja pierwsza"}, {"KOLEJ", 1}, {"PARENT", 0}, {"PODTYPSPR", "ZNZ"}, {"CZESC", "85"}}, "19",
         30},
        {"BILJ", "JBBILJ", "SKON", {{"ID_BILPOZ", 9102}, {"FLAG", "G"}}},
        {"BILL", "JBBILJ", "SKON", {{"ID_BILPOZ", 9102}, {"FLAG", "G"}}},
    };
    return l;
}

// The amount as a form writes it, without its thousands separators.
bool pokazuje(const QString &teksty, double kwota)
{
    // 4321.07 is sought as "4321.07" and as "4321,07". Neither has a thousands separator, so the
    // text must have passed through bezOdstepow() first, as teksty() does.
    const QString k = QString::number(kwota, 'f', 2);
    QString przecinek = k;
    przecinek.replace(QLatin1Char('.'), QLatin1Char(','));
    return teksty.contains(k) || teksty.contains(przecinek);
}

// Removes the plain, the no-break and the narrow no-break space, turning "4 321,07" into "4321,07"
// whichever of them the form groups with.
QString bezOdstepow(QString s)
{
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x00A0));
    s.remove(QChar(0x202F));
    return s;
}

void tekstyModelu(const QAbstractItemModel *m, const QModelIndex &rodzic, QStringList &out)
{
    for (int r = 0; r < m->rowCount(rodzic); ++r)
        for (int c = 0; c < m->columnCount(rodzic); ++c) {
            const QModelIndex i = m->index(r, c, rodzic);
            out << m->data(i, Qt::DisplayRole).toString();
            // Children hang on column 0 by Qt's convention. They are written right after their
            // parent's first cell, before the rest of its row; the order is repeatable, which is
            // what comparing two readings needs.
            if (c == 0 && m->hasChildren(i))
                tekstyModelu(m, i, out);
        }
}

// Every cell of the form's views, in order.
QStringList komorki(QWidget &forma)
{
    QStringList l;
    // findChildren() does not ask about visibility, so a foreign amount in a hidden view is caught
    // too. Starting at rootIndex() limits the reading to the part of the model the view is set on.
    for (QAbstractItemView *v : forma.findChildren<QAbstractItemView *>())
        if (v->model())
            tekstyModelu(v->model(), v->rootIndex(), l);
    return l;
}

// Everything the form shows as text: its cells, edits, labels and spin boxes.
QString teksty(QWidget &forma)
{
    QStringList l = komorki(forma);
    for (QLineEdit *e : forma.findChildren<QLineEdit *>())
        l << e->text();
    for (QLabel *e : forma.findChildren<QLabel *>())
        l << e->text();
    for (QAbstractSpinBox *e : forma.findChildren<QAbstractSpinBox *>())
        l << e->text();
    for (QPlainTextEdit *e : forma.findChildren<QPlainTextEdit *>())
        l << e->toPlainText();
    for (QTextEdit *e : forma.findChildren<QTextEdit *>())
        l << e->toPlainText();
    // Joining by line breaks, which bezOdstepow() keeps, stops the end of one field and the start
    // of the next from forming an amount together.
    return bezOdstepow(l.join(QLatin1Char('\n')));
}

// Qt marks a button's or action's shortcut letter with "&", so "&Usuń" has to compare equal to
// "Usuń".
QString bezAmpersandu(QString s) { return s.remove(QLatin1Char('&')); }

} // namespace

// Ties a case to the program's window and database that the base fixture provides. The helpers
// build on each other: naglowek() and wiersz() fill in the columns and leave the insert to
// wstaw(), where an invalid QVariant as buffer id stands for a database table and a valid one for
// a BUF_ table.
class PodgladSprawozdaniaTest : public OknoProgramu, public ::testing::WithParamInterface<Przypadek> {
protected:
    // The installation's data with the period of the case, its database
    // report (current, open) and the two buffers' reports of unit 1; the
    // session open on that period and unit 1.
    void przygotujPrzypadek(const Przypadek &p)
    {
        wstawDane();
        const QString rok = QString::fromLatin1(p.rok);
        if (rok != QLatin1String("19")) {
            // "07" gives 2007, so the period runs from 1 October to 31 December 2007, the same end
            // that wBuforze() passes to the preview.
            const int r = 2000 + rok.toInt();
            wstawOkresD(p.rok, "4", 0, "B", QDate(r, 10, 1), QDate(r, 12, 31));
            wstawJst(p.rok, "4");
            wstawJednostke(p.rok, "4", 1, QStringLiteral("Szkoła Podstawowa nr 1"), QStringLiteral("SP1"), "J", "111111111");
        }
        if (p.typ.startsWith(QLatin1String("BIL"))) {
            // The JST's balance positions, without which no balance sheet opens.
            for (const auto &[id, parent, kolej, nazwa] : {std::tuple{9101, 0, 1, "A. Aktywa trwałe"},
                                                           {9102, 9101, 2, "I. Wartości niematerialne i prawne"}})
                sql("INSERT INTO JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, NAZWA, KOLEJ, PARENT, TYPSPR, "
                    "STATUS, WIDOCZNE, ID_S_BILPOZ, DOPUSZCZAZNAK) VALUES (?, 7, 0, ?, '4', 0, 'A', ?, ?, ?, 'BILJ', 'A', 'T', ?, 0)",
                    {id, rok, QString::fromUtf8(nazwa), kolej, parent, kolej});
        }
        // Clears reports of this type that unit 1 may already have, so that the one inserted below
        // is its current report.
        sql("DELETE FROM JBSPRAWAKT WHERE ID_JB = 1 AND TYPSPR = ?", {p.typ});
        sql("DELETE FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = ?", {p.typ});
        if (p.podtyp > 0) {
            // The plan row of the report, in the database and in this workstation's buffer.
            const QVariantMap plan{{"PODTYP", p.podtyp}, {"ID_JST", 7},       {"ID_JB", 1},
                                   {"ROK", rok},         {"KWARTAL", "4"},    {"OKRES2", 0},
                                   {"TYPSPR", p.typ},    {"DZIAL", "801"},    {"ROZDZIAL", "80101"},
                                   {"VAL1", "S1"}};
            // The same plan row goes in twice, first without a buffer id and then under this
            // workstation's.
            wstaw(QStringLiteral("JBSPRAWPLAN"), plan, QVariant());
            wstaw(QStringLiteral("BUF_JBSPRAWPLAN"), plan, kBuf);
        }
        naglowek(QStringLiteral("JBSPRAWOZD"), p, kIdSpraw, QVariant());
        sql("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, PRZEKAZ, CZAST) "
            "VALUES (1, 7, ?, '4', 0, ?, ?, 0, ?, '1', 0)",
            {rok, p.typ, p.podtyp, kIdSpraw});
        naglowek(QStringLiteral("BUF_JBSPRAWOZD"), p, kIdSpraw, kBuf);
        naglowek(QStringLiteral("BUF_JBSPRAWOZD"), p, kIdObcy, kObcy);
        // Three versions of one unit and period: the database's, ours and the other workstation's.
        // The IDD values 7001 to 7004 keep the rows apart.
        wiersz(QStringLiteral("JB"), p, kIdSpraw, kBaza, QVariant(), 7001);
        wiersz(QStringLiteral("BUF_JB"), p, kIdSpraw, kBufor, kBuf, 7002);
        wiersz(QStringLiteral("BUF_JB"), p, kIdObcy, kObcyBufor, kObcy, 7003);
        // The stray row: it has our IDSPRAW but the other workstation's BUF_ID. A form that
        // selected its rows by IDSPRAW alone would show 8642.19 as well.
        wiersz(QStringLiteral("BUF_JB"), p, kIdSpraw, kObcyBufor, kObcy, 7004);

        ASSERT_NE(otworzSesje(), nullptr);
        TMainForm &o = oknoGlowne();
        ui::setMainWindow(&o);
        o.show();
        ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
        if (rok != QLatin1String("19")) {
            const int i = o.lcRok->findData(rok);
            // findData() returns -1 for a year the list does not hold, which must not reach
            // WybierzRok().
            ASSERT_GE(i, 0);
            o.WybierzRok(i);
        }
        // Confirms that the session really stands on the year of the case; otherwise the preview
        // would be tried in the wrong period.
        ASSERT_EQ(sesjaRekord().fieldByName("ROK").asString(), rok);
        ASSERT_TRUE(lista().locate("ID_JB", 1));
    }

    // `pola` is taken by value, so adding BUF_ID leaves the caller's map alone and one map can
    // serve both tables. QMap returns keys() and values() in the same key order, so the columns
    // match their values; fields A and B give "(A,B) VALUES (?,?)".
    void wstaw(const QString &tabela, QVariantMap pola, const QVariant &bufId)
    {
        if (bufId.isValid())
            pola.insert(QStringLiteral("BUF_ID"), bufId);
        QStringList znaki;
        for (int i = 0; i < pola.size(); ++i)
            znaki << QStringLiteral("?");
        sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, pola.keys().join(QLatin1Char(',')), znaki.join(QLatin1Char(','))),
            pola.values());
    }
    // Unit, period and type come out the same for the three headers of a case; they differ in
    // IDSPRAW and in the buffer id.
    void naglowek(const QString &tabela, const Przypadek &p, int idSpraw, const QVariant &bufId)
    {
        wstaw(tabela,
              {{"IDSPRAW", idSpraw}, {"ID_JB", 1}, {"ID_JST", 7}, {"ROK", QString::fromLatin1(p.rok)}, {"OKRES", "4"},
               {"OKRES2", 0}, {"TYPSPR", p.typ}, {"PODTYP", p.podtyp}, {"WERSJA", 0}, {"CZAST", 0},
               {"DATAZAK", QDate(1899, 12, 30)}, {"COUNTB", 0}, {"COUNTO", 0}, {"COUNTI", 0}, {"ZDARZIMP", 0}},
              bufId);
    }
    void wiersz(const QString &przedrostek, const Przypadek &p, int idSpraw, double kwota, const QVariant &bufId, int idd)
    {
        QVariantMap pola{{"IDD", idd}, {"IDSPRAW", idSpraw}, {"ID_JB", 1}, {"ID_JST", 7}, {"ROK", QString::fromLatin1(p.rok)},
                         {"KWARTAL", "4"}};
        // QMap::insert() replaces an existing key. PRBN relies on this: its ROK "2019" takes the
        // place of the "19" set above.
        for (auto it = p.pola.begin(); it != p.pola.end(); ++it)
            pola.insert(it.key(), it.value());
        pola.insert(p.kwota, kwota);
        // For tabela "JBD2", mid(2) leaves "D2", giving "JBD2" with the prefix "JB" and "BUF_JBD2"
        // with "BUF_JB".
        wstaw(przedrostek + p.tabela.mid(2), pola, bufId);
    }

    // Every row of every table, as the session's connection sees them.
    QMap<QString, QByteArray> stanBazy()
    {
        QMap<QString, QByteArray> s;
        db::Database &d = *dmMainJB::dtmMainJB()->DB_JB;
        for (const QString &t : d.tables()) {
            QCryptographicHash h(QCryptographicHash::Sha1);
            QStringList wiersze;
            for (const QVariantList &w : wierszeSesji(QStringLiteral("SELECT * FROM ") + t)) {
                QStringList pola;
                for (const QVariant &v : w)
                    pola << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                wiersze << pola.join(QLatin1Char('|'));
            }
            // A SELECT without ORDER BY promises no order, so rows are sorted before hashing; the
            // same rows returned in another order then count as unchanged.
            wiersze.sort();
            h.addData(wiersze.join(QLatin1Char('\n')).toUtf8());
            s.insert(t.toUpper(), h.result());
        }
        return s;
    }

    import::SprawozdanieWBuforze wBuforze(const Przypadek &p) const
    {
        const int r = 2000 + QByteArray(p.rok).toInt();
        // The request carries no IDSPRAW: the report is named by type, subtype, CZAST and this
        // workstation's buffer id.
        return {.TYPSPR = p.typ, .PODTYP = p.podtyp, .CZAST = 0, .BufId = kBuf, .koniecOkresu = QDate(r, 12, 31)};
    }

    // Opens the preview and runs `krok` in its form's modal loop; whatever is
    // still open afterwards is closed. False when no form showed.
    bool podglad(const import::SprawozdanieWBuforze &s, bool &otwarty, const std::function<void(QDialog &)> &krok)
    {
        bool pokazany = false;
        QTimer zegar;
        zegar.setInterval(20);
        // Ticks inside the modal loop that PodgladSprawozdania() runs. It captures local variables
        // by reference, which holds because the timer does not outlive this function.
        QObject::connect(&zegar, &QTimer::timeout, &zegar, [&] {
            QWidget *gora = QApplication::activeModalWidget();
            if (gora && gora->windowTitle() == QStringLiteral("Wybierz sprawozdanie do edycji")) {
                // The plan row chooser of a type whose opener takes no
                // subtype (ZN): its one buffered plan row is taken.
                QPointer<QWidget> wybor(gora);
                // The click is put off to the next pass of the event loop, so that it does not run
                // inside this handler. If the chooser is destroyed first, the pending call is
                // dropped with it.
                QTimer::singleShot(0, gora, [wybor] { klawiatura::kliknij(wybor, QStringLiteral("Ok")); });
                return;
            }
            auto *f = qobject_cast<QDialog *>(gora);
            // Message boxes are dialogs too but not the form being waited for, so the timer passes
            // over them and tries again at the next tick.
            if (!f || qobject_cast<QMessageBox *>(f) || !f->isVisible())
                return;
            // Stopped before the step runs, because the step processes events itself and another
            // tick would start it a second time on the same form.
            zegar.stop();
            pokazany = true;
            klawiatura::czekaj(20);
            krok(*f);
            zamknijOkna();
        });
        zegar.start();
        otwarty = import::PodgladSprawozdania(s);
        // Still needed when no form showed, since then the handler has not stopped the timer.
        zegar.stop();
        return pokazany;
    }

    // Keys that would change a cell or a row, in every view and edit of the
    // form that shows something.
    // A window a key opened is recorded and closed.
    static QStringList probujEdytowac(QDialog &forma)
    {
        QStringList okna;
        QTimer straznik;
        straznik.setInterval(50);
        // A key that opens a modal window would hold up the key presses until that window closes.
        // This timer keeps ticking in the nested loop, notes the title and class, and closes the
        // window. Message boxes are left alone and not recorded.
        QObject::connect(&straznik, &QTimer::timeout, &straznik, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (w && w != &forma && !qobject_cast<QMessageBox *>(w)) {
                okna << (w->windowTitle() + QLatin1Char(' ') + QString::fromLatin1(w->metaObject()->className()));
                w->close();
            }
        });
        straznik.start();
        for (QAbstractItemView *v : forma.findChildren<QAbstractItemView *>()) {
            if (!v->isVisible() || !v->model() || v->model()->rowCount() == 0)
                continue;
            v->setFocus();
            // The keys act on the current cell, so one is chosen first: the last column of the
            // first row.
            v->setCurrentIndex(v->model()->index(0, v->model()->columnCount() - 1));
            klawiatura::czekaj(10);
            for (Qt::Key k : {Qt::Key_5, Qt::Key_Return, Qt::Key_F2, Qt::Key_Delete, Qt::Key_Insert})
                klawiatura::nacisnij(k);
            klawiatura::nacisnij(Qt::Key_Delete, Qt::ShiftModifier);
            klawiatura::nacisnij(Qt::Key_Delete, Qt::ControlModifier);
            // A digit followed by Enter would open an editor in a writable cell and commit the
            // value.
            klawiatura::wpisz(QStringLiteral("7\n"));
        }
        for (QLineEdit *e : forma.findChildren<QLineEdit *>()) {
            // Read-only edits are not skipped; they are expected to withstand the keys.
            if (!e->isVisible() || !e->isEnabled() || e->focusPolicy() == Qt::NoFocus)
                continue;
            e->setFocus();
            klawiatura::czekaj(5);
            klawiatura::nacisnij(Qt::Key_End);
            klawiatura::wpisz(QStringLiteral("9"));
            // The first Backspace takes back the typed 9 and the second removes a character that
            // was there before. A writable "12" goes through "129" and "12" to "1", while a
            // read-only field stays as it was.
            klawiatura::nacisnij(Qt::Key_Backspace);
            klawiatura::nacisnij(Qt::Key_Backspace);
        }
        return okna;
    }
};

TEST_P(PodgladSprawozdaniaTest, ShowsTheWorkstationsBufferedRowsReadOnlyAndWritesNothing)
{
    const Przypadek &p = GetParam();
    // An ASSERT inside the helper ends just the helper, so this wrapper is needed to stop the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(przygotujPrzypadek(p));
    const auto przed = stanBazy();

    // Filled while the form is open and checked after it has closed, when its widgets may no
    // longer exist.
    QString widoczne, poKlawiszach;
    QStringList komorkiPrzed, komorkiPo;
    QStringList aktywne, otwarteKlawiszem;
    bool zamkniety = false;
    bool otwarty = false;
    // The answer is queued before the opening because the message comes up ahead of the form.
    if (p.komunikat)
        odpowiedzi->dodaj(QString::fromUtf8(p.komunikat), QStringLiteral("OK"));
    const bool pokazany = podglad(wBuforze(p), otwarty, [&](QDialog &forma) {
        widoczne = teksty(forma);
        komorkiPrzed = komorki(forma);
        // Nothing that saves, approves, corrects or deletes is offered.
        for (QAbstractButton *b : forma.findChildren<QAbstractButton *>()) {
            const QString t = bezAmpersandu(b->text()).trimmed();
            const bool zmienia = t == QLatin1String("Usuń") || t == QLatin1String("Korekta") || t == QLatin1String("Zatwierdź")
                                 || t == QLatin1String("Zapisz") || t == QLatin1String("Otwórz")
                                 || b->objectName() == QLatin1String("NavPost") || b->objectName() == QLatin1String("NavEdit")
                                 || b->objectName() == QLatin1String("NavInsert") || b->objectName() == QLatin1String("NavDelete");
            // A changing button may exist as long as it is hidden or disabled. The window() check
            // leaves out buttons of other top-level windows that are merely children of the form.
            if (zmienia && b->window() == &forma && b->isVisibleTo(&forma) && b->isEnabled())
                aktywne << (b->objectName() + QLatin1Char(' ') + t + QLatin1Char(' ') + QString::fromLatin1(b->window()->metaObject()->className())
                            + QLatin1Char(' ') + QString::fromLatin1(b->parentWidget()->metaObject()->className()));
        }
        // The keys come after the first readings and before the second ones, so the two sets of
        // cells differ by what the keys did.
        otwarteKlawiszem = probujEdytowac(forma);
        poKlawiszach = teksty(forma);
        komorkiPo = komorki(forma);
        // Closing as "save and close" would: nothing to save.
        QPointer<QDialog> f(&forma);
        for (QAction *a : forma.findChildren<QAction *>())
            if (bezAmpersandu(a->text()) == QLatin1String("Zamknij i zapisz zmiany") && a->isEnabled()) {
                a->trigger();
                // Leaves the loop at once, since the triggered action may have destroyed the form
                // along with the remaining actions of the list.
                break;
            }
        // For forms without such an action, or where it left the form open, an ordinary close is
        // tried.
        if (f && f->isVisible())
            f->close();
        zamkniety = klawiatura::czekajNa([&] { return !f || !f->isVisible(); }, 8000);
        if (f && f->isVisible())
            f->hide();   // ends the form's modal loop, so that the test goes on
    });
    // These come first because without a form the gathered texts are empty, and the checks for
    // absent amounts would pass without having looked at anything.
    ASSERT_TRUE(otwarty) << nazwa(p).toStdString() << ": no form for the type";
    ASSERT_TRUE(pokazany) << nazwa(p).toStdString() << ": the form never showed";
    EXPECT_TRUE(zamkniety) << nazwa(p).toStdString() << ": the form would not close";

    EXPECT_TRUE(pokazuje(widoczne, kBufor)) << nazwa(p).toStdString() << " shows:\n" << widoczne.left(3000).toStdString();
    EXPECT_FALSE(pokazuje(widoczne, kBaza)) << nazwa(p).toStdString() << ": the database's row shown";
    EXPECT_FALSE(pokazuje(widoczne, kObcyBufor)) << nazwa(p).toStdString() << ": another workstation's row shown";
    EXPECT_TRUE(aktywne.isEmpty()) << nazwa(p).toStdString() << ": " << aktywne.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(komorkiPo, komorkiPrzed) << nazwa(p).toStdString() << ": a key changed a cell";
    EXPECT_TRUE(otwarteKlawiszem.isEmpty()) << nazwa(p).toStdString() << ": a key opened " << otwarteKlawiszem.join(QStringLiteral(", ")).toStdString();
    // The cell comparison above does not cover the edits, so the buffered amount is sought once
    // more in the whole text read after the keys.
    EXPECT_TRUE(pokazuje(poKlawiszach, kBufor)) << nazwa(p).toStdString();

    const auto po = stanBazy();
    QStringList zmienione;
    // A table absent from the first snapshot yields an empty array there, which equals no hash, so
    // a newly created table is reported as well.
    for (auto it = po.begin(); it != po.end(); ++it)
        if (przed.value(it.key()) != it.value())
            zmienione << it.key();
    EXPECT_TRUE(zmienione.isEmpty()) << nazwa(p).toStdString() << " wrote to: " << zmienione.join(QStringLiteral(", ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(KazdyTyp, PodgladSprawozdaniaTest, ::testing::ValuesIn(przypadki()),
                         [](const ::testing::TestParamInfo<Przypadek> &i) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, hence not the "Z/19" of nazwa(). The year keeps Z_19 and
                             // Z_07 distinct, and names must not repeat.
                             return (i.param.typ + QStringLiteral("_") + QString::fromLatin1(i.param.rok)).toStdString();
                         });
