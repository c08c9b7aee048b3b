/*
 * Nested scopes save and put back one shared hint; a second one is stored apart until it is taken.
 */
#include "platform/awaited.h"

namespace vnt::platform {

namespace {
Awaited current = Awaited::Nothing;
Awaited expected = Awaited::Nothing;
}  // namespace

Awaited awaited() { return current; }

AwaitScope::AwaitScope(Awaited what) : before_(current) { current = what; }

AwaitScope::~AwaitScope() { current = before_; }

void expectNext(Awaited what) { expected = what; }

Awaited takeExpected(Awaited otherwise) {
    // Nothing doubles as the empty mark, so expectNext(Nothing) withdraws a pending hint.
    const Awaited what = expected == Awaited::Nothing ? otherwise : expected;
    expected = Awaited::Nothing;
    return what;
}

}  // namespace vnt::platform
