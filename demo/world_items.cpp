// The item master: codes, descriptions, brands, model numbers and part codes.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "demo/world.h"

namespace quarnel::demo::world {
namespace {

// "O'Neil" holds an apostrophe and "Müller" non-ASCII letters: both must pass
// through statements, formulas and the item search unharmed.
const std::vector<const char*> kBrands = {
    "Acme", "O'Neil", "Müller", "Sunrise", "Evergreen", "Bluebell", "Kestrel", "Nova", "Orchid",
    "Pinnacle", "Harbor", "Zenith", "Maple", "Lotus", "Summit", "Crest", "Falcon", "Aurora",
    "Cedar", "Delta", "Emerald", "Fortune", "Galaxy", "Horizon", "Ivory", "Jade", "Kingfisher",
    "Lumen", "Meadow", "Nimbus", "Opal", "Prism", "Quartz", "Regal", "Sapphire", "Titan"};

// The first word of every description is picked from this list with equal odds, as in "Herbal
// Shampoo Medium".
const std::vector<const char*> kAdjectives = {
    "Classic", "Premium", "Herbal", "Deluxe", "Eco", "Compact", "Family", "Super",
    "Ultra", "Mini", "Pro", "Natural", "Fresh", "Royal", "Smart", "Value"};

// Returns a reference to function-local statics, so the list outlives the call and `r.pick` can
// return an element of it. The unit must match exactly, including case; an empty or unknown unit
// gets the generic "Nos" sizes.
const std::vector<const char*>& sizesFor(std::string_view unit) {
    static const std::vector<const char*> kg = {"500 g", "1 kg", "5 kg", "10 kg"};
    static const std::vector<const char*> ltr = {"500 ml", "1 L", "2 L", "5 L"};
    static const std::vector<const char*> pkt = {"100 g", "200 g", "500 g", "Pack of 6"};
    static const std::vector<const char*> pair = {"Size 6", "Size 7", "Size 8", "Size 9", "Size 10"};
    static const std::vector<const char*> nos = {"Small", "Medium", "Large", "Standard"};
    if (unit == "Kg") return kg;
    if (unit == "Ltr") return ltr;
    if (unit == "Pkt") return pkt;
    if (unit == "Pair") return pair;
    return nos;
}

// Rounds to two decimals: 27.456 becomes 2745.6, rounds to 2746 and returns 27.46.
double cents(double value) { return std::round(value * 100.0) / 100.0; }

}  // namespace

// Needs `w.categories` filled first. `w.items` is appended in id order, so entry i is item i + 1,
// which the stock writer relies on. With `options.items` at zero or below, nothing is written.
void writeItems(World& w) {
    auto& r = w.random;
    // Categories differ in size: cumulative weights for picking one.
    std::vector<long> cumulative;
    long total = 0;
    for (std::size_t c = 0; c < w.categories.size(); ++c) cumulative.push_back(total += r.between(2, 9));

    auto item = w.db.prepare("INSERT INTO aItem VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
    w.items.reserve(static_cast<std::size_t>(w.options.items));
    for (long id = 1; id <= w.options.items; ++id) {
        // `upper_bound` finds the first running sum above the roll. With sums 3, 8 and 10, a roll
        // of 3 gives index 1 and a roll of 9 gives index 2.
        std::size_t c = static_cast<std::size_t>(
            std::upper_bound(cumulative.begin(), cumulative.end(), r.below(total)) - cumulative.begin());
        // The first two items carry the awkward brands, in categories the demo
        // godown stocks, so they are always there to be found.
        const char* brand = kBrands[(c * 7 + static_cast<std::size_t>(r.below(8)) * 5) % kBrands.size()];
        // The overrides come after the random draws, so the random sequence for later items is the
        // same as without them. Item 1 goes to position 0 with "O'Neil" and item 2 to position 1
        // with "Müller".
        if (id <= 2) {
            c = static_cast<std::size_t>(id - 1);
            brand = kBrands[static_cast<std::size_t>(id)];
        } else if (r.chance(0.03)) {
            // A few items get a null brand and fewer an empty one, so both cases reach the data.
            brand = nullptr;
        } else if (r.chance(0.01)) {
            brand = "";
        }
        const CategorySpec& cat = w.categories[c];
        const char* noun = cat.nouns[static_cast<std::size_t>(r.below(static_cast<long>(cat.nouns.size())))];
        const std::string description =
            fmt::format("{} {} {}", r.pick(kAdjectives), noun, r.pick(sizesFor(cat.unit)));
        // Hard goods get a model number far more often, made of two capital letters, a dash and
        // three digits, like "KT-482".
        const bool hardGoods = !cat.expires;
        std::optional<std::string> model;
        if (r.chance(hardGoods ? 0.7 : 0.2))
            model = fmt::format("{}{}-{}", static_cast<char>('A' + r.below(26)), static_cast<char>('A' + r.below(26)),
                                r.between(100, 999));
        std::optional<std::string> partCode;
        // For SOAP item 42 this gives "PSO0000042"; about one item in five has no part code.
        if (r.chance(0.8)) partCode = fmt::format("P{}{:07}", std::string_view(cat.code).substr(0, 2), id);
        // Cost runs from 0.4 to 2.5 times the category price: with price 45 and a roll of 0.5 it
        // is 45 × 1.45 = 65.25. Selling adds a 10% to 45% markup on top of the cost.
        const double cost = cents(cat.price * (0.4 + r.unit() * 2.1));
        const double selling = cents(cost * (1.10 + r.unit() * 0.35));
        // Items 1 and 2 are always active; any other item is inactive about one time in 25.
        const bool active = id <= 2 || r.chance(0.96);

        // The item code is the category code and the six-digit id, as in "SOAP-000042".
        item.insert(id, fmt::format("{}-{:06}", cat.code, id), description, cat.id, brand, model, partCode, cat.unit,
                    cost, selling, cat.serialised, cat.expires, active);
        // Only expiring categories get a shelf life; the stock writer adds it to a shipment's day
        // to date the expiry. `w.items` keeps the cost as a float.
        const short shelfLife = cat.expires ? static_cast<short>(r.between(90, 720)) : short{0};
        w.items.push_back({cat.id, static_cast<float>(cost), shelfLife, cat.serialised});
    }
}

}  // namespace quarnel::demo::world
