#pragma once
// What a watched run checks each time the viewer waits for a command: the
// rows it uses; a screen unchanged since the last such wait when only
// windows were opened and closed (a print job only redraws its bars); and,
// against the model, the top line, the rows, the text window, the counter,
// the top bar, the sound and the shared state of the input.

#include <optional>
#include <string>
#include <string_view>

#include "pc/video.h"
#include "screen.h"
#include "tavodoc/shell/context.h"
#include "viewer_events.h"
#include "viewer_model.h"

namespace fuzz {

class CommandWaitChecks {
public:
    // Every event given to the viewer, as it was given.
    void given(const ReaderEvent& event);
    void check(const tavodoc::Context& ctx, const pc::Video& video, const ViewerModel& model);

private:
    void checkKeptScreen(const tavodoc::Context& ctx, const pc::Video& video);
    void checkModel(const tavodoc::Context& ctx, const pc::Video& video, const ViewerModel& model);

    std::optional<Screen> lastCommandWait_;
    std::uint64_t changesAtLastCommandWait_ = 0;
    bool viewKept_ = true;
    bool mayHavePrinted_ = false;
};

// Reports a broken rule with the model's record of the inputs.
[[noreturn]] void modelFault(const ViewerModel& model, std::string_view rule, const std::string& seen);

}  // namespace fuzz
