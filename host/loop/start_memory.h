#pragma once
// What the start took and no longer uses goes back to the system: the pages
// it left free in the middle of the heap, and the stack its deepest calls
// touched (reading the terminal's description goes some 70 KB below where
// the PC runs). Called once, when the program first rests.

namespace host {

void returnStartMemory();

}  // namespace host
