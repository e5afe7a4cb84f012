#pragma once
// The program's services object: what a library needs from the libraries
// above it, in one place.
//
// A library that needs something from above declares it as a plain struct of
// typed members (functions or interfaces) in its own header, say
//
//     struct UslugiSesji {                       // core/UslugiSesji.h
//         std::function<bool()> PierwszeUruchomienie;
//     };
//
// and reaches it through the one accessor: uslugi().daj<UslugiSesji>(). The
// executable (src/app) fills every part at start (uslugi().ustaw(...)); an
// empty member means the service is absent, and the caller treats it so.
// Tests fill what they need and clear the whole object afterwards.
#include <any>
#include <map>
#include <typeindex>

class Uslugi {
public:
    // The part of type T; an empty one (every member unset) until it is filled.
    template <class T>
    T &daj()
    {
        auto it = m_czesci.find(std::type_index(typeid(T)));
        if (it == m_czesci.end())
            it = m_czesci.emplace(std::type_index(typeid(T)), std::any(T{})).first;
        return *std::any_cast<T>(&it->second);
    }
    // Replaces the part of type T.
    template <class T>
    void ustaw(T czesc)
    {
        m_czesci[std::type_index(typeid(T))] = std::move(czesc);
    }
    // Every part back to empty.
    void wyczysc() { m_czesci.clear(); }

private:
    std::map<std::type_index, std::any> m_czesci;
};

// The one services object of the program.
Uslugi &uslugi();
