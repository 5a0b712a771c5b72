#pragma once
// What the screen shows at each of the viewer's waits other than the wait
// for a command, by the rules of the message box, the help screen, the
// table of contents and the search: the message box's two lines centred
// in white on red in the middle rows with F1 off; the help screen's title
// and the lines that tell the state of the moment, with F1 off; the
// contents window's lines in light cyan on blue where its geometry puts
// them, every other cell of the window blank on blue, with F1 on; the
// search bar's prompt and the progress line on the top row.

#include <string>

#include "pc/machine.h"
#include "viewer_model.h"

namespace fuzz {

// Where the screen differs from what the model's wait shows, or "".
std::string showingFault(const ViewerModel& model, pc::Machine& machine);

}  // namespace fuzz
