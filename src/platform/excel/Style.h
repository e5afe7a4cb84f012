#pragma once
// The cell formats of a workbook: its stylesheet (the xlsx part
// "xl/styles.xml") kept whole, so that every font, fill, border, alignment and
// number format of a template reaches the result as it was. A cell holds the
// index of its format in the list of cell formats ("cellXfs"); the layer
// reads the number format of a cell format and adds formats that differ from
// one only in the number format (a date typed into a general cell) or that
// come from another workbook (a range pasted across workbooks).
#include <QByteArray>
#include <QDomDocument>
#include <QHash>
#include <QString>

namespace excel {

class Style {
public:
    // A stylesheet with one default cell format.
    Style();

    // Throws Exception (the reason, in Polish) when the text is no stylesheet.
    void wczytaj(const QByteArray &xml);
    QByteArray zapisz() const;

    int liczbaFormatow() const;
    // The number format's identifier of cell format xf (0 for an unknown xf).
    int formatLiczby(int xf) const;
    // The code of a number format: the workbook's own, else the built-in one.
    QString kodFormatu(int numFmtId) const;
    // The cell format keeps what is typed as text ("@").
    bool tekstowy(int xf) const;
    // The cell format shows a date or a time.
    bool datowy(int xf) const;
    static bool kodDaty(const QString &kod);

    // A cell format equal to xf except for its number format (an existing one
    // when there is such).
    int zFormatemLiczby(int xf, int numFmtId);
    // The cell format xf of another workbook's stylesheet made in this one,
    // with its font, fill, border and number format.
    int przejmij(const Style &zrodlo, int xf);

private:
    QDomElement sekcja(const QString &nazwa) const;
    QDomElement sekcjaLubNowa(const QString &nazwa, const QStringList &przed);
    QDomElement dziecko(const QDomElement &sekcja, int indeks) const;
    int dodajDoSekcji(const QString &nazwa, const QDomElement &element, const QStringList &przed);
    void odswiezFormaty();

    QDomDocument m_dom;
    QHash<int, QString> m_formaty;   // the workbook's own number formats
};

} // namespace excel
