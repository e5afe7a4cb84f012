#include "WeryfikacjaTestowa.h"

#include "support/StanSesjiTestu.h"
#include "support/TestDb.h"

#include <QFile>

void WeryfikacjaTestowa::SetUp()
{
    BazaTestowa::SetUp();
    UstawBazySesji(&baza(), &baza());
    wykonaj(QStringLiteral("DELETE FROM JBS_BLEDY"));
    wykonaj(QStringLiteral("DELETE FROM JBS_BLEDYPL"));
    modul = std::make_unique<TDataModule1JB>();
    modul->UstawOkres(OkresSprawozdawczy(Rok(QStringLiteral("19")), KodOkresu(QStringLiteral("4"))));
    dane.addField(QStringLiteral("IDSPRAW"), db::FieldType::Integer);
    dane.addField(QStringLiteral("ROK"), db::FieldType::String, 2);
    dane.addField(QStringLiteral("KWARTAL"), db::FieldType::String, 1);
    dane.addField(QStringLiteral("DZIAL"), db::FieldType::String, 3);
    dane.addField(QStringLiteral("ROZDZIAL"), db::FieldType::String, 5);
    dane.addField(QStringLiteral("PAR"), db::FieldType::String, 7);
    dane.addField(QStringLiteral("R1"), db::FieldType::Float);
    dane.addField(QStringLiteral("R4"), db::FieldType::Float);
    dane.createTable();
}

void WeryfikacjaTestowa::TearDown()
{
    modul.reset();
    UstawStanSesji(TStanSesji());
    BazaTestowa::TearDown();
}

QString WeryfikacjaTestowa::skrypty(const QString &regul, const QString &rodziny)
{
    auto zapisz = [&](const QString &nazwa, const QString &tekst) {
        QFile f(katalog.filePath(nazwa));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tekst.toUtf8());
    };
    zapisz(QStringLiteral("definicjaJB.pas"), regul);
    if (rodziny.isNull())
        QFile::remove(katalog.filePath(QStringLiteral("definicjaMarvesaJB.pas")));
    else
        zapisz(QStringLiteral("definicjaMarvesaJB.pas"), rodziny);
    return katalog.filePath(QStringLiteral("definicjaJB.pas"));
}

void WeryfikacjaTestowa::regula(const Regula &r)
{
    wykonaj(QStringLiteral("INSERT INTO ") + r.tabela
                + QStringLiteral(" (TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, SPRAWOZDAN, TYP, PRZEKAZ, "
                                 "ZRODLO, DPOCZ, DKON) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '1', ?, ?, ?)"),
            {r.TYPSPR, r.POLE, r.KOLEJN, r.FUNKCJA, r.POLE, QStringLiteral("Treść ") + r.FUNKCJA.trimmed(),
             QStringLiteral("W ") + r.FUNKCJA.trimmed(), r.SPRAWOZDAN, r.TYP, r.ZRODLO, r.DPOCZ, r.DKON});
}

void WeryfikacjaTestowa::naglowek(int idSpraw, const QString &typ, int countB, int countO, int countI)
{
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                           "COUNTB, COUNTO, COUNTI, CZAST) VALUES (?, ?, ?, '19', '4', 0, ?, 0, ?, ?, ?, ?, 0)"),
            {idSpraw, kJb, kJst, typ, idSpraw, countB, countO, countI});
}

QList<int> WeryfikacjaTestowa::ilosci(int idSpraw, const QString &tabela)
{
    const auto w = testing_support::wiersze(baza(), QStringLiteral("SELECT COUNTB, COUNTO, COUNTI FROM ") + tabela
                                                        + QStringLiteral(" WHERE IDSPRAW = ?"),
                                            {idSpraw});
    if (w.isEmpty())
        return {};
    return {w[0][0].toInt(), w[0][1].toInt(), w[0][2].toInt()};
}

QList<QVariantList> WeryfikacjaTestowa::bledy(int idSpraw, const QString &tabela)
{
    return testing_support::wiersze(baza(), QStringLiteral("SELECT POLE, LEWA, PRAWA, OPERATOR, ROZNICA, ZRODLO, DZIAL, OPIS FROM ")
                                                + tabela + QStringLiteral(" WHERE IDSPRAW = ? ORDER BY POLE, KOLEJN, LEWA, DZIAL"),
                                    {idSpraw});
}

void WeryfikacjaTestowa::staryBlad(int idSpraw)
{
    wykonaj(QStringLiteral("INSERT INTO JBBLEDY (FORM, POLE, KOLEJN, IDSPRAW, OPIS, LEWA, PRAWA) VALUES ('F', 'STARY', 1, ?, "
                           "'stary', 1, 2)"),
            {idSpraw});
}

void WeryfikacjaTestowa::wiersz(int idSpraw, const QString &dzial, double r1, double r4, const QString &rozdzial,
                                const QString &par)
{
    dane.appendRecord({idSpraw, QStringLiteral("19"), QStringLiteral("4"), dzial, rozdzial, par, r1, r4});
}

bool WeryfikacjaTestowa::sprawdz(int idSpraw, const QString &typ, const QString &plik, const QString &typJst)
{
    return modul->SprawdzFormularz(idSpraw, typ, typJst, QStringLiteral("JB"), plik, kJst, kJb);
}
