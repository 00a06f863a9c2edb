/*
 * Fills one line of the country board: the layout supplies tagged placeholders, and configure
 * writes the country's numbers into them and swaps in its flag.
 */
#include "online/LeaderboardCountryRow.h"

#include <new>

#include "core/text/NumberFormat.h"
#include "core/ui/LayoutReaderHelper.h"
#include "online/LeaderboardNodes.h"

using LeaderboardNodes::setText;

LeaderboardCountryRow* LeaderboardCountryRow::create(LeaderboardCountry country) {
    return engine::createRef(new (std::nothrow) LeaderboardCountryRow(), [&](LeaderboardCountryRow* row) {
        if (!row->engine::Node::init() || !LayoutReaderHelper::readNodeFromFile(kLayoutFile, row))
            return false;
        row->configure(std::move(country));
        return true;
    });
}

// Needs the layout's children in place, so create calls it only after the layout was read. The
// flag takes over the placeholder's scale, which keeps the size chosen in the layout; without a
// placeholder the row has no flag.
void LeaderboardCountryRow::configure(LeaderboardCountry country) {
    // The same two-letter rule as every other flag of the leaderboards.
    if (engine::Node* placeholder = getChildByTag(kFlagTag))
        LeaderboardNodes::replaceWithFlag(this, kFlagTag, country.countryCode, placeholder->getScale());
    setText(this, kRankTag, NumberFormat::formatInteger(country.rank));
    setText(this, kValue1Tag, NumberFormat::formatInteger(country.value1));
    setText(this, kValue2Tag, NumberFormat::formatInteger(country.value2));
    setText(this, kValue3Tag, NumberFormat::formatInteger(country.value3));
}
