#pragma once
// What the workbook tests of a form add to their fixture `Baza`: a folder for
// the written workbooks, and a workbook's sheet read back by its cells
// ({"A1": value...}), the sheets' names kept in m_arkusze.
#include "OdczytXlsx.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

template <class Baza>
class ArkuszeTestu : public Baza {
protected:
    QJsonObject arkusz(const QString &plik, int nr = 0)
    {
        m_wynik = odczyt_xlsx::komorki(plik);
        EXPECT_FALSE(m_wynik.contains(QStringLiteral("blad"))) << m_wynik.value(QStringLiteral("blad")).toString().toStdString();
        m_arkusze = m_wynik.value(QStringLiteral("arkusze")).toArray();
        return m_wynik.value(QStringLiteral("komorki")).toObject().value(m_arkusze.at(nr).toString()).toObject();
    }
    static QString tekst(const QJsonObject &k, const char *adres) { return k.value(QString::fromLatin1(adres)).toString(); }
    static double liczba(const QJsonObject &k, const char *adres) { return k.value(QString::fromLatin1(adres)).toDouble(); }

    QJsonObject m_wynik;
    QJsonArray m_arkusze;
    QTemporaryDir m_folder;
};
