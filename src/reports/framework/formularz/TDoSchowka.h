#pragma once
// The report grid as tab-separated text on the clipboard, ready to paste
// into a spreadsheet: the plain copy (section, chapter, paragraph and the
// amount columns) and the layouts of the revenue and expenditure reports from
// 2010.
#include "reports/framework/formularz/UkladSiatki.h"

#include "platform/db/DataSet.h"

#include <QString>
#include <QVariant>
#include <optional>

class TDoSchowka {
public:
    virtual ~TDoSchowka() = default;

    QString Potwierdzenie = QStringLiteral("Kwoty ze sprawozdania skopiowano do schowka windowsowego");
    QString Tekst;

    void Dodaj(const QString &tekst) { Tekst += tekst; }
    // CR LF unless the text already ends with it.
    void NowaLinia();
    // A tab unless the text already ends with one.
    void Tabulator();
    // Puts the whole text on the clipboard and shows the confirmation;
    // answers the message box's button code.
    quint32 DoSchowka();
};

class TDoSchowkaDW : public TDoSchowka {
public:
    // Stands the grid's rows still while the text is built and comes back to
    // the row (by "IDD") afterwards. A grid without data raises the silent
    // abort carrying "\"Siatka danych\" nie ma określonego źródła danych.".
    // `rok`: the session year ("09", "10"...).
    TDoSchowkaDW(const UkladSiatki &siatka, const QString &rok);
    ~TDoSchowkaDW() override;
    TDoSchowkaDW(const TDoSchowkaDW &) = delete;
    TDoSchowkaDW &operator=(const TDoSchowkaDW &) = delete;

    bool JestPo2009() const;
    bool KolumnaWidoczna(const QString &pole) const;
    void DodajPole(const QString &pole, const QString &separator);
    void DodajPoleJesliWidoczne(const QString &pole, const QString &separator);

    // Build the whole text and put it on the clipboard; a failure is reported
    // to the user and leaves the clipboard as it was.
    void KopiujZGrida();
    void KopiujWydatki2010();
    void KopiujDochody2010();

    // The copy the revenue or expenditure form offers: the 2010 layout after 2009.
    void KopiujDochody() { JestPo2009() ? KopiujDochody2010() : KopiujZGrida(); }
    void KopiujWydatki() { JestPo2009() ? KopiujWydatki2010() : KopiujZGrida(); }

private:
    struct Kolumna {
        const char *pole;
        QString naglowek;
    };
    void separator(const QString &separator);
    void kopiuj2010(const QVector<Kolumna> &uklad, const QString &kontekst);

    UkladSiatki m_siatka;
    db::DataSet &m_dane;
    QString m_rok;
    QVariant m_idd;
};
