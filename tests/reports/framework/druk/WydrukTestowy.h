#pragma once
// A printout of a report test read back as text: the common print variables
// of a test header (type, period, version 0), a test unit and addressee and,
// for a signed printout, two electronic signers; the printout prepared with
// them, written to PDF (checked to be A4 landscape with pdfinfo) and read
// with pdftotext in its layout.
#include "UruchomProgram.h"
#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "platform/db/MemTable.h"
#include "platform/print/RysowanieWydruku.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

struct WydrukTestowy {
    QString typ, rok, okres;
    QString jednostka;    // the unit's name
    bool ePodpis = false;
    bool wzor2010 = true;
    // The form's own print variables, asked before the common ones (unset: none).
    std::function<bool(const QString &nazwa, QVariant &wartosc)> zmienne;

    // The text of the printout; its page count in `strony`.
    QString tekst(TRaportJB &raport, int &strony) const
    {
        db::MemTable naglowek, jbObs, podpisy;
        naglowek.addFieldDefs({{"TYPSPR", db::FieldType::String, 4}, {"Stamp", db::FieldType::String, 20},
                               {"WERSJA", db::FieldType::Integer}, {"NoData", db::FieldType::String, 1},
                               {"ROK", db::FieldType::String, 2}, {"OKRES", db::FieldType::String, 1}});
        naglowek.createTable();
        naglowek.appendRecord({typ, "2020-01-15 10:30", 0, "N", rok, okres});
        jbObs.addFieldDefs({{"NAZWA", db::FieldType::String, 100}, {"REGON", db::FieldType::String, 9},
                            {"REGON_2", db::FieldType::String, 5}});
        jbObs.createTable();
        jbObs.appendRecord({jednostka, "123456789", ""});
        podpisy.addFieldDefs({{"ROLA", db::FieldType::String, 40}, {"ZUPOWAZNIENIA", db::FieldType::Integer},
                              {"PODPISUJACY", db::FieldType::String, 60}});
        podpisy.createTable();
        podpisy.appendRecord({"Skarbnik", 0, "Anna Księgowa"});
        podpisy.appendRecord({"Kierownik jednostki", 1, "Jan Kierownik"});
        ZrodlaZmiennychWydruku z;
        z.Naglowek = &naglowek;
        z.JBObs = &jbObs;
        z.TekstAdresata = QStringLiteral("REGIONALNA IZBA\rOBRACHUNKOWA");
        z.Wzor2010 = wzor2010;
        if (ePodpis) {
            z.OtworzEPodpisy = [&podpisy]() -> const db::DataSet * { return &podpisy; };
            z.JestEPodpis = [] { return true; };
        }
        raport.Silnik.ustawObslugeZmiennych([this, &z](const QString &n, QVariant &w) {
            return (zmienne && zmienne(n, w)) || uRTUtilsJB::PodajZmiennaWydruku(n, w, {}, z);
        });
        const druk::PrzygotowanyWydruk w = raport.Silnik.przygotuj();
        strony = int(w.strony.size());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("wydruk.pdf"));
        if (!druk::RysowanieWydruku::zapiszPdf(w, pdf))
            return QStringLiteral("<no pdf>");
        const QString info = UruchomProgram(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts \\(A4\\)")))) << info.toStdString();
        return UruchomProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }

    // Whether the amount is printed: whole on one line, or, where its box
    // cannot hold it at a readable size, broken at a space between digit
    // groups, its second part on one of the next two lines of the layout.
    static bool kwotaWydrukowana(const QString &tekst, const QString &kwota)
    {
        if (tekst.contains(kwota))
            return true;
        const QStringList linie = tekst.split(QLatin1Char('\n'));
        for (qsizetype i = kwota.indexOf(QLatin1Char(' ')); i > 0; i = kwota.indexOf(QLatin1Char(' '), i + 1)) {
            const QRegularExpression pierwsza(QStringLiteral("(^|\\s)") + QRegularExpression::escape(kwota.left(i)) + QStringLiteral("(\\s|$)"));
            const QRegularExpression druga(QStringLiteral("(^|\\s)") + QRegularExpression::escape(kwota.mid(i + 1)) + QStringLiteral("(\\s|$)"));
            for (qsizetype l = 0; l < linie.size(); ++l)
                if (linie.at(l).contains(pierwsza))
                    for (qsizetype n = l + 1; n <= l + 2 && n < linie.size(); ++n)
                        if (linie.at(n).contains(druga))
                            return true;
        }
        return false;
    }

    // Whether the text has the words in this order on one line of the layout.
    static bool wJednejLinii(const QString &tekst, const QStringList &slowa)
    {
        QStringList wzor;
        for (const QString &s : slowa)
            wzor << QRegularExpression::escape(s);
        return tekst.contains(QRegularExpression(wzor.join(QStringLiteral("[^\\n]*"))));
    }
};
