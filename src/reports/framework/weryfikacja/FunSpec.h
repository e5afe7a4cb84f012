#pragma once
// "Funkcje dodatkowe": the extra functions of the script specjalneJB.pas,
// listed by the rules of type "ZZZZ" in force at the end of the session
// period for the session JST's type.
#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Database;
}

struct FunkcjaDodatkowa {
    QString FORMULARZ, FUNKCJA, TRESC;
};

namespace FunSpec {
// The extra functions of a JST type in force on `dkon`, ordered by POLEOPIS
// and KOLEJN (on the server in the database's order).
QList<FunkcjaDodatkowa> FunkcjeDodatkowe(db::Database &baza, const QString &TypJst, const QDate &dkon);

// The main window's entry: the dialog over the session's list; always true.
bool PokazFunkcjeDodatkowe();
} // namespace FunSpec
