#include "import/xml/DrzewoXml.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace import {

namespace {

// Passes the bytes of another device through and stops it when one text runs
// longer than the limit, before the reader gathers it into memory.
class StraznikTekstu : public QIODevice {
public:
    StraznikTekstu(QIODevice &zrodlo, qint64 limit) : m_zrodlo(zrodlo), m_limit(limit) {}
    bool isSequential() const override { return true; }
    bool przekroczony() const { return m_przekroczony; }
    qint64 wiersz() const { return m_wiersz; }

protected:
    qint64 readData(char *dane, qint64 ile) override
    {
        if (m_przekroczony)
            return -1;
        const qint64 n = m_zrodlo.read(dane, qMin<qint64>(ile, 64 * 1024));
        for (qint64 i = 0; i < n; ++i) {
            const char c = dane[i];
            if (c == '<' || c == '>') {
                m_bieg = 0;
            } else if (++m_bieg > m_limit) {
                m_przekroczony = true;
                return i > 0 ? i : -1;
            }
            if (c == '\n')
                ++m_wiersz;
        }
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice &m_zrodlo;
    qint64 m_limit;
    qint64 m_bieg = 0;
    qint64 m_wiersz = 1;
    bool m_przekroczony = false;
};

[[noreturn]] void blad(const QString &nazwa, qint64 wiersz, const QString &opis)
{
    throw EBladPaczki(QStringLiteral("Plik %1, wiersz %2: %3").arg(nazwa).arg(wiersz).arg(opis));
}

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

QString ElementXml::jakoXml() const
{
    QString s;
    QXmlStreamWriter w(&s);
    zapisz(w, *this);
    return s;
}

DokumentXml CzytajDokument(QIODevice &zrodlo, const QString &nazwa, const LimityXml &limity)
{
    StraznikTekstu straznik(zrodlo, limity.tekst);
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
        if (r.hasError())
            break;
        switch (token) {
        case QXmlStreamReader::StartDocument:
            if (!r.documentVersion().isEmpty())
                dok.wezlyGlowne << QStringLiteral("?xml");
            break;
        case QXmlStreamReader::Comment:
            if (!biezacy)
                dok.wezlyGlowne << QStringLiteral("!--");
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (!biezacy)
                dok.wezlyGlowne << QStringLiteral("?");
            break;
        case QXmlStreamReader::DTD:
            dok.wezlyGlowne << QStringLiteral("!DOCTYPE");
            break;
        case QXmlStreamReader::StartElement: {
            if (++glebokosc > limity.glebokosc)
                blad(nazwa, r.lineNumber(), QStringLiteral("elementy zagnieżdżone głębiej niż %1 poziomów.").arg(limity.glebokosc));
            if (++elementy > limity.elementy)
                blad(nazwa, r.lineNumber(), QStringLiteral("plik ma więcej niż %1 elementów.").arg(limity.elementy));
            auto e = std::make_unique<ElementXml>();
            e->nazwa = r.qualifiedName().toString();
            for (const QXmlStreamAttribute &a : r.attributes())
                e->atrybuty.append({a.qualifiedName().toString(), a.value().toString()});
            e->wiersz = r.lineNumber();
            e->rodzic = biezacy;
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
            biezacy = biezacy ? biezacy->rodzic : nullptr;
            break;
        case QXmlStreamReader::Characters:
            if (biezacy && !r.isWhitespace())
                biezacy->tresc.emplace_back(r.text().toString());
            break;
        default:
            break;
        }
    }
    if (straznik.przekroczony())
        blad(nazwa, straznik.wiersz(),
             QStringLiteral("tekst dłuższy niż %1 bajtów; plik nie jest paczką sprawozdań.").arg(limity.tekst));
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
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        throw EBladPaczki(QStringLiteral("Nie można otworzyć pliku %1: %2").arg(plik, f.errorString()));
    if (f.size() > limity.plik)
        throw EBladPaczki(QStringLiteral("Plik %1 ma %2 bajtów, więcej niż paczka sprawozdań może mieć (%3).")
                              .arg(nazwa).arg(f.size()).arg(limity.plik));
    return CzytajDokument(f, nazwa, limity);
}

} // namespace import
