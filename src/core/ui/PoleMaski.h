#pragma once
// A masked text field (postal code "00-000" and the like) that a click puts
// to work at once: a click into the field while nothing is typed in it puts
// the cursor on the first place to fill, wherever the click landed, so the
// digits typed next go in (the field would otherwise keep the cursor behind
// the mask's blanks, where no key goes in).
#include <QString>

class QLineEdit;

namespace ZDutils {

// Gives `pole` the input mask `maska` and the behaviour above.
void UstawMaskePola(QLineEdit *pole, const QString &maska);

// Nothing typed: only the mask's blanks and its fixed characters.
bool PoleMaskiPuste(const QLineEdit &pole);

} // namespace ZDutils
