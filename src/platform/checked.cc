/*
 * Raises the failures for the inline arithmetic of checked.h.
 */
#include "platform/checked.h"

void ThrowOverflow() {
  throw OverflowError();
}

void ThrowOutOfMemory() {
  throw OutOfMemory();
}
