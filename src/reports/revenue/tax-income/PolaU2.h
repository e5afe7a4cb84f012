#pragma once
// The fields of the tax relief requests' form ("U") by its tabs, as the
// layout from 2003 and the one before it have them, without widgets: the
// form lays them out; a finding of the verification names its field by the
// caption.
#include <QString>
#include <vector>

// A field of a tab: its edit's name (without "Ed_"), its field and caption.
struct PoleU2 {
    const char *nazwa;
    const char *pole;
    const char *opis;
};
// A tab of fields; the edits of all but the last tab end with a move to the next tab.
struct ZakladkaU2 {
    QString tytul;
    std::vector<PoleU2> pola;
    bool ostatnia = false;
};
// The tabs of the layout from 2003 or of the one before it.
const std::vector<ZakladkaU2> &ZakladkiU2(bool od2003);

// A field's caption on the form ("G. Skutki ustawowych ulg ..."), on one
// line: the layout of the latest periods', a field only the old layout has,
// its caption there; empty for no field of the form.
QString PodpisPolaU2(const QString &pole);
