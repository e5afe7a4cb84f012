#pragma once
// The road of approved reports through the import wizard: reports of the
// basic archive approved as a unit approves them, what each looks like as
// texts, and the wizard's whole import of an archive at the keyboard.
#include "KreatorImportu.h"

#include "import/dopasowanie/DopasowanieJB.h"
#include "platform/db/Statement.h"

#include <QRadioButton>
#include <algorithm>
#include <cmath>

// Approved reports of the basic archive as a unit approves them (stamp,
// dates, counts, remarks and signatories with Polish letters, findings, a
// plan entry), what each looks like as texts, and the wizard's whole import
// of an archive at the keyboard.
struct RaportDrogi {
    int id;
    const char *typ;
    const char *tabela;
    int podtyp;   // the plan entry's (0: none)
    int idJb;
    const char *tabelaDalsza = nullptr;   // the report's other row tables, by commas (Rb-27ZZ's part A)
};

class DrogaKreatora : public KreatorImportu {
protected:
    // The unit's REGON and REGON_2 (NULL: none) in the period.
    std::pair<QString, QVariant> regonyDrogi(int idJb, const QString &rok)
    {
        const QList<QVariantList> r = wierszeSesji(QStringLiteral("SELECT REGON, REGON_2 FROM JBOBS WHERE ID_JB = ? AND ROK = ? AND OKRES = '4'"),
                                                   {idJb, rok});
        if (r.isEmpty())
            return {};
        return {r[0][0].toString(), r[0][1]};
    }

    // The report approved in the year `rok` (two digits), Q4, with its rows,
    // registry row, plan entry, signatories and a finding (a warning, which
    // its counts tell); "ST<id>" its stamp.
    void zatwierdzony(const RaportDrogi &r, const QString &rok)
    {
        const QString typ = QLatin1String(r.typ);
        const int r4 = 2000 + rok.toInt();
        for (const char *t : {"JBSPRAWAKT", "JBSPRAWOZD"})
            sqlSesji(QStringLiteral("DELETE FROM %1 WHERE IDSPRAW = ? OR (ID_JB = ? AND ROK = ? AND TYPSPR = ?)").arg(QLatin1String(t)),
                     {r.id, r.idJb, rok, typ});
        if (r.podtyp) {
            sqlSesji(QStringLiteral("DELETE FROM JBSPRAWPLAN WHERE PODTYP = ?"), {r.podtyp});
            const bool rb30 = typ == QLatin1String("RB30");
            sqlSesji(QStringLiteral("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL2) "
                                    "VALUES (?, 7, ?, ?, '4', 0, ?, ?, ?, ?, 'ż')"),
                     {r.podtyp, r.idJb, rok, typ, rb30 ? QStringLiteral("801") : QStringLiteral("900"),
                      rb30 ? QStringLiteral("80101") : QStringLiteral("90001"), rb30 ? QStringLiteral("A1") : QStringLiteral("G")});
        }
        sqlSesji(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, PRZEKAZ, CZAST) "
                                "VALUES (?, 7, ?, '4', 0, ?, ?, 1, ?, '1', 0)"),
                 {r.idJb, rok, typ, r.podtyp, r.id});
        sqlSesji(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST, DATAROZP, "
                                "DATAZAK, DAT_SKW, STAMP, OPERATOR, UWAGI, COUNTB, COUNTO, COUNTI, WERPROG, NODATA, DOPOPR) VALUES "
                                "(?, ?, 7, ?, '4', 0, ?, ?, 1, 0, ?, ?, ?, ?, 'ADM', ?, 0, 1, 0, '4.0.91', 'N', 'N')"),
                 {r.id, r.idJb, rok, typ, r.podtyp, QDate(r4 + 1, 1, 2), QDate(r4 + 1, 1, 10), QDate(r4, 12, 31),
                  QStringLiteral("ST%1").arg(r.id), QStringLiteral("Uwagi źródłowe – ąćęłńóśźż %1").arg(typ)});
        const auto [regon, regon2] = regonyDrogi(r.idJb, rok);
        sqlSesji(QStringLiteral("DELETE FROM %1 WHERE IDSPRAW = ?").arg(QLatin1String(r.tabela)), {r.id});
        for (int nr = 0; nr < 2; ++nr) {
            const double kwota = 100.25 * (nr + 1) + r.id;
            if (typ == QLatin1String("D") || typ == QLatin1String("W"))
                sqlSesji(QStringLiteral("INSERT INTO %1 (IDSPRAW, ID_JB, ID_JST, REGON, REGON_2, WK, PK, GK, GT, PT, ROK, KWARTAL, "
                                        "DAT_SKW, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R4) VALUES (?, ?, 7, ?, ?, "
                                        "'02', '01', '01', '1', '1', ?, '4', ?, '801', '80101', '0', ?, '0', ?, ?)")
                             .arg(QLatin1String(r.tabela)),
                         {r.id, r.idJb, regon, regon2, rok, QDate(r4, 12, 31),
                          typ == QLatin1String("D") ? (nr ? QStringLiteral("097") : QStringLiteral("083"))
                                                    : (nr ? QStringLiteral("421") : QStringLiteral("401")),
                          kwota, kwota / 2});
            else
                sqlSesji(QStringLiteral("INSERT INTO %1 (IDSPRAW, ID_JB, ID_JST, REGON, REGON_2, WK, PK, GK, GT, PT, ROK, KWARTAL, "
                                        "DAT_SKW, RODZ, DZIAL, ROZDZIAL, KOD, PAR, PAR4, R1, R4, R5) VALUES (?, ?, 7, ?, ?, "
                                        "'02', '01', '01', '1', '1', ?, '4', ?, ?, ?, ?, ?, ?, '0', ?, ?, ?)")
                             .arg(QLatin1String(r.tabela)),
                         {r.id, r.idJb, regon, regon2, rok, QDate(r4, 12, 31),
                          typ == QLatin1String("RB30") ? QStringLiteral("A1") : QStringLiteral("G"),
                          typ == QLatin1String("RB30") ? QStringLiteral("801") : QStringLiteral("900"),
                          typ == QLatin1String("RB30") ? QStringLiteral("80101") : QStringLiteral("90001"),
                          nr ? QStringLiteral("M") : QStringLiteral("G"), nr ? QStringLiteral("401") : QStringLiteral("083"), kwota,
                          kwota / 4, kwota / 8});
        }
        sqlSesji(QStringLiteral("DELETE FROM JBSPRAWOZDPODPISY WHERE IDSPRAW = ?"), {r.id});
        sqlSesji(QStringLiteral("INSERT INTO JBSPRAWOZDPODPISY (IDSPRAW, PRZEWZARZ, SKARBNIK) VALUES (?, ?, 'Łucja Żak-Ćwikła')"),
                 {r.id, QStringLiteral("Kierownik Źdźbło %1").arg(typ)});
        sqlSesji(QStringLiteral("DELETE FROM JBBLEDY WHERE IDSPRAW = ?"), {r.id});
        sqlSesji(QStringLiteral("INSERT INTO JBBLEDY (FORM, IDSPRAW, PRZEKAZ, TYP, OPIS, ROZNICA) VALUES (?, ?, '1', 'O', ?, 0.01)"),
                 {typ, r.id, QStringLiteral("Ostrzeżenie – różnica %1").arg(typ)});
    }

    // Everything of one report as texts (amounts to the cent, dates as days,
    // empty as ∅), without its own keys and its unit's identifier; without
    // `calosc` only what an XML package carries: the header and the rows.
    QStringList stanDrogi(const RaportDrogi &r, int id, bool calosc = true)
    {
        db::Database &baza = *dmMainJB::dtmMainJB()->DB_JB;
        const auto tekst = [&](const QString &zapytanie) {
            QStringList wynik;
            for (const QVariantMap &m : db::selectMaps(baza, zapytanie, {id})) {
                QStringList pola;
                for (auto it = m.cbegin(); it != m.cend(); ++it) {
                    const QString k = it.key().toUpper();
                    if (k == QLatin1String("IDD") || k == QLatin1String("IDSPRAW") || k == QLatin1String("ID_JB"))
                        continue;
                    const QVariant &v = it.value();
                    QString t;
                    if (v.isNull() || !v.isValid())
                        t.clear();
                    else if (v.typeId() == QMetaType::Double)
                        t = QString::number(std::round(v.toDouble() * 100) / 100, 'f', 2);
                    else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                        t = v.toDate().toString(Qt::ISODate);
                    else
                        t = v.toString().trimmed();
                    pola << k + QLatin1Char('=') + (t.isEmpty() ? QStringLiteral("∅") : t);
                }
                wynik << pola.join(QStringLiteral("; "));
            }
            return wynik;
        };
        QStringList s;
        s << tekst(QStringLiteral("SELECT ID_JST, ROK, OKRES, OKRES2, TYPSPR, WERSJA, DATAROZP, DATAZAK, DAT_SKW, STAMP, OPERATOR, "
                                  "UWAGI, COUNTB, COUNTO, COUNTI, CZAST, NODATA FROM JBSPRAWOZD WHERE IDSPRAW = ?"));
        // The rows of each table in the order of their texts (not every table has a paragraph).
        QStringList tabele{QLatin1String(r.tabela)};
        if (r.tabelaDalsza)
            tabele << QString::fromLatin1(r.tabelaDalsza).split(QLatin1Char(','));
        for (const QString &t : tabele) {
            QStringList wiersze = tekst(QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW = ?").arg(t));
            wiersze.sort();
            s << t + QLatin1Char(':') << wiersze;
        }
        if (!calosc)
            return s;
        s << tekst(QStringLiteral("SELECT PRZEWZARZ, SKARBNIK FROM JBSPRAWOZDPODPISY WHERE IDSPRAW = ?"));
        s << tekst(QStringLiteral("SELECT FORM, TYP, OPIS, ROZNICA FROM JBBLEDY WHERE IDSPRAW = ?"));
        s << tekst(QStringLiteral("SELECT p.TYPSPR, p.DZIAL, p.ROZDZIAL, p.VAL1 FROM JBSPRAWPLAN p JOIN JBSPRAWOZD h ON "
                                  "h.PODTYP = p.PODTYP AND h.ID_JB = p.ID_JB WHERE h.IDSPRAW = ? AND h.PODTYP <> 0"));
        return s;
    }

    // The loaded report of the unit `idJb` of the type in the year: its state; empty when it is not there once.
    QStringList wczytanyDrogi(const RaportDrogi &r, int idJb, const QString &rok, bool calosc = true)
    {
        const QList<QVariantList> n = wierszeSesji(
            QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = ? AND ROK = ? AND OKRES = '4' AND TYPSPR = ?"),
            {idJb, rok, QLatin1String(r.typ)});
        if (n.size() != 1)
            return {QStringLiteral("wersji: %1").arg(n.size())};
        return stanDrogi(r, n[0][0].toInt(), calosc);
    }

    // The archive `nazwa` of the folder the wizard shows first, imported at
    // the keyboard: unpacked without the password's warning, every unit of
    // it matched with its counterpart here (`jednostki`, by REGON), `raportow`
    // reports listed with their stamp, dates and unit name, all loaded.
    // Not `archiwum`: an XML package, read at once without unpacking.
    // `naglowek`, when given, checks each listed header in place of the
    // stamp, dates and counts of the reports `zatwierdzony` makes.
    void importujArchiwum(const QString &nazwa, const QList<int> &jednostki, int raportow, const QDate &zak, bool archiwum = true,
                          const std::function<void(const QVariantMap &)> &naglowek = {})
    {
        if (archiwum)
            odpowiedzi->dodaj(QStringLiteral("kopi"), QStringLiteral("OK"));
        ASSERT_TRUE(otworzKreator([&](TfrmDyskWizJB &k) {
            ASSERT_TRUE(wybierz(k, nazwa));
            if (archiwum) {
                ASSERT_TRUE(dalej(k, import::StronaWyboru, Qt::Key_R));
                // The list of reports unpacked: "X…" ("PRB_X…" in the PRB group's archive).
                ASSERT_TRUE(klawiatura::czekajNa([&] {
                    const QString t = k.FileEdit->text();
                    return t.startsWith(QLatin1Char('X'), Qt::CaseInsensitive) || t.startsWith(QLatin1String("PRB_X"), Qt::CaseInsensitive);
                })) << k.FileEdit->text().toStdString();
            }
            ASSERT_TRUE(dalej(k, import::StronaDopasowania));
            QList<int> dopasowane;
            for (const import::WierszDopasowania &w : k.Dopasowanie().MemJB)
                dopasowane << w.ID_JB_New;
            std::sort(dopasowane.begin(), dopasowane.end());
            EXPECT_EQ(dopasowane, jednostki);
            EXPECT_TRUE(k.Dopasowanie().WszystkieDopasowane());
            ASSERT_TRUE(dalej(k, import::StronaSprawozdan));
            ASSERT_EQ(k.gridSprawozd->rowCount(), raportow);
            for (int i = 0; i < k.gridSprawozd->rowCount(); ++i) {
                const QVariantMap &n = k.Naglowki[i];
                SCOPED_TRACE(n.value(QStringLiteral("TYPSPR")).toString().toStdString());
                EXPECT_FALSE(k.WierszCzerwony(i));
                if (naglowek) {
                    naglowek(n);
                    continue;
                }
                EXPECT_TRUE(n.value(QStringLiteral("STAMP")).toString().startsWith(QLatin1String("ST")));
                EXPECT_EQ(n.value(QStringLiteral("DATAZAK")).toDate(), zak);
                EXPECT_EQ(n.value(QStringLiteral("DATAROZP")).toDate(), zak.addDays(-8));
                EXPECT_FALSE(n.value(QStringLiteral("Nazwa_Jst")).toString().isEmpty());
                // Its one warning; a header never verified states no count.
                const QVariant ostrzezenia = n.value(QStringLiteral("COUNTO"));
                EXPECT_TRUE(ostrzezenia.isNull() || ostrzezenia.toInt() == 1) << ostrzezenia.toString().toStdString();
            }
            wczytajWszystkieZListy(k);
        }));
    }

    // On the list of reports: "load all" chosen with Space, Next, the
    // confirmation and the closing message answered, the wizard finished
    // with Alt+Z.
    void wczytajWszystkieZListy(TfrmDyskWizJB &k)
    {
        auto *rb = qobject_cast<QRadioButton *>(k.rgRodzajWczytywania->button(1));
        rb->setFocus();
        klawiatura::nacisnij(Qt::Key_Space);
        ASSERT_TRUE(dalej(k, import::StronaWczytania));
        odpowiedzi->dodaj(QString(), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("Wczytywanie zakończone"), QStringLiteral("OK"));
        klawiatura::nacisnij(Qt::Key_Z, Qt::AltModifier);
        EXPECT_TRUE(klawiatura::czekajNa([&] { return !k.isVisible(); }, 30000));
    }
};

