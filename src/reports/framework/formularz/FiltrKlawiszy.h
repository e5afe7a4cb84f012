#pragma once
// Key filters of the report input, without widgets: what becomes of a typed
// character in a report grid's column or in an edit field of a report laid
// out as fields. The decimal flag is the caller's argument or the session
// period's forms (ending on or after 2006-06-01).
#include "platform/db/FieldType.h"

#include <QChar>
#include <QString>
#include <functional>

// The grid column a key is typed into.
struct KolumnaFiltra {
    QString pole;
    db::FieldType typ = db::FieldType::String;
    bool ostatnia = false;   // the grid's last column
};

struct KontekstFiltra {
    bool dziesietne = false;
    // The open report is approved (DATAZAK not empty): every key passes.
    bool zatwierdzone = false;
    // Looks a typed character up in the open four-digit paragraph
    // dictionaries; unset when none is open.
    std::function<bool(QChar)> znanaCzwartaCyfra;
    QChar separator = QLatin1Char(',');   // the user's decimal separator
};

struct WynikKlawisza {
    enum class Ruch { Brak, NastepnaKolumna, PoczatekNastepnegoWiersza };
    QChar znak;              // the key that goes on (when not dropped)
    bool odrzucony = false;
    Ruch ruch = Ruch::Brak;  // Enter in a grid: where the cursor goes instead
};

class FiltrKlawiszy {
public:
    // The columns that take letters whatever the decimal flag.
    static bool KolumnaLiterowa(const QString &pole);

    // A key typed into a report grid column.
    static WynikKlawisza Siatka(QChar klawisz, const KolumnaFiltra &kolumna, const KontekstFiltra &kontekst);
    // A key typed into an edit field whose name begins with "Ed_".
    static WynikKlawisza Edycja(QChar klawisz, bool dziesietne, QChar separator);
};
