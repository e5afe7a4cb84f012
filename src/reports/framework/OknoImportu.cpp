/*
 * Counts living Znacznik objects, so with two alive, destroying one still leaves Otwarte() true.
 */
#include "reports/framework/OknoImportu.h"

namespace OknoImportu {

namespace {
int &otwarte()
{
    static int n = 0;
    return n;
}
} // namespace

bool Otwarte()
{
    return otwarte() > 0;
}

Znacznik::Znacznik()
{
    ++otwarte();
}

Znacznik::~Znacznik()
{
    --otwarte();
}

} // namespace OknoImportu
