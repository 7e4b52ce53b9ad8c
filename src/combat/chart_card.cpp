// Placeholder until the weapon charts land.
#include "combat/chart_card.h"

#include <ostream>

namespace kemi::combat {

int PrintChartCard(std::ostream&, std::ostream& err, const std::string*) {
    err << "kemi: the weapon charts are not built yet\n";
    return 2;
}

}  // namespace kemi::combat
