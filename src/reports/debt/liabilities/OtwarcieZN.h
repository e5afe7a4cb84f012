#pragma once
// The opening of the liabilities and receivables forms through the report
// opener (OtwarcieFormularza): the report table of the type made writable,
// then the report session, the form made on the family's module and shown
// modally, and the session ended in every case. A session the user or the
// framework gave up ends quietly after its own message; any other failure
// reaches the caller after the session was ended.
#include <QString>
#include <functional>
#include <memory>

class SesjaSprawozdania;
class TFrmInpJB;
class TdtmSprawJB_ZN;
struct KontekstSesji;

namespace OtwarcieZN {

// Makes the form on the module of the open session.
using Utworz = std::function<std::unique_ptr<TFrmInpJB>(SesjaSprawozdania &sesja, TdtmSprawJB_ZN &modul)>;

// `typ` "Z" or "N": its report table is made writable first (a form that
// looked at an approved version leaves it read-only).
void Otworz(const QString &typ, bool zBufora, int idBufora, const Utworz &utworz);

// The recount a form offers when it shows a unit group's report whose
// header may still be edited: asked "Otwarte sprawozdanie sumaryczne - czy
// przeliczyć?"; Yes runs `licz` (the module's group sums, not saved) under
// the hourglass, and a failure is told with the module's reason. False when
// nothing was recounted.
bool PrzeliczGrupe(TdtmSprawJB_ZN &modul, const std::function<bool()> &licz);

} // namespace OtwarcieZN
