#include "reports/framework/weryfikacja/InpBledyJB.h"

// Placeholder of the list: nothing to show until the engine stores findings.
namespace InpBledyJB {
namespace {
std::function<void()> &przerwanie() {
    static std::function<void()> f;
    return f;
}
} // namespace

void PokazListeBledow(const QString &, int, int, bool) {}
bool SkoczDoPozycji(const QString &) { return false; }
void UstawPrzerwanieZatwierdzania(std::function<void()> przerwij) { przerwanie() = std::move(przerwij); }
} // namespace InpBledyJB
