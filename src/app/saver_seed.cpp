#include "app/saver_seed.h"

#include <cstdlib>
#include <ctime>

#include "platform/win32.h"

namespace {

// An odd multiplier spreads neighbouring process ids over the seed's bits;
// being odd, it gives every id its own product, so two processes of one
// second never share a seed.
constexpr unsigned kIdSpread = 2654435761u;

}  // namespace

void SeedSaverSystem() {
    const unsigned clock = static_cast<unsigned>(_time64(nullptr));
    const unsigned process = static_cast<unsigned>(GetCurrentProcessId());
    std::srand(clock ^ (process * kIdSpread));
}
