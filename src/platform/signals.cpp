// The noted end signal; see signals.h.
#include "platform/signals.h"

#include <csignal>

namespace korvel {
namespace {

volatile std::sig_atomic_t noted_signal = 0;

}  // namespace

int pending_signal() { return noted_signal; }

}  // namespace korvel
