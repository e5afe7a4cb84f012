// The budget part chooser: OK takes the chosen part, Cancel keeps the caller's.
#include "reports/framework/formularz/fmWyborCzesc.h"

#include "core/ScriptedUi.h"
#include "platform/db/Query.h"
#include "platform/dbui/DataGrid.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QTimer>

namespace {

using namespace testing_support;

// The chooser is modal and blocks its caller, so each test queues an answer with odpowiedz before
// opening it. The queued answer notes the part the window opened on, moves the cursor and closes
// the window. The test then checks the returned flag and the caller's id and code.
class WyborCzesciTest : public ScriptedUi {
protected:
    TempDatabase baza;
    void SetUp() override
    {
        ScriptedUi::SetUp();
        wykonaj(baza.db(), "CREATE TABLE S_CZESCIB (CZB_ID INTEGER NOT NULL, CZESCBUDZET VARCHAR(5), NAZWA VARCHAR(254))");
        int id = 1;
        for (const char *kod : {"08", "19", "85/10"})
            wykonaj(baza.db(), "INSERT INTO S_CZESCIB (CZB_ID, CZESCBUDZET, NAZWA) VALUES (?, ?, ?)",
                    {id++, QString::fromLatin1(kod), QStringLiteral("Część ") + QString::fromLatin1(kod)});
    }
    // Answers the chooser once it shows: moves by `krok` rows and accepts or cancels.
    void odpowiedz(int krok, bool ok, int *widziany)
    {
        // Fires only once the dialog's own event loop runs. The pointer is copied into the lambda,
        // so its target must live until then.
        QTimer::singleShot(0, [=] {
            auto *okno = qobject_cast<TfmWyborCz *>(QApplication::activeModalWidget());
            if (!okno)
                return;
            *widziany = okno->Czesci->fieldByName(QStringLiteral("CZB_ID")).asInteger();
            okno->Czesci->moveBy(krok);
            ok ? okno->accept() : okno->reject();
        });
    }
};

TEST_F(WyborCzesciTest, OkTakesTheChosenPartCancelKeepsTheCallers)
{
    int id = 2;
    QString kod = QStringLiteral("stary");
    int widziany = 0;
    // From part 2 one row forward is part 3, "85/10".
    odpowiedz(1, true, &widziany);
    EXPECT_TRUE(fmWyborCzesc::WybierzCzescBudzetu(baza.db(), id, kod));
    EXPECT_EQ(widziany, 2);   // it opened on the caller's part
    EXPECT_EQ(id, 3);
    EXPECT_EQ(kod, QStringLiteral("85/10"));

    // Moves two rows away before cancelling, so a choice that leaked through would change the id.
    odpowiedz(-2, false, &widziany);
    EXPECT_FALSE(fmWyborCzesc::WybierzCzescBudzetu(baza.db(), id, kod));
    EXPECT_EQ(widziany, 3);
    EXPECT_EQ(id, 3);
    EXPECT_EQ(kod, QStringLiteral("85/10"));
}

} // namespace
