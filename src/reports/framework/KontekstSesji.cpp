#include "reports/framework/KontekstSesji.h"

#include "platform/db/Database.h"

namespace {
const KontekstSesji *&zarejestrowanyKontekst()
{
    static const KontekstSesji *k = nullptr;
    return k;
}
} // namespace

db::Database *KontekstSesji::bazaSprawozdan() const
{
    return DBi_JB ? DBi_JB : db::Database::byName(QStringLiteral("DBi_JB"));
}

db::Database *KontekstSesji::bazaSlownikow() const
{
    return DB_JB ? DB_JB : db::Database::byName(QStringLiteral("DB_JB"));
}

const KontekstSesji &KontekstSesjiBiezacy()
{
    static const KontekstSesji pusty;
    const KontekstSesji *k = zarejestrowanyKontekst();
    return k ? *k : pusty;
}

void UstawKontekstSesji(const KontekstSesji *kontekst)
{
    zarejestrowanyKontekst() = kontekst;
}
