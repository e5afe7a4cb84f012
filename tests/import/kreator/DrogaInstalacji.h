#pragma once
// Two installations of the road through their windows, each with its own
// data folder and database: installation A's workstation folders, its
// dispatch through the wizard "Eksport danych" at the keyboard, and the
// start of installation B after A's window and session are closed.
#include "DrogaKreatora.h"

#include "core/Users.h"
#include "core/ui/WizardNotebook.h"
#include "dispatch/WysylkaEksportu.h"
#include "dispatch/fmWizEksportJB.h"
#include "summaries/sumy-grupowe/SumyGrupSpr.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QLineEdit>
#include <QTableWidget>

class DrogaDwochInstalacji : public DrogaKreatora, public ::testing::WithParamInterface<const char *> {
protected:
    // The workstation's folders of the installation (`przyrostek` tells them apart).
    void folderyInstalacji(const QString &przyrostek)
    {
        TKonfiguracja &k = Konfiguracja();
        for (const char *f : {"program", "arch", "zip", "temp"})
            QDir().mkpath(m_foldery.filePath(QLatin1String(f) + przyrostek));
        k.PathMain = m_foldery.filePath(QStringLiteral("program") + przyrostek);
        k.PathArch = m_foldery.filePath(QStringLiteral("arch") + przyrostek);
        k.PathArchZIP = m_foldery.filePath(QStringLiteral("zip") + przyrostek);
        k.PathTemp = m_foldery.filePath(QStringLiteral("temp") + przyrostek);
        k.EksportFTP = false;
        k.ProgFTP.clear();
        k.CommunicationSrv.clear();
        k.Czastkowe = false;
    }

    // The sent file, by the export wizard at the keyboard into `cel`: its
    // name. `grupa`: the position of the report group chosen on the first
    // page (0 the basic reports' archive, 5 and 6 the W and D package).
    QString wyslij(const QString &cel, int raportow, int grupa = 0)
    {
        QDir().mkpath(cel);
        const bool otwarty = otworzForme<TfrmWizEksportJB>("BtnExportWyp", [&](TfrmWizEksportJB &w) {
            using namespace klawiatura;
            EXPECT_EQ(w.rgRodzajEksportu->checkedId(), 1);   // "Wysyłka całości"
            EXPECT_EQ(w.rgSposobWysylki->checkedId(), 0);    // "Dyskietka"
            if (grupa) {
                QAbstractButton *b = w.rgGrupa->button(grupa);
                ASSERT_TRUE(b->isVisible());
                b->setFocus();
                ASSERT_TRUE(czekajNa([&] { return fokus() == b; }, 2000));
                nacisnij(Qt::Key_Space);
                ASSERT_EQ(w.rgGrupa->checkedId(), grupa);
            }
            nacisnij(Qt::Key_Return);
            ASSERT_TRUE(czekajNa([&] { return w.wzrdEksport->currentIndex() == wysylka::StronaKreatora::Katalog; }));
            for (int i = 0; i < 60 && fokus() != w.edKatalog; ++i)
                nacisnij(Qt::Key_Tab);
            ASSERT_EQ(fokus(), w.edKatalog);
            w.edKatalog->selectAll();
            wpisz(cel);
            nacisnij(Qt::Key_Return);
            ASSERT_TRUE(czekajNa([&] { return w.wzrdEksport->currentIndex() == wysylka::StronaKreatora::Lista; }));
            EXPECT_EQ(w.grdSprawozdania->rowCount(), raportow);
            nacisnij(Qt::Key_Return);
            ASSERT_TRUE(czekajNa([&] { return w.wzrdEksport->currentIndex() == wysylka::StronaKreatora::Wysylka; }));
            odpowiedzi->dodaj(QStringLiteral("Wysyłka powiodła się."), QStringLiteral("OK"));
            nacisnij(Qt::Key_Return);   // "Zakończ"
            EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); }, 30000));
        });
        EXPECT_TRUE(otwarty);
        QStringList zapisane;
        QDirIterator it(cel, QDir::Files);
        while (it.hasNext())
            zapisane << QFileInfo(it.next()).fileName();
        EXPECT_EQ(zapisane.size(), 1) << zapisane.join(QLatin1Char(' ')).toStdString();
        return zapisane.value(0);
    }

    // The revenue reports' R1 by chapter and paragraph ("80101/083"; amounts
    // to the cent) of the reports `ids`.
    QMap<QString, QString> sumyParagrafowDrogi(const QList<int> &ids)
    {
        QStringList lista;
        for (int id : ids)
            lista << QString::number(id);
        QMap<QString, QString> sumy;
        for (const QVariantList &w :
             wierszeSesji(QStringLiteral("SELECT ROZDZIAL, PAR, SUM(R1) FROM JBD2 WHERE STATUS = '0' AND IDSPRAW IN (%1) "
                                         "GROUP BY ROZDZIAL, PAR")
                              .arg(lista.join(QLatin1Char(',')))))
            sumy.insert(w[0].toString().trimmed() + QLatin1Char('/') + w[1].toString().trimmed(),
                        QString::number(std::round(w[2].toDouble() * 100) / 100, 'f', 2));
        return sumy;
    }

    // The group sum of the revenue reports of units 41 and 42 in installation
    // B (the group 90001 made of them): R1 by chapter and paragraph, of those of `wzor`.
    QMap<QString, QString> sumaGrupyDrogi(const QString &rok, const QMap<QString, QString> &wzor)
    {
        sqlSesji(QStringLiteral("DELETE FROM JBGRUPS WHERE ID_GRUPY = 90001"));
        for (int jb : {41, 42})
            sqlSesji(QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST) VALUES (90001, ?, ?, '4', 0, 7)"),
                     {jb, rok});
        TSumyGrupSpr grupa;
        ParametrySumGrupowych p;
        p.ROK = rok;
        p.OKRES = QStringLiteral("4");
        p.ID_JST = 7;
        p.idGrupy = 90001;
        grupa.Licz(*dmMainJB::dtmMainJB()->DB_JB, QStringLiteral("D"), p);
        QMap<QString, QString> sumy;
        const QStringList rozdzial = kolumna(*grupa.Suma(0), "ROZDZIAL"), par = kolumna(*grupa.Suma(0), "PAR"),
                          r1 = kolumna(*grupa.Suma(0), "R1");
        for (int k = 0; k < par.size(); ++k) {
            const QString klucz = rozdzial.value(k).trimmed() + QLatin1Char('/') + par[k].trimmed();
            if (wzor.contains(klucz))
                sumy.insert(klucz, QString::number(std::round(r1.value(k).toDouble() * 100) / 100, 'f', 2));
        }
        return sumy;
    }

    // Installation A's window and session closed; installation B's data
    // folder and database made as its first start makes them.
    void drugaInstalacja()
    {
        zamknijOkna();
        okno.reset();
        dmMainJB::ZwolnijDtmMainJB();
        Users::WyczyscUzytkownika();
        zamknijPomocnicza();
        const QString dane = dir.filePath(QStringLiteral("dane_b"));
        QDir().mkpath(dane);
        // The configuration section and this workstation's own, which the
        // first start filled from it.
        for (const QString &sekcja : {QStringLiteral("configJB"), Konfiguracja().AdresMAC}) {
            if (sekcja.isEmpty())
                continue;
            ASSERT_TRUE(TProfile::ZapiszWartosc(plikIni(), sekcja, QStringLiteral("PathData"), dane));
            if (serwer()) {
                ASSERT_TRUE(TProfile::ZapiszWartosc(plikIni(), sekcja, QStringLiteral("GDBPath"),
                                                    QDir(dane).filePath(QStringLiteral("baza.fdb"))));
            }
        }
        zbudujBaze();
        ASSERT_EQ(QDir(Konfiguracja().PathData).canonicalPath(), QDir(dane).canonicalPath());
    }

    // Installation A in the year `rok` (two digits), Q4: the main window's
    // data, unit 1 with a second REGON, unit 2 without one; unit 1's reports
    // of `nowe` not begun.
    void instalacjaA(const QString &rok, const QStringList &nowe = {})
    {
        const QByteArray r2b = rok.toLatin1();
        const char *r2 = r2b.constData();
        const bool rok2019 = rok == QLatin1String("19");
        if (rok2019)
            przygotuj(nowe);
        else
            przygotujRok(r2, nowe);
        if (HasFatalFailure())
            return;
        kodyJst();
        folderyInstalacji(QStringLiteral("_a"));
        if (!rok2019)
            sqlSesji(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, NAZWA, NAZWA_S, TYP_JB) "
                                    "VALUES (?, '4', 0, 7, 2, '222222222', NULL, 'Zespół Szkół ''Orły''', 'ZS', 'J')"),
                     {rok});
        // Unit 2 has no second REGON.
        sqlSesji(QStringLiteral("UPDATE JBOBS SET REGON_2 = NULL WHERE ID_JB = 2"));
    }

    // Installation B, the JST, after A: its own data folder and database,
    // where units 1 and 2 are 41 and 42 (42's second REGON an empty text),
    // with no report of them; its window open, ADMIN logged in, the year chosen.
    void instalacjaB(const QString &rok)
    {
        const QByteArray r2b = rok.toLatin1();
        const char *r2 = r2b.constData();
        const bool rok2019 = rok == QLatin1String("19");
        const int r4 = 2000 + rok.toInt();
        drugaInstalacja();
        if (HasFatalFailure())
            return;
        wstawDane();
        if (!rok2019) {
            wstawOkresD(r2, "4", 0, "B", QDate(r4, 10, 1), QDate(r4, 12, 31));
            wstawJst(r2, "4");
            wstawJednostke(r2, "4", 1, QStringLiteral("Szkoła Podstawowa nr 1"), QStringLiteral("SP1"), "J", "111111111");
            wstawJednostke(r2, "4", 2, QStringLiteral("Zespół Szkół 'Orły'"), QStringLiteral("ZS"), "J", "222222222");
            wstawJednostke(r2, "4", 90001, QStringLiteral("Grupa oświaty"), QStringLiteral("GRO"), "G", "900000001");
        }
        // No report of the units yet, nor anything of one.
        for (const char *t : {"JBSPRAWAKT", "JBSPRAWOZD", "JBSPRAWPLAN", "JBD2", "JBW2", "JBRB30", "JBRB31", "JBSPRAWOZDPODPISY", "JBBLEDY",
                              "JBSPRAWOZDPARAMS", "JBUWAGI"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        for (const char *t : {"JBOBS", "JBDOP"}) {
            sql(QStringLiteral("UPDATE %1 SET ID_JB = ID_JB + 40 WHERE ID_JB IN (1, 2)").arg(QLatin1String(t)));
        }
        sql(QStringLiteral("UPDATE RIGHTJB SET ID_JB = ID_JB + 40 WHERE ID_JB IN (1, 2)"));
        // Unit 42's empty second REGON as an empty text here.
        sql(QStringLiteral("UPDATE JBOBS SET REGON_2 = '' WHERE ID_JB = 42"));
        ASSERT_NE(otworzSesje(), nullptr);
        TMainForm &o = oknoGlowne();
        ui::setMainWindow(&o);
        o.show();
        ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
        const int i = o.lcRok->findData(rok);
        ASSERT_GE(i, 0);
        o.WybierzRok(i);
        kodyJst();
        folderyInstalacji(QStringLiteral("_b"));
    }
};
