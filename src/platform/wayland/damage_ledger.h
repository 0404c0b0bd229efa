// The two buffers of a pane, which take turns: which one may be written, and
// what each lacks of what the pane shows. A buffer the compositor holds may
// still be read by it (until its release), so it is never written; and a
// buffer coming back after its twin was shown lacks everything its twin
// showed meanwhile, which is copied into it before the frame's own pieces.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/gdi/pixel_rect.h"

struct BufferDamage {
    bool held = false;  // the compositor has it and may still read it
    // What the pane's other buffer showed since this one was last written:
    // it lacks those rectangles (behind[0] up to behind[behindCount]).
    std::vector<PixelRect> behind;
    int behindCount = 0;
    bool behindWhole = true;  // lacks everything: new, or too far behind
};

struct DamageLedger {
    std::array<BufferDamage, 2> buffers;
};

// Room in each buffer's list for `most` missed rectangles; a buffer that
// misses more lacks the whole pane.
void SizeDamageLedger(DamageLedger& ledger, std::size_t most);

// The buffer that may be written now, or -1 while the compositor holds both.
int FreeBuffer(const DamageLedger& ledger);

// Buffer `index` was written with what it lacked and the frame's `pieces`,
// and is handed to the compositor: it lacks nothing, is held until its
// release, and its twin lacks the pieces too.
void MarkCommitted(DamageLedger& ledger, int index, const PixelRect* pieces, int count);

// The compositor released buffer `index`: it may be written again.
void MarkReleased(DamageLedger& ledger, int index);
