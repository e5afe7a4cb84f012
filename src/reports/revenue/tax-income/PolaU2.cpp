/*
 * Holds the captions and field names of the "U" form as two constant tables, one for each layout,
 * and serves them both to the form and to the search for a field's caption. Tabs and fields are
 * shown in the order written here, so moving an entry moves it on the screen and in the tab order.
 * The same field name may carry another meaning in the other layout, which is why the search has a
 * fixed order of preference.
 */
#include "reports/revenue/tax-income/PolaU2.h"

// The tables are built on first use and live until the program ends, so callers may keep the
// reference and the pointers to the texts in it.
const std::vector<ZakladkaU2> &ZakladkiU2(bool od2003)
{
    // In this layout the edit's name has a leading "1" that the field's name lacks: the edit "1G"
    // writes to the field "G". The flag after the fields must be true for the final tab alone,
    // because the form uses it to decide where Enter moves on to another tab. A tab added at the
    // end therefore takes over the flag from the one before it.
    static const std::vector<ZakladkaU2> nowe{
        {QStringLiteral("Część I (G)"),
            {{"1G", "G",
              "G. Skutki ustawowych ulg i zwolnień zgodnie z ustawą z dnia 15 listopada 1984 r. o podatku rolnym \r\n"
              "     G=G1+G2+G3+G4+G5+G6+G7+G8+G9"},
             {"1G1", "G1", "G1. Nabycie gruntów na utworzenie nowego lub powiększenie istniejącego gospodarstwa rolnego"},
             {"1G2", "G2", "G2. Grunty orne powstałe z zagospodarowania nieużytków"},
             {"1G3", "G3", "G3. Grunty otrzymane w zamian lub w wyniku scalenia"},
             {"1G4", "G4", "G4. Grunty jednostek badawczo-rozwojowych"},
             {"1G5", "G5", "G5. Obniżenie podatku o 75% i 50% po upływie okresu zwolnienia"},
             {"1G6", "G6", "G6. Ulgi inwestycyjne"},
             {"1G7", "G7", "G7. Ulga z tytułu odbywania zasadniczej służby wojskowej"},
             {"1G8", "G8", "G8. Grunty położone na terenach podgórskich i górskich"},
             {"1G9", "G9", "G9. Ulga z tytułu wystąpienia klęski żywiołowej"}},
            false},
        {QStringLiteral("Część II (H I J)"),
            {{"1H", "H", "H. OGÓŁEM - Skutki ustawowych ulg i zwolnień H=I+J"},
             {"1I", "I",
              "I. Skutki ustawowych ulg i zwolnień zgodnie z ustawą \r\n"
              "   z dnia 30 października 2002 r. o podatku leśnym       I = I1 + I2 + I3"},
             {"1I1", "I1", "I1. Lasy z drzewostanem w wieku do 40 lat"},
             {"1I2", "I2", "I2. Lasy wpisane indywidualnie do rejestru zabytków"},
             {"1I3", "I3", "I3. Użytki ekologiczne"},
             {"1J", "J",
              "J. Skutki ustawowych ulg i zwolnień zgodnie z art. 7 ust. 2 pkt 5 ustawy \r\n"
              "    z dnia 12 stycznia 1991 r. o podatkach i opłatach lokalnych - zwolnienie \r\n"
              "    jednostek badawczo-rozwojowych z podatku od nieruchomości. "}},
            true},
    };
    // Here the edit's name equals the field's. Several fields shared with the other layout stand
    // for something else: I1 is the real estate tax here but forests up to 40 years old there, and
    // G8 is natural disaster here but mountain land there. Amounts of the two layouts must not be
    // compared by field name alone.
    static const std::vector<ZakladkaU2> dawne{
        {QStringLiteral("Część I"),
            {{"G", "G", "G. Skutki ulg i zwolnień zgodnie z ustawą o podatku rolnym  (G1+G2+G3+G4+G5+G6+G7+G8)"},
             {"G1", "G1", "G1. Gruntów nabytych w drodze kupna o pow. <100 ha - art. 12 ust.1 pkt.4"},
             {"G2", "G2", "G2. Gruntów ornych powstałych z zagospodarowania nieużytków"},
             {"G3", "G3", "G3. Gruntów otrzymanych w zamian lub w wyniku scalenia"},
             {"G4", "G4", "G4. Gruntów jednostek badawczo-rozwojowych"},
             {"G5", "G5", "G5. Obniżenia podatku o 75% i 50% po upływie okresu zwolnienia"},
             {"G6", "G6", "G6. Ulg inwestycyjnych"},
             {"G7", "G7", "G7. Odbywania zasadniczej służby wojskowej"},
             {"G8", "G8", "G8. Wystąpienia klęski żywiołowej - art. 13c"}},
            false},
        {QStringLiteral("Część II"),
            {{"H", "H", "H. Skutki ustawowych ulg i zwolnień zgodnie z ustawą o lasach H=H1+H2"},
             {"H1A", "H1A",
              "H1 Z drzewostanem w wieku do 40 lat - art 62 ust.1 pkt1 (nie objęte ulgami z poz. H2\r\n"
              "    a) lasy, dla których sporządzono plan urządzenia lasu"},
             {"H1B", "H1B", "    b) lasy bez planu urządzenia lasu, lasy ochronne, rezerwaty i parki narodowe"},
             {"H2A", "H2A",
              "H2 Wpisanych do rejestru zabytków - art 62 ust. 1 pkt 4\r\n"
              "    a) lasy, dla których sporządzono plan urządzenia lasu"},
             {"H2B", "H2B", "    b) lasy bez planu urządzenia lasu, lasy ochronne, rezerwaty i parki narodowe"}},
            false},
        {QStringLiteral("Część III"),
            {{"L", "L", "L. Ogółem - skutki ustawowych ulg i zwolnień L=I+J+K"},
             {"I", "I", "I. Ustawowych ulg i zwolnień określonych w art 18 ust.1 ustawy o jedn. bad.-rozw. I=I1+I2+I3+I4"},
             {"I1", "I1", "I1. podatek od nieruchomości"},
             {"I2", "I2", "I2. podatek rolny"},
             {"I3", "I3", "I3. podatek leśny"},
             {"I4", "I4", "I4. podatek od środków transportowych"},
             {"J", "J",
              "J. Ustawowych ulg i zwolnień określonych w art. 31 ust.1 pkt 1 ustawy o rehabilit. zaw. i społ \r\n"
              "    oraz zatrudnieniu os. niepełnosp. J=J1+J2+J3+J4"},
             {"J1", "J1", "J1. podatek od nieruchomości"},
             {"J2", "J2", "J2. podatek rolny"},
             {"J3", "J3", "J3. podatek leśny"},
             {"J4", "J4", "J4. podatek od środków transportowych"},
             {"K", "K", "K. Obniżenia opłaty eksploatac. na podst. art. 84 ust. 6 ustawy Prawo geologiczne i górnicze"}},
            true},
    };
    return od2003 ? nowe : dawne;
}

// Ignores letter case and returns the first match, trying the newer layout before the old one.
// "g8" therefore gives the caption about mountain land even though the old layout has a G8 too,
// while "H1A" is found only in the old tabs. Line breaks and runs of spaces in the caption shrink
// to single spaces.
QString PodpisPolaU2(const QString &pole)
{
    // The layout of the latest periods first; a field only the old one has, its caption there.
    for (const bool od2003 : {true, false})
        for (const ZakladkaU2 &z : ZakladkiU2(od2003))
            for (const PoleU2 &p : z.pola)
                if (pole.compare(QLatin1String(p.pole), Qt::CaseInsensitive) == 0)
                    return QString::fromUtf8(p.opis).simplified();
    return {};
}
