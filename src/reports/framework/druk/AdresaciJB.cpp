/*
 * Reads and writes the addressee rows through statements on the database handed to the
 * constructor. Both writers, Dodaj and Zmien, send the address through AdresDoZapisu, so they
 * store the same form of it. The two static members are shared by all instances and outlive each
 * of them.
 */
#include "reports/framework/druk/AdresaciJB.h"

#include "platform/db/Database.h"
#include "platform/db/FieldType.h"
#include "platform/db/Statement.h"

int AdresaciJB::OstatniAdresat = 0;
QString AdresaciJB::TekstAdresata;

QList<Adresat> AdresaciJB::Lista() const
{
    QList<Adresat> l;
    db::Statement st(m_baza, QStringLiteral("SELECT IDTF, ADRESAT, ADRES FROM ADRESAT ORDER BY ADRESAT"));
    st.exec();
    while (st.next())
        l.push_back({st.value(0).toInt(), st.value(1).toString(), st.value(2).toString()});
    return l;
}

QVariant AdresaciJB::AdresDoZapisu(const QString &adres)
{
    // The copy is needed because replace changes its string in place. Reducing "\r\n" to "\n"
    // first lets either line end split alike: "A\r\nB\nC" is stored as "A\r\nB\r\nC", while " \n "
    // has no line with text and becomes NULL.
    const QStringList linie = QString(adres).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString &l : linie)
        if (!l.trimmed().isEmpty())
            return linie.join(QLatin1String("\r\n"));
    return QVariant(QMetaType(QMetaType::QString));
}

int AdresaciJB::Dodaj(const QString &nazwa, const QString &adres)
{
    db::Statement st(m_baza, QStringLiteral("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES (?, ?)"));
    // Must precede execute, as the new IDTF is read back from the statement after it.
    st.returning({QStringLiteral("IDTF")}, QStringLiteral("ADRESAT"));
    st.bind(0, nazwa);
    st.bind(1, AdresDoZapisu(adres), db::FieldType::Memo);
    st.execute();
    return st.generatedKey().value(0).toInt();
}

void AdresaciJB::Zmien(int IDTF, const QString &nazwa, const QString &adres)
{
    db::Statement st(m_baza, QStringLiteral("UPDATE ADRESAT SET ADRESAT = ?, ADRES = ? WHERE IDTF = ?"));
    st.bind(0, nazwa);
    st.bind(1, AdresDoZapisu(adres), db::FieldType::Memo);
    st.bind(2, IDTF);
    st.execute();
}

void AdresaciJB::Usun(int IDTF)
{
    db::execute(m_baza, QStringLiteral("DELETE FROM ADRESAT WHERE IDTF = ?"), {IDTF});
}

QString AdresaciJB::MiejsceRIO() const
{
    return db::scalar(m_baza, QStringLiteral("SELECT RIOW FROM PARAMS")).toString().trimmed();
}

QString AdresaciJB::TekstRIO(const QString &miejsce)
{
    return QStringLiteral("REGIONALNA IZBA\rOBRACHUNKOWA\r\rw ") + miejsce;
}
