#pragma once
// The preview of a collective statement: the report preview with the button
// "Eksport", which saves the statement as RTF, CSV (fields separated by ";"),
// HTML or plain text.
#include "platform/print/PrzygotowanyWydruk.h"
#include "reports/framework/druk/TPodgladForm.h"

namespace EksportZestawienia {
// The texts of the printout line by line as an HTML table per page (cells
// in the order of the line, texts escaped), in UTF-8.
QString Html(const druk::PrzygotowanyWydruk &w);
// Writes the printout in the format of the file's extension (".csv", ".rtf",
// ".html" or ".htm", else text); false when the file cannot be written.
bool Zapisz(const druk::PrzygotowanyWydruk &w, const QString &plik);
} // namespace EksportZestawienia

class PodgladZestawienia : public TPodgladForm {
    Q_OBJECT
public:
    explicit PodgladZestawienia(QWidget *parent = nullptr);
    // Asks for the file and saves the statement; tells the user the outcome.
    void Eksportuj();
};
