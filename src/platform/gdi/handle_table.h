// Fixed tables of the records behind handles, as Windows makes its GDI
// handles: a handle is a slot's index and the slot's generation, which goes
// up each time the slot is given up. So a deleted object's handle names
// nothing, even once its slot holds a new object, and a program that uses a
// handle after deleting it fails here as it would on Windows. Each table puts
// its own tag in its handles, so that the handle of one kind of record never
// finds a record of another.
//
// Slots are reused first in, first out, so that a slot comes back (and its
// generation could come round again) only after every other free slot has.
// Nothing here allocates after start-up, and no lookup scans the table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

using HandleValue = std::uint32_t;

// The layout of a handle: 4 bits of tag, 16 of generation, 12 of index.
inline constexpr int kHandleIndexBits = 12;
inline constexpr int kHandleGenerationBits = 16;
inline constexpr HandleValue kHandleIndexMask = (1u << kHandleIndexBits) - 1u;
inline constexpr HandleValue kHandleGenerationMask = (1u << kHandleGenerationBits) - 1u;

inline constexpr HandleValue MakeHandleValue(HandleValue tag, HandleValue generation,
                                             HandleValue index) {
    return (tag << (kHandleIndexBits + kHandleGenerationBits)) |
           (generation << kHandleIndexBits) | index;
}
inline constexpr HandleValue HandleTag(HandleValue handle) {
    return handle >> (kHandleIndexBits + kHandleGenerationBits);
}

// A handle type of win32.h (a pointer) to its value and back.
template <typename Handle>
HandleValue ValueOf(Handle handle) {
    return static_cast<HandleValue>(reinterpret_cast<std::uintptr_t>(handle));
}
template <typename Handle>
Handle HandleOf(HandleValue value) {
    return reinterpret_cast<Handle>(static_cast<std::uintptr_t>(value));
}

template <typename Record, std::size_t kSize>
class HandleTable {
    static_assert(kSize > 0 && kSize <= kHandleIndexMask + 1, "an index fits in its bits");

public:
    // `tag` (1 to 15) marks this table's handles.
    explicit HandleTable(HandleValue tag) : tag_(tag) {
        for (std::size_t i = 0; i < kSize; ++i) {
            free_[i] = static_cast<HandleValue>(i);
        }
    }

    // A free slot's handle, its record reset to `record`; 0 when the table is full.
    HandleValue Add(const Record& record) {
        if (freeCount_ == 0) {
            return 0;
        }
        const HandleValue index = free_[firstFree_];
        firstFree_ = (firstFree_ + 1) % kSize;
        --freeCount_;
        Slot& slot = slots_[index];
        slot.live = true;
        slot.record = record;
        return MakeHandleValue(tag_, slot.generation, index);
    }

    // The live record a handle names, or nullptr (another table's handle, a
    // stale one, or none at all).
    Record* Find(HandleValue handle) {
        const HandleValue index = handle & kHandleIndexMask;
        if (HandleTag(handle) != tag_ || index >= kSize) {
            return nullptr;
        }
        Slot& slot = slots_[index];
        const HandleValue generation = (handle >> kHandleIndexBits) & kHandleGenerationMask;
        return slot.live && slot.generation == generation ? &slot.record : nullptr;
    }

    // Gives up the slot a live handle names; its record is reset to `empty`,
    // so that what it held is let go of now.
    void Remove(HandleValue handle, const Record& empty) {
        if (Find(handle) == nullptr) {
            return;
        }
        const HandleValue index = handle & kHandleIndexMask;
        Slot& slot = slots_[index];
        slot.live = false;
        slot.record = empty;
        slot.generation = (slot.generation + 1) & kHandleGenerationMask;
        free_[(firstFree_ + freeCount_) % kSize] = index;
        ++freeCount_;
    }

    std::size_t LiveCount() const { return kSize - freeCount_; }

private:
    struct Slot {
        bool live = false;
        HandleValue generation = 0;
        Record record{};
    };
    HandleValue tag_;
    std::array<Slot, kSize> slots_{};
    // The free slots' indices, oldest first, as a ring.
    std::array<HandleValue, kSize> free_{};
    std::size_t firstFree_ = 0;
    std::size_t freeCount_ = kSize;
};
