#pragma once
// The Rb-27ZZ printouts: the template of a period, its page roles, and the
// control number of a rozdział of the main part.
#include <QDate>
#include <QString>

namespace SzablonyRBZZ {

// "jb_frSprRBZZ_5" for periods ending before 2014-01-01, else
// "jb_frSprRBZZ"; "_epodpis" for the e-signed printout; with ".frf".
QString Szablon(const QDate &koniecOkresu, bool ePodpis);
QStringList Wszystkie();

// Pages (from 0): the supplementary parts A and B, the remarks.
constexpr int StronaDUA = 2;
constexpr int StronaDUB = 3;
constexpr int StronaUwag = 4;

// The supplementary parts exist in periods ending on or after 2006-06-01.
inline bool ZDanymiUzupelniajacymi(const QDate &koniecOkresu) { return koniecOkresu >= QDate(2006, 6, 1); }
// The header over column 7 changed with the periods ending after 2009-12-31.
QString NaglowekKolumny7(const QDate &koniecOkresu);

} // namespace SzablonyRBZZ

// The control number of one Rb-27ZZ rozdział: DZIAL, ROZDZIAL and, per data
// row, the text PAR followed by PAR4, each read as an integer.
class LiczbaKontrolnaRBZZ {
public:
    LiczbaKontrolnaRBZZ(const QString &DZIAL, const QString &ROZDZIAL);
    void Dodaj(const QString &PAR, const QString &PAR4);
    qint64 Wartosc() const { return m_suma; }
    QString Tekst() const { return QString::number(m_suma); }

private:
    qint64 m_suma;
};
