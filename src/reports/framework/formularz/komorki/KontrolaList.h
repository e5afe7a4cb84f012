#pragma once
// The lists of issued securities and foreign credits of the debt reports: the
// kinds of interest an instrument may have, the currencies of the menu, and
// the checks of a row before it is posted. Each check names the column the
// form selects and the message it tells in the box captioned
// KontrolaDat::TytulKomunikatu(); the first broken one is told. No widgets.
//
// Securities (LP, instrument, PWN, PWE, PDE, PDW; the instrument field is
// named by the report), in this order: an instrument other than "s", "z"
// and "i" (the form runs its instrument check); PWN 0 or empty; PWE empty;
// PDE empty; PDW empty; PDE after PDW.
// Credits (LP, KZN, KZW, KZO, [KZP,] KDZ, KDS): KZN 0 or empty; KZW empty;
// KDZ empty; KDS empty; KDZ after KDS. A date counts as empty when it is
// empty or 1899-12-30 (the zero date of older data).
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class DataSet;
} // namespace db

struct NaruszenieListy {
    QString kolumna;            // the field whose column the form selects
    QString komunikat;          // empty for the instrument (the form's instrument check tells)
    bool instrument = false;    // the instrument is not one of the list
};

namespace KontrolaList {

// The instruments of the chooser, code and name: "s" and "z", with
// `zIndeksowanymi` also "i" "indeksowane".
QList<QPair<QString, QString>> Instrumenty(bool zIndeksowanymi);
// Whether a code is an instrument the securities may carry ("s", "z", "i").
bool ZnanyInstrument(const QString &kod);
// The items of the currency menu, in order ("PLN", "EUR - Euro", ...).
const QStringList &Waluty();
// The currency code of a menu item: its first three characters.
QString KodWaluty(const QString &pozycja);
// The currency of a new row.
inline QString WalutaDomyslna() { return QStringLiteral("PLN"); }

bool PustaData(const QVariant &wartosc);

std::optional<NaruszenieListy> SprawdzPapier(const db::DataSet &wiersz, const QString &poleInstrumentu);
std::optional<NaruszenieListy> SprawdzKredyt(const db::DataSet &wiersz);

} // namespace KontrolaList
