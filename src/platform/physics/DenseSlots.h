#pragma once

#include <cstdint>
#include <vector>

namespace cs {

// Items in a dense array behind ids of a slot and a generation (Box2D's id pattern): an id kept
// past its item's removal finds nothing, even once the slot holds another item. `Item` has a
// member `id` of type `Id` (fields `slot` and `generation`).
template <class Item, class Id>
class DenseSlots {
public:
    Item* find(Id id) {
        if (!id.valid() || id.slot >= slots_.size() || slots_[id.slot].generation != id.generation) return nullptr;
        return &items_[slots_[id.slot].dense];
    }
    const Item* find(Id id) const { return const_cast<DenseSlots*>(this)->find(id); }
    // The live item in `slot`, whatever its generation (for handles that store the slot alone).
    Item* in_slot(std::uint32_t slot) { return slot < slots_.size() ? &items_[slots_[slot].dense] : nullptr; }

    Item& add() {
        std::uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({0, 1});
        }
        slots_[slot].dense = static_cast<std::uint32_t>(items_.size());
        Item& item = items_.emplace_back();
        item.id = Id{slot, slots_[slot].generation};
        return item;
    }

    // Removes the item; the last one takes its place in the dense array.
    void remove(Id id) {
        Item* item = find(id);
        if (!item) return;
        const std::uint32_t dense = slots_[id.slot].dense;
        if (dense + 1 != items_.size()) {
            *item = std::move(items_.back());
            slots_[item->id.slot].dense = dense;
        }
        items_.pop_back();
        Slot& s = slots_[id.slot];
        s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
        free_.push_back(id.slot);
    }

    std::vector<Item>& items() { return items_; }
    const std::vector<Item>& items() const { return items_; }

private:
    struct Slot {
        std::uint32_t dense = 0;
        std::uint32_t generation = 0;
    };
    std::vector<Item> items_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace cs
