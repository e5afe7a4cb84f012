#pragma once
// The copy of a paragraph summary to the clipboard as tab-separated text,
// which a spreadsheet pastes as a table: two title lines, three header lines
// (paragraph labels, column captions, column numbers), one line per group of
// the grouping order and the totals line. Each paragraph takes three
// columns: plan, execution and the execution ratio.
//
// A copier lives for one copy; its queries are its own and name the groups
// through left joins to the dictionaries valid in the period, so a code
// without a valid name still has its line (with an empty name) and a code
// with two valid names has a line for each. The base holds the template
// operation Skopiuj; each grouping order has its class.
#include "platform/print/ZbiorDanych.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class TTarvikDane;

class TTarvikDoSchowka {
public:
    explicit TTarvikDoSchowka(TTarvikDane &dane);
    virtual ~TTarvikDoSchowka();
    TTarvikDoSchowka(const TTarvikDoSchowka &) = delete;
    TTarvikDoSchowka &operator=(const TTarvikDoSchowka &) = delete;

    // The whole copy; reports its own failures and never raises. A cancel in
    // the progress window puts the lines built so far on the clipboard and
    // ends without a message.
    void Skopiuj();

    TTarvikDane *Dane;
    QString MakroTabela, MakroFiltry, MakroJoiny;
    QVariantMap Parametry;
    QString Tekst;
    QString WierszParagrafow, WierszNaglowkow, WierszNumerow;
    int Lp = 0;
    int Kolumna = 0;
    const QString KoniecWiersza = QStringLiteral("\r\n");
    const QString Separator = QStringLiteral("\t");

protected:
    virtual QString Klasa() const { return QStringLiteral("TTarvikDoSchowka"); }
    virtual bool UstawTabele();
    virtual QString PodajWarunki();
    virtual void UstawFiltry();
    virtual void UstawQuery();
    virtual int LiczbaKrokow();
    virtual bool OtworzQuery();
    virtual void DodajTytul();
    virtual void DodajNaglowekParagrafow();
    virtual void DodajNaglowekOpisu() = 0;
    virtual void DodajWiersze() = 0;
    virtual void DodajKwoty(const QString &zapytanie, int wiersz);
    virtual void DodajPusteKwoty();
    virtual void DodajSumyParagrafow();
    virtual void WstawDoSchowka();
    virtual void ZamknijQuery();

    // A query of the class: its statement (the macros applied on opening).
    struct Zapytanie {
        QString kolumny = {}, zlaczeniePrzed = {}, zlaczeniePo = {}, grupowanie = {}, porzadek = {};
        bool klucze = false;
    };
    void Zdefiniuj(const QString &nazwa, const Zapytanie &z);
    QString TekstZapytania(const QString &nazwa) const;
    const druk::ZbiorDanych &Zbior(const QString &nazwa) const;
    // The first row of the query whose columns equal the values; -1 when none.
    int Znajdz(const QString &zapytanie, const QStringList &kolumny, const QVariantList &wartosci);
    // The rows of the query under a group: the columns equal the values.
    QVector<int> Wiersze(const QString &zapytanie, const QStringList &kolumny, const QVariantList &wartosci);
    QVariant Pole(const QString &zapytanie, int wiersz, const char *kolumna) const;
    // One cell followed by the separator.
    void Komorka(const QString &tekst) { Tekst += tekst + Separator; }
    // The paragraph cells of a group line from the sum query `zapytanie`
    // whose key columns equal the group's; then the line's end.
    void DodajKwotyGrupy(const QString &zapytanie, const QStringList &kolumny, const QVariantList &wartosci);
    // One step of the progress; a cancel puts the text on the clipboard and ends the copy.
    void Krok();
    void NaglowekOpisu(const QStringList &podpisy);

    // Name joins of the dictionaries valid in the period.
    static QString ZlaczenieDzialu();
    static QString ZlaczenieRozdzialu();
    static QString ZlaczenieJednostki();

private:
    QHash<QString, Zapytanie> m_definicje;
    QStringList m_kolejnosc;
    QHash<QString, druk::ZbiorDanych> m_zbiory;
    QHash<QString, QHash<QString, QVector<int>>> m_indeksy;
};

// Dział - rozdział (grouping order 2).
class TTarvikDoSchowkaDR : public TTarvikDoSchowka {
public:
    explicit TTarvikDoSchowkaDR(TTarvikDane &dane);

protected:
    QString Klasa() const override { return QStringLiteral("TTarvikDoSchowkaDR"); }
    void UstawQuery() override;
    int LiczbaKrokow() override;
    void DodajNaglowekOpisu() override;
    void DodajWiersze() override;
    void DodajKwotyDzialu(int wierszD);
    void DodajKwotyRozdzialu(int wierszDR);
};

// Dział - rozdział - unit (grouping order 1): rozdział and unit lines share one numbering.
class TTarvikDoSchowkaDRJ : public TTarvikDoSchowkaDR {
public:
    explicit TTarvikDoSchowkaDRJ(TTarvikDane &dane);

protected:
    QString Klasa() const override { return QStringLiteral("TTarvikDoSchowkaDRJ"); }
    void UstawQuery() override;
    int LiczbaKrokow() override;
    void DodajNaglowekOpisu() override;
    void DodajWiersze() override;
    void DodajKwotyJednostki(int wierszDRJ);
};

// Unit - dział - rozdział (grouping order 0).
class TTarvikDoSchowkaJDR : public TTarvikDoSchowka {
public:
    explicit TTarvikDoSchowkaJDR(TTarvikDane &dane);

protected:
    QString Klasa() const override { return QStringLiteral("TTarvikDoSchowkaJDR"); }
    void UstawQuery() override;
    int LiczbaKrokow() override;
    void DodajNaglowekOpisu() override;
    void DodajWiersze() override;
    void DodajKwotyJednostki(int wierszJ);
    void DodajKwotyDzialu(int wierszJD);
    void DodajKwotyRozdzialu(int wierszJDR);
};
