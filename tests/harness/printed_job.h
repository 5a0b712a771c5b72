#pragma once
// What the printer receives when the viewer prints a document of the
// harness's "Regel n" lines, byte for byte.

#include <string>

namespace testing_pc {

// The footer of a page of the viewer's own document title and disk.
std::string footer(int page);
// The job for the first `count` lines of the store, as the store holds
// them: "Regel n" up to `documentLines`, then empty lines.
std::string expectedJob(int count, int documentLines);

}  // namespace testing_pc
