/*
 * Works out which revenue columns are shown and which accept input. Sesji condenses the session
 * context and the INI lock into plain flags, and KolumnyD2 maps those flags onto a fixed column
 * order without looking at the session again. BlokadaKolumn also serves the expenditure locks.
 */
#include "reports/revenue/revenue-expenditure/KolumnyD2.h"

#include "core/Konfiguracja.h"
#include "core/PrzelacznikIni.h"
#include "reports/framework/KontekstSesji.h"

bool BlokadaKolumn(const QString &sekcja, const QString &klucz)
{
    TProfile &ini = Konfiguracja().Ini;
    QString wartosc = ini.czytaj(sekcja, klucz);
    // Reading can therefore write: the first call leaves an explicit entry in the INI, and the
    // lock starts switched on.
    if (wartosc.trimmed().isEmpty()) {
        wartosc = QStringLiteral("tak");
        ini.zapisz(sekcja, klucz, wartosc);
    }
    return !PrzelacznikIni::Nie(wartosc);
}

bool BlokadaMiesiecznaD()
{
    return BlokadaKolumn(QStringLiteral("Par D"), QStringLiteral("BlokMies"));
}

PrzelacznikiD2 PrzelacznikiD2::Sesji(const KontekstSesji &k)
{
    PrzelacznikiD2 p;
    p.czwartaCyfra = k.ROK >= QLatin1String("04");
    // A session without a valid end date gets the newest layout, here and in the next test.
    p.podzial2006 = !k.DKON.isValid() || k.DKON >= QDate(2006, 6, 1);
    p.wzor2005 = !k.DKON.isValid() || k.DKON >= QDate(2005, 9, 30);
    p.blokadaMiesieczna = BlokadaMiesiecznaD();
    // The length test matters because this is a text comparison: "12" sorts between "1" and "4"
    // and would otherwise pass as a quarter.
    p.kwartalny = k.OKRES >= QLatin1String("1") && k.OKRES <= QLatin1String("4") && k.OKRES.size() == 1;
    p.gminaLubMiasto = k.TYPJST == QLatin1String("G") || k.TYPJST == QLatin1String("M");
    return p;
}

QVector<KolumnaD2> KolumnyD2(const PrzelacznikiD2 &p)
{
    // A quarter opens these columns whatever the INI says; a month opens them only when the lock
    // is off.
    const bool miesieczne = p.kwartalny || !p.blokadaMiesieczna;
    const bool podatkowe = p.gminaLubMiasto;
    const auto k = Kolumna;
    // The two flags ending each entry are shown and editable. For a "G" unit, a period ending
    // 2005-10-31 shows R11 open for input; one ending 2006-06-30 hides R11 and shows R11Z and R11R
    // instead.
    return {
        k("DZIAL", "1", "Dział", true, true),
        k("ROZDZIAL", "2", "Rozdział", true, true),
        k("PAR", "3", "Paragraf", true, true),
        k("PAR4", " ", "", p.czwartaCyfra, true),
        k("R1", "4 (R1)", "Plan", true, true),
        k("R2", "5 (R2)", "Należności", true, miesieczne),
        k("R3", "6 (R3)", "Potrącenia", true, miesieczne),
        k("R4", "7 (R4)", "Dochody wykonane", true, true),
        k("R9", "8 (R9)", "Dochody otrzymane", true, true),
        k("R10", "9 (R10)", "Saldo końcowe\nnależności pozostałe do zapłaty\nogółem", true, miesieczne),
        k("R5", "10 (R5)", "zaległości", true, miesieczne),
        k("R6", "11 (R6)", "nadpłaty", true, miesieczne),
        k("R7", "12 (R7)", "Skutki obniżenia górnych stawek podatków", true, podatkowe),
        k("R8", "13 (R8)", "Skutki udzielonych przez gminę ulg i zwolnień", true, podatkowe),
        k("R11", "14 (R11)", "Skutki decyzji \nna podst. \nOrdynacji \nPodatkowej", !p.podzial2006,
          podatkowe && p.wzor2005),
        k("R11Z", "14 (R11Z)", "umorzenie zaległości", p.podzial2006, podatkowe),
        k("R11R", "15 (R11R)", "rozłożenie na raty", p.podzial2006, podatkowe),
        k("JESTU", "U", "Uwagi", true, false),
    };
}
