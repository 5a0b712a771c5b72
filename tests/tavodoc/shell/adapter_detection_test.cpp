#include "tavodoc/shell/adapter_detection.h"

#include <gtest/gtest.h>

#include "harness/machine_fixture.h"
#include "kepdorv/kit.h"

namespace {

using pc::Adapter;
using namespace kepdorv;
using testing_pc::configFor;
using testing_pc::TestPc;

struct DetectionCase {
    Adapter adapter;
    int videokaart;
};

void PrintTo(const DetectionCase& c, std::ostream* os) { *os << pc::adapterName(c.adapter); }

class AdapterDetection : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(AdapterDetection, FindsTheAdapterClass)
{
    TestPc t(configFor(GetParam().adapter));
    EXPECT_EQ(tavodoc::detectAdapterClass(t.runtime), GetParam().videokaart);
}

INSTANTIATE_TEST_SUITE_P(Adapters, AdapterDetection,
                         ::testing::Values(DetectionCase{Adapter::Mda, MONO_MODE},
                                           DetectionCase{Adapter::Hercules, MONO_MODE | HERCULES},
                                           DetectionCase{Adapter::Cga, COLOUR_MODE},
                                           DetectionCase{Adapter::Ega, COLOUR_MODE | EGA_COLOUR},
                                           DetectionCase{Adapter::EgaMono, MONO_MODE | EGA_MONO},
                                           DetectionCase{Adapter::Vga, COLOUR_MODE | EGA_COLOUR | VGA_MCGA},
                                           DetectionCase{Adapter::VgaMono, MONO_MODE | EGA_MONO},
                                           DetectionCase{Adapter::Mcga, COLOUR_MODE | VGA_MCGA}),
                         [](const auto& info) {
                             std::string name(pc::adapterName(info.param.adapter));
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
