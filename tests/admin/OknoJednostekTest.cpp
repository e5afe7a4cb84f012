// The main window's launcher of the units management window: enabled for
// the administrator, and the window's unit list rebuilt after the units
// were changed.
#include "shell/OknoFixture.h"

#include "admin/fmWizDodajJB.h"
#include "admin/fmZarzadzJB.h"
#include "core/ui/OknoPleaseWait.h"
#include "core/ui/WizardNotebook.h"

#include <QLineEdit>
#include <QTabWidget>

namespace {

class OknoJednostek : public OknoFixture {};

TEST_F(OknoJednostek, ListaJednostekOkreslonaPoZmianach)
{
    ASSERT_TRUE(sesjaZDanymi());
    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    QPushButton *b = przycisk("BtnWymDan");
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isEnabled());
    ASSERT_EQ(lista().recordCount(), 4);
    UstawPokazywanieModalne([](QDialog &d) {
        if (auto *w = qobject_cast<TfrmWizDodajJB *>(&d)) {
            w->edURZAD->setText(QStringLiteral("Żłobek Miejski"));
            w->edREGON->setText(QStringLiteral("012345675"));
            w->wzrdDodajJB->NextClick();
            w->wzrdDodajJB->NextClick();
            return d.result();
        }
        auto *o = qobject_cast<TfrmZarzadzJB *>(&d);
        EXPECT_TRUE(o);
        if (!o)
            return int(QDialog::Rejected);
        o->btnDodaj->click();
        o->btnZamknij->click();
        return d.result();
    });
    b->click();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    // The wait window of rewriting the units into the periods went with the work.
    EXPECT_EQ(PleaseWait::PleaseWaitFrm(), nullptr);
    // The new unit (the first free identifier) is in the session period's list.
    EXPECT_EQ(lista().recordCount(), 5);
    EXPECT_TRUE(lista().locate("ID_JB", 4));
    EXPECT_EQ(lista().fieldByName("NAZWA").asString().trimmed(), QStringLiteral("Żłobek Miejski"));
}

} // namespace
