#pragma once
// The counted instance of a family's report module (the acquire/release pair
// of ModulSprawozdan) made on a session context that can be set: the
// program's session by default, a test's own one when given. The family's
// registration sets the context and hands the pair to the report session
// (RodzinaPary, sesja/UslugiSesjiSprawozdan.h).
//
//     bool AcquireSprawJB_PU() { return ParaModulu<TdtmSprawJB_PU>::Acquire(); }
//
// T is constructed as T(nullptr, kontekst) and then given to the application.
#include "reports/framework/dmSprawJB.h"

#include <QPointer>

template <class T>
class ParaModulu {
public:
    static bool Acquire()
    {
        return ModulSprawozdanSzczegoly::Acquire(s_instancja, s_licznik, [] { return new T(nullptr, s_kontekst); });
    }
    static bool Release() { return ModulSprawozdanSzczegoly::Release(s_instancja, s_licznik); }
    static T *Instancja() { return static_cast<T *>(s_instancja.data()); }

    // The context of the modules made from now on (nullptr: the program's session).
    static void UstawKontekst(const KontekstSesji *kontekst) { s_kontekst = kontekst; }
    // That context as it stands now.
    static KontekstSesji Kontekst() { return s_kontekst ? *s_kontekst : KontekstSesjiProgramu(); }

private:
    static inline QPointer<TdtmSprawJB> s_instancja;
    static inline int s_licznik = 0;
    static inline const KontekstSesji *s_kontekst = nullptr;
};
