// A fresh installation from the first start to the login: the pre-built
// database (built by the start on the local storage), the first-run wizard
// choosing the JST, the parameters window, the new-period wizard opening the
// first period, and the session standing on that period and JST.
#include "AdminFixture.h"

#include "admin/NowyOkres.h"
#include "admin/Param.h"
#include "admin/StartWiz.h"
#include "shell/StartProgramu.h"
#include "shell/UserPass.h"
#include "core/ui/WizardNotebook.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

class PierwszyStartTest : public AdminFixture {};

TEST_F(PierwszyStartTest, OdPustejBazyDoLogowania)
{
    QDir(folderDanych()).removeRecursively();
    if (serwer())
        zbudujBaze();
    QStringList kroki;
    prowadz([&](QDialog &d) {
        if (auto *f = qobject_cast<TfrmStartWiz *>(&d)) {
            kroki << "kreator";
            f->rgTypJst->button(StartWiz::Gmina)->click();
            f->wzrdStart->NextClick();
            for (const char *nazwa : {"dolnośląskie", "bolesławiecki", "Bolesławiec"}) {
                QTableWidget *t = f->wzrdStart->currentWidget()->findChild<QTableWidget *>();
                t->setCurrentCell(wierszListy(t, QString::fromUtf8(nazwa)), 0);   // the first "Bolesławiec": the town
                f->wzrdStart->NextClick();
            }
            dialogs->answer(ui::Button::Yes);
            f->wzrdStart->NextClick();
        } else if (auto *f = qobject_cast<TFrmParam *>(&d)) {
            kroki << "parametry";
            EXPECT_TRUE(f->Edytowalne()) << "the installation's data can be entered before anyone logs in";
            f->dbeURZAD->setText("Urząd Miasta Bolesławiec");
            f->dbeMIEJSC->setText("Bolesławiec");
            f->dbeULICA->setText("Rynek 41");
            f->dbeKODPOCZ->setText("59-700");
            f->dbePOCZTA->setText("Bolesławiec");
            f->dbeKONTAKT->setText("Jan Kowalski");
            f->dbeTELEFON->setText("75 645 64 00");
            f->BtnClose->click();
        } else if (auto *f = qobject_cast<TfrmNowyOkres *>(&d)) {
            kroki << "okres";
            EXPECT_TRUE(f->ChkPrzepiszPlan->isHidden());
            f->eRok->setValue(2019);
            f->cOkres->setCurrentText("IV kwartał");
            f->wzrdNowyOkres->NextClick();
            f->wzrdNowyOkres->NextClick();
        } else if (auto *f = qobject_cast<TfrmUserPass *>(&d)) {
            kroki << "logowanie";
            f->eUser->setText(QStringLiteral("admin"));
            d.accept();
        } else {
            ADD_FAILURE() << "nieoczekiwane okno " << d.metaObject()->className();
            d.reject();
        }
        return d.result();
    });
    TStartProgramu start(logger.get());
    ASSERT_TRUE(start.Uruchom()) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(kroki, (QStringList{"kreator", "parametry", "okres", "logowanie"}));

    TdtmMainJB *s = dmMainJB::dtmMainJB();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->MemMain->fieldByName("ROK").asString(), "19");
    EXPECT_EQ(s->MemMain->fieldByName("OKRES").asString(), "4");
    EXPECT_EQ(s->MemMain->fieldByName("ID_JST").asInteger(), jst);
    EXPECT_EQ(s->MemMain->fieldByName("NAZWA").asString(), "Bolesławiec");
    EXPECT_EQ(s->MemMain->fieldByName("Wojewodztwo").asString(), "dolnośląskie");

    dmMainJB::ZwolnijDtmMainJB();
    const auto p = wiersze("SELECT IDJST, TYPJST, TYPGMINY FROM PARAMS");
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0][0].toInt(), jst);
    EXPECT_EQ(tekst(p[0][1]), "G");
    EXPECT_EQ(tekst(p[0][2]), "gmina miejska");
    zamknijPomocnicza();
    EXPECT_EQ(tekst(wartosc("SELECT ULICA FROM JSTDOP WHERE ID_JST=? AND OBSLUG='T'", {jst})), "Rynek 41");
    EXPECT_EQ(licz("OKRESD", "ROK='19' AND OKRES='4' AND OKRES2=0 AND OPOTW='B'"), 1);
    EXPECT_EQ(licz("JSTOBS", "ROK='19' AND OKRES='4' AND ID_JST=?", {jst}), 1);

    // The installation's pseudo-units, the same on both storages: in the unit
    // versions, and in the first period's unit list.
    QStringList pozorne;
    for (const QVariantList &w : wiersze("SELECT ID_JB, ID_JST, URZAD, TYP_JB, EDYCJA, DPOCZ, DKON FROM JBDOP WHERE ID_JB >= 90000 "
                                         "ORDER BY ID_JB"))
        pozorne << QStringList{tekst(w[0]), tekst(w[1]), tekst(w[2]), tekst(w[3]), tekst(w[4]),
                               w[5].toDate().toString(Qt::ISODate), w[6].toDate().toString(Qt::ISODate)}
                       .join('|');
    const QString j = QString::number(jst);
    EXPECT_EQ(pozorne, (QStringList{"90000|" + j + "|jednostki budżetowe|G|T|2002-12-31|2080-12-31",
                                    "90001|" + j + "|zakłady budżetowe|G|T|2002-12-31|2080-12-31",
                                    "90002|" + j + "|gospodarstwa pomocnicze jednostek budżetowych|G|T|2002-12-31|2080-12-31"}));
    QStringList wOkresie;
    for (const QVariantList &w : wiersze("SELECT ID_JB, NAZWA, TYP_JB FROM JBOBS WHERE ROK='19' AND OKRES='4' AND ID_JST=? ORDER BY ID_JB",
                                         {jst}))
        wOkresie << tekst(w[0]) + '|' + tekst(w[1]) + '|' + tekst(w[2]);
    EXPECT_EQ(wOkresie, (QStringList{"90000|jednostki budżetowe|G", "90001|zakłady budżetowe|G",
                                     "90002|gospodarstwa pomocnicze jednostek budżetowych|G"}));
    zamknijPomocnicza();
}

} // namespace
