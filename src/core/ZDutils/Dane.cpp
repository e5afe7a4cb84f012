/*
 * Opens, fills, runs and edits datasets and turns failures into reports with a context.
 * OtworzZapytanie puts in the SQL text, then the parameters, then the macros, and leaves the
 * opening itself to OtworzTabele. PostX saves a record and, by its option bits, goes on to commit,
 * refresh, force the write or reopen, using RefreshX and ForceCommit. OtworzDataSet and
 * UruchomZapytanie raise the exception again after reporting it, while OtworzTabele, EditX,
 * RefreshX, LocateX and ForceCommit answer with false.
 */
#include "core/ZDutils/Dane.h"

#include "core/ZDutils/Baza.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/ZDutils/Transakcje.h"
#include "core/ZDutils/Zakladka.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace ZDutils {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// "database." + "owner." + name, each part only when set.
QString nazwaPelna(const db::DataSet *ds)
{
    QString s;
    const QString baza = NazwaBazy(ds);
    if (!baza.isEmpty())
        s += baza + QLatin1Char('.');
    const QString wl = NazwaWlasciciela(ds);
    if (!wl.isEmpty())
        s += wl + QLatin1Char('.');
    // A dataset qPlan owned by fmPlan on the database DB_JB gives "DB_JB.fmPlan.qPlan"; a null
    // dataset gives an empty string.
    return s + (ds ? ds->objectName() : QString());
}

QString nazwaTabeli(const db::DataSet *ds)
{
    if (auto t = qobject_cast<const db::Table *>(ds))
        return t->tableName();
    return {};
}

bool jestTablica(const QVariant &v)
{
    return v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList;
}

// Sets a parameter from a value by the value's own type.
void ustawWgWariantu(db::Param &p, const QVariant &v)
{
    // Clears the parameter for a variant that holds no value. In Qt 6 isNull does not look inside
    // the value, so a null QString is not caught here and goes on to the text case below.
    if (!v.isValid() || v.isNull()) {
        p.clear();
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Short: case QMetaType::Int: case QMetaType::UChar: case QMetaType::Char:
    case QMetaType::UShort: case QMetaType::UInt:
        p.setAsInteger(v.toInt());
        break;
    case QMetaType::LongLong: case QMetaType::ULongLong:
        // The integer route above would cut a 64-bit number to an int, so the type is set by hand
        // and the value passed at full width.
        p.setDataType(db::FieldType::LargeInt);
        p.setValue(v.toLongLong());
        break;
    case QMetaType::Float: case QMetaType::Double:
        p.setAsFloat(v.toDouble());
        break;
    case QMetaType::QDate:
        p.setAsDate(v.toDate());
        break;
    case QMetaType::QDateTime:
        p.setAsDateTime(v.toDateTime());
        break;
    case QMetaType::Bool:
        p.setAsBoolean(v.toBool());
        break;
    case QMetaType::QString:
        p.setAsString(v.toString());
        break;
    default:
        // The type id of db::Currency is handed out at run time, so it cannot be a case label and
        // is tested here.
        if (v.userType() == qMetaTypeId<db::Currency>()) {
            p.setAsCurrency(v.value<db::Currency>());
            break;
        }
        p.setValue(v);
    }
}

// Writes one parameter value for the error log, with texts and dates in quotes and the rest bare.
// The parameter's declared type decides; when that is Unknown the type of the value stands in, so
// a text set without a declared type is still quoted.
QString wartoscDoLogu(const db::Param &p)
{
    using db::FieldType;
    const QVariant &v = p.value();
    FieldType t = p.dataType();
    if (t == FieldType::Unknown) {
        switch (v.typeId()) {
        case QMetaType::QString: t = FieldType::String; break;
        case QMetaType::QDate: t = FieldType::Date; break;
        case QMetaType::QDateTime: t = FieldType::DateTime; break;
        default: break;
        }
    }
    switch (t) {
    case FieldType::String: case FieldType::FixedChar: case FieldType::Memo:
        return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
    case FieldType::Date: case FieldType::DateTime: {
        // Fixed pattern, independent of the system's settings, no time part.
        const QVariant tv = p.typedValue();
        // The value may be a date or a date with time, and both are cut to the day: 14:30 on the
        // fifth of March is logged as 03/05 and the year. An invalid date leaves just the two
        // quotes.
        const QDate d = tv.typeId() == QMetaType::QDateTime ? tv.toDateTime().date() : tv.toDate();
        return QLatin1Char('\'') + (d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString()) + QLatin1Char('\'');
    }
    default:
        // At most 15 significant digits and no trailing zeros, so an amount of 12.50 is logged as
        // 12.5.
        if (v.userType() == qMetaTypeId<db::Currency>())
            return QString::number(v.value<db::Currency>().toDouble(), 'g', 15);
        return v.toString();
    }
}

// Switches the chosen handlers of a dataset off for its lifetime and puts
// them back in every case.
class WylaczoneZdarzenia {
public:
    using Zdarzenie = db::DataSet::Event db::DataSet::*;
    // Moves the handlers into m_zapis and leaves empty ones in the dataset. A handler may be
    // listed only once: a second entry would save the already emptied one, and the destructor,
    // restoring in list order, would finish with that empty handler. EditX and PostX keep to this
    // by testing both bits of a handler in one mask.
    WylaczoneZdarzenia(db::DataSet *ds, const std::vector<Zdarzenie> &zdarzenia) : m_ds(ds)
    {
        for (Zdarzenie z : zdarzenia) {
            m_zapis.emplace_back(z, std::move(ds->*z));
            ds->*z = nullptr;
        }
    }
    // Runs also while an exception from edit or post is on its way out, so a failed step does not
    // leave the dataset without its handlers. Only a pointer is kept, so the dataset has to
    // outlive this object.
    ~WylaczoneZdarzenia()
    {
        for (auto &p : m_zapis)
            m_ds->*(p.first) = std::move(p.second);
    }
    // Two copies would both write their saved handlers back into the same dataset.
    WylaczoneZdarzenia(const WylaczoneZdarzenia &) = delete;
    WylaczoneZdarzenia &operator=(const WylaczoneZdarzenia &) = delete;

private:
    db::DataSet *m_ds;
    std::vector<std::pair<Zdarzenie, db::DataSet::Event>> m_zapis;
};

} // namespace

// ---- opening and running --------------------------------------------------------

QString SqlText4Exception(const db::Query *q)
{
    if (!q)
        return {};
    QString s = QStringLiteral("SQL:") + CRLF;
    for (const QString &l : q->expandedSql().split(QLatin1Char('\n')))
        s += l + CRLF;
    // With a text parameter Ab and an integer 7 this part reads "Params: 'Ab';7;", and it is left
    // out for a statement without parameters.
    if (q->params().count() > 0) {
        s += QStringLiteral("Params: ");
        for (const db::Param &p : q->params())
            s += wartoscDoLogu(p) + QLatin1Char(';');
    }
    return s;
}

// Opens a dataset and answers whether it is open; a failure is reported and, with options, also
// described in them. For a null or already active dataset the method returns before the options
// are reset, so TekstBledu and KodBledu then hold what they held before the call.
bool OtworzTabele(db::DataSet *ds, TBladOtwarcia *opcje)
{
    if (!ds)
        return false;
    if (ds->active())
        return true;
    if (opcje) {
        opcje->TekstBledu.clear();
        opcje->KodBledu = 0;
    }
    try {
        // Without options the upper-casing counts as part of the opening, and its failure ends in
        // the outer handler. With options the caller's flag decides whether it runs, and its
        // failure is only logged while the opening goes on.
        if (!opcje) {
            ZamienNaDuzeLitery(ds);
        } else if (opcje->DuzeLitery) {
            try {
                ZamienNaDuzeLitery(ds);
            } catch (...) {
                ZDutils::ZapiszBladWDzienniku(QStringLiteral("ZDutils.OtworzTabele"),
                                              QStringLiteral("ZamienNaDuzeLitery"));
            }
        }
        ds->open();
        return true;
    } catch (...) {
        QString log, komunikat = QStringLiteral("Błąd otwarcia tabeli danych");
        try {
            // A query puts its statement and parameters into the log; a table has no statement, so
            // its name goes into the message shown.
            if (auto q = qobject_cast<db::Query *>(ds)) {
                log = SqlText4Exception(q);
                komunikat += QLatin1Char('.');
            } else {
                komunikat += QLatin1Char(':') + CRLF + nazwaTabeli(ds).toUpper();
            }
        } catch (...) {
            // The message is built from what could be learned; the open's failure is logged below.
        }
        komunikat += CRLF + QStringLiteral("(opis błędu logowany)");
        ObsluzBladLog(log, komunikat, QStringLiteral("ZDutils.OtworzTabele(") + nazwaPelna(ds) + QLatin1Char(')'), false);
        if (opcje) {
            // The exception of the opening is current again here, even if building the message
            // raised one of its own, because that inner handler has already been left.
            const OpisWyjatku o = OpiszWyjatek(std::current_exception());
            opcje->TekstBledu = o.tresc;
            // An exception that did not come from the engine leaves the code at 0, so the text has
            // to be read as well.
            opcje->KodBledu = o.bladSilnika ? o.kod : 0;
        }
        return false;
    }
}

// The raising counterpart of OtworzTabele: a null dataset gives false, but a failed opening is
// logged and passed on to the caller. No upper-casing is applied here.
bool OtworzDataSet(db::DataSet *ds)
{
    if (!ds)
        return false;
    try {
        if (!ds->active())
            ds->open();
        return ds->active();
    } catch (...) {
        QString log;
        if (auto q = qobject_cast<db::Query *>(ds))
            log = SqlText4Exception(q);
        else
            log = QStringLiteral("TableName: ") + nazwaTabeli(ds);
        log += CRLF + QStringLiteral("EXCEPTION RAISED");
        ObsluzBlad(QStringLiteral("ZDutils.OtworzDataSet(") + nazwaPelna(ds) + QLatin1Char(')'), QString(), false, log, true);
        throw;
    }
}

void UruchomZapytanie(db::Query *q)
{
    try {
        q->execSQL();
    } catch (...) {
        ObsluzBlad(QStringLiteral("ZDutils.UruchomZapytanie(") + nazwaPelna(q) + QLatin1Char(')'), QString(), false,
                   QStringLiteral("*** ERROR RAISED ***") + CRLF + SqlText4Exception(q), true);
        // A bare throw passes on the original exception with its type, so the caller's handlers
        // can still tell engine errors apart.
        throw;
    }
}

// Pairs names and values by position. An argument that is not a list means there is nothing to
// set, and the answer is true; an empty list or unequal lengths, such as two names with one value,
// are reported and give false. A name that the statement does not have is passed over.
bool UstawParametryZapytania(db::Query *q, const QVariant &nazwy, const QVariant &wartosci)
{
    if (!jestTablica(nazwy) || !jestTablica(wartosci))
        return true;
    try {
        const QVariantList n = nazwy.toList(), w = wartosci.toList();
        if (n.isEmpty() || w.isEmpty() || n.size() != w.size()) {
            ObsluzBladLog(QString(), QStringLiteral("Niezgodność nazw i wartości parametrów w trakcie pobierania danych z bazy."),
                          QStringLiteral("ZDutils.UstawParametryZapytania(") + (q ? q->objectName() : QString()) + QLatin1Char(')'),
                          false);
            return false;
        }
        // Closed only after the lists have passed the check, so a mismatch leaves an open query as
        // it was. The closing itself is needed because OtworzTabele takes an active query as
        // already open, and the new values would not reach its rows.
        q->close();
        for (int i = 0; i < n.size(); ++i)
            if (db::Param *p = q->params().findParam(n[i].toString()))
                ustawWgWariantu(*p, w[i]);
        return true;
    } catch (...) {
        ObsluzBladLog(QString(), QStringLiteral("Błąd w trakcie ustawiania parametrów pobierania danych z bazy."),
                      QStringLiteral("ZDutils.UstawParametryZapytania"), false);
        return false;
    }
}

bool UstawMakraZapytania(db::Query *q, const QVariant &nazwy, const QVariant &wartosci)
{
    if (!jestTablica(nazwy) || !jestTablica(wartosci))
        return true;
    try {
        const QVariantList n = nazwy.toList(), w = wartosci.toList();
        // Unlike in UstawParametryZapytania, a mismatch is not reported here; the caller learns of
        // it from the false alone.
        if (n.isEmpty() || w.isEmpty() || n.size() != w.size())
            return false;
        q->close();
        for (int i = 0; i < n.size(); ++i)
            q->macroByName(n[i].toString()).value = w[i].toString();
        // The parameters may change with the macros.
        q->setSql(q->sql());
        return true;
    } catch (...) {
        ObsluzBladLog(QString(), QStringLiteral("Błąd w trakcie ustawiania parametrów pobierania danych z bazy."),
                      QStringLiteral("ZDutils.UstawMakraZapytania"), false);
        return false;
    }
}

bool OtworzZapytanie(db::DataSet *ds, const QVariant &nazwyParametrow, const QVariant &wartosciParametrow,
                     const QVariant &nazwyMakr, const QVariant &wartosciMakr, const QString &sql, TBladOtwarcia *opcje)
{
    try {
        auto *q = qobject_cast<db::Query *>(ds);
        // A dataset that is no query has no use for the SQL text, parameters and macros, so they
        // are ignored and it is just opened.
        if (!q)
            return OtworzTabele(ds, opcje);
        // The text goes in first, because the parameters and macros are looked up by name in the
        // statement that the query holds at that moment.
        if (!sql.isEmpty()) {
            q->close();
            q->setSql(sql);
        }
        if (!UstawParametryZapytania(q, nazwyParametrow, wartosciParametrow))
            return false;
        if (q->hasMacros() && !UstawMakraZapytania(q, nazwyMakr, wartosciMakr))
            return false;
        // Still active only when no SQL text, parameter list or macro list was applied, since each
        // of these closes the query first. The rows already loaded are then kept.
        if (q->active())
            return true;
        return OtworzTabele(q, opcje);
    } catch (...) {
        ObsluzBladLog(QString(), QStringLiteral("Błąd w trakcie dostępu do danych."), QStringLiteral("ZDutils.OtworzZapytanie"), true);
        return false;
    }
}

void ZamknijBezFiltra(db::DataSet *ds)
{
    if (!ds)
        return;
    const bool filtr = ds->filtered();
    auto zdarzenie = ds->onFilterRecord;
    // Closing must not run the filter; both come back also when closing fails.
    ds->onFilterRecord = nullptr;
    // Puts the handler back before the flag, so that a filter switched on again finds its handler.
    // The member z refers to the local zdarzenie, which is declared earlier and therefore still
    // exists when this destructor runs.
    struct Przywroc {
        db::DataSet *ds;
        bool filtr;
        std::function<void(db::DataSet &, bool &)> &z;
        ~Przywroc()
        {
            ds->onFilterRecord = std::move(z);
            try {
                ds->setFiltered(filtr);
            } catch (...) {
                // Only the position (or view) shown is lost; the rows are unchanged, and a destructor must not raise.
            }
        }
    } przywroc{ds, filtr, zdarzenie};
    if (filtr)
        ds->setFiltered(false);
    ds->close();
}

// ---- safe editing wrappers -----------------------------------------------------------

bool EditX(db::DataSet *ds, quint8 opcje)
{
    if (!ds)
        return false;
    try {
        // Each mask covers the two bits that stand for one handler. Options 0x21, for example,
        // switch off before-edit (0x21 & 0x11 = 0x01) and after-edit (0x21 & 0x22 = 0x20) and
        // leave the insert handlers alone.
        std::vector<WylaczoneZdarzenia::Zdarzenie> wyl;
        if (opcje & 0x11) wyl.push_back(&db::DataSet::beforeEdit);
        if (opcje & 0x22) wyl.push_back(&db::DataSet::afterEdit);
        if (opcje & 0x04) wyl.push_back(&db::DataSet::beforeInsert);
        if (opcje & 0x08) wyl.push_back(&db::DataSet::afterInsert);
        // Ends with the try block, so the handlers are back in place before the catch block
        // reports a failure.
        WylaczoneZdarzenia bez(ds, wyl);
        ds->edit();
        return ds->isEditing();
    } catch (...) {
        ObsluzBlad(QStringLiteral("ZDutils.EditX"), QStringLiteral("Błąd w trakcie próby edycji danych."), true, QString(), true);
        return false;
    }
}

// Posts a pending edit and then runs the steps chosen by the option bits in the fixed order below.
// The result starts as Blad and becomes Zapisano only when the last step has been passed. An
// exception first shows komunikat, when one is given, and is then raised again unless WyciszBlad
// or 0x0800 is set.
quint8 PostX(db::DataSet *ds, quint16 opcje, const QString &komunikat)
{
    if (!ds)
        return PostWynik::BrakZbioru | PostWynik::Blad;
    quint8 wynik = PostWynik::Blad;
    try {
        // A dataset that is not being edited skips the post but still goes through the later
        // steps, so PostX can also serve to write out and reread.
        if (ds->isEditing()) {
            std::vector<WylaczoneZdarzenia::Zdarzenie> wyl;
            if (opcje & 0x0220) wyl.push_back(&db::DataSet::beforePost);
            if (opcje & 0x0440) wyl.push_back(&db::DataSet::afterPost);
            WylaczoneZdarzenia bez(ds, wyl);
            ds->post();
        }
        if (!(opcje & PostOpcja::BezZrzutu))
            BDEcommit(ds, true);
        if (opcje & PostOpcja::Zatwierdz)
            BDEcommit(ds, false);
        // The answer of this refresh is not used, so it has no influence on the result bits.
        if (opcje & PostOpcja::Odswiez)
            RefreshX(ds, false, QString(), false);
        // A failed write gives 4 + 8 = 12 and the reopening is not tried; a failed reopening gives
        // 4 + 16 = 20. Both come back as return values, whether or not WyciszBlad is set.
        if (opcje & (PostOpcja::WymusZapis | 0x0100)) {
            if (!ForceCommit(ds))
                return PostWynik::Blad | PostWynik::BladZapisu;
        }
        if (opcje & PostOpcja::OtworzPonownie) {
            if (!RefreshX(ds, true, QString(), false))
                return PostWynik::Blad | PostWynik::BladOdswiezenia;
        }
        wynik = PostWynik::Zapisano;
    } catch (...) {
        wynik = PostWynik::Blad;
        if (!komunikat.isEmpty())
            KomunikatX(komunikat, KomunikatFlaga::Blad);
        if (!(opcje & (PostOpcja::WyciszBlad | 0x0800)))
            throw;
    }
    return wynik;
}

// Rereads the rows and goes back to the record that was current. A dataset on the server is closed
// and opened again even when ponownieOtworz is false; elsewhere refresh() is enough unless a
// reopening is asked for.
bool RefreshX(db::DataSet *ds, bool ponownieOtworz, const QString &polaKlucza, bool brakujacePola)
{
    if (!ds || !ds->active())
        return false;
    // Records that the controls were switched off, so that the catch block switches them on only
    // if that point had been reached.
    bool enabled = false;
    try {
        // Has to be made while the dataset still stands on its record, before the filter and the
        // rows change.
        TZakladka zakladka(ds, brakujacePola, polaKlucza);
        const bool filtr = ds->filtered();
        const bool serwer = NaSerwerze(ds);
        if (serwer) {
            if (filtr)
                ds->setFiltered(false);
            ponownieOtworz = true;
        }
        ds->disableControls();
        enabled = true;
        if (ponownieOtworz) {
            ds->close();
            ds->open();
        } else {
            ds->refresh();
        }
        // The filter comes back only after the rows have been reread and before the position is
        // restored, so the record is looked for among the filtered rows.
        if (serwer && filtr)
            ds->setFiltered(true);
        const bool ok = ds->active();
        if (ok) {
            zakladka.Przywroc();
        } else {
            KomunikatX(QStringLiteral("Błąd powtórnego dostępu do danych w trakcie operacji odczytywania aktualnych danych."),
                       KomunikatFlaga::Blad);
        }
        ds->enableControls();
        return ok;
    } catch (...) {
        if (enabled)
            ds->enableControls();
        ObsluzBlad(QStringLiteral("ZDutils.RefreshX"), QStringLiteral("Błąd dostępu do danych w trakcie operacji odczytywania."),
                   true, QString(), true);
        return false;
    }
}

// A false answer can mean that nothing matched, that there is no dataset, or that a step failed
// and was reported.
bool LocateX(db::DataSet *ds, const QString &pola, const QVariant &wartosci, quint8 opcje)
{
    if (!ds)
        return false;
    try {
        if (opcje & 0x04)
            ds->refresh();
        if (opcje & 0x18) {
            if (!RefreshX(ds, true, QString(), false))
                return false;
        }
        // Only the two lowest bits are search options. With 0x0B the dataset is reopened first
        // (0x0B & 0x18 = 0x08) and then searched with 0x0B & 0x03 = 3, that is without regard to
        // case and by partial key.
        return ds->locate(pola, wartosci, opcje & 0x03);
    } catch (...) {
        ObsluzBlad(QStringLiteral("ZDutils.LocateX"), QStringLiteral("Błąd dostępu do danych w trakcie operacji wyszukiwania."),
                   true, QString(), true);
        return false;
    }
}

bool ForceCommit(db::DataSet *ds)
{
    if (!ds || !ds->active())
        return false;
    // Covers the whole sequence, including the move to the bookmark; RefreshX makes its own pair
    // of calls inside this one. The matching call stands after the try statement and so is reached
    // after a caught failure too.
    ds->disableControls();
    bool wynik = false;
    try {
        // Taken before the reopening, which would lose the position, and used only when the
        // reopening succeeded.
        const db::Bookmark zakladka = ds->getBookmark();
        BDEcommit(ds, true);
        wynik = RefreshX(ds, true, QString(), false);
        if (wynik)
            IdzDoZakladki(ds, zakladka);
    } catch (...) {
        ObsluzBlad(QStringLiteral("ZDutils.ForceCommit"), QStringLiteral("Błąd dostępu do danych w trakcie operacji zapisywania."),
                   true, QString(), true);
        wynik = false;
    }
    ds->enableControls();
    return wynik;
}

} // namespace ZDutils
