#pragma once
// The list code every kind of catalogue item shares: the items of one kind, built on first use,
// owned here in building order and listed in catalogue order; found by type; refreshed from the
// store; forgotten by a director reset (or ItemConfig::destroyCatalogues()). Game thread only.
#include <memory>
#include <vector>

#include "catalogue/ItemConfig.h"
#include "core/profile/SDCloudUserDefaults.h"

template <typename Item> class ItemCatalogue {
public:
    using Build = void (*)(ItemCatalogue& catalogue);
    explicit constexpr ItemCatalogue(Build build) : _build(build) {}

    // The items in catalogue order, built on the first call.
    const std::vector<Item*>& items() {
        if (!_built) {
            _built = true;
            ItemConfig::registerCatalogueReset();
            _build(*this);
        }
        return _list;
    }
    template <typename Type> Item* item(Type type) {
        for (Item* each : items())
            if (each->type == type) return each;
        return nullptr;
    }

    // While building: takes an item over and answers it; the list is set apart.
    Item* own(std::unique_ptr<Item> item) {
        _owned.push_back(std::move(item));
        return _owned.back().get();
    }
    void setList(std::vector<Item*> list) { _list = std::move(list); }

    void destroy() {
        _list.clear();
        _owned.clear();
        _built = false;
    }
    // Items built before the store gained purchases (an import) take them; none is given up.
    void refreshPurchasesFromStore() {
        for (Item* each : _list)
            if (!each->purchased)
                each->purchased = SDCloudUserDefaults::getBoolForKey(each->getKeyPurchase());
    }

private:
    Build _build;
    bool _built = false;
    std::vector<std::unique_ptr<Item>> _owned;
    std::vector<Item*> _list;
};
