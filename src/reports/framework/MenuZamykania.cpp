#include "reports/framework/MenuZamykania.h"

#include <QMetaObject>

void MenuZamykania::Zamknijizapiszzmiany1Click()
{
    if (ZamykanyFormularz)
        QMetaObject::invokeMethod(ZamykanyFormularz.data(), "close");
    ZamykanyFormularz = nullptr;
    FlagaZapisu = nullptr;
}

void MenuZamykania::Zamknijbezzapisywaniazmian1Click()
{
    // The flag is cleared before the form closes: its close handler reads it.
    if (FlagaZapisu)
        *FlagaZapisu = false;
    Zamknijizapiszzmiany1Click();
}
