// The conversation layer: the DDE client's waits, retries and error rule
// against a server that records what it is sent, the spreadsheet client's
// commands and reply parsing, and the spreadsheet client against the
// in-process spreadsheet.
#include "Openpyxl.h"

#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"
#include "platform/excel/AplikacjaArkusza.h"
#include "platform/excel/ExcelDDEClient.h"
#include "platform/excel/UslugiExcel.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What a test server was sent and is to answer; it outlives the server.
struct StanSerwera {
    // The answer to commands and to inserted data alike; false makes the server refuse both while
    // still recording them.
    bool przyjmuje = true;
    // Zero means that the server does not end itself.
    int konczyPo = 0;   // the server ends itself after that many commands
    QStringList polecenia;
    QStringList tematy;
    QStringList wstawienia;
    // Replies by item name; an item without an entry is refused, which differs from an entry
    // holding an empty text.
    QMap<QString, QString> odpowiedzi;
    int zapytania = 0;
};

// A server that answers what the test says and records what it is sent.
class SerwerTestowy : public excel::SerwerDde {
public:
    // Keeps a reference, so the state must live longer than any server made over it. Tests can
    // thus change the answers and read the records while the client owns the conversation.
    explicit SerwerTestowy(StanSerwera &stan) : s(stan) {}
    QString Usluga() const override { return QStringLiteral("Excel"); }
    bool MaTemat(const QString &) const override { return !zakonczony; }
    bool Wykonaj(const QString &temat, const QString &p) override
    {
        s.polecenia << p;
        s.tematy << temat;
        // The count is the length of the recorded list, including the command just added. With
        // konczyPo at 2 the second command is still recorded and answered, and ends the server. A
        // test has to clear the list before it starts a new count.
        if (s.konczyPo > 0 && s.polecenia.size() >= s.konczyPo)
            zakonczony = true;
        return s.przyjmuje;
    }
    bool Wstaw(const QString &, const QString &e, const QString &d) override
    {
        s.wstawienia << e + QLatin1Char('=') + d;
        return s.przyjmuje;
    }
    std::optional<QString> Podaj(const QString &, const QString &e) override
    {
        // Counted before the lookup, so refused requests are included.
        ++s.zapytania;
        if (!s.odpowiedzi.contains(e))
            return std::nullopt;
        return s.odpowiedzi.value(e);
    }
    bool Zakonczony() const override { return zakonczony; }
    QString OpisBledu() const override { return QStringLiteral("odmowa"); }

private:
    StanSerwera &s;
    // Belongs to the one server and not to the shared state: a server started later is running
    // again, although it goes on with the same records.
    bool zakonczony = false;
};

// Connects a client to the test server through a real manager. The state is declared before the
// manager and the client, and so is destroyed after them, as the servers refer to it.
class KlientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Takes the place of starting a program: the manager calls this with the command line,
        // which is noted in uruchomione, and talks to the server it returns.
        mgr.UstawProgram([this](const QString &wiersz) {
            uruchomione << wiersz;
            return std::make_unique<SerwerTestowy>(stan);
        });
    }

    TExcelDDEClient &polaczony()
    {
        klient.SetDdeMgrClient(&mgr);
        // Errors end up in bledy as long as the client is not told to raise them; after
        // SetErrorProcessed(true) they come as exceptions instead.
        klient.OnError = [this](const std::exception &e) { bledy << QString::fromUtf8(e.what()); };
        klient.Connect();
        EXPECT_TRUE(klient.Active());
        return klient;
    }

    StanSerwera stan;
    TDdeMgrClient mgr;
    TExcelDDEClient klient;
    StanSerwera *serwer = &stan;
    QStringList uruchomione;
    QStringList bledy;
};

} // namespace

TEST_F(KlientTest, OpeningAConversationStartsTheProgramOrFailsByTheRule)
{
    TDDEClient k;
    // The size reads back as one more than the value set: 4096 gives 4097, and the default follows
    // the same pattern.
    EXPECT_EQ(k.RequestDataSize(), 1025u);
    k.SetRequestDataSize(4096);
    EXPECT_EQ(k.RequestDataSize(), 4097u);
    EXPECT_EQ(k.WaitLimit(), 8u);
    EXPECT_EQ(k.TimeOutTransaction(), 1000u);
    QStringList bledyK;
    k.OnError = [&](const std::exception &e) { bledyK << QString::fromUtf8(e.what()); };

    // nothing to talk to
    k.SetDdeMgrClient(&mgr);
    // With a manager but neither service nor topic, opening fails before any program is started.
    EXPECT_FALSE(k.OpenLink());
    EXPECT_TRUE(uruchomione.isEmpty());
    // the command line made of the service and the topic starts the server
    k.SetDDEService(QStringLiteral("Excel"));
    k.SetDDETopic(QStringLiteral("System"));
    EXPECT_TRUE(k.OpenLink());
    EXPECT_EQ(uruchomione, QStringList{QStringLiteral("Excel System")});
    EXPECT_TRUE(k.Active());
    EXPECT_EQ(k.DdeFmt(), TDDEClient::CF_TEXT);
    // without an instance the handles cannot be made
    TDDEClient bez;
    bez.OnError = [&](const std::exception &e) { bledyK << QString::fromUtf8(e.what()); };
    bez.SetDDEService(QStringLiteral("Excel"));
    bez.SetDDETopic(QStringLiteral("System"));
    EXPECT_FALSE(bez.OpenLink());
    ASSERT_FALSE(bledyK.isEmpty());
    EXPECT_EQ(bledyK.last(), "DDE Client Error - 16387 DMLERR_DLL_NOT_INITIALIZED");
    // The count is noted first, so that the comparison shows that a client without a conversation
    // answers with an empty text and sends the server nothing.
    const int zapytania = serwer->zapytania;
    EXPECT_EQ(bez.RequestData(QStringLiteral("Topics")), QString());
    EXPECT_EQ(serwer->zapytania, zapytania);
    // the same error raised when the client asks for it
    bez.SetErrorProcessed(true);
    EXPECT_THROW(bez.OpenLink(), Exception);

    // an instance that goes ends its conversations and is forgotten by them
    auto krotki = std::make_unique<TDdeMgrClient>();
    krotki->UstawProgram([this](const QString &) { return std::make_unique<SerwerTestowy>(stan); });
    TDDEClient rozmowa;
    rozmowa.SetDdeMgrClient(krotki.get());
    rozmowa.SetDDEService(QStringLiteral("Excel"));
    rozmowa.SetDDETopic(QStringLiteral("System"));
    ASSERT_TRUE(rozmowa.OpenLink());
    // Destroying the manager while the conversation is open must clear the client's pointer to it.
    // The calls after this would otherwise go through a manager that no longer exists.
    krotki.reset();
    EXPECT_FALSE(rozmowa.Active());
    EXPECT_EQ(rozmowa.DdeMgrClient(), nullptr);
    EXPECT_FALSE(rozmowa.ExecuteMacro(QStringLiteral("[A()]")));
}

TEST_F(KlientTest, RefusedCommandsAreTriedWaitLimitPlusTwoTimes)
{
    polaczony();
    serwer->przyjmuje = false;
    EXPECT_FALSE(klient.ExecuteMacro(QStringLiteral("[X()]")));
    // The default limit of 8 gives 8 + 2 = 10 tries, and the limit of 3 set below gives 3 + 2 = 5.
    // Each try reaches the server, so the recorded commands count them.
    EXPECT_EQ(serwer->polecenia.size(), 10);
    ASSERT_FALSE(bledy.isEmpty());
    // The report of the exhausted limit comes after the errors of the single tries, which is why
    // it is looked for at the end of the list and the other one anywhere in it.
    EXPECT_EQ(bledy.last(), "Excel DDE Client Error 1000 End Wait limit while execute macro: [X()]");
    EXPECT_TRUE(bledy.contains("DDE Client Error - 16393 DMLERR_NOTPROCESSED"));
    EXPECT_EQ(klient.OpisBleduSerwera(), "odmowa");

    serwer->polecenia.clear();
    klient.SetWaitLimit(3);
    EXPECT_FALSE(klient.Poke(QStringLiteral("W1K1"), QStringLiteral("x")));
    EXPECT_EQ(serwer->wstawienia.size(), 5);
    EXPECT_EQ(bledy.last(), "Excel DDE Client Error 1003 End Wait limit while Poke x to Item W1K1");

    klient.SetErrorProcessed(true);
    EXPECT_THROW(klient.ExecuteMacro(QStringLiteral("[X()]")), Exception);
    // Back to collecting, because the next part reads the errors from bledy.
    klient.SetErrorProcessed(false);

    // a server that ends meanwhile: the tries stop without the report
    serwer->polecenia.clear();
    bledy.clear();
    serwer->konczyPo = 2;
    EXPECT_FALSE(klient.ExecuteMacro(QStringLiteral("[X()]")));
    EXPECT_EQ(serwer->polecenia.size(), 2);
    EXPECT_FALSE(klient.Active());
    EXPECT_FALSE(bledy.join(QLatin1Char('\n')).contains(QStringLiteral("End Wait limit")));
}

TEST_F(KlientTest, AnAsynchronousCommandIsWaitedForByTheNextOne)
{
    polaczony();
    klient.SetTimeOutTransaction(TDDEClient::TIMEOUT_ASYNC);
    // Success here means only that the command was handed over; WaitStat stays true until its
    // completion is taken in. The poke that follows has to wait for that first, and afterwards
    // nothing is pending and no error was reported.
    EXPECT_TRUE(klient.ExecuteMacro(QStringLiteral("[A()]")));
    EXPECT_TRUE(klient.WaitStat());   // until the completion arrives
    EXPECT_TRUE(klient.PokeCell(1, 1, QStringLiteral("x")));
    EXPECT_FALSE(klient.WaitStat());
    EXPECT_TRUE(bledy.isEmpty()) << bledy.join(QLatin1Char('\n')).toStdString();
}

TEST_F(KlientTest, RepliesOfTheSpreadsheetParsed)
{
    polaczony();
    // A selection comes as [book]sheet!address, with quotes around book and sheet when the names
    // hold spaces. The three getters cut their part out of the same reply, and the quotes must not
    // remain in the names.
    serwer->odpowiedzi[QStringLiteral("Selection")] = QStringLiteral("[Book1]Sheet1!R1C1:R100C100");
    EXPECT_EQ(klient.SelectionAddress(), "R1C1:R100C100");
    EXPECT_EQ(klient.ActiveSheetName(), "Sheet1");
    EXPECT_EQ(klient.ActiveBookName(), "Book1");
    serwer->odpowiedzi[QStringLiteral("Selection")] = QStringLiteral("'[My Book.xls]My Sheet'!W1K1");
    EXPECT_EQ(klient.ActiveSheetName(), "My Sheet");
    EXPECT_EQ(klient.ActiveBookName(), "My Book.xls");
    EXPECT_EQ(klient.SelectionAddress(), "W1K1");
    // Asking for the active sheet's name does not move the conversation to that sheet.
    EXPECT_EQ(klient.DDETopic(), "System");

    serwer->odpowiedzi[QStringLiteral("W2K3")] = QStringLiteral("abc\r\n");
    EXPECT_EQ(klient.CellValue(2, 3), "abc");
    klient.SetStripCRLF(false);
    EXPECT_EQ(klient.CellValue(2, 3), "abc\r\n");

    // Points are given as column, then row, while the address has the row first: W2K3 is row 2,
    // column 3 and becomes {3, 2}. A single cell gives two equal corners, and of a list separated
    // by a semicolon the first area counts. Whole rows have column 0 and whole columns row 0, so
    // W1:W7 is {0, 1} to {0, 7}.
    const struct {
        const char *odwolanie;
        TPunktKomorki lewyGorny;
        TPunktKomorki prawyDolny;
    } zakresy[] = {
        {"[B]S!W2K3:W10K5", {3, 2}, {5, 10}},
        {"[B]S!R4C2", {2, 4}, {2, 4}},
        {"[B]S!R1C1;R5C5", {1, 1}, {1, 1}},
        {"[B]S!W1:W7", {0, 1}, {0, 7}},
        {"'[B]Mój arkusz'!K2:K4", {2, 0}, {4, 0}},
    };
    for (const auto &z : zakresy) {
        SCOPED_TRACE(z.odwolanie);
        TPunktKomorki lg, pd;
        serwer->odpowiedzi[QStringLiteral("Selection")] = QString::fromUtf8(z.odwolanie);
        klient.SelectionBounds(lg, pd);
        EXPECT_EQ(lg, z.lewyGorny);
        EXPECT_EQ(pd, z.prawyDolny);
    }
    TPunktKomorki lg, pd;
    // A wrong separator, an unknown letter in the second corner and a missing second corner all
    // give the format error.
    for (const char *zle : {"[B]S!R1C1-R2C2", "[B]S!R1C1:X2", "[B]S!R1C1:"}) {
        try {
            TExcelDDEClient::ParseReference(QString::fromUtf8(zle), lg, pd);
            ADD_FAILURE() << zle;
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), "Excel DDE Client Error : Bad Cell format") << zle;
        }
    }
    // The letters are right but the row number is missing, so the conversion of the number fails
    // and a different exception type arrives.
    EXPECT_THROW(TExcelDDEClient::ParseReference(QStringLiteral("[B]S!RC1"), lg, pd), EConvertError);
}

TEST_F(KlientTest, CommandsAsTheSpreadsheetReceivesThem)
{
    polaczony();
    // Commands without a sheet name take the active sheet from this reply, so the copy with empty
    // arguments below names Dochody.
    serwer->odpowiedzi[QStringLiteral("Selection")] = QStringLiteral("[Book1]Dochody!W1K1");
    // The name is trimmed and put in capitals before it is sent: " dochody " goes out as
    // "DOCHODY".
    klient.WorkbookSelect(QStringLiteral(" dochody "));
    EXPECT_EQ(klient.WorkbookCopy(QString(), QString(), -1), true);
    // A position of -1 leaves the third argument out, while 2 in the next call is sent.
    klient.WorkbookCopy(QStringLiteral("A"), QStringLiteral("B"), -1);
    klient.WorkbookCopy(QStringLiteral("A"), QStringLiteral("B"), 2);
    // Of the two corners, widths use the columns, 1 to 7 as K1:K7, and heights use the rows, 1 to
    // 30 as W1:W30.
    klient.StandardColumnWidths({1, 1}, {7, 1});
    klient.StandardRowHeights({1, 1}, {7, 30});
    // Row 0 here and column 0 in the range are refused by the client itself: the list below holds
    // six commands and neither of these.
    EXPECT_FALSE(klient.SelectCell(0, 5));
    EXPECT_FALSE(klient.SelectRange({1, 1}, {0, 4}));
    EXPECT_EQ(serwer->polecenia, (QStringList{
                                     QStringLiteral("[WORKBOOK.SELECT(\"DOCHODY\")]"),
                                     QStringLiteral("[WORKBOOK.COPY(\"Dochody\")]"),
                                     QStringLiteral("[WORKBOOK.COPY(\"A\", \"B\")]"),
                                     QStringLiteral("[WORKBOOK.COPY(\"A\", \"B\", 2)]"),
                                     QStringLiteral("[COLUMN.WIDTH(10.000000, \"K1:K7\", TRUE)]"),
                                     QStringLiteral("[ROW.HEIGHT(10.000000, \"W1:W30\", TRUE)]"),
                                 }));
    EXPECT_EQ(serwer->tematy.last(), "Dochody");   // the conversation follows the active sheet

    // Arguments are placed by position, so one left out before a given one keeps its comma: with
    // no reference and type 0 the standard size 9 still stands fifth. Trailing ones are dropped. A
    // size of -1 is written as it is and turns the standard flag to TRUE even when standard is
    // false.
    const struct {
        const char *odwolanie;
        bool standard;
        double rozmiar;
        // Zero leaves the type out.
        int typ;
        // A value of -1 leaves the standard size out.
        double standardowy;
        const char *argumenty;
    } rozmiary[] = {
        {"", false, 12.5, 0, 9, "12.500000, , FALSE, , 9.000000"},
        {"K2", false, -1, 0, -1, "-1, \"K2\", TRUE"},
        {"W1:W3", false, 20, 2, -1, "20.000000, \"W1:W3\", FALSE, 2"},
        {"K1", true, 8.43, 0, -1, "8.430000, \"K1\", TRUE"},
    };
    for (const auto &r : rozmiary)
        EXPECT_EQ(TExcelDDEClient::ArgumentyRozmiaru(QString::fromUtf8(r.odwolanie), r.standard, r.rozmiar, r.typ,
                                                     r.standardowy),
                  QString::fromUtf8(r.argumenty));

    // error dialogs are switched only while connected
    TExcelDDEClient nowy;
    nowy.SetIgnoreErrors(true);
    EXPECT_FALSE(nowy.IgnoreErrors());
    klient.SetIgnoreErrors(true);
    EXPECT_TRUE(klient.IgnoreErrors());
    EXPECT_EQ(serwer->polecenia.last(), "[ERROR(0)]");
}

TEST(Polecenia, CommandStringsSplitIntoCommandsAndArguments)
{
    // Blanks before and between commands are allowed, names come out in capitals, and a doubled
    // quote inside a text stands for one. An argument left empty is nullopt, so it can be told
    // from an empty text.
    const auto l = excel::czytajPolecenia(QStringLiteral(" [app.activate][FORMULA(\"=CELL(\"\"width\"\")\", \"W2K3\")] [COLUMN.WIDTH(10, , TRUE)]"));
    ASSERT_TRUE(l.has_value());
    ASSERT_EQ(l->size(), 3);
    EXPECT_EQ(l->at(0).nazwa, "APP.ACTIVATE");
    EXPECT_TRUE(l->at(0).argumenty.isEmpty());
    EXPECT_EQ(l->at(1).argumenty, (QList<std::optional<QString>>{QStringLiteral("=CELL(\"width\")"), QStringLiteral("W2K3")}));
    EXPECT_EQ(l->at(2).argumenty, (QList<std::optional<QString>>{QStringLiteral("10"), std::nullopt, QStringLiteral("TRUE")}));
    // Refused as a whole: an empty string, a command without brackets, a missing closing bracket,
    // an unclosed text, a command without a name, and text after the last bracket.
    for (const char *zle : {"", "SELECT(\"W1K1\")", "[SELECT(\"W1K1\")", "[SELECT(\"W1K1)]", "[(1)]", "[A(1)] x"})
        EXPECT_FALSE(excel::czytajPolecenia(QString::fromUtf8(zle)).has_value()) << zle;
}

TEST(Arkusz, TheSpreadsheetClientOnTheInProcessSpreadsheet)
{
    QTemporaryDir folder;
    const QString wzor = folder.filePath(QStringLiteral("wzor.xlsx"));
    openpyxl::utworz(wzor, QStringLiteral(R"PY(
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Dane"
ws["B2"] = "x"
ws.column_dimensions["C"].width = 14
wb.create_sheet("Inny")
wb.save(plik)
)PY"));
    QStringList pokazane;
    uslugi().daj<UslugiExcel>().PokazSkoroszyt = [&](const QString &plik) {
        pokazane << plik;
        return true;
    };
    // No program is set on this manager, so connecting starts the in-process spreadsheet instead
    // of a test server.
    TDdeMgrClient mgr;
    TExcelDDEClient k;
    k.SetDdeMgrClient(&mgr);
    EXPECT_FALSE(k.IsServerRunning());
    k.Connect();
    ASSERT_TRUE(k.Active());
    EXPECT_TRUE(k.IsServerRunning());

    ASSERT_TRUE(k.OpenWorkbook(wzor));
    EXPECT_EQ(k.ActiveBookName(), "wzor.xlsx");
    EXPECT_EQ(k.Topics(), (QStringList{QStringLiteral("[wzor.xlsx]Dane"), QStringLiteral("[wzor.xlsx]Inny"), QStringLiteral("System")}));
    EXPECT_FALSE(k.OpenWorkbook(wzor));   // one workbook of a name
    EXPECT_TRUE(k.OpisBleduSerwera().contains(QStringLiteral("jest już otwarty")));

    k.WorkbookSelect(QStringLiteral("inny"));
    EXPECT_EQ(k.ActiveSheetName(), "Inny");
    EXPECT_EQ(k.DDETopic(), "Inny");
    k.WorkbookSelect(QStringLiteral("Dane"));
    ASSERT_TRUE(k.SelectCell(3, 2));
    EXPECT_EQ(k.SelectionAddress(), "W3K2");
    EXPECT_EQ(k.SelectionReference(), "[wzor.xlsx]Dane!W3K2");
    // The text is taken as a number despite its leading blanks and decimal point, and reads back
    // with a decimal comma and without the trailing zero.
    EXPECT_TRUE(k.PokeSelection(QStringLiteral("         1234.50")));
    EXPECT_EQ(k.SelectionValue(), "1234,5");
    EXPECT_EQ(k.CellValue(2, 2), "x");
    EXPECT_FALSE(k.PokeCell(2, 0, QStringLiteral("x")));

    // the width of the selected column, read through a formula cell that goes again
    ASSERT_TRUE(k.Select(QStringLiteral("K3")));
    // Measuring must leave no trace: the selection is checked next to be K3 again, and the last
    // cell further down is still at column 2, row 3, which would be different if the helper
    // formula had stayed.
    EXPECT_EQ(k.SelectedColumnWidth(), 14);
    EXPECT_EQ(k.SelectionAddress(), "K3");
    ASSERT_TRUE(k.ColumnWidth(QStringLiteral("K3"), false, 20.4, 0, -1));
    // The width read this way is a whole number, so 20.4 comes back as 20.
    EXPECT_EQ(k.SelectedColumnWidth(), 20);
    TPunktKomorki ostatnia;
    EXPECT_TRUE(k.LastCell(ostatnia));
    // Column 2, row 3 is the cell filled above. The width set on column 3 does not count as
    // content.
    EXPECT_EQ(ostatnia, (TPunktKomorki{2, 3}));

    // emptied: contents and formats; the callback gets the cleared range
    TPunktKomorki lg, pd;
    EXPECT_TRUE(k.ClearSheet([&](const TPunktKomorki &a, const TPunktKomorki &b) {
        lg = a;
        pd = b;
    }));
    EXPECT_EQ(lg, (TPunktKomorki{1, 1}));
    EXPECT_EQ(pd, (TPunktKomorki{2, 3}));
    EXPECT_EQ(k.CellValue(2, 2), QString());

    // shown once it is saved, and once only
    EXPECT_FALSE(k.AppActivate());
    const QString wynik = folder.filePath(QStringLiteral("wynik.xlsx"));
    // The blanks around the path are removed before saving. From here on the workbook has a file,
    // which is what showing it requires.
    ASSERT_TRUE(k.SaveAs(QStringLiteral(" %1 ").arg(wynik)));
    EXPECT_EQ(k.ActiveBookName(), "wynik.xlsx");
    EXPECT_TRUE(k.AppMaximize());
    EXPECT_TRUE(k.AppActivate());
    // Maximizing and activating both succeed, yet the file is handed over a single time.
    EXPECT_EQ(pokazane, QStringList{wynik});
    EXPECT_TRUE(QFile::exists(wynik));

    // a file that is no workbook: refused with the reason
    const QString zly = folder.filePath(QStringLiteral("zly.xlsx"));
    QFile f(zly);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    EXPECT_FALSE(k.OpenWorkbook(zly));
    EXPECT_TRUE(k.OpisBleduSerwera().contains(QStringLiteral("nie jest skoroszytem xlsx")));

    // quitting ends the program and the conversation
    EXPECT_TRUE(k.ExecuteMacro(QStringLiteral("[ERROR(FALSE)][QUIT()]")));
    EXPECT_FALSE(k.Active());
    EXPECT_FALSE(k.IsServerRunning());
}
