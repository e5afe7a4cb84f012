#pragma once
// The close menu of an input form's "Zamknij" button: "Zamknij i zapisz
// zmiany" closes the form (its close handler saves), "Zamknij bez
// zapisywania zmian" first clears the form's save flag, which its close
// handler reads. The form sets both members when the drop-down opens; a
// click closes that form once and forgets it.
#include <QObject>
#include <QPointer>

class MenuZamykania {
public:
    QPointer<QObject> ZamykanyFormularz;
    bool *FlagaZapisu = nullptr;   // the form's own flag; it outlives the drop-down

    void Zamknijizapiszzmiany1Click();
    void Zamknijbezzapisywaniazmian1Click();
};
