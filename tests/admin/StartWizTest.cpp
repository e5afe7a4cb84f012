// The first-run wizard on the pre-built database: the lists of the JST
// dictionary, the installation row written for each kind of JST, the JST's
// address row, and the answers of the final question.
#include "AdminFixture.h"

#include "admin/StartWiz.h"
#include "core/ui/WizardNotebook.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace {

// Two helpers carry these tests: bezInstalacji gives a session whose PARAMS table is empty, and
// przejdz works the wizard as far as its summary. A test first hands prowadz a handler and then
// calls StartWiz::PierwszeUruchomienie, which shows the wizard the handler works. What the handler
// learns comes back through locals captured by reference, and the tables are checked after the
// call returns.
class StartWizTest : public AdminFixture {
protected:
    // A session on an installation whose PARAMS row is then removed: the
    // database as the first start finds it.
    TdtmMainJB *bezInstalacji()
    {
        TdtmMainJB *s = instalacja();
        sql("DELETE FROM PARAMS");
        zamknijPomocnicza();
        return s;
    }

    // Works the wizard: the kind, then on each list page the named row.
    // Returns false when a row was not found.
    static bool przejdz(TfrmStartWiz *f, int rodzaj, const QStringList &wybory)
    {
        // The StartWiz constants serve as button ids of the group, and QButtonGroup::button
        // returns null for an unknown id, so the kind passed in must be one of them.
        f->rgTypJst->button(rodzaj)->click();
        f->wzrdStart->NextClick();
        // The names follow the order of the pages: a commune needs three (voivodeship, county,
        // commune), a voivodeship one. The table is looked up anew in each pass because NextClick
        // has changed the current page.
        for (const QString &nazwa : wybory) {
            QTableWidget *t = f->wzrdStart->currentWidget()->findChild<QTableWidget *>();
            // A page without a table gives -1, the same as a name missing from the list, so both
            // end the walk with false.
            const int w = t ? wierszListy(t, nazwa) : -1;
            if (w < 0)
                return false;
            t->setCurrentCell(w, 0);
            f->wzrdStart->NextClick();
        }
        // Being on the last page shows that the kind asked for exactly as many lists as there were
        // names; with a name too few the result is false.
        return f->wzrdStart->JestOstatniaStrona();
    }
};

TEST_F(StartWizTest, ParametryDlaKazdegoRodzajuJst)
{
    // For the territorial units IDJST is WK, PK, GK and GT run together as a number: 02, 01, 06
    // and 2 give 0201062, stored as 201062. The union's 999001 is instead the ID_JST of the row
    // inserted below. Columns that don't apply stay empty, hence the trailing semicolons.
    const struct {
        const char *opis;
        int rodzaj;
        QStringList wybory;
        const char *oczekiwane;   // TYPJST;IDJST;WK;PK;GK;GT;PT;NAZWA;WOJEWODZTWO;POWIAT;GMINA;TYPGMINY
    } przypadki[] = {
        {"gmina", StartWiz::Gmina, {"dolnośląskie", "bolesławiecki", "Warta Bolesławiecka"},
         "G;201062;02;01;06;2;1;Warta Bolesławiecka;dolnośląskie;bolesławiecki;Warta Bolesławiecka;gmina wiejska"},
        {"powiat", StartWiz::Powiat, {"mazowieckie", "warszawski zachodni"},
         "P;1432000;14;32;00;0;1;warszawski zachodni;mazowieckie;warszawski zachodni;;"},
        {"miasto na prawach powiatu", StartWiz::MiastoNaPrawachPowiatu, {"mazowieckie", "Warszawa"},
         "M;1465000;14;65;00;0;2;Warszawa;mazowieckie;Warszawa;;"},
        {"województwo", StartWiz::WojewodztwoSamorzadowe, {"zachodniopomorskie"},
         "W;3200000;32;00;00;0;0;zachodniopomorskie;zachodniopomorskie;;;"},
        {"związek", StartWiz::ZwiazekJst, {"Związek Gmin Testowych"}, "Z;999001;02;01;03;3;1;Związek Gmin Testowych;;;;"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Drops the texts of the previous kind, so that last() below can't find an older closing
        // message.
        dialogs->clear();
        TdtmMainJB *s = bezInstalacji();
        ASSERT_TRUE(s);
        // The register has no unions of its own, so the one the last case picks is added here,
        // before the wizard reads its lists. The dates make it valid from 1999 to the end of 2080.
        sql("INSERT INTO S_JSTWYK (ID_JST, HIST, WK, PK, GK, GT, PT, NAZWA, ZWK, TYPJST, DATA_ROZ, DATA_ZAK) "
            "VALUES (999001, 0, '02', '01', '03', '3', '1', 'Związek Gmin Testowych', '0123', 'Z', ?, ?)",
            {QDate(1999, 1, 1), QDate(2080, 12, 31)});
        zamknijPomocnicza();
        bool doszedl = false;
        prowadz([&](QDialog &d) {
            auto *f = qobject_cast<TfrmStartWiz *>(&d);
            doszedl = przejdz(f, p.rodzaj, p.wybory);
            f->chkDodatkoweDane->setChecked(false);
            // The answer has to be waiting before NextClick, because leaving the summary asks the
            // final question inside that call.
            dialogs->answer(ui::Button::Yes);
            f->wzrdStart->NextClick();
            return d.result();
        });
        EXPECT_TRUE(StartWiz::PierwszeUruchomienie());
        EXPECT_TRUE(doszedl);
        const auto w = wiersze("SELECT TYPJST, IDJST, WK, PK, GK, GT, PT, NAZWA, WOJEWODZTWO, POWIAT, GMINA, TYPGMINY, TYPUZYTK, "
                               "JEDB FROM PARAMS");
        // An assertion rather than an expectation, as the lines below index w[0].
        ASSERT_EQ(w.size(), 1);
        QStringList wynik;
        // The first 12 columns are compared as one string with the case's row; the remaining two,
        // TYPUZYTK and JEDB, are the same for all kinds and are checked next as "J" and "T".
        for (int i = 0; i < 12; ++i)
            wynik << tekst(w[0][i]);
        EXPECT_EQ(wynik.join(';'), QString::fromUtf8(p.oczekiwane));
        EXPECT_EQ(tekst(w[0][12]) + tekst(w[0][13]), "JT");
        zamknijPomocnicza();
        EXPECT_EQ(licz("JSTDOP", "ID_JST=? AND OBSLUG='T'", {w[0][1]}), 1);
        // The session reads the row written.
        EXPECT_EQ(s->rxqrParams->fieldByName("IDJST").asInteger(), w[0][1].toInt());
        // The fixed beginning, with its closing space, is 26 characters long; whatever follows it
        // is not compared.
        EXPECT_EQ(dialogs->texts().last().left(26), "Inicjalizacja zakończona. ");

        // The session goes first and then the file under its connection path, so the next kind
        // starts without this one's PARAMS row. The pointer s must not be used after this.
        dmMainJB::ZwolnijDtmMainJB();
        QFile::remove(TdtmMainJB::UstawieniaPolaczenia().path);
    }
}

// Goes forward, back and forward again to show when the lists are read. By index the kind is page
// 0, the counties 2, the unions 4 and the summary 5.
TEST_F(StartWizTest, ListyIZmianaRodzajuPoOdwiedzeniuStronyPowiatow)
{
    TdtmMainJB *s = bezInstalacji();
    ASSERT_TRUE(s);
    prowadz([&](QDialog &d) {
        auto *f = qobject_cast<TfrmStartWiz *>(&d);
        EXPECT_EQ(f->grdWojewodztwa->rowCount(), 0);
        // No kind was clicked, so the preselected one applies, and it leads through voivodeships
        // and counties to communes. The voivodeship list is empty until this step fills it.
        f->wzrdStart->NextClick();
        EXPECT_EQ(f->grdWojewodztwa->rowCount(), 16);
        f->grdWojewodztwa->setCurrentCell(wierszListy(f->grdWojewodztwa, "dolnośląskie"), 0);
        f->wzrdStart->NextClick();
        EXPECT_EQ(f->ParametrGM(), "P");
        EXPECT_EQ(f->grdPowiaty->rowCount(), 26);   // counties of the voivodeship, cities left out
        // A negative row means the name is absent; Wrocław turns up further down, in the list read
        // with "M".
        EXPECT_LT(wierszListy(f->grdPowiaty, "Wrocław"), 0);
        f->grdPowiaty->setCurrentCell(wierszListy(f->grdPowiaty, "bolesławiecki"), 0);
        f->wzrdStart->NextClick();
        EXPECT_EQ(f->grdGminy->rowCount(), 6);
        EXPECT_EQ(f->grdGminy->item(wierszListy(f->grdGminy, "Nowogrodziec"), 1)->text(), "gmina miejsko-wiejska");
        // Back to the kind, a city with county rights: the county list is read again with "M".
        f->wzrdStart->BackClick();
        f->wzrdStart->BackClick();
        f->wzrdStart->BackClick();
        EXPECT_EQ(f->wzrdStart->currentIndex(), 0);
        f->rgTypJst->button(StartWiz::MiastoNaPrawachPowiatu)->click();
        f->wzrdStart->NextClick();
        f->wzrdStart->NextClick();
        EXPECT_EQ(f->ParametrGM(), "M");
        // One reading with "P" and one with "M". Stepping back across the county page did not
        // count as another.
        EXPECT_EQ(f->LiczbaOtwarcPowiatow(), 2);
        QStringList miasta;
        for (int r = 0; r < f->grdPowiaty->rowCount(); ++r)
            miasta << f->grdPowiaty->item(r, 0)->text();
        // The names are compared in row order, so the sorting is checked together with the
        // content.
        EXPECT_EQ(miasta, (QStringList{"Jelenia Góra", "Legnica", "Wałbrzych", "Wrocław"}));
        // From the city the summary follows at once.
        f->wzrdStart->NextClick();
        // The step goes from page 2 straight to 5, and BackClick returns along the same path, to 2
        // and not to the pages passed over.
        EXPECT_EQ(f->wzrdStart->currentIndex(), 5);
        f->wzrdStart->BackClick();
        EXPECT_EQ(f->wzrdStart->currentIndex(), 2);
        f->btnCancel->click();
        return d.result();
    });
    EXPECT_FALSE(StartWiz::PierwszeUruchomienie());
    // Reaching the summary wrote nothing: PARAMS is still empty after the cancel.
    EXPECT_EQ(licz("PARAMS"), 0);
}

TEST_F(StartWizTest, PytanieKoncowe)
{
    const struct {
        const char *opis;
        ui::Button odpowiedz;
        bool otwarte;     // the wizard still open after the answer
        bool zakonczony;
        int wierszeParams;
    } przypadki[] = {
        {"Nie: podsumowanie zostaje", ui::Button::No, true, false, 0},
        {"Anuluj: kreator kończy się bez zapisu", ui::Button::Cancel, false, false, 0},
        {"Tak: zapis", ui::Button::Yes, false, true, 1},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        dialogs->clear();
        TdtmMainJB *s = bezInstalacji();
        ASSERT_TRUE(s);
        bool otwarte = false;
        prowadz([&](QDialog &d) {
            auto *f = qobject_cast<TfrmStartWiz *>(&d);
            EXPECT_TRUE(przejdz(f, StartWiz::WojewodztwoSamorzadowe, {"opolskie"}));
            f->chkDodatkoweDane->setChecked(false);
            // QDialog uses 0 for rejected and 1 for accepted, so -1 serves as a mark: if it is
            // still there after NextClick, the answer did not close the wizard.
            d.setResult(-1);
            dialogs->answer(p.odpowiedz);
            f->wzrdStart->NextClick();
            otwarte = d.result() == -1;
            if (otwarte) {
                EXPECT_EQ(f->wzrdStart->currentIndex(), 5);
                // After "No" the wizard stays on the summary and has to be closed here, which is
                // why PierwszeUruchomienie gives false for that case as well.
                f->btnCancel->click();
            }
            return d.result();
        });
        EXPECT_EQ(StartWiz::PierwszeUruchomienie(), p.zakonczony);
        EXPECT_EQ(otwarte, p.otwarte);
        // first(), because a "Yes" is followed by a further message about the finished
        // initialisation.
        EXPECT_EQ(dialogs->messages().first().text, "Czy jesteś pewien, że wprowadzone dane są poprawne?");
        EXPECT_EQ(licz("PARAMS"), p.wierszeParams);
        // PARAMS and JSTDOP are written together or not at all, so one expected number serves
        // both.
        EXPECT_EQ(licz("JSTDOP"), p.wierszeParams);
        dmMainJB::ZwolnijDtmMainJB();
        QFile::remove(TdtmMainJB::UstawieniaPolaczenia().path);
    }
}

TEST_F(StartWizTest, ListaBezWyboruNiePrzepuszcza)
{
    TdtmMainJB *s = bezInstalacji();
    ASSERT_TRUE(s);
    prowadz([&](QDialog &d) {
        auto *f = qobject_cast<TfrmStartWiz *>(&d);
        f->rgTypJst->button(StartWiz::ZwiazekJst)->click();
        f->wzrdStart->NextClick();
        EXPECT_EQ(f->grdZwiazki->rowCount(), 0);   // the register has no unions
        // With no rows there is nothing to select, so the step is refused and the union page,
        // index 4, stays.
        f->wzrdStart->NextClick();
        EXPECT_EQ(f->wzrdStart->currentIndex(), 4);
        f->btnCancel->click();
        return d.result();
    });
    EXPECT_FALSE(StartWiz::PierwszeUruchomienie());
    // The whole list is compared: one refusal, and no question on cancelling.
    EXPECT_EQ(dialogs->texts(), QStringList{"Wybierz jednostkę z listy."});
}

} // namespace
