#pragma once
// What the tests that go over every declared report type need of a type
// beyond its declaration: sample rows of its row tables and the codes a
// person types into a new row of its grids. Each family's tests fill it for
// the family's types (ZadeklarujPrzyklady<Family>() beside them, in
// tests/reports/<group>/<family>/), and PrzykladyWszystkichTypow.h
// (tests/reports/przyklady-typow) calls them all; a type missing here makes
// those tests fail naming it.
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace przyklady_typow {

// A row of a row table: its columns; an amount the test gives is the text "K".
struct WierszPrzykladowy {
    QString tabela;
    QVariantMap pola;
};

// The codes typed into a new row of the grid before its amounts: at once,
// then at a person's pace (so that a code's list does not take the keys).
struct KodyNowegoWiersza {
    QString siatka;
    QString odRazu;
    QString powoli;
};

// The code typed into a code column of a new row of the grid (one that the
// dictionaries of the test data hold).
struct KodKolumny {
    QString siatka;
    QString pole;
    QString kod;
};

struct PrzykladyTypu {
    QString kod;   // the declared type
    // The group sums: the rows a member's report may have (each member takes
    // some of them by their place, each "K" an amount of its own) ...
    QList<WierszPrzykladowy> wierszeCzlonkow;
    // ... and the rows of each member's report in the printout of every type.
    QList<WierszPrzykladowy> wierszeWydruku;
    // The keyboard: the codes of a new row before its amounts, and what each
    // code column of a new row is keyed with as Tab walks the form.
    QList<KodyNowegoWiersza> kodyNowegoWiersza;
    QList<KodKolumny> kodyKolumn;
};

inline QHash<QString, PrzykladyTypu> &rejestr()
{
    static QHash<QString, PrzykladyTypu> r;
    return r;
}

// Adds (or replaces) the type's entry.
inline void Zadeklaruj(const PrzykladyTypu &p)
{
    rejestr().insert(p.kod, p);
}

// The type's entry (nullptr: none).
inline const PrzykladyTypu *Przyklady(const QString &kod)
{
    const auto it = rejestr().constFind(kod);
    return it == rejestr().constEnd() ? nullptr : &*it;
}

// Where a type's entry is added, for the messages of the tests that miss it.
inline QString GdzieDodac(const QString &rodzina)
{
    const QString r = rodzina.isEmpty() ? QStringLiteral("<Rodzina>") : rodzina;
    return QStringLiteral("dodaj je w ZadeklarujPrzyklady%1() obok testów rodziny, w tests/reports/<grupa>/<rodzina>/, "
                          "wywoływanej z ZadeklarujPrzykladyTypow() w tests/reports/przyklady-typow/PrzykladyWszystkichTypow.h")
        .arg(r);
}

// "typ X nie ma przykładowych wierszy (...)": the message of a type without
// sample rows of the kind the test needs.
inline QString BrakWierszy(const QString &kod, const QString &rodzina, const QString &jakich)
{
    return QStringLiteral("typ %1 nie ma przykładowych wierszy %2 (%3)").arg(kod, jakich, GdzieDodac(rodzina));
}

// The map `m` with the columns of `d` put over it.
inline QVariantMap zPolami(QVariantMap m, const QVariantMap &d)
{
    for (auto it = d.constBegin(); it != d.constEnd(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

} // namespace przyklady_typow
