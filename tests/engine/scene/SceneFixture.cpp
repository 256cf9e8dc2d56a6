/*
 * Defines the shared journal pointer, null until a test sets it.
 */
#include "SceneFixture.h"

namespace scenetest {
std::vector<std::string>* Walker::journal = nullptr;
}
