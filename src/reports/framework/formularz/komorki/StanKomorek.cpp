#include "reports/framework/formularz/komorki/StanKomorek.h"

namespace StanKomorek {

StanKomorki Stan(RodzajKomorki rodzaj, bool zapisywalny, bool reczneSumy)
{
    switch (rodzaj) {
    case RodzajKomorki::Zwykla:
        return zapisywalny ? StanKomorki{false, true, Bialy()} : StanKomorki{true, false, std::nullopt};
    case RodzajKomorki::ZawszeBiala:
        return StanKomorki{!zapisywalny, zapisywalny, Bialy()};
    case RodzajKomorki::Suma:
        // Hand sums only where the report may be changed at all.
        if (zapisywalny && reczneSumy)
            return StanKomorki{false, true, Bialy()};
        return StanKomorki{true, false, Zolty()};
    }
    return {};
}

} // namespace StanKomorek
