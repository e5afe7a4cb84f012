#pragma once
// The memo file (.DBT) of a dBase III table: the texts of its memo fields.
//
// The file is a row of 512-byte blocks. Block 0 is the header: its first four
// bytes hold the number of the next free block (little-endian). A text starts
// at the beginning of a block and ends with two bytes 0x1A; the record's memo
// field holds the number of that first block as text (blank: no text). Texts
// are kept as the bytes of the table's code page; converting them is the
// table's work.
//
// Failures raise EDatabaseError with a Polish message naming the file.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace db {

class PlikMemo {
public:
    static constexpr int RozmiarBloku = 512;
    static constexpr char KoniecTekstu = '\x1a';

    // Creates an empty memo file (an existing one is replaced).
    static void utworz(const QString &plik);
    // The memo file that belongs to a table file: the same name with ".dbt"
    // (".DBT" when the table's extension is written in capitals); an existing
    // file of the other case is preferred.
    static QString plikTabeli(const QString &plikDbf);

    // Opens the file for reading, or for reading and appending.
    PlikMemo(const QString &plik, bool doZapisu);
    ~PlikMemo();
    PlikMemo(const PlikMemo &) = delete;
    PlikMemo &operator=(const PlikMemo &) = delete;

    const QString &plik() const { return m_plik; }

    // The texts one file may give, all reads together: a file from outside
    // whose records point at one long text many times is refused, not read
    // over and over.
    static constexpr qint64 NajwiecejTekstow = 64LL * 1024 * 1024;

    // The text that begins at the block (bytes, without the end mark). A block
    // outside the file, a text without its end mark, or texts beyond
    // NajwiecejTekstow together is an error.
    QByteArray czytaj(qint64 blok);
    // Appends the text and returns its first block. A text holding the end
    // mark cannot be stored and is refused before anything is written.
    qint64 dopisz(const QByteArray &tekst);

private:
    [[noreturn]] void uszkodzony(const QString &powod) const;
    QString m_plik;
    QFile m_f;
    qint64 m_nastepny = 1;   // next free block
    qint64 m_przeczytane = 0;   // bytes of the texts read so far
};

} // namespace db
