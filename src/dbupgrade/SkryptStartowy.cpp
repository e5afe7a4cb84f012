#include "dbupgrade/SkryptStartowy.h"

#include "platform/base/Errors.h"

#include <QHash>

namespace aktualizacja::SkryptStartowy {

QString Polecenie(int numer)
{
    static const QHash<int, QString> polecenia = {
        // 6 to 9: every opened period carries the mark "B" in OPOTW.
        {6, QStringLiteral("UPDATE OKRESD SET OPOTW = OPOTW || 'B' WHERE OPOTW IS NOT NULL AND OPOTW NOT LIKE '%B%'")},
        {7, QStringLiteral("UPDATE OKRESD SET OPOTW = 'B' WHERE OPOTW IS NULL")},
        {8, QStringLiteral("UPDATE OKRES SET OPOTW = OPOTW || 'B' WHERE OPOTW IS NOT NULL AND OPOTW NOT LIKE '%B%'")},
        {9, QStringLiteral("UPDATE OKRES SET OPOTW = 'B' WHERE OPOTW IS NULL")},
        // 10, 11: the right of opening a period got its present name.
        {10, QStringLiteral("UPDATE RIGHPAT SET OPCJA = 'Inicjalizacja okresu spr.' WHERE OPCJA = 'Inicjalizacja kwartału'")},
        {11, QStringLiteral("UPDATE RIGHTS SET OPCJA = 'Inicjalizacja okresu spr.' WHERE OPCJA = 'Inicjalizacja kwartału'")},
        // 23: a unit (pseudo-unit) of the JST: IdJB, Idjst, Nazwa, WK, PK, GK, GT, PT, DatP, DatK.
        {23, QStringLiteral("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, URZAD, WK, PK, GK, GT, PT, TYP_JB, EDYCJA, DPOCZ, DKON) "
                            "VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, 'G', 'T', ?, ?)")},
        // 50 to 55: reports of the Rb-50 and Rb-27ZZ families without a plan sub-type (IDSPRAW).
        {50, QStringLiteral("DELETE FROM JBRB50 WHERE IDSPRAW = ?")},
        {51, QStringLiteral("DELETE FROM JBRB50 WHERE IDSPRAW = ?")},
        {52, QStringLiteral("DELETE FROM JBRBZZ WHERE IDSPRAW = ?")},
        {54, QStringLiteral("DELETE FROM JBSPRAWAKT WHERE PODTYP <= 0 AND (TYPSPR = 'RB50' OR TYPSPR = 'RBZZ')")},
        {55, QStringLiteral("DELETE FROM JBSPRAWOZD WHERE PODTYP <= 0 AND (TYPSPR = 'RB50' OR TYPSPR = 'RBZZ')")},
        // 56, 57: the right "Funkcje specjalne" in the pattern and for a user (UsrID, V1).
        {56, QStringLiteral("INSERT INTO RIGHPAT (MODUL, OPCJA, VAL1) VALUES ('Uprawnienia', 'Funkcje specjalne', 'Nie')")},
        {57, QStringLiteral("INSERT INTO RIGHTS (USERID, GRUPA, OPCJA, VAL1, OPERATOR) VALUES (?, 'Uprawnienia', 'Funkcje specjalne', ?, 'ADM')")},
        // 62: the foreign identifier of a unit.
        {62, QStringLiteral("ALTER TABLE JBDOP ADD ID_OBCY CHAR(15)")},
    };
    const auto it = polecenia.constFind(numer);
    if (it == polecenia.constEnd())
        throw EAbstractError(QStringLiteral("Indeks listy poza zakresem (%1)").arg(numer));
    return it.value();
}

} // namespace aktualizacja::SkryptStartowy
