// Fixed tables of the records behind handles, as Windows makes its GDI
// handles: a handle is a slot's index and the slot's generation, which goes
// up each time the slot is given up. So a deleted object's handle names
// nothing, even once its slot holds a new object, and a program that uses a
// handle after deleting it fails here as it would on Windows. Each table puts
// its own tag in its handles, so that the handle of one kind of record never
// finds a record of another.
//
// The slot given up last is the first reused, so that the brush of every
// disc of every frame keeps to the same few slots, warm in the cache. A
// generation comes round again only after 2^48 reuses of its slot (2^16 on a
// 32-bit machine). Nothing here allocates after start-up, and no lookup scans
// the table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

using HandleValue = std::uintptr_t;

// The layout of a handle, from the lowest bit: 12 bits of index, 4 of tag,
// the rest generation.
inline constexpr int kHandleIndexBits = 12;
inline constexpr int kHandleTagBits = 4;
inline constexpr int kHandleGenerationShift = kHandleIndexBits + kHandleTagBits;
inline constexpr HandleValue kHandleIndexMask = (HandleValue{1} << kHandleIndexBits) - 1;
inline constexpr HandleValue kHandleTagMask = (HandleValue{1} << kHandleTagBits) - 1;

inline constexpr HandleValue MakeHandleValue(HandleValue tag, HandleValue generation,
                                             HandleValue index) {
    return (generation << kHandleGenerationShift) | (tag << kHandleIndexBits) | index;
}
inline constexpr HandleValue HandleTag(HandleValue handle) {
    return (handle >> kHandleIndexBits) & kHandleTagMask;
}

// A handle type of win32.h (a pointer) to its value and back.
template <typename Handle>
HandleValue ValueOf(Handle handle) {
    return reinterpret_cast<HandleValue>(handle);
}
template <typename Handle>
Handle HandleOf(HandleValue value) {
    return reinterpret_cast<Handle>(value);
}

template <typename Record, std::size_t kSize>
class HandleTable {
    static_assert(kSize > 0 && kSize <= kHandleIndexMask + 1, "an index fits in its bits");

public:
    // `tag` (1 to 15) marks this table's handles.
    explicit HandleTable(HandleValue tag) : tag_(tag) {
        // The first slots first.
        for (std::size_t i = 0; i < kSize; ++i) {
            free_[i] = static_cast<std::uint16_t>(kSize - 1 - i);
        }
    }

    // A free slot made live: its record, as new, for the caller to fill in,
    // and its handle in `handle`; nullptr when the table is full.
    Record* Add(HandleValue& handle) {
        if (freeCount_ == 0) {
            return nullptr;
        }
        const HandleValue index = free_[--freeCount_];
        Slot& slot = slots_[index];
        slot.live = true;
        handle = MakeHandleValue(tag_, slot.generation, index);
        return &slot.record;
    }

    // The live record a handle names, or nullptr (another table's handle, a
    // stale one, or none at all).
    Record* Find(HandleValue handle) {
        const HandleValue index = handle & kHandleIndexMask;
        if (HandleTag(handle) != tag_ || index >= kSize) {
            return nullptr;
        }
        Slot& slot = slots_[index];
        return slot.live && slot.generation == handle >> kHandleGenerationShift ? &slot.record
                                                                                : nullptr;
    }

    // Gives up the slot a live handle names; its record is made new again, so
    // that what it held is let go of now.
    void Remove(HandleValue handle) {
        if (Find(handle) == nullptr) {
            return;
        }
        const HandleValue index = handle & kHandleIndexMask;
        Slot& slot = slots_[index];
        slot.live = false;
        slot.record = Record{};
        slot.generation = (slot.generation + 1) & (~HandleValue{0} >> kHandleGenerationShift);
        free_[freeCount_++] = static_cast<std::uint16_t>(index);
    }

    std::size_t LiveCount() const { return kSize - freeCount_; }

    // The live record in slot `index`, or nullptr: for walking the table in
    // the order of its slots.
    Record* LiveAt(std::size_t index) {
        return index < kSize && slots_[index].live ? &slots_[index].record : nullptr;
    }
    static constexpr std::size_t Size() { return kSize; }

private:
    struct Slot {
        bool live = false;
        HandleValue generation = 0;
        Record record{};
    };
    HandleValue tag_;
    std::array<Slot, kSize> slots_{};
    // The free slots' indices as a stack: the last given up is the next reused.
    std::array<std::uint16_t, kSize> free_{};
    std::size_t freeCount_ = kSize;
};
