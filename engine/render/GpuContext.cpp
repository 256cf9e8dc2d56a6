/*
 * Counts open context scopes and moves the generation on at both opening and closing, starting
 * from 1.
 */
#include "engine/render/GpuContext.h"

namespace gpu {
namespace {
int g_depth = 0;
uint64_t g_generation = 1;
}  // namespace

bool HasContext() { return g_depth > 0; }
uint64_t ContextGeneration() { return g_generation; }

ContextScope::ContextScope()
{
    ++g_depth;
    ++g_generation;
}

ContextScope::~ContextScope()
{
    --g_depth;
    ++g_generation;
}

}  // namespace gpu
