/*
 * Finds, creates, reads and appends to a table's memo file, in blocks of RozmiarBloku bytes. The
 * constructor works out the next free block from the file's size; dopisz writes there and returns
 * the block number that czytaj later takes to find the text. Both move the position of the one
 * open file, so each seeks before it starts. Errors found in the file's content go through
 * uszkodzony, which throws.
 */
#include "platform/db/PlikMemo.h"

#include "platform/base/Errors.h"

#include <QFileInfo>
#include <algorithm>

namespace db {

namespace {

// Builds a whole header block, lowest byte of the number first: 258 gives the bytes 2, 1, 0, 0.
// utworz writes all of it, dopisz only the first four bytes, leaving the rest of an existing
// header as it was.
QByteArray naglowek(quint32 nastepny)
{
    QByteArray h(PlikMemo::RozmiarBloku, '\0');
    h[0] = char(nastepny & 0xFF);
    h[1] = char((nastepny >> 8) & 0xFF);
    h[2] = char((nastepny >> 16) & 0xFF);
    h[3] = char((nastepny >> 24) & 0xFF);
    h[16] = '\x03';   // dBase III
    return h;
}

} // namespace

void PlikMemo::utworz(const QString &plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(naglowek(1)) != RozmiarBloku || !f.flush())
        throw EDatabaseError(QStringLiteral("Nie można utworzyć pliku memo %1 (%2).").arg(plik, f.errorString()));
}

QString PlikMemo::plikTabeli(const QString &plikDbf)
{
    const QFileInfo info(plikDbf);
    const QString rdzen = info.suffix().isEmpty() ? plikDbf : plikDbf.left(plikDbf.size() - info.suffix().size() - 1);
    const QString male = rdzen + QStringLiteral(".dbt");
    const QString duze = rdzen + QStringLiteral(".DBT");
    // Only an extension wholly in capitals counts: "A.DBF" looks for "A.DBT" first, "A.Dbf" for
    // "A.dbt". When neither file exists the first choice is returned.
    const bool wielkie = !info.suffix().isEmpty() && info.suffix() == info.suffix().toUpper();
    const QString pierwszy = wielkie ? duze : male;
    const QString drugi = wielkie ? male : duze;
    if (!QFileInfo::exists(pierwszy) && QFileInfo::exists(drugi))
        return drugi;
    return pierwszy;
}

PlikMemo::PlikMemo(const QString &plik, bool doZapisu) : m_plik(plik), m_f(plik)
{
    if (!QFileInfo(plik).isFile())
        throw EDatabaseError(QStringLiteral("Brak pliku memo %1.").arg(plik));
    if (!m_f.open(doZapisu ? QIODevice::ReadWrite : QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Nie można otworzyć pliku memo %1 (%2).").arg(plik, m_f.errorString()));
    // Only the presence of these four bytes is checked; their value is not used. The free block is
    // the size rounded up: 700 bytes give block 2.
    const QByteArray h = m_f.read(4);
    if (h.size() != 4)
        uszkodzony(QStringLiteral("brak nagłówka"));
    // Texts are appended after the file's last block, whatever the header
    // says: a header that points into the texts would overwrite them.
    m_nastepny = std::max<qint64>(1, (m_f.size() + RozmiarBloku - 1) / RozmiarBloku);
}

PlikMemo::~PlikMemo() = default;

void PlikMemo::uszkodzony(const QString &powod) const
{
    throw EDatabaseError(QStringLiteral("Plik memo %1 jest uszkodzony: %2.").arg(m_plik, powod));
}

QByteArray PlikMemo::czytaj(qint64 blok)
{
    const qint64 rozmiar = m_f.size();
    // The division bounds the number before it is multiplied, so a huge one cannot overflow. With
    // 1300 bytes block 2 (at 1024) passes and block 3 (at 1536) is refused.
    if (blok < 1 || blok > rozmiar / RozmiarBloku + 1 || blok * RozmiarBloku >= rozmiar)
        uszkodzony(QStringLiteral("tekst w bloku %1, a plik ma %2 bloków").arg(blok).arg(rozmiar / RozmiarBloku + (rozmiar % RozmiarBloku ? 1 : 0)));
    if (!m_f.seek(blok * RozmiarBloku))
        uszkodzony(QStringLiteral("nie można odczytać bloku %1").arg(blok));
    QByteArray tekst;
    for (;;) {
        const QByteArray porcja = m_f.read(RozmiarBloku);
        if (porcja.isEmpty())
            uszkodzony(QStringLiteral("tekst z bloku %1 nie ma znacznika końca").arg(blok));
        const qsizetype koniec = porcja.indexOf(KoniecTekstu);
        tekst += koniec >= 0 ? porcja.left(koniec) : porcja;
        // Checked after each block, so an overlong text stops at the limit instead of being read
        // to its end.
        if (m_przeczytane + tekst.size() > NajwiecejTekstow)
            uszkodzony(QStringLiteral("teksty pól memo przekraczają razem %1 MB").arg(NajwiecejTekstow / (1024 * 1024)));
        if (koniec >= 0) {
            m_przeczytane += tekst.size();
            return tekst;
        }
    }
}

qint64 PlikMemo::dopisz(const QByteArray &tekst)
{
    if (tekst.contains(KoniecTekstu))
        throw EDatabaseError(QStringLiteral("Tekst zawiera znak o kodzie 26 (Ctrl+Z), którego plik memo %1 nie może "
                                            "przechować.").arg(m_plik));
    const qint64 blok = m_nastepny;
    QByteArray dane = tekst;
    dane += KoniecTekstu;
    dane += KoniecTekstu;
    // Rounded up with both end marks counted: 510 bytes of text fill one block, 511 take two.
    const qint64 bloki = (dane.size() + RozmiarBloku - 1) / RozmiarBloku;
    dane.resize(bloki * RozmiarBloku, '\0');
    const qint64 nastepny = blok + bloki;
    if (nastepny > 0xFFFFFFFFLL)
        throw EDatabaseError(QStringLiteral("Plik memo %1 przekroczyłby największy rozmiar.").arg(m_plik));
    // The text goes in before the header that counts it. m_nastepny moves only after all of this
    // succeeds, so a failed append leaves the same block to be used next.
    if (!m_f.seek(blok * RozmiarBloku) || m_f.write(dane) != dane.size() || !m_f.seek(0)
        || m_f.write(naglowek(quint32(nastepny)).left(4)) != 4 || !m_f.flush())
        throw EDatabaseError(QStringLiteral("Zapis do pliku memo %1 nie powiódł się (%2).").arg(m_plik, m_f.errorString()));
    m_nastepny = nastepny;
    return blok;
}

} // namespace db
