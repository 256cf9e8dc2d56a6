#pragma once
// Whether an OpenGL context is current on the main thread, and which one.
//
// GL objects belong to the context that made them. The platform opens a ContextScope for as long
// as its context lives; GPU resources (textures, render targets, meshes) record the generation they
// were made in, re-create themselves when the context changed and never call GL when there is none,
// so they may be created, kept and destroyed freely in headless runs. This is process state because
// a GL context is: one main thread, one current context. Main thread only.

#include <cstdint>

namespace gpu {

bool HasContext();
// Changes every time a context is opened or closed.
uint64_t ContextGeneration();

class ContextScope {
public:
    ContextScope();
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;
};

}  // namespace gpu
