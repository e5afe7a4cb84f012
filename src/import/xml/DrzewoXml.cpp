/*
 * Turns an XML file into a tree of ElementXml nodes and cuts an element's original text back out
 * of the document. CzytajPlik opens the file and checks its size, then CzytajDokument runs a
 * QXmlStreamReader over StraznikTekstu, which watches the raw bytes and ends the stream once a
 * limit is passed. Refusals leave as EBladPaczki, so a caller gets either a finished tree or an
 * exception. The offsets kept in the elements count characters of the decoded document, so
 * TekstZrodlowy needs the text that TekstDokumentu makes from the same, unchanged file.
 */
#include "import/xml/DrzewoXml.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace import {

namespace {

// Passes the bytes of another device through and stops it, before the reader
// gathers anything into memory, when one text runs longer than the limit,
// when one start tag is too long or has too many attributes, or at a
// document type declaration (whose entities could expand without bound).
class StraznikTekstu : public QIODevice {
public:
    StraznikTekstu(QIODevice &zrodlo, const LimityXml &limity) : m_zrodlo(zrodlo), m_limity(limity) {}
    enum class Powod { Brak, Tekst, Znacznik, Atrybuty, Doctype };
    bool isSequential() const override { return true; }
    Powod powod() const { return m_powod; }
    qint64 wiersz() const { return m_wiersz; }

protected:
    qint64 readData(char *dane, qint64 ile) override
    {
        // A refusal is final: if the reader asks again it gets an error again, so nothing from the
        // refused byte on reaches it.
        if (m_powod != Powod::Brak)
            return -1;
        // At most 64 KiB is taken from the source at a time, whatever the reader asks for.
        const qint64 n = m_zrodlo.read(dane, qMin<qint64>(ile, 64 * 1024));
        for (qint64 i = 0; i < n; ++i) {
            const Powod p = bajt(dane[i]);
            if (p != Powod::Brak) {
                m_powod = p;
                // The bytes before the refused one are still handed over. A refusal at index 10
                // gives the reader 10 bytes now and -1 on its next read; at index 0 there is
                // nothing to give, so -1 comes at once.
                return i > 0 ? i : -1;
            }
        }
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    // Advances the state by one byte and says whether that byte breaks a limit. The state is kept
    // in fields because a tag, a text or the DOCTYPE mark may be split between two reads.
    Powod bajt(char c)
    {
        if (c == '\n')
            ++m_wiersz;
        static constexpr char kDoctype[] = "<!DOCTYPE";
        // Matches the mark one byte at a time, wherever it stands, inside a comment too. Letter
        // case counts, as XML knows only the upper-case form.
        if (c == kDoctype[m_doctype]) {
            if (++m_doctype == int(sizeof kDoctype) - 1)
                return Powod::Doctype;
        } else {
            // The failing byte may itself open the mark: in "<<!DOCTYPE" the second '<' restarts
            // the match at 1 instead of dropping it to 0.
            m_doctype = c == '<' ? 1 : 0;
        }
        if (m_poOtwarciu) {
            m_poOtwarciu = false;
            // An element's tag (not a comment, a section or an instruction):
            // its attributes are counted and its length bounded.
            if (c != '!' && c != '?') {
                m_wZnaczniku = true;
                // The '<' already passed counts as the first byte of the tag; the current byte is
                // added below.
                m_znacznik = 1;
                m_atrybuty = 0;
                m_cudzyslow = 0;
            }
        }
        if (m_wZnaczniku) {
            if (++m_znacznik > m_limity.znacznik)
                return Powod::Znacznik;
            // Within quotes only the same quote character matters, so a="x>y=1" is one attribute
            // and its '>' does not end the tag.
            if (m_cudzyslow) {
                if (c == m_cudzyslow)
                    m_cudzyslow = 0;
            } else if (c == '"' || c == '\'') {
                m_cudzyslow = c;
            } else if (c == '=') {
                if (++m_atrybuty > m_limity.atrybuty)
                    return Powod::Atrybuty;
            } else if (c == '>') {
                m_wZnaczniku = false;
                m_bieg = 0;
            }
            // Bytes of a tag never count towards the length of a text.
            return Powod::Brak;
        }
        if (c == '<' || c == '>') {
            m_bieg = 0;
            m_poOtwarciu = c == '<';
        } else if (++m_bieg > m_limity.tekst) {
            return Powod::Tekst;
        }
        return Powod::Brak;
    }

    // Both references are only borrowed: the device and the limits must outlive the guard.
    QIODevice &m_zrodlo;
    const LimityXml &m_limity;
    // Bytes since the last '<' or '>' outside a tag, or since the end of the last tag.
    qint64 m_bieg = 0;
    qint64 m_wiersz = 1;
    Powod m_powod = Powod::Brak;
    int m_doctype = 0;
    bool m_poOtwarciu = false;
    bool m_wZnaczniku = false;
    qint64 m_znacznik = 0;
    int m_atrybuty = 0;
    char m_cudzyslow = 0;
};

// Because this never returns, the switch cases below that end in it need no break.
[[noreturn]] void blad(const QString &nazwa, qint64 wiersz, const QString &opis)
{
    throw EBladPaczki(QStringLiteral("Plik %1, wiersz %2: %3").arg(nazwa).arg(wiersz).arg(opis));
}

QString tekstDoctype()
{
    return QStringLiteral("plik zawiera deklarację typu dokumentu (DOCTYPE), której paczka sprawozdań nie ma; "
                          "pliku nie wczytano.");
}

QString tekstAtrybutow(const LimityXml &limity)
{
    return QStringLiteral("element ma więcej niż %1 atrybutów; plik nie jest paczką sprawozdań.").arg(limity.atrybuty);
}

// Opens a regular file for reading; anything else (a FIFO, a device, a
// folder) is refused before a read could block on it.
void otworzZwyklyPlik(QFile &f, const QString &plik)
{
    const QByteArray sciezka = QFile::encodeName(plik);
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, so the type check below
    // can refuse it. The flag is cleared again for a regular file.
    const int fd = ::open(sciezka.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw EBladPaczki(QStringLiteral("Nie można otworzyć pliku %1: %2").arg(plik, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st {};
    // The check is made on the open descriptor, not on the path, so it concerns the very file that
    // is read later.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EBladPaczki(QStringLiteral("%1 nie jest zwykłym plikiem; paczki sprawozdań czyta się tylko ze zwykłych plików.").arg(plik));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // With AutoCloseHandle the QFile owns the descriptor once open succeeds and closes it with
    // itself; until then each failing path has to close it.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw EBladPaczki(QStringLiteral("Nie można otworzyć pliku %1: %2").arg(plik, f.errorString()));
    }
}

// Writes the element and, by recursion, its children. Attributes must come straight after the
// start tag, since the writer closes that tag as soon as content follows.
void zapisz(QXmlStreamWriter &w, const ElementXml &e)
{
    w.writeStartElement(e.nazwa);
    for (const auto &[n, v] : e.atrybuty)
        w.writeAttribute(n, v);
    for (const auto &t : e.tresc) {
        if (const auto *el = std::get_if<std::unique_ptr<ElementXml>>(&t))
            zapisz(w, **el);
        else
            w.writeCharacters(std::get<QString>(t));
    }
    w.writeEndElement();
}

} // namespace

QString ElementXml::atrybut(const QString &n) const
{
    for (const auto &[nazwaA, wartosc] : atrybuty)
        if (nazwaA == n)
            return wartosc;
    // A missing attribute and one with an empty value both give an empty string to the caller.
    return {};
}

QList<const ElementXml *> ElementXml::dzieci() const
{
    QList<const ElementXml *> l;
    for (const auto &t : tresc)
        if (const auto *el = std::get_if<std::unique_ptr<ElementXml>>(&t))
            l << el->get();
    return l;
}

const ElementXml *ElementXml::pierwszeDziecko() const
{
    for (const auto &t : tresc)
        if (const auto *el = std::get_if<std::unique_ptr<ElementXml>>(&t))
            return el->get();
    return nullptr;
}

const ElementXml *ElementXml::ostatnieDziecko() const
{
    for (auto it = tresc.rbegin(); it != tresc.rend(); ++it)
        if (const auto *el = std::get_if<std::unique_ptr<ElementXml>>(&*it))
            return el->get();
    return nullptr;
}

// Each child is tested before its own descendants, and a whole branch is searched before the next
// sibling. The element itself is not tested.
const ElementXml *ElementXml::potomek(const QString &n) const
{
    for (const auto &t : tresc) {
        if (const auto *el = std::get_if<std::unique_ptr<ElementXml>>(&t)) {
            if ((*el)->nazwa == n)
                return el->get();
            if (const ElementXml *g = (*el)->potomek(n))
                return g;
        }
    }
    return nullptr;
}

QString ElementXml::tekst() const
{
    QString s;
    for (const auto &t : tresc) {
        if (const auto *el = std::get_if<std::unique_ptr<ElementXml>>(&t))
            s += (*el)->tekst();
        else
            s += std::get<QString>(t);
    }
    return s;
}

// The text is rebuilt from the tree, with no XML declaration and without the whitespace-only texts
// the reader dropped. For the element as received use TekstZrodlowy.
QString ElementXml::jakoXml() const
{
    QString s;
    QXmlStreamWriter w(&s);
    zapisz(w, *this);
    return s;
}

// The device must already be open for reading. One pass builds the tree, with `biezacy` as the
// open element; the reasons for a stop are sorted out after the loop.
DokumentXml CzytajDokument(QIODevice &zrodlo, const QString &nazwa, const LimityXml &limity)
{
    StraznikTekstu straznik(zrodlo, limity);
    straznik.open(QIODevice::ReadOnly);
    QXmlStreamReader r(&straznik);
    // Names are taken as written: prefixes are not resolved against namespaces.
    r.setNamespaceProcessing(false);
    DokumentXml dok;
    ElementXml *biezacy = nullptr;
    int glebokosc = 0;
    qint64 elementy = 0;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        // The error is not reported here: when the guard cut the stream the reader sees just a
        // broken document, and the real reason is asked from the guard first.
        if (r.hasError())
            break;
        switch (token) {
        case QXmlStreamReader::StartDocument:
            // StartDocument also comes for a document without a declaration; only a stated version
            // shows that there was one.
            if (!r.documentVersion().isEmpty())
                dok.wezlyGlowne << QStringLiteral("?xml");
            dok.kodowanie = r.documentEncoding().toString();
            break;
        case QXmlStreamReader::Comment:
            // With no open element the node stands before or after the root, and only such nodes
            // are listed.
            if (!biezacy)
                dok.wezlyGlowne << QStringLiteral("!--");
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (!biezacy)
                dok.wezlyGlowne << QStringLiteral("?");
            break;
        case QXmlStreamReader::DTD:
            // Found here only when the bytes did not show it (another encoding).
            blad(nazwa, r.lineNumber(), tekstDoctype());
        case QXmlStreamReader::StartElement: {
            // With the default limit of 64 the 64th nested level is accepted and the 65th refused.
            // This also bounds the recursion of the methods that walk the tree.
            if (++glebokosc > limity.glebokosc)
                blad(nazwa, r.lineNumber(), QStringLiteral("elementy zagnieżdżone głębiej niż %1 poziomów.").arg(limity.glebokosc));
            if (++elementy > limity.elementy)
                blad(nazwa, r.lineNumber(), QStringLiteral("plik ma więcej niż %1 elementów.").arg(limity.elementy));
            if (r.attributes().size() > limity.atrybuty)
                blad(nazwa, r.lineNumber(), tekstAtrybutow(limity));
            auto e = std::make_unique<ElementXml>();
            e->nazwa = r.qualifiedName().toString();
            for (const QXmlStreamAttribute &a : r.attributes())
                e->atrybuty.append({a.qualifiedName().toString(), a.value().toString()});
            // The reader has already passed the start tag, so for a tag spread over several lines
            // this is the line where it ends.
            e->wiersz = r.lineNumber();
            e->koniecZnacznika = r.characterOffset();
            e->rodzic = biezacy;
            // The pointer is taken before the move. It stays valid, because moving the unique_ptr
            // does not move the element, nor does growth of the parent's list.
            ElementXml *nowy = e.get();
            if (biezacy) {
                biezacy->tresc.emplace_back(std::move(e));
            } else {
                dok.wezlyGlowne << nowy->nazwa;
                dok.korzen = std::move(e);
                dok.wierszKorzenia = nowy->wiersz;
            }
            biezacy = nowy;
            break;
        }
        case QXmlStreamReader::EndElement:
            --glebokosc;
            // Closing an element fixes its end offset and makes its parent current again; after
            // the root `biezacy` is null.
            if (biezacy)
                biezacy->koniec = r.characterOffset();
            biezacy = biezacy ? biezacy->rodzic : nullptr;
            break;
        case QXmlStreamReader::Characters:
            // Text of whitespace alone, such as indentation between elements, is left out of the
            // tree.
            if (biezacy && !r.isWhitespace())
                biezacy->tresc.emplace_back(r.text().toString());
            break;
        default:
            break;
        }
    }
    // The guard's reason goes before the reader's error, with the guard's own line count, so the
    // message names the limit and not a cut-off document.
    switch (straznik.powod()) {
    case StraznikTekstu::Powod::Brak:
        break;
    case StraznikTekstu::Powod::Tekst:
        blad(nazwa, straznik.wiersz(),
             QStringLiteral("tekst dłuższy niż %1 bajtów; plik nie jest paczką sprawozdań.").arg(limity.tekst));
    case StraznikTekstu::Powod::Znacznik:
        blad(nazwa, straznik.wiersz(),
             QStringLiteral("znacznik elementu dłuższy niż %1 bajtów; plik nie jest paczką sprawozdań.").arg(limity.znacznik));
    case StraznikTekstu::Powod::Atrybuty:
        blad(nazwa, straznik.wiersz(), tekstAtrybutow(limity));
    case StraznikTekstu::Powod::Doctype:
        blad(nazwa, straznik.wiersz(), tekstDoctype());
    }
    if (r.hasError()) {
        const QString opis = r.error() == QXmlStreamReader::PrematureEndOfDocumentError
                                 ? QStringLiteral("plik urywa się przed końcem dokumentu (%1).").arg(r.errorString())
                                 : QStringLiteral("niepoprawny XML (%1).").arg(r.errorString());
        blad(nazwa, r.lineNumber(), opis);
    }
    if (!dok.korzen)
        blad(nazwa, r.lineNumber(), QStringLiteral("plik nie zawiera żadnego elementu."));
    return dok;
}

DokumentXml CzytajPlik(const QString &plik, const LimityXml &limity)
{
    const QString nazwa = QFileInfo(plik).fileName();
    QFile f;
    otworzZwyklyPlik(f, plik);
    // Checked before any reading; a file of exactly the limit is still accepted.
    if (f.size() > limity.plik)
        throw EBladPaczki(QStringLiteral("Plik %1 ma %2 bajtów, więcej niż paczka sprawozdań może mieć (%3).")
                              .arg(nazwa).arg(f.size()).arg(limity.plik));
    return CzytajDokument(f, nazwa, limity);
}

QString TekstDokumentu(const QString &plik, const DokumentXml &dokument)
{
    QFile f;
    otworzZwyklyPlik(f, plik);
    const QByteArray dane = f.readAll();
    // A byte order mark decides first, then the declared encoding, and UTF-8 when neither gives a
    // usable decoder.
    std::optional<QStringConverter::Encoding> kod = QStringConverter::encodingForData(dane);
    if (!kod && !dokument.kodowanie.isEmpty())
        kod = QStringConverter::encodingForName(dokument.kodowanie.toLatin1().constData());
    if (kod)
        return QStringDecoder(*kod).decode(dane);
    if (!dokument.kodowanie.isEmpty()) {
        // A declared name outside the built-in encodings may still be known to the decoder by
        // name.
        QStringDecoder inne(dokument.kodowanie.toLatin1().constData());
        if (inne.isValid())
            return inne.decode(dane);
    }
    return QString::fromUtf8(dane);
}

QString TekstZrodlowy(const QString &tekstDokumentu, const ElementXml &element)
{
    // Offsets left at -1, out of order or past the end of the text give an empty result instead of
    // a wrong cut.
    if (element.koniecZnacznika <= 0 || element.koniec < element.koniecZnacznika || element.koniec > tekstDokumentu.size())
        return {};
    // Searches back from the '>' of the start tag; a raw '<' cannot stand in an attribute value,
    // so the first one met opens this tag. In "<a><b>x</b></a>" element b has offsets 6 and 11:
    // the search from 5 finds 3, and 8 characters, "<b>x</b>", are returned.
    const qsizetype poczatek = tekstDokumentu.lastIndexOf(u'<', element.koniecZnacznika - 1);
    if (poczatek < 0)
        return {};
    return tekstDokumentu.mid(poczatek, element.koniec - poczatek);
}

} // namespace import
