#pragma once
// The expenditure chapter accumulators (9 sums); see TD2Sum.
#include "reports/framework/formularz/TD2Sum.h"

using TW2Sum = SumaRozdzialu<9>;
