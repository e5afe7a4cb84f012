#pragma once
// An installation on the storage under test with the administration's
// services registered: the pre-built database, the installation's JST (the
// urban commune Bolesławiec, 201011, of the dictionary), the session open on
// it, and a replacement for modal windows that works the wizards as the
// test says.
#include "core/start/SesjaFixture.h"

#include "admin/Param.h"
#include "admin/UslugiAdministracji.h"
#include "core/ui/PokazModalnie.h"
#include "core/Users.h"
#include "core/ui/uPomoc.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include "platform/base/Errors.h"

#include <QApplication>
#include <QCheckBox>
#include <QTextBrowser>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <functional>

class AdminFixture : public SesjaFixture {
protected:
    static constexpr int jst = 201011;

    void SetUp() override
    {
        SesjaFixture::SetUp();
        ZarejestrujUslugiAdministracji();
        Users::WyczyscUzytkownika();
        Konfiguracja().MarvesaZJB = false;
    }

    void TearDown() override
    {
        UstawPokazywanieModalne(nullptr);
        Users::WyczyscUzytkownika();
        SesjaFixture::TearDown();
    }

    // The title of the page the help window shows after a help button was
    // pressed; the window is closed.
    static QString stronaPomocy()
    {
        QString tytul;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = w->objectName() == QLatin1String("frmPomoc") && w->isVisible() ? w->findChild<QTextBrowser *>() : nullptr)
                tytul = p->documentTitle();
        uPomoc::ZamknijPomoc();
        return tytul;
    }

    // The installation with its session open (no period yet unless the test adds one).
    TdtmMainJB *instalacja(const std::function<void()> &przedSesja = {})
    {
        zbudujBaze();
        sql(QStringLiteral("INSERT INTO PARAMS (TYPUZYTK, IDJST, TYPJST, JEDB, NAZWA, WK, PK, GK, GT, PT, WOJEWODZTWO, POWIAT, "
                           "GMINA, TYPGMINY) VALUES ('J', ?, 'G', 'T', 'Bolesławiec', '02', '01', '01', '1', '1', "
                           "'dolnośląskie', 'bolesławiecki', 'Bolesławiec', 'gmina miejska')"),
            {jst});
        if (przedSesja)
            przedSesja();
        TdtmMainJB *s = otworzSesje();
        EXPECT_NE(s, nullptr);
        return s;
    }

    // The administrator of the pre-built database, logged in.
    static void zalogujAdministratora()
    {
        Users::UstawUzytkownika(QStringLiteral("ADM"), QStringLiteral("ADMIN"));
        Users::OtworzPrawa();
    }

    int licz(const QString &tabela, const QString &warunek = {}, const QVariantList &parametry = {})
    {
        const auto w = wiersze(QStringLiteral("SELECT COUNT(*) FROM ") + tabela
                                   + (warunek.isEmpty() ? QString() : QStringLiteral(" WHERE ") + warunek),
                               parametry);
        zamknijPomocnicza();
        return w.isEmpty() ? -1 : w.first().first().toInt();
    }
    QVariant wartosc(const QString &zapytanie, const QVariantList &parametry = {})
    {
        const auto w = wiersze(zapytanie, parametry);
        zamknijPomocnicza();
        return w.isEmpty() ? QVariant() : w.first().first();
    }
    static QString tekst(const QVariant &v) { return v.toString().trimmed(); }

    // Row counts of every table a period opening writes.
    QMap<QString, int> stanOkresow()
    {
        QMap<QString, int> stan;
        for (const char *t : {"OKRES", "OKRESD", "JSTOBS", "JBOBS", "JBGRUPS", "JBSPRAWAKT", "JBSPRAWOZD"})
            stan[QLatin1String(t)] = licz(QLatin1String(t));
        return stan;
    }

    // The row of a list whose first column reads `nazwa`; -1 when none.
    static int wierszListy(const QTableWidget *t, const QString &nazwa)
    {
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0) && t->item(r, 0)->text() == nazwa)
                return r;
        return -1;
    }

    // The basic data of the installation's JST typed into the parameters window.
    static void wypelnijAdres(TFrmParam &f)
    {
        f.dbeURZAD->setText("Urząd Miasta Bolesławiec");
        f.dbeMIEJSC->setText("Bolesławiec");
        f.dbeULICA->setText("Rynek 41");
        f.dbeKODPOCZ->setText("59-700");
        f.dbePOCZTA->setText("Bolesławiec");
        f.dbeKONTAKT->setText("Jan Kowalski");
        f.dbeTELEFON->setText("75 645 64 00");
    }

    // Windows shown modally are handed to the function (it returns the result).
    void prowadz(std::function<int(QDialog &)> f) { UstawPokazywanieModalne(std::move(f)); }
};
