#pragma once
// The classification-grid forms (Rb-27S, Rb-28S, Rb28 - NWS) as a person
// meets them from the main window: their launchers, tables and a small
// classification of the test's own (two sections, three chapters, three
// paragraphs of each kind, two fourth digits), so that the codes typed and
// the dictionary lists' entries are known.
#include "OknoProgramu.h"
#include "PierwszyWiersz.h"

#include "reports/framework/formularz/ListaKlasyfikacji.h"
#include "reports/framework/formularz/klasyfikacja/FormularzKlasyfikacji.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"

#include <algorithm>
#include <ostream>

struct FormaKlasyfikacji {
    const char *typ;        // "D", "W", "NWS"
    const char *launcher;   // the main window's button
    const char *tytul;      // what the form's title starts with
    const char *tabela;     // the stored rows (classification rows only)
    // Paragraphs of the form's dictionary, in the list's order.
    const char *paragrafy[3];
};

inline std::ostream &operator<<(std::ostream &os, const FormaKlasyfikacji &f)
{
    return os << f.typ;
}

inline const FormaKlasyfikacji kFormyKlasyfikacji[] = {
    {"D", "BtnInpD", "Rb-27S", "JBD2 WHERE STATUS = '0' AND", {"069", "083", "097"}},
    {"W", "BtnInpW", "Rb-28S", "JBW2 WHERE STATUS = '0' AND", {"401", "421", "430"}},
    {"NWS", "btnInpnws", "Rb28 - NWS", "JBNWS WHERE", {"401", "421", "430"}},
};

class OknoKlasyfikacji : public OknoProgramu {
protected:
    // The test's classification in place of what the database holds.
    void slowniki()
    {
        const QDate od(2000, 1, 1), doDnia(2099, 12, 31);
        for (const char *t : {"S_DZIAL", "S_ROZDZ", "S_PARD", "S_PARW", "S_PARD4", "S_PARW4"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        for (const auto &[dzial, nazwa] : {std::pair{"801", "Oświata i wychowanie"}, {"852", "Pomoc społeczna"}})
            sql("INSERT INTO S_DZIAL (DZIAL, HISTORIA, NAZWA, DPOCZ, DKON) VALUES (?, 0, ?, ?, ?)",
                {QString::fromLatin1(dzial), QString::fromUtf8(nazwa), od, doDnia});
        for (const auto &[dzial, rozdzial] : {std::pair{"801", "80101"}, {"801", "80104"}, {"852", "85214"}})
            sql("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON) VALUES (?, ?, 0, ?, ?, ?)",
                {QString::fromLatin1(dzial), QString::fromLatin1(rozdzial), QStringLiteral("Rozdział ") + QLatin1String(rozdzial),
                 od, doDnia});
        for (const FormaKlasyfikacji &f : kFormyKlasyfikacji) {
            if (QLatin1String(f.typ) == QLatin1String("NWS"))
                continue;
            const QString tabela = QLatin1String(f.typ) == QLatin1String("D") ? QStringLiteral("S_PARD") : QStringLiteral("S_PARW");
            for (const char *p : f.paragrafy)
                sql(QStringLiteral("INSERT INTO %1 (PAR, HIST, NAZWA, GPW, DPOCZ, DKON) VALUES (?, 0, ?, 'GMPW', ?, ?)").arg(tabela),
                    {QString::fromLatin1(p), QStringLiteral("Paragraf ") + QLatin1String(p) + QStringLiteral(" o długiej nazwie"),
                     od, doDnia});
            for (const char *c : {"0", "1"})
                sql(QStringLiteral("INSERT INTO %1 (PAR4, NAZWA) VALUES (?, ?)").arg(tabela + QLatin1Char('4')),
                    {QString::fromLatin1(c), QStringLiteral("Cyfra ") + QLatin1String(c)});
        }
    }

    // Row r's codes and two amounts as the form holds them.
    static QStringList wiersz(TfrmInpKlasyfikacji &f, int r, const QString &kwota2) { return wierszFormularza(f, r, kwota2); }
    static TfrmInpKlasyfikacji &forma(QWidget &w) { return *qobject_cast<TfrmInpKlasyfikacji *>(&w); }
    // The form `f` opened on unit 1's report not begun (begun on the way), `krok` in it.
    bool otworzNowy(const FormaKlasyfikacji &f, const std::function<void(TfrmInpKlasyfikacji &)> &krok)
    {
        odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        return otworz(f.launcher, QString::fromLatin1(f.tytul), [&](QWidget &w) { krok(forma(w)); });
    }
    static QString pole(TfrmInpKlasyfikacji &f, const char *nazwa)
    {
        const db::Field &p = f.Wiersze()->fieldByName(QString::fromLatin1(nazwa));
        return p.isNull() ? QString() : p.asString().trimmed();
    }
};
