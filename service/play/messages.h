// The player's messages: per month a digest and the warnings not to miss.
#pragma once

#include <string>

#include "simulation/records/company.h"
#include "simulation/records/views.h"

namespace kavro {

// Money as the page writes it: whole francs, ’ between thousands, " CHF" after; with
// `with_sign` a gain gets a "+".
std::string money_text(double value, bool with_sign = false);

// A price as the page writes it: to the cent, the cents left out when there are none
// ("104 CHF", "103.95 CHF").
std::string price_text(double value);

// The company's messages month by month, oldest first: for each month the failures of that
// month before it ran, then its digest, then its warnings.
List<Message> company_messages(const Company& company, const List<Message>& month_failures);

}  // namespace kavro
