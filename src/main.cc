#include "platform/platform.h"
#include "program.h"

namespace {

// Static, so zero-filled before anything runs.
ProgramState state;

}  // namespace

int main() {
  state.frame.platform = systemPlatform(kInputFileNames);
  runProgram(state);
}
