#pragma once
// The input-support module of a report session: the numeric checks of the
// amount fields (at most two decimals, a magnitude just under 10^18), the
// error list of the current report (the rows of JBBLEDY the verification
// wrote) and two session flags. Each report session has its own
// (SesjaSprawozdania::Wprowadzanie).
#include "platform/ui/DataModule.h"

#include <QString>
#include <QVariant>

namespace db {
class DataSource;
class Field;
class Query;
} // namespace db

class TdtmInpJB : public ui::DataModule {
    Q_OBJECT
public:
    explicit TdtmInpJB(QObject *owner = nullptr);
    ~TdtmInpJB() override;

    db::Query *qrBledy;        // the error list of the current report (on DBi_JB)
    db::DataSource *SrcBledy;
    db::Query *rxqrSelect;     // free for single lookups

    // The session began the report.
    bool NoweSprawozdanie = false;
    // The numeric checks are on (the forms switch them off around loads and recalculations).
    bool KontrolaLiczb = false;

    // The checks of an amount field about to take `nowaWartosc` (its edit
    // text `tekst`; empty: the value's text): nothing unless the checks are
    // on and the field is a floating-point one and the value not empty. A
    // refusal raises EConvertError with its message, which the grid or the
    // binding that set the value tells once the key or focus change is over;
    // the field keeps its old value. Both "," and "." are read as the decimal
    // separator. A refusal names the field `nazwa`, the name the form shows
    // it under (its column's header); empty: the field's label.
    void ValidateFloatField(const db::Field &pole, const QVariant &nowaWartosc, const QString &tekst = {},
                            const QString &nazwa = {});
    // The same checks without telling: the message of the refusal, empty
    // when the amount is taken (for a form that tells it once the focus
    // change or key in progress is done).
    QString OdmowaKwoty(const db::Field &pole, const QVariant &nowaWartosc, const QString &tekst = {},
                        const QString &nazwa = {}) const;
    // An amount typed as `wpisany` (digits, at most two decimals) that the
    // double `wartosc` does not hold to the grosz: the amount as it would
    // be stored; empty when it is held, or the text is no plain amount.
    static QString KwotaZapisanaInaczej(const QString &wpisany, double wartosc);
    // Installs ValidateFloatField as the validate handler of the field.
    void KontrolujPole(db::Field &pole);

    // The error list of the current report (ordered by POLE); closing it.
    void OpenErrorList();
    void CloseErrorList();

    // The limit of an amount, either sign.
    static constexpr long double kGranicaKwoty = 999999999999999935.0L;
};

// An instance of no session, for work outside one: created when there is
// none (true; on failure the error box "Niepowodzenie przy tworzeniu modułu
// funkcji pomocniczych!" and false), freed (true; on failure its message and
// false).
bool CreateInpJB();
// A new input state (under the hourglass); nullptr after that error box.
TdtmInpJB *NowyInpJB(QObject *owner = nullptr);
bool FreeInpJB();
// The input state of the current report session; outside a session the
// instance above (nullptr: none).
TdtmInpJB *dtmInpJB();
