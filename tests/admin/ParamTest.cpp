// The system parameters window: the close-time checks in their order, the
// e-mail defaults, how the mailbox password is kept, the INI switches, the
// window of a user who may not edit, and the reset of the folder registrations.
#include "AdminFixture.h"

#include "admin/Param.h"
#include "core/HasloPoczty.h"

#include <QHostAddress>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

class ParamTest : public AdminFixture {
protected:
    // Brings the tab holding `pole` to the front, so that it can be clicked.
    static void PageControl1Pokaz(TFrmParam &f, QWidget *pole)
    {
        for (int i = 0; i < f.PageControl1->count(); ++i)
            if (f.PageControl1->widget(i)->isAncestorOf(pole))
                f.PageControl1->setCurrentIndex(i);
        f.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
        f.activateWindow();
        QApplication::setActiveWindow(&f);
        QTest::qWait(20);
    }
    TdtmMainJB *przygotuj()
    {
        TdtmMainJB *s = instalacja([this] { sql("INSERT INTO JSTDOP (ID_JST, OBSLUG) VALUES (?, 'T')", {jst}); });
        zalogujAdministratora();
        return s;
    }
    // Shows the window; `f` works it and leaves it open or closes it.
    void pokaz(const std::function<void(TFrmParam &)> &f)
    {
        prowadz([f](QDialog &d) {
            auto *forma = qobject_cast<TFrmParam *>(&d);
            EXPECT_TRUE(forma);
            if (forma)
                f(*forma);
            if (forma && !forma->Zapisano())
                d.reject();   // the close box
            return d.result();
        });
        Param::PokazParametry(0);
    }
};

TEST_F(ParamTest, KolejnoscKontroliPrzyZamknieciu)
{
    TdtmMainJB *s = przygotuj();
    ASSERT_TRUE(s);
    QStringList komunikaty;
    QList<int> zakladki;
    bool zamknieto = false;
    pokaz([&](TFrmParam &f) {
        EXPECT_TRUE(f.Edytowalne());
        f.ChkIsPost->setChecked(true);
        f.ChkIsPostClick();
        // Each step mends what the last message named and closes again.
        const std::function<void()> poprawki[] = {
            [&] { f.EmailEdit->setText("jan@urzad@pl"); },
            [&] { f.EmailEdit->setText("jan@boleslawiec.pl"); },
            [&] { f.edtUserId->setText("jan"); },
            [&] { f.edtSMTP->setText("smtp.boleslawiec.pl"); },
            [&] { f.edtPOP3->setText("pop3.boleslawiec.pl"); },
            [&] { f.edtSMTPPort->setText("25"); },
            [&] { f.edtPOP3Port->setText("110"); },
        };
        for (const auto &popraw : poprawki) {
            f.PageControl1->setCurrentIndex(0);
            f.BtnClose->click();
            komunikaty << dialogs->texts().last();
            zakladki << f.PageControl1->currentIndex();
            popraw();
        }
        // The mail data are complete; the address data are not.
        dialogs->answer(ui::Button::No);
        f.BtnClose->click();
        komunikaty << dialogs->texts().last();
        EXPECT_FALSE(f.Zapisano());
        wypelnijAdres(f);
        f.dbeFAKS->clear();   // optional
        f.BtnClose->click();
        zamknieto = f.Zapisano();
    });
    EXPECT_EQ(komunikaty,
              (QStringList{"Adres e-mail nie jest wypełniony!", "Błąd w adresie e-mail!", "Nazwa konta nie jest wypełniona!",
                           "Nazwa serwera poczty wychodzącej nie jest wypełniona!",
                           "Nazwa serwera poczty przychodzącej nie jest wypełniona!",
                           "Numer portu serwera poczty wychodzącej nie jest wypełniony!",
                           "Numer portu serwera poczty przychodzącej nie jest wypełniony!",
                           "Podstawowe dane o użytkowniku są niekompletne.\r\nCzy na pewno chcesz zamknąć okno bez "
                           "uzupełniania danych ?"}));
    EXPECT_EQ(zakladki, (QList<int>{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(zamknieto);
    const auto p = wiersze("SELECT ISPOST, MAILADR, USERID, SMTP, POP3, SMTPPORT, POP3PORT FROM PARAMS");
    ASSERT_EQ(p.size(), 1);
    QStringList wartosci;
    for (const QVariant &v : p[0])
        wartosci << tekst(v);
    EXPECT_EQ(wartosci, (QStringList{"T", "jan@boleslawiec.pl", "jan", "smtp.boleslawiec.pl", "pop3.boleslawiec.pl", "25", "110"}));
    zamknijPomocnicza();
    EXPECT_EQ(tekst(wartosc("SELECT KODPOCZ FROM JSTDOP WHERE ID_JST=?", {jst})), "59-700");
    EXPECT_EQ(tekst(wartosc("SELECT URZAD FROM JSTDOP WHERE ID_JST=?", {jst})), "Urząd Miasta Bolesławiec");
}

TEST_F(ParamTest, BezKontaIBezUprawnien)
{
    const QString pelnaPoczta =
        QStringLiteral("UPDATE PARAMS SET ISPOST='T', MAILADR='jan@b.pl', USERID='jan', SMTP='smtp.b.pl', POP3='pop3.b.pl', "
                       "SMTPPORT='25', POP3PORT='110'");
    const struct {
        const char *opis;
        bool administrator;
        QString poczta;
        bool edytowalne;
        bool zamkniete;
        QStringList komunikaty;
    } przypadki[] = {
        // "Mam konto internetowe" unticked: no mail check, only the question on the address data.
        {"administrator", true, QStringLiteral("UPDATE PARAMS SET ISPOST='T', MAILADR='x'"), true, true,
         {QStringLiteral("Podstawowe dane o użytkowniku są niekompletne.\r\nCzy na pewno chcesz zamknąć okno bez "
                         "uzupełniania danych ?")}},
        // A user without the right: the mail check runs, the address data are not his to complete.
        {"bez prawa Administrator, poczta niepełna", false, QStringLiteral("UPDATE PARAMS SET ISPOST='T', MAILADR='x'"), false,
         false, {QStringLiteral("Adres e-mail nie jest wypełniony!")}},
        {"bez prawa Administrator, poczta pełna", false, pelnaPoczta, false, true, {}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        dialogs->clear();
        TdtmMainJB *s = przygotuj();
        ASSERT_TRUE(s);
        sql(p.poczta);
        zamknijPomocnicza();
        if (!p.administrator)
            Users::WyczyscUzytkownika();
        bool zamknieto = false, wlaczone = true;
        pokaz([&](TFrmParam &f) {
            wlaczone = f.PageControl1->widget(0)->isEnabled() && f.PageControl1->widget(2)->isEnabled();
            if (p.administrator) {
                f.ChkIsPost->setChecked(false);
                f.ChkIsPostClick();
                dialogs->answer(ui::Button::Yes);
            }
            f.BtnClose->click();
            zamknieto = f.Zapisano();
        });
        EXPECT_EQ(wlaczone, p.edytowalne);
        EXPECT_EQ(zamknieto, p.zamkniete);
        EXPECT_EQ(dialogs->texts(), p.komunikaty);
        // The values of a user who may not edit are left as they were.
        EXPECT_EQ(tekst(wartosc("SELECT ISPOST FROM PARAMS")), p.administrator ? "N" : "T");
        dmMainJB::ZwolnijDtmMainJB();
        QFile::remove(TdtmMainJB::UstawieniaPolaczenia().path);
    }
}

TEST_F(ParamTest, DomyslneDanePocztyZAdresu)
{
    TdtmMainJB *s = przygotuj();
    ASSERT_TRUE(s);
    pokaz([&](TFrmParam &f) {
        f.ChkIsPost->setChecked(true);
        f.ChkIsPostClick();
        f.edtPOP3->setText("poczta.inna.pl");
        f.EmailEdit->setText("anna.nowak@boleslawiec.pl");
        f.EmailEditExit();
        EXPECT_EQ(f.edtSMTP->text(), "boleslawiec.pl");
        EXPECT_EQ(f.edtPOP3->text(), "poczta.inna.pl");   // filled fields stay
        EXPECT_EQ(f.edtUserId->text(), "anna.nowak");
        EXPECT_EQ(f.edtSMTPPort->text(), "25");
        EXPECT_EQ(f.edtPOP3Port->text(), "110");
        EXPECT_TRUE(dialogs->messages().isEmpty());
        f.EmailEdit->setText("a@b@c");
        f.EmailEditExit();
        EXPECT_EQ(dialogs->texts(), QStringList{"Błąd w adresie e-mail!"});
        // An 8-digit REGON is refused on leaving the field; the value stays.
        f.dbeREGON->setText("12345678");
        f.dbeREGONExit();
        EXPECT_EQ(dialogs->texts().last(), "Błąd - niepoprawna długość kodu REGON");
        EXPECT_EQ(f.dbeREGON->text(), "12345678");
    });
}

// The defaults come from the address when the address field is left, which
// a click into the server field does: that click selects the default, so
// that the server typed replaces it ("boleslawiec.pl127.0.0.1" before). A
// field the user filled, or a second click, keeps where the cursor goes.
TEST_F(ParamTest, KlikniecieWUzupelnionePoleSerweraZastepujeDomyslny)
{
    TdtmMainJB *s = przygotuj();
    ASSERT_TRUE(s);
    pokaz([&](TFrmParam &f) {
        PageControl1Pokaz(f, f.edtSMTP);
        f.ChkIsPost->setChecked(true);
        f.ChkIsPostClick();
        f.EmailEdit->setFocus();
        QTest::keyClicks(f.EmailEdit, QStringLiteral("anna@boleslawiec.pl"));
        QTest::mouseClick(f.edtSMTP, Qt::LeftButton, {}, f.edtSMTP->rect().center());
        QCoreApplication::processEvents();
        EXPECT_EQ(f.edtSMTP->text(), QStringLiteral("boleslawiec.pl"));
        QTest::keyClicks(f.edtSMTP, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(f.edtSMTP->text(), QStringLiteral("127.0.0.1"));
        // A second click places the cursor: the typing is added.
        QTest::mouseClick(f.edtSMTP, Qt::LeftButton, {}, QPoint(f.edtSMTP->width() - 3, f.edtSMTP->height() / 2));
        QCoreApplication::processEvents();
        f.edtSMTP->end(false);
        QTest::keyClicks(f.edtSMTP, QStringLiteral("0"));
        EXPECT_EQ(f.edtSMTP->text(), QStringLiteral("127.0.0.10"));
        // The port default, entered by a click, replaced as well.
        QTest::mouseClick(f.edtSMTPPort, Qt::LeftButton, {}, f.edtSMTPPort->rect().center());
        QCoreApplication::processEvents();
        QTest::keyClicks(f.edtSMTPPort, QStringLiteral("2525"));
        EXPECT_EQ(f.edtSMTPPort->text(), QStringLiteral("2525"));
    });
}

TEST(ParamSerwery, ServerNamesAndPortsWellFormed)
{
    const struct {
        const char *nazwa;
        bool poprawna;
    } serwery[] = {
        {"poczta.gmina.pl", true},
        {"smtp", true},
        {"127.0.0.1", true},
        {"::1", true},
        {"2001:db8::25", true},
        {"poczta.łódź.pl", true},
        {"mail-1.urzad.gov.pl", true},
        {"pilawa.example.pl127.0.0.1127.0.0.1", false},   // a server typed after the default
        {"127.0.0.1127.0.0.1", false},
        {"256.1.1.1", false},
        {"poczta gminy.pl", false},
        {"poczta..gmina.pl", false},
        {".gmina.pl", false},
        {"-poczta.gmina.pl", false},
        {"poczta.gmina.pl:25", false},
        {"jan@gmina.pl", false},
        {"smtp://gmina.pl", false},
    };
    for (const auto &c : serwery)
        EXPECT_EQ(Param::PoprawnaNazwaSerwera(QString::fromUtf8(c.nazwa)), c.poprawna) << c.nazwa;
    // An address is taken as Qt's network module takes it (none of these is a host name).
    for (const char *a : {"127.0.0.1", "010.001.000.255", "0000000001.2.3.4", "1.2.3.256", "1.2.3", "1.2.3.4.", " 1.2.3.4",
                          "0x7f.0.0.1", "08.1.1.1", "0377.1.1.1", "0400.1.1.1", "1.2.-3.4", "1. 2.3.4", "1.2 .3.4", "::1", "fe80::1%eth0", "::ffff:1.2.3.4", "2001:db8::25", "1:2:3:4:5:6:7:8",
                          "1:2:3:4:5:6:7:8:9", ":::1", "[::1]", "2001:db8::g", "::", "1::2::3", "fe80::1%"}) {
        const QString nazwa = QString::fromLatin1(a);
        QHostAddress adres;
        EXPECT_EQ(Param::PoprawnaNazwaSerwera(nazwa),
                  adres.setAddress(nazwa) && (nazwa.contains(QLatin1Char(':')) || nazwa.count(QLatin1Char('.')) == 3))
            << a;
    }
    const struct {
        const char *port;
        bool poprawny;
    } porty[] = {
        {"25", true},    {"1", true},     {"65535", true}, {"587", true},  {"0", false},  {"65536", false},
        {"252525", false}, {"-25", false}, {"+25", false}, {"2 5", false}, {"25a", false}, {"", false},
    };
    for (const auto &c : porty)
        EXPECT_EQ(Param::PoprawnyPort(QString::fromLatin1(c.port)), c.poprawny) << c.port;
}

// A server or port typed wrong is told on "Zamknij" and on Esc, the window
// stays on the mail tab with the field selected, and nothing wrong is stored;
// a click into a server stored before selects it, so that typing replaces it.
TEST_F(ParamTest, AWrongServerOrPortIsToldAndNeverStored)
{
    TdtmMainJB *s = przygotuj();
    ASSERT_TRUE(s);
    sql("UPDATE PARAMS SET ISPOST='T', MAILADR='jan@pilawa.example.pl', USERID='jan', SMTP='pilawa.example.pl', "
        "POP3='pilawa.example.pl', SMTPPORT='25', POP3PORT='110'");
    zamknijPomocnicza();
    QStringList komunikaty;
    bool zamknieto = false;
    pokaz([&](TFrmParam &f) {
        wypelnijAdres(f);
        PageControl1Pokaz(f, f.edtSMTP);
        // The stored server, entered by a click and typed over twice (a click each time).
        QTest::mouseClick(f.edtSMTP, Qt::LeftButton, {}, f.edtSMTP->rect().center());
        QCoreApplication::processEvents();
        EXPECT_EQ(f.edtSMTP->selectedText(), QStringLiteral("pilawa.example.pl"));
        QTest::keyClicks(f.edtSMTP, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(f.edtSMTP->text(), QStringLiteral("127.0.0.1"));
        f.edtPOP3->setFocus();
        QTest::mouseClick(f.edtSMTP, Qt::LeftButton, {}, f.edtSMTP->rect().center());
        QCoreApplication::processEvents();
        QTest::keyClicks(f.edtSMTP, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(f.edtSMTP->text(), QStringLiteral("127.0.0.1"));
        // What a click into a field without the selection made of it would leave: told on closing.
        f.edtSMTP->setText(QStringLiteral("pilawa.example.pl127.0.0.1127.0.0.1"));
        QTest::mouseClick(f.edtSMTPPort, Qt::LeftButton, {}, f.edtSMTPPort->rect().center());
        QCoreApplication::processEvents();
        QTest::keyClicks(f.edtSMTPPort, QStringLiteral("252525"));
        EXPECT_EQ(f.edtSMTPPort->text(), QStringLiteral("252525"));   // kept whole, told on closing
        f.PageControl1->setCurrentIndex(0);
        f.BtnClose->click();
        komunikaty << dialogs->texts().value(dialogs->texts().size() - 1);
        EXPECT_FALSE(f.Zapisano());
        EXPECT_EQ(f.PageControl1->currentIndex(), 1);
        EXPECT_EQ(QApplication::focusWidget(), f.edtSMTP);
        EXPECT_EQ(f.edtSMTP->selectedText(), f.edtSMTP->text());
        // Typed over (the field is selected): the port is told next, on Esc.
        QTest::keyClicks(f.edtSMTP, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(f.edtSMTP->text(), QStringLiteral("127.0.0.1"));
        QTest::keyClick(f.edtSMTP, Qt::Key_Escape);
        komunikaty << dialogs->texts().value(dialogs->texts().size() - 1);
        EXPECT_FALSE(f.Zapisano());
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), f.edtSMTPPort);
        QTest::keyClicks(f.edtSMTPPort, QStringLiteral("2525"));
        f.BtnClose->click();
        zamknieto = f.Zapisano();
    });
    EXPECT_EQ(komunikaty, (QStringList{QStringLiteral("Błąd w nazwie serwera poczty wychodzącej!\r\nWpisz nazwę serwera (np. "
                                                      "poczta.gmina.pl) albo jego adres IP."),
                                       QStringLiteral("Numer portu serwera poczty wychodzącej musi być liczbą od 1 do 65535!")}));
    EXPECT_TRUE(zamknieto);
    const auto p = wiersze("SELECT SMTP, SMTPPORT, POP3, POP3PORT FROM PARAMS");
    ASSERT_EQ(p.size(), 1);
    QStringList wartosci;
    for (const QVariant &v : p[0])
        wartosci << tekst(v);
    EXPECT_EQ(wartosci, (QStringList{"127.0.0.1", "2525", "pilawa.example.pl", "110"}));
}

TEST_F(ParamTest, HasloPocztyPrzechowywaneZaszyfrowane)
{
    TdtmMainJB *s = przygotuj();
    ASSERT_TRUE(s);
    pokaz([&](TFrmParam &f) {
        EXPECT_EQ(f.edtHaslo->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(f.chkZapamietajHaslo->isChecked());
        f.edtHaslo->setText("Tajne-123");
        f.chkZapamietajHaslo->setChecked(true);
    });
    const QString zapisane = wartosc("SELECT POSTPASS FROM PARAMS").toString();
    EXPECT_TRUE(zapisane.startsWith("ZP1:"));
    EXPECT_FALSE(zapisane.contains("Tajne"));
    EXPECT_EQ(HasloPoczty::Odszyfruj(zapisane), "Tajne-123");

    // Opened again: masked, "Zapamiętaj hasło" ticked; closing keeps it as stored.
    pokaz([&](TFrmParam &f) {
        EXPECT_EQ(f.edtHaslo->echoMode(), QLineEdit::Password);
        EXPECT_EQ(f.edtHaslo->text(), "Tajne-123");
        EXPECT_TRUE(f.chkZapamietajHaslo->isChecked());
    });
    EXPECT_EQ(wartosc("SELECT POSTPASS FROM PARAMS").toString(), zapisane);

    // Unticked: the password is not kept.
    pokaz([&](TFrmParam &f) { f.chkZapamietajHaslo->setChecked(false); });
    EXPECT_TRUE(tekst(wartosc("SELECT POSTPASS FROM PARAMS")).isEmpty());

    // A password an older program stored as plain text is read and kept enciphered.
    sql("UPDATE PARAMS SET POSTPASS='jawne'");
    zamknijPomocnicza();
    pokaz([&](TFrmParam &f) { EXPECT_EQ(f.edtHaslo->text(), "jawne"); });
    EXPECT_EQ(HasloPoczty::Odszyfruj(wartosc("SELECT POSTPASS FROM PARAMS").toString()), "jawne");
    EXPECT_TRUE(wartosc("SELECT POSTPASS FROM PARAMS").toString().startsWith("ZP1:"));
}

TEST_F(ParamTest, PrzelacznikiINIiKonfiguracja)
{
    TdtmMainJB *s = przygotuj();
    ASSERT_TRUE(s);
    ini("Druk", "IsTel", "nie");
    ini("Eksport obcy", "OTAGO", "tak");
    ini("JB Rb3x", "BlokCRb31", "nie");
    ini("Zaawansowane", "Rb34sCzast", "tak");
    Konfiguracja().IsTel = false;
    pokaz([&](TFrmParam &f) {
        EXPECT_TRUE(f.cbD2Kol->isChecked());    // no key: ticked
        EXPECT_TRUE(f.cbW2Kol->isChecked());
        EXPECT_FALSE(f.cbBlokCRb31->isChecked());
        EXPECT_TRUE(f.cbExpO->isChecked());
        EXPECT_TRUE(f.cbZbiorJB->isChecked());  // anything but "nie"
        EXPECT_FALSE(f.cbRB30Sum->isHidden());
        f.cbDrukTel->setChecked(true);
        f.cbZbiorJB->setChecked(false);
        f.edtKatalogFTP->setText("/ftp/sprawozdania");
        f.chkFTP->setChecked(true);
    });
    EXPECT_EQ(ini("Par D", "BlokMies"), "tak");
    EXPECT_EQ(ini("Par W", "BlokZ"), "tak");
    EXPECT_EQ(ini("JB Rb3x", "BlokCRb31"), "nie");
    EXPECT_EQ(ini("Druk", "IsTel"), "tak");
    EXPECT_EQ(ini("Settings", "SprGrupy"), "nie");
    EXPECT_EQ(ini("configJB", "PathFTP"), "/ftp/sprawozdania");
    EXPECT_EQ(ini("configJB", "EksportFTP"), "tak");
    EXPECT_EQ(ini("Zaawansowane", "Rb34sCzast"), "tak");
    EXPECT_TRUE(ini("Eksport obcy", "BestiaDir").endsWith("Bestia"));
    EXPECT_TRUE(Konfiguracja().IsTel);
    EXPECT_FALSE(Konfiguracja().SprGrupy);
    EXPECT_TRUE(Konfiguracja().Rb34sCzast);
}

TEST_F(ParamTest, ZerowanieKontroliKatalogowIPrzelacznikGrupParagrafow)
{
    TdtmMainJB *s = przygotuj();
    ASSERT_TRUE(s);
    sql("INSERT INTO CONF (KOD, OPIS, PARSTR) VALUES ('Bufor', 'A', '/a/bufor')");
    sql("INSERT INTO CONF (KOD, OPIS, PARSTR) VALUES ('Temp', 'A', '/a/temp')");
    zamknijPomocnicza();
    pokaz([&](TFrmParam &f) {
        EXPECT_FALSE(f.cbW2GrPar->isChecked());
        f.cbW2GrPar->click();   // acts at once
        EXPECT_EQ(wartosc("SELECT PARNUM FROM CONF WHERE KOD='IsGrpw'").toInt(), 1);
        f.Button1->click();
        EXPECT_EQ(dialogs->texts().last(), "Dane wyzerowane.");
        EXPECT_EQ(licz("CONF", "KOD='Bufor' OR KOD='Temp'"), 0);
    });
}

TEST_F(ParamTest, KatalogBestiiZWyboruFolderu)
{
    TdtmMainJB *s = przygotuj();
    ASSERT_TRUE(s);
    ini("Eksport obcy", "BestiaDir", "/dane/Bestia");
    dialogs->answerFolder(std::nullopt);
    dialogs->answerFolder(QStringLiteral("/dane/nowa Bestia"));
    pokaz([&](TFrmParam &f) {
        // The field and its browse button stay disabled until "Nowy folder ..." is pressed.
        EXPECT_FALSE(f.dirBestiaEd->isEnabled());
        EXPECT_FALSE(f.dirBestiaEdButton->isEnabled());
        f.SpeedButton2->click();
        ASSERT_TRUE(f.dirBestiaEdButton->isEnabled());
        f.dirBestiaEdButton->click();   // cancelled: the field keeps its folder
        EXPECT_EQ(f.dirBestiaEd->text(), "/dane/Bestia");
        f.dirBestiaEd->setText("/dane/inna");
        f.dirBestiaEdButton->click();   // starts in the folder typed
        EXPECT_EQ(f.dirBestiaEd->text(), "/dane/nowa Bestia");
    });
    QList<ui::FolderRequest> pytania;
    for (const auto &r : dialogs->records())
        if (r.shown == ui::ScriptedDialogService::Shown::Folder)
            pytania.append(r.folder);
    ASSERT_EQ(pytania.size(), 2);
    EXPECT_EQ(pytania[0].directory, "/dane/Bestia");
    EXPECT_EQ(pytania[1].directory, "/dane/inna");
    EXPECT_EQ(pytania[1].caption, "Katalog danych do systemu Besi@");
    EXPECT_EQ(ini("Eksport obcy", "BestiaDir"), "/dane/nowa Bestia");
}

TEST_F(ParamTest, HelpButtonShowsTheParametersPage)
{
    przygotuj();
    QString strona;
    pokaz([&strona](TFrmParam &f) {
        f.SpeedButton1->click();
        strona = stronaPomocy();
    });
    EXPECT_EQ(strona, QStringLiteral("Dane o użytkowniku"));
}

} // namespace
