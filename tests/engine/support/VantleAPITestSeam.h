#pragma once
// The tests' way behind the engine's facade: the implementation a facade
// owns, and its typing controller.

#include "VantleAPI.h"
#include "VantleAPIpImpl.h"

namespace vantle::test {
struct VantleAPITestClient;
} // namespace vantle::test

template <> struct VantleAPIAccess<vantle::test::VantleAPITestClient> {
    static VantleAPIpImpl& implementation(VantleAPI& api) { return *api.impl_; }
};

namespace vantle::test {

inline VantleAPIpImpl& engineOf(VantleAPI& api) {
    return VantleAPIAccess<VantleAPITestClient>::implementation(api);
}

inline VNTypingController& controllerOf(VantleAPI& api) {
    return engineOf(api).getTypingController();
}

} // namespace vantle::test
