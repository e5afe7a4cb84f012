#pragma once
// The captions a report's form shows its amounts under, by field, and the
// caption a finding of the verification names its field by: the rule
// dictionary describes a field by its name ("R4"), by an abbreviation of it
// ("ROZDZ") or of the caption ("Stan pocz"); the error list shows what the
// form shows.
#include <QString>
#include <QVector>

struct PodpisPola {
    QString pole;     // the field ("SPOCZ")
    QString podpis;   // as the form captions it ("Stan na początek roku")
};

// The caption of the field a rule describes as `opis`: the field named
// exactly (any case), the one field whose name it begins ("ROZDZ" of
// "ROZDZIAL"), or the one caption it abbreviates word by word ("Stan pocz"
// of "Stan na początek roku": the first words alike, each further word the
// beginning of a later word of the caption). Empty: no field of `podpisy`.
QString PodpisPolaBledu(const QString &opis, const QVector<PodpisPola> &podpisy);
