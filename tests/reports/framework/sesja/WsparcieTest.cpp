// Input support: the numeric checks of amount fields, the plan-row chooser's
// layout by type, the partial-report chooser and its list.
#include "SesjaTestowa.h"
#include "reports/framework/sesja/PJRoboczyJB.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/fmWyborSprCzast.h"
#include "platform/base/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QLocale>

namespace {

// The class adds nothing of its own; the context, the dialog handlers and the SQL helpers that the
// tests use are reached through SesjaTestowa.
class Wsparcie : public SesjaTestowa {};

// Runs one table of cases straight through ValidateFloatField, then puts the same check on a field
// with KontrolujPole to see what a refusal does to the stored value.
TEST_F(Wsparcie, AmountsTakeTwoDecimalsAndStayBelowTenToTheEighteenth)
{
    const QLocale poprzedni;
    // The expected messages depend on this locale: the comma is its decimal sign and the no-break
    // space its group separator. The former default is kept in `poprzedni` and put back at the
    // end, so that other tests do not inherit this one.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    ASSERT_TRUE(CreateInpJB());
    TdtmInpJB &inp = *dtmInpJB();
    db::MemTable t;
    t.addFieldDefs({{QStringLiteral("R1"), db::FieldType::Float},
                    {QStringLiteral("R4"), db::FieldType::Float},
                    {QStringLiteral("ILE"), db::FieldType::Integer}});
    t.fieldByName(QStringLiteral("R1")).setDisplayLabel(QStringLiteral("Plan"));
    // An amount as the forms format it: two places and up to three more.
    t.fieldByName(QStringLiteral("R4")).setDisplayLabel(QStringLiteral("papiery wartościowe"));
    t.fieldByName(QStringLiteral("R4")).setDisplayFormat(QStringLiteral("### ### ### ### ### ##0.00###"));
    t.fieldByName(QStringLiteral("R4")).setEditFormat(QStringLiteral("#0.00###"));
    t.open();
    const db::Field &r1 = t.fieldByName(QStringLiteral("R1"));
    const db::Field &r4 = t.fieldByName(QStringLiteral("R4"));
    const db::Field &ile = t.fieldByName(QStringLiteral("ILE"));

    // `wartosc` is the value to be stored and `tekst` what was typed; with an empty text the
    // message writes the number from the value, so -1.5e20 is told as -1,5e+20. The two refusals
    // for too many digits follow from the spacing of doubles. Near 10^18 it is 128, so
    // 999999999999999900 would become 999999999999999872. Near 10^14 it is 1/64, so
    // 99999999999999.99 would become 99999999999999.984375, shown as ,98. At 9999999999999.99 the
    // spacing is 1/512, fine enough to keep the grosze, and the amount is accepted.
    const struct {
        bool kontrola;
        const db::Field *pole;
        QVariant wartosc;
        const char *tekst;
        const char *komunikat;   // nullptr: accepted
    } przypadki[] = {
        {true, &r1, 12.345, "12,345", "Wprowadź tylko dwie cyfry po przecinku.\r\nW polu \"Plan\" wpisano: 12,345."},
        {true, &r1, 12.345, "12.345", "Wprowadź tylko dwie cyfry po przecinku.\r\nW polu \"Plan\" wpisano: 12.345."},
        {true, &r1, 12.34, "12,34", nullptr},
        {true, &r1, 12.34, "12.34", nullptr},
        {true, &r1, 1.5e20, "1,5E+20",
         "W rubryce \"Plan\" wpisano: 1,5E+20.\r\n(Wprowadzona liczba może być przedstawiona tylko w postaci "
         "wykładniczej)\r\nProszę wprowadzić mniejszą liczbę."},
        {true, &r1, -1.5e20, "",
         "W rubryce \"Plan\" wpisano: -1,5e+20.\r\n(Wprowadzona liczba może być przedstawiona tylko w postaci "
         "wykładniczej)\r\nProszę wprowadzić większą liczbę."},
        // A number of more digits than a double holds: refused, never stored as another one.
        {true, &r1, 999999999999999900.0, "999999999999999900",
         "W rubryce \"Plan\" wpisano: 999999999999999900.\r\nKwoty o tylu cyfrach rubryka nie przechowa co do grosza "
         "(zostałaby zapisana jako 999\u00A0999\u00A0999\u00A0999\u00A0999\u00A0872,00).\r\nProszę wprowadzić mniejszą liczbę."},
        {true, &r4, 99999999999999.99, "99 999 999 999 999,99",
         "W rubryce \"papiery wartościowe\" wpisano: 99 999 999 999 999,99.\r\nKwoty o tylu cyfrach rubryka nie przechowa co do "
         "grosza (zostałaby zapisana jako 99\u00A0999\u00A0999\u00A0999\u00A0999,98).\r\nProszę wprowadzić mniejszą liczbę."},
        {true, &r1, 999999999999999.0, "999999999999999", nullptr},
        // The largest amounts with grosze, by their text or by the field's
        // own (the binary artefact of the double never read as a third decimal).
        {true, &r4, 99999999999.99, "", nullptr},
        {true, &r4, 99999999999.01, "", nullptr},
        {true, &r4, -99999999999.99, "", nullptr},
        {true, &r4, 9999999999999.99, "", nullptr},
        {true, &r4, 9999999999999.99, "9 999 999 999 999,99", nullptr},
        {true, &r4, 0.01, "0,01", nullptr},
        {true, &r4, 12.345, "", "Wprowadź tylko dwie cyfry po przecinku.\r\nW polu \"papiery wartościowe\" wpisano: 12,345."},
        {true, &r1, QVariant(), "", nullptr},
        {true, &ile, 12345, "12345", nullptr},
        {false, &r1, 12.345, "12,345", nullptr},
        {false, &r1, 1.5e20, "1,5E+20", nullptr},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(std::string(p.tekst) + (p.kontrola ? " z kontrolą" : " bez kontroli"));
        // Messages of the previous case must go, or the checks for an empty list below would see
        // them.
        dialogs->clear();
        inp.KontrolaLiczb = p.kontrola;
        if (p.komunikat) {
            // The refusal carries its message to whoever tells it; nothing is shown here.
            QString odmowa;
            try {
                inp.ValidateFloatField(*p.pole, p.wartosc, QString::fromUtf8(p.tekst));
            } catch (const EConvertError &e) {
                odmowa = e.message();
            }
            // When nothing is thrown `odmowa` stays empty, so a missing refusal fails here as well
            // as a wrong text.
            EXPECT_EQ(odmowa, QString::fromUtf8(p.komunikat));
            EXPECT_TRUE(komunikaty().isEmpty());
        } else {
            EXPECT_NO_THROW(inp.ValidateFloatField(*p.pole, p.wartosc, QString::fromUtf8(p.tekst)));
            EXPECT_TRUE(komunikaty().isEmpty());
        }
    }

    // As the field's validate handler: a refused value leaves the old one.
    inp.KontrolaLiczb = true;
    // From here the check runs inside setValue. 5.25 has two decimals and is stored; 5.255 has
    // three, so the exception leaves setValue before the value is replaced.
    inp.KontrolujPole(t.fieldByName(QStringLiteral("R1")));
    t.append();
    t.fieldByName(QStringLiteral("R1")).setValue(5.25);
    EXPECT_THROW(t.fieldByName(QStringLiteral("R1")).setValue(5.255), EConvertError);
    EXPECT_DOUBLE_EQ(t.fieldByName(QStringLiteral("R1")).asFloat(), 5.25);
    QLocale::setDefault(poprzedni);
}

// For each plan type the chooser must show the right one of its two grids, at the right width,
// with or without the VAL2 column and with the right heading over CZBNazwa.
TEST_F(Wsparcie, ThePlanRowChooserShowsTheColumnsOfTheType)
{
    // The module is a local registered for the chooser to find, so the registration is taken back
    // at the end of the test, before `m` is destroyed.
    TdtmSprawJB m(nullptr, &kontekst);
    UstawDtmSprawJB(&m);
    const struct {
        const char *typ;
        bool rodzaj;
        int szerokosc;
        const char *nazwa;   // nullptr: the Rb-3x grid
    } przypadki[] = {{"RB31", true, 485, nullptr},
                     {"RB34", false, 434, nullptr},
                     {"PRBZ", false, 434, "Grupa jednostek"},
                     {"RB50", false, 434, "Nazwa części budżetu"}};
    for (const auto &p : przypadki) {
        const QString typ = QString::fromLatin1(p.typ);
        SCOPED_TRACE(p.typ);
        dodajPlan(typ, QStringLiteral("A1"), QStringLiteral("X"), QStringLiteral("801"), QStringLiteral("80101"));
        ASSERT_TRUE(m.OtworzPlanBiezacy(typ));
        // These start at values the case does not expect (`rodzaj` reversed, width 0), so a
        // chooser that never opens cannot pass.
        bool rodzaj = !p.rodzaj, rb3x = false, rb = false;
        int szerokosc = 0;
        QString naglowek;
        // The form is examined while it is open and the findings are copied out, because it may be
        // gone once ChooseSprawPlan returns.
        okno = [&](QDialog &d) {
            auto &f = static_cast<TfrmWybierzPlanJB &>(d);
            szerokosc = f.width();
            // isVisibleTo tells whether the grid would show together with the form, so the answer
            // does not depend on the form really being on screen.
            rb3x = f.GridRb3x->isVisibleTo(&f);
            rb = f.GridRB->isVisibleTo(&f);
            // A VAL2 column that the model lacks counts as not shown, the same as a hidden one.
            const int c = f.GridRb3x->dataModel()->columnOf(QStringLiteral("VAL2"));
            rodzaj = c >= 0 && !f.GridRb3x->isColumnHidden(c);
            const int n = f.GridRB->dataModel()->columnOf(QStringLiteral("CZBNazwa"));
            naglowek = f.GridRB->dataModel()->headerData(n, Qt::Horizontal).toString();
            return int(QDialog::Rejected);
        };
        EXPECT_FALSE(ChooseSprawPlan(typ));
        EXPECT_EQ(szerokosc, p.szerokosc);
        EXPECT_EQ(rb3x, !p.nazwa);
        EXPECT_EQ(rb, bool(p.nazwa));
        EXPECT_EQ(rodzaj, p.rodzaj);
        if (p.nazwa) {
            EXPECT_EQ(naglowek, QString::fromUtf8(p.nazwa));
        }
        // The flag has to be down again after the chooser, here after a cancelled one.
        EXPECT_FALSE(m.NazwyPlanu);
    }
    UstawDtmSprawJB(nullptr);
}

// A part is listed when it is assigned for the whole period or already has a report. Of the three
// parts one meets the first condition, one the second, and the third neither, as its assignment
// starts on 1 November, inside the fourth quarter.
TEST_F(Wsparcie, ThePartialReportChooserListsReportsAndAssignedParts)
{
    wykonaj(QStringLiteral("INSERT INTO S_SPRCZAST (NAZWA, KOD) VALUES ('Szkoła filialna', 'SF')"));
    // The key of the row just inserted is read back as the highest one, so each query must
    // directly follow its insert.
    const int filia = liczba(QStringLiteral("SELECT MAX(CZAST) FROM S_SPRCZAST"));
    wykonaj(QStringLiteral("INSERT INTO S_SPRCZAST (NAZWA, KOD) VALUES ('Przedszkole', 'PR')"));
    const int przedszkole = liczba(QStringLiteral("SELECT MAX(CZAST) FROM S_SPRCZAST"));
    wykonaj(QStringLiteral("INSERT INTO S_SPRCZAST (NAZWA, KOD) VALUES ('Żłobek', 'ZL')"));
    const int zlobek = liczba(QStringLiteral("SELECT MAX(CZAST) FROM S_SPRCZAST"));
    // A server database gets the dates as QDate, the other kind as ISO text.
    auto d = [this](const char *t) { return serwer() ? QVariant(QDate::fromString(QLatin1String(t), Qt::ISODate)) : QVariant(QLatin1String(t)); };
    // Assigned for the whole period, assigned from its middle.
    wykonaj(QStringLiteral("INSERT INTO SPRCZAST_JB (CZAST, ID_JB, DPOCZ, DKON) VALUES (?, ?, ?, ?)"),
            {filia, kJb, d("2019-01-01"), d("2030-12-31")});
    wykonaj(QStringLiteral("INSERT INTO SPRCZAST_JB (CZAST, ID_JB, DPOCZ, DKON) VALUES (?, ?, ?, ?)"),
            {zlobek, kJb, d("2019-11-01"), d("2030-12-31")});
    const int calosc = dodajWersje(QStringLiteral("D"), 0, QDate(2020, 1, 20));
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET NODATA='T' WHERE IDSPRAW=?"), {calosc});
    dodajWersje(QStringLiteral("D"), -1, {}, 0, przedszkole);

    TfrmWyborSprCzast forma;
    fmWyborSprCzast::WypelnijListe(forma, QStringLiteral("D"), QStringLiteral("19"), QStringLiteral("4"), kJb, kontekst);
    db::MemTable &m = *forma.memCzastki;
    QStringList wiersze;
    for (m.first(); !m.eof(); m.next()) {
        QStringList w;
        for (const char *p : {"CZAST", "WERSJA", "NAZWA", "WersjaSl", "StatusSpraw", "NODATA"})
            w << m.fieldByName(QString::fromLatin1(p)).asString();
        wiersze << w.join(QLatin1Char('|'));
    }
    // Whole rows are compared, so order and spacing count too. The report of the whole unit comes
    // first under part 0, approved and marked negative by NODATA. The assigned part without a
    // report has an empty status, while the unassigned one with a begun report has the status
    // Brak. The third part must not appear.
    EXPECT_EQ(wiersze, (QStringList{
                           QStringLiteral("0|0|Rb-27S -  |Pierwotne|Zatwierdzone|negatywne"),
                           QStringLiteral("%1|-1|Rb-27S - Szkoła filialna|Brak||").arg(filia),
                           QStringLiteral("%1|-1|Rb-27S -  Przedszkole|Brak|Brak|").arg(przedszkole),
                       }));

    // Partial reports off: 0 at once; on and cancelled: -1; on and chosen.
    kontekst.Czastkowe = false;
    EXPECT_EQ(fmWyborSprCzast::WybierzCzastke(QStringLiteral("D"), QStringLiteral("19"), QStringLiteral("4"), kJb, kontekst), 0);
    kontekst.Czastkowe = true;
    EXPECT_EQ(fmWyborSprCzast::WybierzCzastke(QStringLiteral("D"), QStringLiteral("19"), QStringLiteral("4"), kJb, kontekst), -1);
    // The last row of the list is the part with the begun report, so accepting there must return
    // its key and not 0 or -1.
    okno = [](QDialog &o) {
        static_cast<TfrmWyborSprCzast &>(o).memCzastki->last();
        return int(QDialog::Accepted);
    };
    EXPECT_EQ(fmWyborSprCzast::WybierzCzastke(QStringLiteral("D"), QStringLiteral("19"), QStringLiteral("4"), kJb, kontekst),
              przedszkole);
}

} // namespace
