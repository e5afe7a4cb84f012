/*
 * Translates element names of package rows into buffer column names, and resolves a report row's
 * label to an index in a list of position names. The flat pair lists held here become TTabelaXml
 * objects the first time a code or section is asked for; they stay in static caches, so callers
 * get pointers they do not own. The label lookups differ in the search text they build:
 * ZnajdzPozycje compares the first word of a name, while the others look for a name that begins
 * with the text, apart from one label that is compared whole.
 */
#include "import/xml/TabelaXml.h"

#include <QHash>
#include <map>
#include <memory>

namespace import {

void TTabelaXml::Dodaj(const QStringList &pary)
{
    // The bound keeps each pair inside the list: with five entries i takes 0 and 2, and the fifth
    // is dropped. A second call appends, and earlier pairs keep precedence in PodajKolumne.
    for (qsizetype i = 0; i + 1 < pary.size(); i += 2)
        m_pary.append({pary.at(i), pary.at(i + 1)});
}

QString TTabelaXml::PodajKolumne(const QString &element) const
{
    for (const TTabelaXmlRec &p : m_pary)
        if (p.element == element)
            return p.kolumna;
    // An unknown element and one mapped to an empty column give the same empty result; pary() is
    // needed to tell them apart.
    return {};
}

namespace {

// Appended to the "Z" pairs below, so its length has to stay even or the pairs after it would
// shift.
const QStringList kZ = {"KO", "KO", "KFP", "KF", "KG1", "KR", "KG2", "KP", "KG3", "KS", "KG4", "KU", "KBC", "KC",
                        "KBK", "KK", "KIF", "KI", "KPN", "KB", "KGD", "KG", "KIN", "KD", "ZO", "ZO", "ZSE", "ZZ",
                        "ZPZ", "ZF"};

const std::map<QString, QStringList> &mapyTabel()
{
    static const std::map<QString, QStringList> m = {
        {"BIL", {"P", "SPOCZ", "K", "SKON", "Uwagi", "UWAGI"}},
        {"Z", QStringList{"Z", ""} + kZ},
        {"ZB", {"LP", "LP", "BWN", "ZBAN", "BDZ", "ZBAP", "BDP", "ZBAS", "BDK", "ZBAZ", "IWN", "ZBBN", "IDZ", "ZBBP",
                "IDP", "ZBBS", "IDK", "ZBBZ"}},
        {"ZF", {"O", "", "FP", "F", "G1", "R", "G2", "P", "G3", "S", "G4", "U", "PP", "I", "Uwagi", "UWAGI"}},
    };
    return m;
}

const std::map<QString, QStringList> &mapySekcjiRb3()
{
    // The same element can lead to different columns by section: "N" fills R5 in
    // "PrzychodyPozycje", while in "KosztyPozycje" it is "Z" that does.
    static const std::map<QString, QStringList> m = {
        {"PrzychodyPozycje", {"Dzial", "DZIAL", "Rozdzial", "ROZDZIAL", "Paragraf", "PAR", "P4", "PAR4", "Uwagi",
                              "UWAGI", "P", "R1", "W", "R4", "N", "R5"}},
        {"PrzychodyPodsumowanie", {"Kod", "KOD", "Symbol", "PAR", "Uwagi", "UWAGI", "P", "R1", "W", "R4", "N", "R5"}},
        {"KosztyPozycje", {"Dzial", "DZIAL", "Rozdzial", "ROZDZIAL", "Paragraf", "PAR", "P4", "PAR4", "Uwagi", "UWAGI",
                           "P", "R1", "W", "R4", "Z", "R5"}},
        {"KosztyPodsumowanie", {"Kod", "KOD", "Symbol", "PAR", "Uwagi", "UWAGI", "P", "R1", "W", "R4", "Z", "R5"}},
        {"RozliczenieWyniku", {"Kod", "KOD", "Symbol", "PAR", "Uwagi", "UWAGI", "P", "R1", "W", "R4"}},
        {"Finansowanie", {"Kod", "KOD", "Symbol", "PAR", "Uwagi", "UWAGI", "P", "R1", "W", "R4"}},
        {"Stan", {"Kod", "KOD", "Symbol", "PAR", "Uwagi", "UWAGI", "P", "R1", "K", "R4"}},
        {"RozliczenieKasowe", {"Kod", "KOD", "Symbol", "PAR", "Uwagi", "UWAGI", "P", "R1", "O", "R4", "N", "R5"}},
    };
    return m;
}

// Built on first request and kept.
const TTabelaXml *zbuduj(QHash<QString, std::shared_ptr<TTabelaXml>> &pamiec, const QString &klucz, const QStringList &pary)
{
    // operator[] adds an empty pointer for a new key, which the test below then fills in place.
    auto &m = pamiec[klucz];
    if (!m) {
        m = std::make_shared<TTabelaXml>();
        m->Dodaj(pary);
    }
    // The object lives on the heap, so the pointer stays valid when the hash grows.
    return m.get();
}

bool zaczynaSie(const QString &nazwa, const QString &cel)
{
    return nazwa.startsWith(cel);
}

// "I.1" -> "1. "; "7" -> "7." (FJ) or "7. " (ZS).
QString celZEtykiety(const QString &etykieta, const QString &koniecBezKropki)
{
    // The cut is at the first dot, so "A.II.1" would give "II.1. ".
    const qsizetype k = etykieta.indexOf(u'.');
    if (k < 0)
        return etykieta + koniecBezKropki;
    return etykieta.mid(k + 1) + QStringLiteral(". ");
}

int pierwszaOdPoczatku(const QStringList &nazwy, const QString &cel)
{
    for (qsizetype i = 0; i < nazwy.size(); ++i)
        if (zaczynaSie(nazwy.at(i), cel))
            return int(i);
    return -1;
}

} // namespace

const TTabelaXml *MapaTabeli(const QString &kod)
{
    static QHash<QString, std::shared_ptr<TTabelaXml>> pamiec;
    const auto &m = mapyTabel();
    const auto it = m.find(kod);
    return it == m.end() ? nullptr : zbuduj(pamiec, kod, it->second);
}

const TTabelaXml *MapaSekcji(const QString &kod, const QString &sekcja)
{
    static QHash<QString, std::shared_ptr<TTabelaXml>> pamiec;
    if (kod.left(3) == QLatin1String("RB3")) {
        // "inne" shares the map of "RozliczenieWyniku".
        const QString s = sekcja == QLatin1String("inne") ? QStringLiteral("RozliczenieWyniku") : sekcja;
        const auto it = mapySekcjiRb3().find(s);
        // The key is built from the replaced name, so "inne" and "RozliczenieWyniku" share one
        // object.
        return it == mapySekcjiRb3().end() ? nullptr : zbuduj(pamiec, QStringLiteral("RB3/") + s, it->second);
    }
    return nullptr;
}

int ZnajdzPozycje(const QStringList &nazwy, const QString &etykieta)
{
    const QString cel = etykieta.trimmed();
    if (cel.isEmpty())
        return -1;
    for (qsizetype i = 0; i < nazwy.size(); ++i) {
        const QString &n = nazwy.at(i);
        // A name without a space leaves the word empty, and it cannot match because the label is
        // not. One closing dot is dropped: "A. Aktywa" answers to "A".
        const qsizetype b = n.indexOf(u' ');
        QString slowo = b < 0 ? QString() : n.left(b);
        if (slowo.endsWith(u'.'))
            slowo.chop(1);
        if (slowo == cel)
            return int(i);
    }
    return -1;
}

int ZnajdzPozycjeWS(const QStringList &nazwy, const QString &etykieta)
{
    // The added space closes the label, so "B2" does not find "B20 ...".
    return pierwszaOdPoczatku(nazwy, etykieta + u' ');
}

int ZnajdzPozycjeFJ(const QStringList &nazwy, const QString &etykieta)
{
    // These labels need more words than the number: "I.1" and "III.1" would both shorten to "1. "
    // and find the same name.
    static const QHash<QString, QString> stale = {{"III.1", "1. zysk netto (+)"}, {"I.1", "1. Zwiększenia"},
                                                  {"I.2", "2. Zmniejszenia"}, {"III.2", "2. strata netto (-)"}};
    const auto it = stale.constFind(etykieta);
    return pierwszaOdPoczatku(nazwy, it != stale.cend() ? *it : celZEtykiety(etykieta, QStringLiteral(".")));
}

int ZnajdzPozycjeZS(const QStringList &nazwy, const QString &etykieta)
{
    // Roman numerals restart in each part, so "A.I" and "B.I" are told apart by the words after
    // them.
    static const QHash<QString, QString> stale = {
        {"A.I", "I. Przych"},       {"A.II", "II. Zmiana"},     {"A.III", "III. Koszt "},  {"A.IV", "IV. Przychody"},
        {"A.V", "V. Dotacje"},      {"A.VI", "VI. Przychody"},  {"B.I", "I. Amortyzacja"}, {"B.II", "II. Zużycie"},
        {"B.III", "III. Usługi"},   {"B.IV", "IV. Podatki"},    {"B.V", "V. Wynagrodzeni"}, {"B.VI", "VI. Ubezpiecz"},
        {"D.I", "I. Zysk "},        {"D.II", "II. Dotacje"},    {"D.III", "III. Inne przychody"},
        {"E.I", "I. Koszty"},       {"E.II", "II. Pozos"},      {"G.I", "I. Dywidendy"},   {"G.II", "II. Odsetki"},
        {"G.III", "III. Inne"},     {"H.I", "I. Odsetki"},      {"H.II", "II. Inne"},      {"I", "I. Zysk (strata) "},
        {"J.I", "I. Zyski"},        {"J.II", "II. Straty"}};
    // Compared whole, because "III. Inne" also begins "III. Inne przychody", which belongs to
    // "D.III".
    if (etykieta == QLatin1String("G.III"))
        return int(nazwy.indexOf(QStringLiteral("III. Inne")));
    const auto it = stale.constFind(etykieta);
    return pierwszaOdPoczatku(nazwy, it != stale.cend() ? *it : celZEtykiety(etykieta, QStringLiteral(". ")));
}

} // namespace import
