#pragma once
// The progress of a group fill of Rb-UN or Rb-UZ shown in the two-bar
// progress window (TPleaseWait2Frm): the comment with the percentages, the
// rows on the first bar and each position's member rows on the second; its
// "Anuluj" stops the fill. The window is made when the fill begins and goes
// when it ends.
#include "reports/revenue/supplementary/dmSprawJB_UNZ.h"

PostepSumowaniaUNZ OknoSumowaniaUNZ();
