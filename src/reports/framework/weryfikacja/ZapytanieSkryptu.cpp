#include "reports/framework/weryfikacja/ZapytanieSkryptu.h"

#include "core/uBufor.h"
#include "platform/base/Errors.h"
#include "platform/db/Statement.h"

#include <QDate>

ZapytanieSkryptu::ZapytanieSkryptu(const QString &nazwa, QString sql, std::function<db::Database *()> baza,
                                   std::function<bool()> bufor, QObject *owner)
    : QObject(owner), m_sql(std::move(sql)), m_baza(std::move(baza)), m_bufor(std::move(bufor))
{
    setObjectName(nazwa);
}

ZapytanieSkryptu::~ZapytanieSkryptu() = default;

void ZapytanieSkryptu::Zwolnij()
{
    m_stmt.reset();
    m_bazaStmt = nullptr;
}

QVariantList ZapytanieSkryptu::wiersze(const QVariantMap &parametry)
{
    db::Database *baza = m_baza ? m_baza() : nullptr;
    if (!baza)
        throw EDatabaseError(objectName() + QStringLiteral(": brak bazy danych"));
    const bool bufor = m_bufor && m_bufor();
    if (!m_stmt || m_bazaStmt != baza || m_buforStmt != bufor) {
        m_stmt = std::make_unique<db::Statement>(*baza, bufor ? uBufor::BufferizeSql(m_sql) : m_sql);
        m_bazaStmt = baza;
        m_buforStmt = bufor;
    }
    QVariantMap duze;
    for (auto it = parametry.cbegin(); it != parametry.cend(); ++it)
        duze.insert(it.key().toUpper(), it.value());
    m_stmt->clearBindings();
    for (const QString &p : m_stmt->parameterNames()) {
        QVariant v = duze.value(p.toUpper());
        // Dates come from scripts as ISO texts.
        if (v.metaType().id() == QMetaType::QString && QDate::fromString(v.toString(), Qt::ISODate).isValid()
            && p.startsWith(QStringLiteral("Data"), Qt::CaseInsensitive))
            v = QDate::fromString(v.toString(), Qt::ISODate);
        m_stmt->bind(p, v);
    }
    m_stmt->exec();
    QVariantList wynik;
    const auto &kolumny = m_stmt->columns();
    while (m_stmt->next()) {
        QVariantMap w;
        for (int i = 0; i < kolumny.size(); ++i) {
            QVariant v = m_stmt->value(i);
            if (v.metaType().id() == QMetaType::QDate)
                v = v.toDate().toString(Qt::ISODate);
            else if (v.metaType().id() == QMetaType::QString)
                v = v.toString().trimmed();
            w.insert(kolumny.at(i).name.toUpper(), v);
        }
        wynik.append(w);
    }
    return wynik;
}

QVariant ZapytanieSkryptu::pierwszy(const QVariantMap &parametry)
{
    const QVariantList w = wiersze(parametry);
    return w.isEmpty() ? QVariant() : w.first();
}
