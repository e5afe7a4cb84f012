#pragma once
// Column changes of upgrade steps: one object describes one column of one
// table (Tabela, Pole, TypPola, WartoscDomyslna, Pozycja); each operation
// looks first whether the column is there, so that a step built on it can run
// at every start and changes nothing the second time.
//
//     TQueryFBapdejt q(owner);
//     q.setTabela("BUF_JBUZ"); q.setPole("KWOTA7"); q.setTypPola("DOUBLE PRECISION"); q.setPozycja(27);
//     q.DodajPole();
//
// Failures are reported with KontekstBledu and KomunikatBledu and answered
// with false; what ran before the failure stays done.
#include "platform/db/Query.h"

#include <functional>

class TQueryFBapdejt : public db::Query {
    Q_OBJECT
public:
    // On "DB_JB" (or "DBi_JB" when drugaBaza), found by name; a missing
    // database is reported and raised.
    explicit TQueryFBapdejt(QObject *owner = nullptr, bool drugaBaza = false);
    TQueryFBapdejt(db::Database &baza, QObject *owner = nullptr);
    ~TQueryFBapdejt() override;

    // What a failure is reported with.
    QString KontekstBledu;
    QString KomunikatBledu;
    bool DolaczTekstWyjatku = true;
    // Replaces the statement when it differs ignoring letter case (closing the query first).
    void UstawSQL(const QString &tekst);

    // Table and column as written in SQL. A value equal to the current one
    // ignoring letter case keeps the current text.
    const QString &Tabela() const { return m_tabela; }
    void setTabela(const QString &tabela);
    const QString &Pole() const { return m_pole; }
    void setPole(const QString &pole);
    // The type clause written after the column name when it is added
    // ("DOUBLE PRECISION", "CHAR(10) CHARACTER SET WIN1250", "INTEGER NOT NULL").
    // On the local storage the server's character sets and collations are
    // left out and text columns get the program's Polish collation.
    QString TypPola;
    // Fill value as an SQL literal with its own quotes ("'T'", "0"); empty: none.
    QString WartoscDomyslna;
    // Wanted position of the column on the server, from 1; 0 or less: left alone.
    int Pozycja = 0;

    // Makes sure the column exists, is filled and stands at Pozycja. A new
    // column is filled in every row; an existing one only where empty. A
    // column whose type says NOT NULL is added without the constraint, filled,
    // and then made required. On the local storage a column is added at the
    // end: with Pozycja above 0 the answer is then false.
    bool DodajPole();
    // Moves an existing column to Pozycja (server only; a position beyond the
    // last column means the last one). False on the local storage and for a
    // missing column.
    bool PrzesunPole();
    // Fills the empty values of an existing column with WartoscDomyslna.
    bool WstawWartosc();
    // Drops the column when it exists.
    bool UsunPole();

private:
    QStringList kolumny();
    void polecenie(const QString &sql);
    void zakoncz();
    void zglosBlad(const QString &operacja);
    // Runs one column operation: `krok` gets the table's columns and whether
    // the column is among them. A failure is reported under `operacja`; the
    // query is left closed either way.
    bool naKolumnach(const QString &operacja, const std::function<bool(const QStringList &, bool)> &krok);
    bool serwer() const;

    QString m_tabela;
    QString m_pole;
};
