#pragma once
// Which row of last year's report corresponds to a current row: the matching
// behind the carry-over of closing values into opening values (TBZnaBO).
//
// A row of the unit's own position (ID_S_SPRPO 0 or less) matches the one
// last-year row of the same ID_S_SPRPO whose name is the same after
// normalising (upper case, trimmed, blanks runs made one blank); none or more
// than one: no match. A dictionary position matches the last-year row of the
// position valid in last year's period: itself, or the one its ZASTAP names,
// followed as far as needed. A missing position, and a ZASTAP chain that comes
// back to a position already visited, end without a match.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class DopasowanieBO {
public:
    struct Wiersz {
        int IDD = 0;
        int ID_S_SPRPO = 0;
        QString NAZWA;
        QVariant CURR;
    };
    struct Pozycja {
        QDate DPOCZ;     // invalid: open
        QDate DKON;
        int ZASTAP = 0;
    };

    DopasowanieBO(QList<Wiersz> poprzednie, QHash<int, Pozycja> slownik, const QDate &poczatekPoprzedniego,
                  const QDate &koniecPoprzedniego);

    // The index of the matching last-year row; -1 when none.
    int Znajdz(int idSSprPo, const QString &nazwa) const;
    const Wiersz &wiersz(int i) const { return m_poprzednie.at(i); }
    int liczbaWierszy() const { return int(m_poprzednie.size()); }

    static QString NormalizujNazwe(const QString &nazwa);

private:
    bool obowiazuje(const Pozycja &p) const;

    QList<Wiersz> m_poprzednie;
    QHash<int, Pozycja> m_slownik;
    QDate m_poczatek, m_koniec;
};
