#pragma once
// The error record `BledyOnline` of the verification module, kept for the
// rule scripts: lists of texts per finding property and a count. Assigning a
// list replaces the record's own lines with a copy of the given ones.
#include <QObject>
#include <QStringList>

class TBlady : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList BladForm MEMBER BladForm)
    Q_PROPERTY(QStringList BladPole MEMBER BladPole)
    Q_PROPERTY(QStringList BladKolejn MEMBER BladKolejn)
    Q_PROPERTY(QStringList BladIdSpraw MEMBER BladIdSpraw)
    Q_PROPERTY(QStringList BladOpis MEMBER BladOpis)
    Q_PROPERTY(QStringList BladRoznica MEMBER BladRoznica)
    Q_PROPERTY(QStringList BladLewa MEMBER BladLewa)
    Q_PROPERTY(QStringList BladPrawa MEMBER BladPrawa)
    Q_PROPERTY(QStringList BladDzial MEMBER BladDzial)
    Q_PROPERTY(QStringList BladRozdzial MEMBER BladRozdzial)
    Q_PROPERTY(QStringList BladPar MEMBER BladPar)
    Q_PROPERTY(qint16 BladIlosc MEMBER BladIlosc)
    Q_PROPERTY(QStringList BladZnak MEMBER BladZnak)
    Q_PROPERTY(QStringList BladTyp MEMBER BladTyp)
    Q_PROPERTY(QStringList BladPoleOpis MEMBER BladPoleOpis)
    Q_PROPERTY(QStringList BladNazwaFunkcji MEMBER BladNazwaFunkcji)
    Q_PROPERTY(QStringList BladZrodlo MEMBER BladZrodlo)
public:
    explicit TBlady(QObject *owner = nullptr) : QObject(owner) {}

    QStringList BladForm, BladPole, BladKolejn, BladIdSpraw, BladOpis, BladRoznica, BladLewa, BladPrawa, BladDzial,
        BladRozdzial, BladPar;
    qint16 BladIlosc = 0;
    QStringList BladZnak, BladTyp, BladPoleOpis, BladNazwaFunkcji, BladZrodlo;
};
