/*
 * Holds the single services object, built on the first call.
 */
#include "platform/base/Uslugi.h"

Uslugi &uslugi()
{
    static Uslugi u;
    return u;
}
