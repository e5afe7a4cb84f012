#pragma once
// A management data module shared by the windows that use it: the first user
// creates it, the last one frees it. A failure is told with the module's own
// message and answered with false.
#include "core/ZDutils/Komunikat.h"
#include "platform/ui/BusyCursor.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>

template <class T>
class ModulWspolny {
public:
    bool Utworz(const QString &bladDostepu)
    {
        ui::BusyCursor kursor;
        try {
            if (!modul_) {
                modul_ = new T(QCoreApplication::instance());
                uzycia_ = 0;
            }
            ++uzycia_;
            return true;
        } catch (...) {
            kursor.restore();
            ZDutils::KomunikatX(bladDostepu, ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
            return false;
        }
    }

    bool Zwolnij(const QString &bladZwolnienia)
    {
        try {
            if (uzycia_ > 0)
                --uzycia_;
            if (uzycia_ > 0)
                return true;
            delete modul_.data();
            modul_ = nullptr;
            return true;
        } catch (...) {
            ZDutils::KomunikatX(bladZwolnienia, ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
            return false;
        }
    }

    T *modul() const { return modul_.data(); }
    int uzycia() const { return uzycia_; }

private:
    QPointer<T> modul_;
    int uzycia_ = 0;
};
