#pragma once
// What the error list asks the report session of the report it lists: the
// open input form of a type that it can place on a finding's row ("Skocz do
// pozycji"). The session (SesjaSprawozdania) answers with the forms
// registered with it; a form that closed is no longer there.
#include <QString>
#include <functional>

namespace db {
class DataSet;
}

// An open form's part in the jump.
struct FormularzSkoku {
    // The rows memory table of the form (nullptr: none).
    std::function<db::DataSet *()> Wiersze;
    // Makes the form's first grid column current, then the column of the
    // field `pole` (running the form's own column-enter handling).
    std::function<void(const QString &pole)> UstawKolumne;
};

class SesjaListyBledow {
public:
    // The open form of the type (its members unset: none is open).
    virtual FormularzSkoku FormularzBledow(const QString &typ) const = 0;

protected:
    ~SesjaListyBledow() = default;
};
