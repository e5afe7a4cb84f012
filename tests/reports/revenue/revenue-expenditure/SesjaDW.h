#pragma once
// Fixture of the revenue and expenditure forms: the report-session fixture
// (a pre-built database with the shipped classification, unit 100 of JST 1,
// the fourth quarter of 2019, scripted dialogs, modal windows answered by
// `okno`) with the real D/W module as the family "DW", the shipped print
// templates, the print module, an INI file of its own, and helpers that
// make reports of other periods and units, rows, and the forms on an open
// session.
#include "../../framework/druk/PodgladPdf.h"
#include "../../framework/sesja/SesjaTestowa.h"

#include "core/Konfiguracja.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/revenue/revenue-expenditure/InpD2JB.h"
#include "reports/revenue/revenue-expenditure/InpW2JB.h"
#include "reports/revenue/revenue-expenditure/dmSprawJB_DW.h"
#include "platform/base/Uslugi.h"
#include "platform/print/RysowanieWydruku.h"
#include "support/TestDb.h"

#include <QPointer>
#include <QTemporaryDir>

class SesjaDW : public SesjaTestowa {
protected:
    void SetUp() override
    {
        SesjaTestowa::SetUp();
        Konfiguracja().Ini.setFileName(m_ini.filePath(QStringLiteral("jb.ini")));
        // The revenue and expenditure family's own module on the fixture's databases.
        ZadeklarujTypyDW();
        uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("DW")] = RodzinaSesji{
            .Pobierz = [this](const QString &) {
                return ModulSprawozdanSzczegoly::Acquire(m_modul, m_licznik,
                                                         [this] { return new TdtmSprawJB_DW(nullptr, &kontekst); });
            },
            .Zwolnij = [this] { return ModulSprawozdanSzczegoly::Release(m_modul, m_licznik); },
            .UtworzPozycje = {}};
        SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
        // The template versions of the fixture's database, as the session looks them up.
        SzablonyWydrukow::UstawWyszukiwanieWersji([this](const QString &obiekt, const QString &, const QString &,
                                                         const QDate &dzien) {
            const auto w = testing_support::wiersze(baza(),
                                                    QStringLiteral("SELECT NAZWAWERSJIOBIEKTU FROM S_OBIEKTYWERSJE WHERE "
                                                                   "NAZWAOBIEKTU = ? AND DATAOD <= ? AND DATADO >= ?"),
                                                    {obiekt, dzien, dzien});
            return w.isEmpty() ? obiekt : w.first().value(0).toString().trimmed();
        });
        FunkcjeSzablonow::ZarejestrujFunkcjeFR();
        dmDrukJB::DtmDrukJBUtworz(&baza());
    }
    void TearDown() override
    {
        dmDrukJB::DtmDrukJBZwolnij();
        SzablonyWydrukow::UstawFoldery({});
        SzablonyWydrukow::UstawWyszukiwanieWersji(nullptr);
        delete m_modul.data();
        Konfiguracja() = TKonfiguracja();
        SesjaTestowa::TearDown();
    }

    TdtmSprawJB_DW *modulDW() const { return static_cast<TdtmSprawJB_DW *>(m_modul.data()); }

    QVariant data(const QDate &d) { return !d.isValid() ? QVariant() : serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate)); }

    // Moves the fixture's session to another period (the unit's JBOBS row with it).
    void okres(const QString &rok, const QString &kodOkresu)
    {
        const OkresSprawozdawczy o(Rok{rok}, KodOkresu{kodOkresu});
        wykonaj(QStringLiteral("UPDATE JBOBS SET ROK=?, OKRES=?"), {rok, kodOkresu});
        kontekst.ROK = rok;
        kontekst.OKRES = kodOkresu;
        kontekst.DPOCZ = o.poczatek();
        kontekst.DKON = o.koniec();
    }

    // A version of a report of unit `idJb` in the session period, the current one; its IDSPRAW.
    // `czast`: the partial report (0 the whole one).
    int raport(const QString &typ, int idJb = kJb, int wersja = 0, const QDate &zatwierdzona = {},
               const QString &autoSum = QStringLiteral("T"), int czast = 0)
    {
        const int id = ++m_id;
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                               "DATAZAK, DAT_SKW, NODATA, AUTOSUM, CZAST, COUNTB, COUNTO, COUNTI) "
                               "VALUES (?, ?, ?, ?, ?, 0, ?, 0, ?, ?, ?, 'N', ?, ?, 0, 0, 0)"),
                {id, idJb, kJst, kontekst.ROK, kontekst.OKRES, typ, wersja, data(zatwierdzona), data(kontekst.DKON),
                 autoSum, czast});
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR=? AND ROK=? AND OKRES=? AND CZAST=?"),
                {idJb, typ, kontekst.ROK, kontekst.OKRES, czast});
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, "
                               "CZAST) VALUES (?, ?, ?, ?, 0, ?, 0, ?, ?, ?)"),
                {idJb, kJst, kontekst.ROK, kontekst.OKRES, typ, wersja, id, czast});
        return id;
    }
    // A stored row of JBD2 or JBW2 (STATUS "0"); the amounts by field name.
    void wiersz(const QString &typ, int idSpraw, const char *rozdzial, const QString &par, const QVariantMap &kwoty,
                const QString &grupa = {}, const QString &status = QStringLiteral("0"))
    {
        QStringList kolumny{QStringLiteral("IDSPRAW"), QStringLiteral("ID_JB"), QStringLiteral("ID_JST"), QStringLiteral("ROK"),
                            QStringLiteral("KWARTAL"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"),
                            QStringLiteral("STATUS"), QStringLiteral("PAR"), QStringLiteral("PAR4")};
        QVariantList w{idSpraw, kJb, kJst, kontekst.ROK, kontekst.OKRES, QString::fromLatin1(rozdzial).left(3),
                       QString::fromLatin1(rozdzial), status, par, par.isEmpty() ? QString() : QStringLiteral("0")};
        if (typ == QLatin1String("W")) {
            kolumny << QStringLiteral("KOD_GRPAR");
            w << (grupa.isEmpty() ? QVariant() : QVariant(grupa));
        }
        for (auto it = kwoty.cbegin(); it != kwoty.cend(); ++it) {
            kolumny << it.key();
            w << it.value();
        }
        wykonaj(QStringLiteral("INSERT INTO JB%1%2 (%3) VALUES (%4)")
                    .arg(typ, QStringLiteral("2"), kolumny.join(QLatin1Char(',')),
                         QStringList(kolumny.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                w);
    }

    // The form of `typ` on a session opened for it (editable unless said).
    template <class F>
    std::unique_ptr<F> forma(const QString &typ, bool edytowalny = true)
    {
        EXPECT_TRUE(otworz(typ));
        auto f = std::make_unique<F>(*SesjaSprawozdania::Biezaca());
        f->Sterownik().PrawaZOtwarcia = SterownikInpJB::PrawaJednostki{edytowalny, true};
        f->show();
        return f;
    }

    // The next printout shown in the preview, the addressee chosen, as PDF
    // text (pdftotext -layout); empty when none was shown.
    QString wydruk(const std::function<void()> &drukuj) { return PodgladJakoTekst(okno, drukuj); }
    static QString pdfNaTekst(const QString &pdf)
    {
        return UruchomProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }
    static bool jestPdftotext() { return JestPdftotext(); }

private:
    QPointer<TdtmSprawJB> m_modul;
    int m_licznik = 0;
    int m_id = 7000;
    QTemporaryDir m_ini;
};
