/*
 * Keeps the dictionary of partial reports (S_SPRCZAST) and the units assigned to them
 * (SPRCZAST_JB), and carries both to and from an XML file. Parts are written to the database at
 * once, each routine in its own transaction. Assignments are edited in the list memSprCzast_JB,
 * where each row has a status; WczytajPrzypisania fills the list and ZapiszPrzypisania turns the
 * statuses into statements and reloads it. An import first reads and checks the file into a
 * DaneSlownikaSprCzast, and then replaces the content of both tables in one transaction.
 */
#include "admin/dmSlownikSprCzast.h"

#include "admin/TransakcjaJB.h"
#include "admin/WspolneAdmin.h"
#include "core/StanSesji.h"
#include "core/dmMainJB.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// New parts take their numbers from this generator. DodajCzastke and Importuj both move it when it
// does not agree with the numbers in the table.
const QString generator = QStringLiteral("GEN_S_SPRCZAST");
// A dictionary file is a few hundred parts; anything far larger is not one.
constexpr qint64 najwiekszyPlik = 32 * 1024 * 1024;

using admin::bazaGlowna;
using admin::dataLubNull;
using admin::tekst;
using admin::tekstLubNull;

// The column widths of S_SPRCZAST that the file's texts must fit.
struct KolumnaTekstu {
    const char *nazwa;
    int szerokosc;
};
// CzytajDokument looks up each text element here: a name missing from the table makes the file
// refused, and so does a text longer than its width.
const KolumnaTekstu kolumnyTekstu[] = {{"NAZWA", 255}, {"ID_RACHUNKU", 10}, {"NUMER_RACHUNKU", 30}, {"KOD", 10}};
// The elements of an exported part record, in the order they are written. CzytajDokument refuses a
// part element it does not know, so a column added here has to be accepted there too, or an
// exported file could not be imported again.
const char *const kolumnyCzastki[] = {"CZAST", "NAZWA", "DPOCZ", "DKON", "ID_RACHUNKU", "NUMER_RACHUNKU", "KOD", "DATAMODYFIKACJI"};

// Callers rely on this never returning: dataElementu, for one, dereferences its optional right
// after the check.
[[noreturn]] void zlyPlik(const QString &plik, const QString &powod)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside a file name is not
    // taken for a placeholder.
    throw EConvertError(QStringLiteral("Plik \"%1\" nie jest poprawnym plikiem słownika sprawozdań cząstkowych: %2")
                            .arg(QFileInfo(plik).fileName(), powod));
}

// Reads a part number, which must be a whole number from 1 up. Zero, a negative number, an empty
// text and a number too large for an int are all refused; the message quotes at most 40 characters
// of the text.
int liczbaElementu(const QString &plik, const QString &element, const QString &t)
{
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    if (!ok || n <= 0)
        zlyPlik(plik, QStringLiteral("element \"%1\" nie zawiera numeru sprawozdania cząstkowego (\"%2\").").arg(element, t.left(40)));
    return n;
}

// An empty text passes and gives an invalid QDate, meaning no date; only a text that no format of
// CzytajDate can read makes the file refused.
QDate dataElementu(const QString &plik, const QString &element, const QString &t)
{
    const auto d = TdtmSlownikSprCzast::CzytajDate(t);
    if (!d)
        zlyPlik(plik, QStringLiteral("element \"%1\" nie zawiera poprawnej daty (\"%2\").").arg(element, t.left(40)));
    return *d;
}

// The children of the current element as name -> text; elements inside the
// children are not expected (their text is taken).
QMap<QString, QString> dzieci(QXmlStreamReader &x, const QString &plik)
{
    // On an XML error the map may be incomplete, so the caller must check hasError() before using
    // it. A repeated name is refused, since a map would keep just one of the two values.
    QMap<QString, QString> w;
    while (x.readNextStartElement()) {
        const QString nazwa = x.name().toString();
        const QString t = x.readElementText(QXmlStreamReader::IncludeChildElements);
        if (x.hasError())
            break;
        if (w.contains(nazwa))
            zlyPlik(plik, QStringLiteral("element \"%1\" powtarza się w jednym rekordzie.").arg(nazwa));
        w.insert(nazwa, t);
    }
    return w;
}

} // namespace

// A null argument selects the main database. When that is missing too the constructor throws, so
// the methods can use m_baza without checking it.
TdtmSlownikSprCzast::TdtmSlownikSprCzast(db::Database *baza) : m_baza(baza ? baza : bazaGlowna())
{
    if (!m_baza)
        throw EDatabaseError(QStringLiteral("Brak połączenia z bazą danych"));
}

QString TdtmSlownikSprCzast::TekstDaty(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// Gives three kinds of result: a valid date, an invalid QDate for a blank text (no date), and
// nullopt for a text that cannot be read. Callers have to tell the last two apart.
std::optional<QDate> TdtmSlownikSprCzast::CzytajDate(const QString &tekst)
{
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return QDate();
    // The fixed formats are tried before those of the locale, so a date from an exported file,
    // such as 2010-03-04, reads the same on every workstation.
    QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        d = QLocale::system().toDate(t, QLocale::ShortFormat);
    if (!d.isValid())
        d = QLocale().toDate(t, QLocale::ShortFormat);
    if (!d.isValid())
        return std::nullopt;
    // A two-digit year of a short format is read in this century.
    if (d.year() < 100)
        d = d.addYears(2000);
    return d;
}

QList<QVariantMap> TdtmSlownikSprCzast::Czastkowe() const
{
    return db::selectMaps(*m_baza, QStringLiteral("SELECT * FROM S_SPRCZAST ORDER BY NAZWA, CZAST"));
}

QList<QVariantMap> TdtmSlownikSprCzast::Jednostki(const FiltrJednostekSC &filtr) const
{
    // The condition that is always true lets each filter add its part with AND, whichever of them
    // are set. The values are added in the same order as their question marks.
    QString sql = QStringLiteral("SELECT * FROM JBDOP WHERE 0=0");
    QVariantList wartosci;
    // A filter that is set but empty becomes "%%", which matches any name except NULL; a filter
    // that is not set leaves units without a name in the list.
    if (filtr.wNazwie) {
        sql += QStringLiteral(" AND UPPER(URZAD) LIKE ?");
        wartosci << QStringLiteral("%") + filtr.wNazwie->toUpper() + QStringLiteral("%");
    }
    if (filtr.wNazwieSkroconej) {
        sql += QStringLiteral(" AND UPPER(NAZWA_S) LIKE ?");
        wartosci << QStringLiteral("%") + filtr.wNazwieSkroconej->toUpper() + QStringLiteral("%");
    }
    using P = FiltrJednostekSC::Porzadek;
    // ID_JB and HISTORIA close each ordering, so units with equal names keep a fixed order and the
    // versions of one unit follow one another.
    switch (filtr.porzadek) {
    case P::TypIdentyfikator: sql += QStringLiteral(" ORDER BY TYP_JB DESC, ID_JB, HISTORIA"); break;
    case P::TypNazwa: sql += QStringLiteral(" ORDER BY TYP_JB DESC, URZAD, ID_JB, HISTORIA"); break;
    case P::TypNazwaSkrocona: sql += QStringLiteral(" ORDER BY TYP_JB DESC, NAZWA_S, ID_JB, HISTORIA"); break;
    case P::Brak: sql += QStringLiteral(" ORDER BY URZAD, ID_JB, HISTORIA"); break;
    }
    return db::selectMaps(*m_baza, sql, wartosci);
}

int TdtmSlownikSprCzast::DodajCzastke(const QVariantMap &w)
{
    TransakcjaJB t(*m_baza);
    // The number is taken before the insert because the caller needs it back. MAX over an empty
    // table is NULL, which toInt() reads as 0, so the first number then stands as it is.
    int czast = int(m_baza->generatorNext(generator));
    // Parts put in with their own numbers (an import, an older installation)
    // may stand above the generator: it is moved past them.
    const int najwiekszy = db::scalar(*m_baza, QStringLiteral("SELECT MAX(CZAST) FROM S_SPRCZAST")).toInt();
    // The step is counted from the number just drawn: with 6 drawn and 40 the highest in the
    // table, the generator moves by 35 and gives 41.
    if (czast <= najwiekszy)
        czast = int(m_baza->generatorNext(generator, najwiekszy + 1 - czast));
    db::execute(*m_baza,
                QStringLiteral("INSERT INTO S_SPRCZAST (CZAST, NAZWA, DPOCZ, DKON, ID_RACHUNKU, NUMER_RACHUNKU) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {czast, tekstLubNull(tekst(w.value("NAZWA"))), dataLubNull(w.value("DPOCZ").toDate()),
                 dataLubNull(w.value("DKON").toDate()), tekstLubNull(tekst(w.value("ID_RACHUNKU"))),
                 tekstLubNull(tekst(w.value("NUMER_RACHUNKU")))});
    t.commit();
    return czast;
}

// All five columns are set in one statement, so the map must carry the unchanged values as well as
// the changed ones. KOD is not among them and keeps its value.
void TdtmSlownikSprCzast::ZapiszCzastke(int czast, const QVariantMap &w)
{
    TransakcjaJB t(*m_baza);
    db::execute(*m_baza,
                QStringLiteral("UPDATE S_SPRCZAST SET NAZWA = ?, DPOCZ = ?, DKON = ?, ID_RACHUNKU = ?, NUMER_RACHUNKU = ? "
                               "WHERE CZAST = ?"),
                {tekstLubNull(tekst(w.value("NAZWA"))), dataLubNull(w.value("DPOCZ").toDate()),
                 dataLubNull(w.value("DKON").toDate()), tekstLubNull(tekst(w.value("ID_RACHUNKU"))),
                 tekstLubNull(tekst(w.value("NUMER_RACHUNKU"))), czast});
    t.commit();
}

void TdtmSlownikSprCzast::UsunCzastke(int czast)
{
    TransakcjaJB t(*m_baza);
    db::execute(*m_baza, QStringLiteral("DELETE FROM S_SPRCZAST WHERE CZAST = ?"), {czast});
    t.commit();
}

void TdtmSlownikSprCzast::WczytajPrzypisania()
{
    // The list is rebuilt from the database, so edits not yet written by ZapiszPrzypisania are
    // dropped here.
    memSprCzast_JB.clear();
    // The unit's name comes from its version with the highest HISTORIA. The join leaves out an
    // assignment whose unit has no row in JBDOP.
    const auto wiersze = db::selectMaps(
        *m_baza, QStringLiteral("SELECT C.CZAST, C.ID_JB, C.DPOCZ, C.DKON, J.URZAD FROM SPRCZAST_JB C, JBDOP J "
                                "WHERE J.ID_JB = C.ID_JB AND J.HISTORIA = (SELECT MAX(HISTORIA) FROM JBDOP X WHERE X.ID_JB = C.ID_JB) "
                                "ORDER BY C.CZAST, C.ID_JB"));
    QSet<QPair<int, int>> byly;
    for (const QVariantMap &w : wiersze) {
        PrzypisanieSprCzast p;
        p.CZAST = w.value("CZAST").toInt();
        p.ID_JB = w.value("ID_JB").toInt();
        // A unit with its latest version under two JSTs is listed once.
        if (byly.contains({p.CZAST, p.ID_JB}))
            continue;
        byly.insert({p.CZAST, p.ID_JB});
        p.DPOCZ = w.value("DPOCZ").toDate();
        p.DKON = w.value("DKON").toDate();
        p.URZAD = tekst(w.value("URZAD"));
        memSprCzast_JB << p;
    }
}

// Rows marked Usuniety stay in the list until the save, because their DELETE is still to be made;
// here they are hidden from the caller. The result holds copies, so changes must go through
// Przypisz, UsunPrzypisanie and ZmienDaty.
QList<PrzypisanieSprCzast> TdtmSlownikSprCzast::PrzypisaniaCzastki(int czast) const
{
    QList<PrzypisanieSprCzast> l;
    for (const PrzypisanieSprCzast &p : memSprCzast_JB)
        if (p.CZAST == czast && p.STATUS != PrzypisanieSprCzast::Usuniety)
            l << p;
    return l;
}

void TdtmSlownikSprCzast::Przypisz(int czast, int idJb, const QString &urzad, const QDate &dpocz, const QDate &dkon)
{
    // A part and a unit form one pair in the list, whatever its status. When the pair is there
    // already, no second row is added and the dates and name passed in are not used.
    for (PrzypisanieSprCzast &p : memSprCzast_JB)
        if (p.CZAST == czast && p.ID_JB == idJb) {
            if (p.STATUS == PrzypisanieSprCzast::Usuniety)
                p.STATUS = PrzypisanieSprCzast::Zapisany;
            return;
        }
    PrzypisanieSprCzast p;
    p.CZAST = czast;
    p.ID_JB = idJb;
    p.DPOCZ = dpocz;
    p.DKON = dkon;
    p.URZAD = urzad;
    p.STATUS = PrzypisanieSprCzast::Nowy;
    memSprCzast_JB << p;
}

void TdtmSlownikSprCzast::UsunPrzypisanie(int czast, int idJb)
{
    for (int i = 0; i < memSprCzast_JB.size(); ++i) {
        PrzypisanieSprCzast &p = memSprCzast_JB[i];
        if (p.CZAST != czast || p.ID_JB != idJb)
            continue;
        // A row still marked Nowy has nothing in the database to delete, so it simply leaves the
        // list. Others are kept with the mark Usuniety, from which the save makes the DELETE.
        if (p.STATUS == PrzypisanieSprCzast::Nowy)
            memSprCzast_JB.removeAt(i);
        else
            p.STATUS = PrzypisanieSprCzast::Usuniety;
        // The search must end here: after removeAt the reference p is no longer valid, and a pair
        // occurs only once.
        return;
    }
}

void TdtmSlownikSprCzast::ZmienDaty(int czast, int idJb, const QDate &dpocz, const QDate &dkon)
{
    for (PrzypisanieSprCzast &p : memSprCzast_JB)
        if (p.CZAST == czast && p.ID_JB == idJb) {
            p.DPOCZ = dpocz;
            p.DKON = dkon;
            // Just a stored row becomes Zmieniony. A row marked Nowy must stay so, because its
            // INSERT will carry the new dates, while an UPDATE would find no row to change.
            if (p.STATUS == PrzypisanieSprCzast::Zapisany)
                p.STATUS = PrzypisanieSprCzast::Zmieniony;
            return;
        }
}

bool TdtmSlownikSprCzast::SaZmiany() const
{
    for (const PrzypisanieSprCzast &p : memSprCzast_JB)
        if (p.STATUS != PrzypisanieSprCzast::Zapisany)
            return true;
    return false;
}

void TdtmSlownikSprCzast::ZapiszPrzypisania()
{
    // All marked rows are written in one transaction. If a statement throws, the reload below is
    // not reached, so the list keeps its marks.
    if (SaZmiany()) {
        TransakcjaJB t(*m_baza);
        for (const PrzypisanieSprCzast &p : memSprCzast_JB) {
            switch (p.STATUS) {
            case PrzypisanieSprCzast::Zmieniony:
                db::execute(*m_baza, QStringLiteral("UPDATE SPRCZAST_JB SET DPOCZ = ?, DKON = ? WHERE ID_JB = ? AND CZAST = ?"),
                            {dataLubNull(p.DPOCZ), dataLubNull(p.DKON), p.ID_JB, p.CZAST});
                break;
            case PrzypisanieSprCzast::Nowy:
                db::execute(*m_baza, QStringLiteral("INSERT INTO SPRCZAST_JB (ID_JB, CZAST, DPOCZ, DKON) VALUES (?, ?, ?, ?)"),
                            {p.ID_JB, p.CZAST, dataLubNull(p.DPOCZ), dataLubNull(p.DKON)});
                break;
            case PrzypisanieSprCzast::Usuniety:
                db::execute(*m_baza, QStringLiteral("DELETE FROM SPRCZAST_JB WHERE ID_JB = ? AND CZAST = ?"), {p.ID_JB, p.CZAST});
                break;
            default: break;
            }
        }
        t.commit();
    }
    // Done even without changes. After a save it replaces the marked rows with what the tables now
    // hold, so the same statements are not run again by the next save.
    WczytajPrzypisania();
}

// Builds the whole document in memory: one record for each part, then a single element holding the
// assignments. CzytajDokument reads the same element names back.
QByteArray TdtmSlownikSprCzast::DokumentXML() const
{
    QByteArray wynik;
    QXmlStreamWriter x(&wynik);
    x.setAutoFormatting(true);
    x.setAutoFormattingIndent(2);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("SlownikSprCzast"));
    // NULL becomes an empty element, which the reader takes as no value. Dates lose their time and
    // are written as yyyy-MM-dd, the first format CzytajDate tries.
    auto wartosc = [](const QVariant &v) {
        if (v.isNull())
            return QString();
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        return v.toString().trimmed();
    };
    for (const QVariantMap &w : db::selectMaps(*m_baza, QStringLiteral("SELECT * FROM S_SPRCZAST ORDER BY CZAST"))) {
        x.writeStartElement(QStringLiteral("S_SPRCZAST_rekord"));
        for (const char *k : kolumnyCzastki)
            x.writeTextElement(QLatin1String(k), wartosc(w.value(QLatin1String(k))));
        x.writeEndElement();
    }
    x.writeStartElement(QStringLiteral("S_SPRCZAST_przypisanie"));
    // Units are identified by REGON and REGON_2 instead of ID_JB, and the import looks them up by
    // these. There is a record for each version of the unit in JBDOP: a unit with three versions
    // gives three records for one assignment, and Importuj skips repeats of the same part and
    // unit.
    for (const QVariantMap &w :
         db::selectMaps(*m_baza, QStringLiteral("SELECT C.CZAST, C.DPOCZ, C.DKON, J.REGON, J.REGON_2 FROM SPRCZAST_JB C, JBDOP J "
                                                "WHERE C.ID_JB = J.ID_JB ORDER BY C.CZAST, C.ID_JB, J.HISTORIA"))) {
        x.writeStartElement(QStringLiteral("przypisanie_rekord"));
        for (const char *k : {"CZAST", "REGON", "REGON_2", "DPOCZ", "DKON"})
            x.writeTextElement(QLatin1String(k), wartosc(w.value(QLatin1String(k))));
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    return wynik;
}

void TdtmSlownikSprCzast::EksportujXML(const QString &plik)
{
    const QByteArray tekst = DokumentXML();
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // export leaves an earlier file as it was.
    QSaveFile f(plik);
    if (!f.open(QIODevice::WriteOnly) || f.write(tekst) != tekst.size() || !f.commit())
        throw EAbstractError(QStringLiteral("Nie udało się zapisać pliku \"%1\": %2").arg(plik, f.errorString()));
}

DaneSlownikaSprCzast TdtmSlownikSprCzast::CzytajPlik(const QString &plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        throw EConvertError(QStringLiteral("Nie można otworzyć pliku \"%1\": %2").arg(QFileInfo(plik).fileName(), f.errorString()));
    // Checked before readAll(), so that a file far too large is not loaded into memory.
    if (f.size() > najwiekszyPlik)
        zlyPlik(plik, QStringLiteral("plik jest zbyt duży."));
    return CzytajDokument(f.readAll(), plik);
}

// Turns the document into records without touching the database, and throws at the first thing it
// cannot accept. The file name serves only for the messages.
DaneSlownikaSprCzast TdtmSlownikSprCzast::CzytajDokument(const QByteArray &tekst, const QString &plik)
{
    DaneSlownikaSprCzast d;
    if (tekst.trimmed().isEmpty())
        zlyPlik(plik, QStringLiteral("plik jest pusty."));
    QXmlStreamReader x(tekst);
    auto bladXml = [&] {
        zlyPlik(plik, QStringLiteral("błąd XML w wierszu %1: %2").arg(x.lineNumber()).arg(x.errorString()));
    };
    if (!x.readNextStartElement())
        bladXml();
    if (x.name() != QLatin1String("SlownikSprCzast"))
        zlyPlik(plik, QStringLiteral("brak elementu głównego \"SlownikSprCzast\"."));
    // The part numbers met so far; a number given twice is refused here, before anything is
    // written.
    QSet<int> numery;
    while (!x.hasError() && x.readNextStartElement()) {
        if (x.name() == QLatin1String("S_SPRCZAST_rekord")) {
            const auto w = dzieci(x, plik);
            if (x.hasError())
                break;
            DaneSlownikaSprCzast::Czastka c;
            for (auto it = w.cbegin(); it != w.cend(); ++it) {
                const QString &k = it.key();
                const QString t = it.value().trimmed();
                if (k == QLatin1String("CZAST")) {
                    // An empty number is allowed: the part stays without one and Importuj gives it
                    // the next number from the generator.
                    if (!t.isEmpty())
                        c.CZAST = liczbaElementu(plik, k, t);
                } else if (k == QLatin1String("DPOCZ")) {
                    c.DPOCZ = dataElementu(plik, k, t);
                } else if (k == QLatin1String("DKON")) {
                    c.DKON = dataElementu(plik, k, t);
                } else if (k == QLatin1String("DATAMODYFIKACJI")) {
                    dataElementu(plik, k, t);   // set anew by the database when written
                } else {
                    // A part record may hold only known columns. An unknown name is refused rather
                    // than passed over, so that no content of the file is lost unnoticed.
                    bool znana = false;
                    for (const KolumnaTekstu &kt : kolumnyTekstu)
                        if (k == QLatin1String(kt.nazwa)) {
                            znana = true;
                            if (t.size() > kt.szerokosc)
                                zlyPlik(plik, QStringLiteral("tekst elementu \"%1\" jest dłuższy niż %2 znaków.").arg(k).arg(kt.szerokosc));
                        }
                    if (!znana)
                        zlyPlik(plik, QStringLiteral("element \"%1\" nie odpowiada żadnej kolumnie słownika.").arg(k.left(60)));
                    // The table check has let through four names only, so the last branch can mean
                    // nothing but KOD. A column added to kolumnyTekstu needs its own branch here,
                    // or its text would land in KOD.
                    if (k == QLatin1String("NAZWA"))
                        c.NAZWA = t;
                    else if (k == QLatin1String("ID_RACHUNKU"))
                        c.ID_RACHUNKU = t;
                    else if (k == QLatin1String("NUMER_RACHUNKU"))
                        c.NUMER_RACHUNKU = t;
                    else
                        c.KOD = t;
                }
            }
            if (c.CZAST) {
                if (numery.contains(*c.CZAST))
                    zlyPlik(plik, QStringLiteral("numer sprawozdania cząstkowego %1 powtarza się.").arg(*c.CZAST));
                numery.insert(*c.CZAST);
            }
            d.czastki << c;
        } else if (x.name() == QLatin1String("S_SPRCZAST_przypisanie")) {
            while (!x.hasError() && x.readNextStartElement()) {
                const auto w = dzieci(x, plik);
                if (x.hasError())
                    break;
                DaneSlownikaSprCzast::Przypisanie p;
                // A missing CZAST reads as an empty text and makes the file refused, while missing
                // dates mean no date. Other unknown elements of an assignment record are ignored.
                p.CZAST = liczbaElementu(plik, QStringLiteral("CZAST"), w.value(QStringLiteral("CZAST")));
                p.REGON = w.value(QStringLiteral("REGON")).trimmed();
                p.REGON_2 = w.value(QStringLiteral("REGON_2")).trimmed();
                p.DPOCZ = dataElementu(plik, QStringLiteral("DPOCZ"), w.value(QStringLiteral("DPOCZ")));
                p.DKON = dataElementu(plik, QStringLiteral("DKON"), w.value(QStringLiteral("DKON")));
                d.przypisania << p;
            }
        } else {
            // Passes over an unknown element with all its content; otherwise the loop would go on
            // inside it and take its children for records.
            x.skipCurrentElement();
        }
    }
    // The loops above also end on an XML error, so this check keeps a half-read document from
    // being returned as complete.
    if (x.hasError())
        bladXml();
    return d;
}

void TdtmSlownikSprCzast::ImportujXML(const QString &plik, const QList<QVariantMap> &jednostki)
{
    // The file is read and checked in full before Importuj opens its transaction, so a faulty file
    // leaves the tables untouched.
    Importuj(CzytajPlik(plik), jednostki);
}

// Replaces the dictionary and all assignments. The caller supplies the units to match against;
// their order matters where several share the same REGON and REGON_2, since the first match is
// taken.
void TdtmSlownikSprCzast::Importuj(const DaneSlownikaSprCzast &dane, const QList<QVariantMap> &jednostki)
{
    TransakcjaJB t(*m_baza);
    db::execute(*m_baza, QStringLiteral("DELETE FROM S_SPRCZAST"));
    db::Statement wstaw(*m_baza, QStringLiteral("INSERT INTO S_SPRCZAST (CZAST, NAZWA, DPOCZ, DKON, ID_RACHUNKU, NUMER_RACHUNKU, KOD) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    auto zapisz = [&](int czast, const DaneSlownikaSprCzast::Czastka &c) {
        wstaw.bindAll({czast, tekstLubNull(c.NAZWA), dataLubNull(c.DPOCZ), dataLubNull(c.DKON), tekstLubNull(c.ID_RACHUNKU),
                       tekstLubNull(c.NUMER_RACHUNKU), tekstLubNull(c.KOD)});
        wstaw.execute();
    };
    int najwiekszy = 0;
    // Parts with their own numbers go in first, so that numbers drawn later for the others cannot
    // collide with them.
    for (const auto &c : dane.czastki)
        if (c.CZAST) {
            zapisz(*c.CZAST, c);
            najwiekszy = std::max(najwiekszy, *c.CZAST);
        }
    // New parts continue above the highest imported number.
    const qint64 biezacy = m_baza->generatorNext(generator, 0);
    // The step may be negative. With 3 and 7 imported and the generator at 12, it moves by -5 to
    // 7, and the first part without a number gets 8. When no part has a number, the numbering
    // starts again from 1.
    if (biezacy != najwiekszy)
        m_baza->generatorNext(generator, int(najwiekszy - biezacy));
    for (const auto &c : dane.czastki)
        if (!c.CZAST)
            zapisz(int(m_baza->generatorNext(generator)), c);

    db::execute(*m_baza, QStringLiteral("DELETE FROM SPRCZAST_JB"));
    QSet<QPair<int, int>> zapisane;
    db::Statement przypisz(*m_baza, QStringLiteral("INSERT INTO SPRCZAST_JB (ID_JB, CZAST, DPOCZ, DKON) VALUES (?, ?, ?, ?)"));
    for (const auto &p : dane.przypisania) {
        const QVariantMap *jednostka = nullptr;
        for (const QVariantMap &j : jednostki)
            if (tekst(j.value("REGON")) == p.REGON && tekst(j.value("REGON_2")) == p.REGON_2) {
                jednostka = &j;
                break;
            }
        // An assignment whose unit is not in the supplied list is left out, and the import goes on
        // with the next one.
        if (!jednostka)
            continue;
        const int idJb = jednostka->value("ID_JB").toInt();
        // Several records can lead to the same part and unit, for example those exported for each
        // version of a unit. The first one is written with its dates, the later ones are skipped.
        if (zapisane.contains({p.CZAST, idJb}))
            continue;
        zapisane.insert({p.CZAST, idJb});
        przypisz.bindAll({idJb, p.CZAST, dataLubNull(p.DPOCZ), dataLubNull(p.DKON)});
        przypisz.execute();
    }
    t.commit();
    // Brings the list in memory in line with the imported rows; edits that were waiting there are
    // dropped.
    WczytajPrzypisania();
}
