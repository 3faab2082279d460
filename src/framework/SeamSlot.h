#pragma once

#include <memory>

namespace framework {

// Where a seam keeps its installed implementation: the real one (Real) until a
// test installs its own; installing nothing puts the real one back.
template <class Seam, class Real>
class SeamSlot {
public:
    static std::unique_ptr<Seam>& Pointer() {
        static std::unique_ptr<Seam> seam;
        return seam;
    }
    static Seam& Get() {
        auto& seam = Pointer();
        if (!seam) seam = std::make_unique<Real>();
        return *seam;
    }
    static void Install(std::unique_ptr<Seam> seam) { Pointer() = seam ? std::move(seam) : std::make_unique<Real>(); }
};

} // namespace framework
