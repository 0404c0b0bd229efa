/*
 * Tracks which of a pane's two buffers is free and what each one missed. A present asks FreeBuffer
 * for an index, fills that buffer, then calls MarkCommitted; MarkReleased makes it available
 * again.
 */
#include "platform/wayland/damage_ledger.h"

#include <algorithm>

void SizeDamageLedger(DamageLedger& ledger, std::size_t most) {
    for (BufferDamage& buffer : ledger.buffers) {
        buffer.behind.resize(most);
    }
}

int FreeBuffer(const DamageLedger& ledger) {
    const auto free = std::find_if(ledger.buffers.begin(), ledger.buffers.end(),
                                   [](const BufferDamage& buffer) { return !buffer.held; });
    return free == ledger.buffers.end() ? -1 : static_cast<int>(free - ledger.buffers.begin());
}

void MarkCommitted(DamageLedger& ledger, int index, const PixelRect* pieces, int count) {
    BufferDamage& written = ledger.buffers[static_cast<std::size_t>(index)];
    // Forgets what the buffer lacked, so the caller must have copied those rectangles in
    // beforehand.
    written.behindWhole = false;
    written.behindCount = 0;
    written.held = true;
    for (BufferDamage& other : ledger.buffers) {
        if (&other == &written || other.behindWhole) {
            continue;
        }
        // With room for 4 and 3 noted, 2 more would make 5: the list is given up and the whole
        // pane is copied next time.
        if (other.behindCount + count > static_cast<int>(other.behind.size())) {
            other.behindWhole = true;
            continue;
        }
        std::copy(pieces, pieces + count, other.behind.begin() + other.behindCount);
        other.behindCount += count;
    }
}

void MarkReleased(DamageLedger& ledger, int index) {
    ledger.buffers[static_cast<std::size_t>(index)].held = false;
}
