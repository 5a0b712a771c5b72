#include "tavodoc/shell/adapter_detection.h"

#include <gtest/gtest.h>

#include "harness/machine_fixture.h"

namespace {

using pc::Adapter;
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
                         ::testing::Values(DetectionCase{Adapter::Mda, 1}, DetectionCase{Adapter::Hercules, 65},
                                           DetectionCase{Adapter::Cga, 2}, DetectionCase{Adapter::Ega, 26},
                                           DetectionCase{Adapter::EgaMono, 5}, DetectionCase{Adapter::Vga, 58},
                                           DetectionCase{Adapter::VgaMono, 5}, DetectionCase{Adapter::Mcga, 34}),
                         [](const auto& info) {
                             std::string name(pc::adapterName(info.param.adapter));
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
