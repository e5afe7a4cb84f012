#pragma once
// A package file read into a small element tree, with the limits a file from
// outside needs: the nesting depth, the length of one text and the size of the
// file are bounded, and whatever the reader refuses is told with the file's
// name and the line. Names are kept as written (prefix included): nothing is
// resolved against namespaces.
#include "platform/base/Errors.h"

#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <variant>

class QIODevice;

namespace import {

// A package that cannot be read: the message names the file and the line.
class EBladPaczki : public EConvertError {
public:
    using EConvertError::EConvertError;
    QString className() const override { return QStringLiteral("EBladPaczki"); }
};

struct ElementXml {
    QString nazwa;
    QList<QPair<QString, QString>> atrybuty;
    // Children in document order: elements and pieces of text.
    std::vector<std::variant<std::unique_ptr<ElementXml>, QString>> tresc;
    ElementXml *rodzic = nullptr;
    qint64 wiersz = 0;
    // Where the element stands in the document's text (characters, as
    // decoded): the end of its start tag and the end of the element. The
    // element as received is the text from the '<' before `koniecZnacznika`
    // through `koniec` (TekstZrodlowy).
    qint64 koniecZnacznika = -1;
    qint64 koniec = -1;

    QString atrybut(const QString &n) const;
    // The child elements in document order.
    QList<const ElementXml *> dzieci() const;
    const ElementXml *pierwszeDziecko() const;
    const ElementXml *ostatnieDziecko() const;
    // The first descendant of that name, depth first in document order; nullptr when none.
    const ElementXml *potomek(const QString &n) const;
    // The text of the element and of all its descendants, in document order.
    QString tekst() const;
    // The element written out as XML text (itself, its attributes and its content).
    QString jakoXml() const;
};

struct DokumentXml {
    // The top-level nodes in order: an element, or the kind of another node
    // ("?xml" for the declaration, "!--" for a comment, "?" for another
    // processing instruction, "!DOCTYPE").
    QList<QString> wezlyGlowne;
    std::unique_ptr<ElementXml> korzen;
    qint64 wierszKorzenia = 0;
    // The encoding the document declares (empty: none, read as UTF-8).
    QString kodowanie;
};

struct LimityXml {
    int glebokosc = 64;                    // nested elements
    qint64 tekst = 8 * 1024 * 1024;        // bytes of one text between two tags
    qint64 plik = 256ll * 1024 * 1024;     // bytes of the file
    qint64 elementy = 2'000'000;           // elements of the document
    int atrybuty = 256;                    // attributes of one element
    qint64 znacznik = 256 * 1024;          // bytes of one start tag (its attributes with it)
};

// Reads the whole document from the device; `nazwa` names it in messages.
// Throws EBladPaczki on malformed or oversized input.
DokumentXml CzytajDokument(QIODevice &zrodlo, const QString &nazwa, const LimityXml &limity = {});
// The same from a file; a file that cannot be opened throws too, and so does
// anything but a regular file (a FIFO or a device would block the reader).
DokumentXml CzytajPlik(const QString &plik, const LimityXml &limity = {});
// The text of a file read with CzytajPlik, decoded as the reader decoded it
// (`dokument.kodowanie`); the offsets of its elements count in this text.
QString TekstDokumentu(const QString &plik, const DokumentXml &dokument);
// The element exactly as the document holds it (its whitespace and its
// references kept), from the document's text; empty when it cannot be told.
QString TekstZrodlowy(const QString &tekstDokumentu, const ElementXml &element);

} // namespace import
