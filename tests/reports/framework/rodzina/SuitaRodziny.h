#pragma once
// The tests every report family passes, written once and instantiated by a
// family for each of its types, on both storages: a report begun, rows keyed
// through the family's form and saved as the form saves them, read back by a
// new session; verified, approved and corrected; every print template of the
// type's declaration laid out from the saved version, written to PDF and read
// back; the form's workbook read back by a spreadsheet reader; the type's
// opener registered by the family's registration.
//
// A family writes an adapter: its own session fixture with the few things
// only it knows, then instantiates the suite with it:
//
//     class RodzinaW : public SesjaDW {
//     protected:
//         static QString typ() { return QStringLiteral("W"); }
//         void zadeklaruj() { ZadeklarujTypyDW(); }
//         void zarejestruj() { ZarejestrujRodzineDW(); }
//         QVariantMap wpisz() { ... }
//         druk::PrzygotowanyWydruk wydrukuj(const QString &plik, int idSpraw, QStringList &teksty) { ... }
//         void skoroszyt(const QString &plik) { ... }
//     };
//     INSTANTIATE_TYPED_TEST_SUITE_P(RbW, SuitaRodziny, RodzinaW);
//
// What the adapter gives (members of a fixture derived from SesjaTestowa):
//   typ()           the type code;
//   zadeklaruj()    the declarations of the family's types (TypySprawozdan),
//                   as the family's registration makes them;
//   zarejestruj()   the family put into the program as the program does it
//                   (its openers among the rest);
//   otworzTyp()     optional: opens a session of the type as the family's
//                   opener does (default: SesjaTestowa::otworz(typ()));
//   wpisz()         keys rows into the open, begun report through the
//                   family's form and its controller (or its module where it
//                   has no form) and saves them as the form saves; returns the
//                   values of one keyed row of the type's main data set;
//   wydrukuj(plik, id, teksty)  lays out the template file `plik` of the
//                   type over the saved version `id` as the family's print
//                   does (the form's print where it prints from the form);
//                   says in `teksty` what the printout shows;
//   skoroszyt(plik) writes the workbook of the open report to `plik` as the
//                   form's export does.
// A step the family cannot take yet is said in the adapter with
// `static constexpr const char *bezSkoroszytu = "why"` (or bezWydruku, or
// bezOtwieracza for a family whose form and its opener are still to come),
// which skips that test with the reason; the adapter then needs no
// skoroszyt() (or wydrukuj()).
#include "../druk/PodgladTestowy.h"
#include "../druk/UruchomProgram.h"
#include "../formularz/OdczytXlsx.h"
#include "../sesja/SesjaTestowa.h"

#include "core/RejestrOtwieraczy.h"
#include "core/ui/WizardNotebook.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/sesja/ZatwWizJB.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Application.h"
#include "platform/print/RysowanieWydruku.h"
#include "support/TestDb.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

// For an adapter's wydrukuj(): the template `plik` loaded into the form's
// report and printed through the form's own preview action; the previews it
// showed, caught through the fixture's answer to modal windows (`okno`).
template <class Forma>
QList<druk::PrzygotowanyWydruk> podgladyFormularza(std::function<int(QDialog &)> &okno, Forma &f, const QString &plik)
{
    QList<druk::PrzygotowanyWydruk> podglady;
    okno = podglad_testowy::Przechwytuj(podglady);
    EXPECT_TRUE(f.frReport1.WczytajWydruk(plik)) << plik.toStdString();
    f.DrukPodgladAkcja();
    okno = nullptr;
    return podglady;
}

template <class Rodzina>
class SuitaRodziny : public Rodzina {
protected:
    void SetUp() override
    {
        Rodzina::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        this->zadeklaruj();
        SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
    }
    void TearDown() override
    {
        if (m_drukWlasny)
            dmDrukJB::DtmDrukJBZwolnij();
        RejestrOtwieraczy::WyczyscWszystkie();
        SzablonyWydrukow::UstawFoldery({});
        Rodzina::TearDown();
    }

    // The declaration of the type for the fixture's period.
    const OpisTypuSprawozdania &opis()
    {
        const OpisTypuSprawozdania *o = TypySprawozdan::Opis(Rodzina::typ(), this->kontekst.DKON);
        if (!o)
            ADD_FAILURE() << "the type " << Rodzina::typ().toStdString() << " is not declared for the period";
        static const OpisTypuSprawozdania brak;
        return o ? *o : brak;
    }

    bool otworzTypu()
    {
        if constexpr (requires(SuitaRodziny &s) { s.otworzTyp(); })
            return this->otworzTyp();
        else
            return this->otworz(Rodzina::typ());
    }

    // A new report of the type begun through the session's question; its IDSPRAW (0: not begun).
    int rozpocznij()
    {
        this->dialogs->clear();
        this->dialogs->answer(ui::Button::Yes);   // "Czy chcesz zainicjować nowe sprawozdanie ..."
        if (!otworzTypu()) {
            ADD_FAILURE() << "the session did not open: " << this->komunikaty().join(QLatin1Char('|')).toStdString();
            return 0;
        }
        EXPECT_TRUE(this->komunikaty().value(0).startsWith(QStringLiteral("Czy chcesz zainicjować nowe sprawozdanie")))
            << this->komunikaty().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(this->pole("WERSJA").toInt(), 0);
        EXPECT_TRUE(dtmInpJB() && dtmInpJB()->NoweSprawozdanie);
        this->dialogs->clear();
        return this->pole("IDSPRAW").toInt();
    }

    // The stored rows of a row table of a version.
    int wierszy(const QString &tabela, int idSpraw)
    {
        return this->liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW=?").arg(tabela), {idSpraw});
    }

    // The type's main data set of the open session holds a row with these values.
    static bool maWiersz(db::DataSet *ds, const QVariantMap &wartosci)
    {
        if (!ds)
            return false;
        for (ds->first(); !ds->eof(); ds->next()) {
            bool zgodny = true;
            for (auto it = wartosci.cbegin(); zgodny && it != wartosci.cend(); ++it) {
                const db::Field *f = ds->findField(it.key());
                zgodny = f && rowne(f->value(), it.value());
            }
            if (zgodny)
                return true;
        }
        return false;
    }
    static bool rowne(const QVariant &a, const QVariant &b)
    {
        if (b.typeId() == QMetaType::Double || b.typeId() == QMetaType::Int)
            return !a.isNull() && std::abs(a.toDouble() - b.toDouble()) < 0.005;
        return a.toString().trimmed() == b.toString().trimmed();
    }
    static QString wiersz(const QVariantMap &w)
    {
        QStringList t;
        for (auto it = w.cbegin(); it != w.cend(); ++it)
            t << it.key() + QLatin1Char('=') + it.value().toString();
        return t.join(QStringLiteral(", "));
    }

    // The approval wizard gone through to its end (no findings, no signatories).
    void zatwierdzajKreatorem()
    {
        this->okno = [](QDialog &d) {
            auto *w = qobject_cast<TfrmZatwWizJB *>(&d);
            if (!w)
                return int(QDialog::Rejected);
            for (int i = 0; i < 3 && !d.result(); ++i)
                w->wzrdZatw->NextClick();
            return d.result();
        };
    }

    // The session's print module, made when the family's fixture has none.
    void modulDruku()
    {
        if (!dmDrukJB::DtmDrukJB()) {
            ASSERT_TRUE(dmDrukJB::DtmDrukJBUtworz(&this->baza()));
            m_drukWlasny = true;
        }
    }

    // Every template of the type printed from the saved report, written to PDF and read back.
    void sprawdzWydruki()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        const OpisTypuSprawozdania &o = this->opis();
        ASSERT_FALSE(o.szablony.isEmpty());
        this->modulDruku();
        const int id = this->rozpocznij();
        ASSERT_GT(id, 0);
        ASSERT_FALSE(this->wpisz().isEmpty());
        QTemporaryDir dir;
        for (const SzablonTypu &s : o.szablony) {
            SCOPED_TRACE(s.plik.toStdString());
            EXPECT_TRUE(QFile::exists(testing_support::sourceDir() + QStringLiteral("/szablony/") + s.plik));
            QStringList teksty;
            const druk::PrzygotowanyWydruk wydruk = this->wydrukuj(s.plik, id, teksty);
            ASSERT_GE(wydruk.strony.size(), 1);
            const QString pdf = dir.filePath(s.plik + QStringLiteral(".pdf"));
            ASSERT_TRUE(druk::RysowanieWydruku::zapiszPdf(wydruk, pdf));
            const QString tekst =
                UruchomProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                    .normalized(QString::NormalizationForm_KC);
            for (const QString &t : teksty)
                EXPECT_TRUE(tekst.contains(t)) << t.toStdString() << "\n" << tekst.toStdString();
        }
        this->zamknij(Rodzina::typ());
    }

    // The workbook of the open report read back: its sheet, every keyed amount.
    void sprawdzSkoroszyt()
    {
        const int id = this->rozpocznij();
        ASSERT_GT(id, 0);
        const QVariantMap w = this->wpisz();
        ASSERT_FALSE(w.isEmpty());
        QTemporaryDir dir;
        const QString plik = dir.filePath(Rodzina::typ() + QStringLiteral(".xlsx"));
        this->skoroszyt(plik);
        const QJsonObject o = odczyt_xlsx::komorki(plik);
        ASSERT_FALSE(o.contains(QStringLiteral("blad"))) << o.value(QStringLiteral("blad")).toString().toStdString();
        const QJsonArray arkusze = o.value(QStringLiteral("arkusze")).toArray();
        ASSERT_FALSE(arkusze.isEmpty());
        const QString arkusz = this->opis().arkusz;
        if (!arkusz.isEmpty()) {
            EXPECT_TRUE(arkusze.contains(arkusz)) << arkusz.toStdString();
        }
        // Every keyed amount is a number in a cell of the workbook.
        const QJsonObject komorki = o.value(QStringLiteral("komorki")).toObject();
        for (auto it = w.cbegin(); it != w.cend(); ++it) {
            if (it.value().typeId() != QMetaType::Double)
                continue;
            bool jest = false;
            for (const QJsonValue &a : komorki)
                for (const QJsonValue &k : a.toObject())
                    jest = jest || (k.isDouble() && std::abs(k.toDouble() - it.value().toDouble()) < 0.005);
            EXPECT_TRUE(jest) << it.key().toStdString() << " " << it.value().toDouble();
        }
        this->zamknij(Rodzina::typ());
    }

private:
    bool m_drukWlasny = false;
};

TYPED_TEST_SUITE_P(SuitaRodziny);

TYPED_TEST_P(SuitaRodziny, ABegunReportIsKeyedSavedAndReadBackByANewSession)
{
    const OpisTypuSprawozdania &o = this->opis();
    ASSERT_FALSE(o.tabeleWierszy.isEmpty());
    const int id = this->rozpocznij();
    ASSERT_GT(id, 0);
    const QVariantMap w = this->wpisz();
    ASSERT_FALSE(w.isEmpty());
    EXPECT_GT(this->wierszy(o.tabeleWierszy.first(), id), 0) << o.tabeleWierszy.first().toStdString();
    this->zamknij(TypeParam::typ());

    // Read back: the same version, no question, the keyed row in the type's main data set.
    ASSERT_TRUE(this->otworzTypu()) << this->komunikaty().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(this->komunikaty().isEmpty()) << this->komunikaty().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(this->pole("IDSPRAW").toInt(), id);
    db::DataSet *ds = uRTUtilsJB::KomponentSprawozdania(TypeParam::typ());
    ASSERT_NE(ds, nullptr);
    EXPECT_EQ(ds->objectName(), o.tabelaGlowna);
    EXPECT_TRUE(this->maWiersz(ds, w)) << this->wiersz(w).toStdString();
    this->zamknij(TypeParam::typ());
}

TYPED_TEST_P(SuitaRodziny, TheSavedReportIsVerifiedApprovedAndCorrected)
{
    using namespace uRTUtilsJB;
    const OpisTypuSprawozdania &o = this->opis();
    const int id = this->rozpocznij();
    ASSERT_GT(id, 0);
    const QVariantMap w = this->wpisz();
    ASSERT_FALSE(w.isEmpty());

    // Verified by the rule set (none here): the data are correct.
    this->dialogs->clear();
    EXPECT_TRUE(WeryfikujSprawozdanie(false)) << this->komunikaty().join(QLatin1Char('|')).toStdString();
    PokazWynikWeryfikacji(false);
    EXPECT_EQ(this->komunikaty().value(this->komunikaty().size() - 1), QStringLiteral("Dane poprawne."));

    // Approved through the wizard: the date stored, the version closed.
    this->zatwierdzajKreatorem();
    ASSERT_TRUE(ZakonczSprawozdanie()) << this->komunikaty().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(this->wartosc(QStringLiteral("SELECT DATAZAK FROM JBSPRAWOZD WHERE IDSPRAW=?"), {id}).toDate(),
              QDate::currentDate());
    EXPECT_FALSE(CzyEdycjaMozliwa());

    // Corrected: a new open version with the same rows.
    ASSERT_TRUE(CzyMoznaKorygowac());
    this->dialogs->clear();
    this->dialogs->answer(ui::Button::Yes);
    GenerujKorekte();
    ASSERT_EQ(this->pole("WERSJA").toInt(), 1) << this->komunikaty().join(QLatin1Char('|')).toStdString();
    const int korekta = this->pole("IDSPRAW").toInt();
    EXPECT_NE(korekta, id);
    for (const QString &t : o.tabeleWierszy)
        EXPECT_EQ(this->wierszy(t, korekta), this->wierszy(t, id)) << t.toStdString();
    EXPECT_TRUE(CzyEdycjaMozliwa());
    EXPECT_TRUE(this->maWiersz(KomponentSprawozdania(TypeParam::typ()), w)) << this->wiersz(w).toStdString();
    this->zamknij(TypeParam::typ());
}

TYPED_TEST_P(SuitaRodziny, EveryTemplateOfTheTypePrintsTheSavedReport)
{
    if constexpr (requires { TypeParam::bezWydruku; }) {
        GTEST_SKIP() << TypeParam::bezWydruku;
    } else {
        this->sprawdzWydruki();
    }
}

TYPED_TEST_P(SuitaRodziny, TheFormsWorkbookReadsBack)
{
    if constexpr (requires { TypeParam::bezSkoroszytu; }) {
        GTEST_SKIP() << TypeParam::bezSkoroszytu;
    } else {
        this->sprawdzSkoroszyt();
    }
}

TYPED_TEST_P(SuitaRodziny, TheTypesOpenerIsRegisteredWithTheFamily)
{
    if constexpr (requires { TypeParam::bezOtwieracza; }) {
        GTEST_SKIP() << TypeParam::bezOtwieracza;
    } else {
        const OpisTypuSprawozdania &o = this->opis();
        ASSERT_FALSE(o.otwieracz.isEmpty());
        RejestrOtwieraczy::WyczyscWszystkie();
        EXPECT_FALSE(RejestrOtwieraczy::Jest(o.otwieracz));
        this->zarejestruj();
        EXPECT_TRUE(RejestrOtwieraczy::Jest(o.otwieracz)) << o.otwieracz.toStdString();
    }
}

REGISTER_TYPED_TEST_SUITE_P(SuitaRodziny, ABegunReportIsKeyedSavedAndReadBackByANewSession,
                            TheSavedReportIsVerifiedApprovedAndCorrected, EveryTemplateOfTheTypePrintsTheSavedReport,
                            TheFormsWorkbookReadsBack, TheTypesOpenerIsRegisteredWithTheFamily);
