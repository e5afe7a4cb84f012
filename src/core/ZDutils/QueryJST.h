#pragma once
// A query and a table bound to the session's databases whose operations never
// raise: each reports its own failure (with a context and message the owner
// may set) and answers with a success value.
#include "core/ZDutils/Dane.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace ZDutils {

class TQueryJST : public db::Query {
    Q_OBJECT
public:
    // Works on "DBi_JB" when drugaBaza is set, else on "DB_JB" (found by name).
    // Throws (after reporting) when the database does not exist.
    explicit TQueryJST(QObject *owner = nullptr, bool drugaBaza = false, const QString &sql = {});
    ~TQueryJST() override;

    bool BladOstatni = false;
    QString KontekstBledu;
    QString KomunikatBledu;
    bool DolaczTekstWyjatku = true;
    TBladOtwarcia Otwarcie{false};

    virtual void UstawSQL(const QString &tekst);
    virtual bool UruchomSQL(const QString &tekst = {});
    virtual bool OtworzSQL(const QString &tekst = {});
    virtual bool Otworz(bool najpierwZamknij = false);
    virtual void Zamknij();
    virtual int IloscRekordow(const QString &tekst = {});
    virtual bool BrakRekordu(const QString &tekst = {});

private:
    void zglos(const QString &logText);
};

class TTableJST : public db::Table {
    Q_OBJECT
public:
    explicit TTableJST(QObject *owner = nullptr, const QString &nazwaTabeli = {});
    ~TTableJST() override;

    bool ZapisDozwolony = true;
    TBladOtwarcia Otwarcie{true};

    // Fills the fields of the record being written; false refuses the write.
    virtual bool UstawPola() { return true; }
    virtual bool Otworz(bool najpierwZamknij = false);
    virtual void Zamknij();
    virtual bool WpiszDopisz(const QString &polaKlucza, const QVariant &wartosciKlucza);
    virtual bool Wpisz();
    virtual bool Dopisz();

private:
    bool zapisz(const QString &kontekst, const std::function<void()> &przygotuj);
};

// Puts the signatures table on the row of the report (edit) or on a new row
// (insert); true when the table is then in edit or insert state.
bool SprawozdPodpisyAppendEdit(db::DataSet *podpisy, const QVariant &idSpraw);

} // namespace ZDutils
