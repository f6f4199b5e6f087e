/*
 * Keeps one process-wide pointer to the replacement Env; nested scopes must end in reverse order.
 */
#include "platform/env.h"

namespace {

Env* g_replacement = nullptr;

}  // namespace

Env& DefaultEnv() {
  return g_replacement != nullptr ? *g_replacement : SystemEnv();
}

ScopedEnv::ScopedEnv(Env& env) : previous_(g_replacement) {
  g_replacement = &env;
}

ScopedEnv::~ScopedEnv() {
  g_replacement = previous_;
}
