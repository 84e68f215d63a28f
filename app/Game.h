#pragma once
#include "app/CommandLine.h"

namespace app {

// Sets up the backends the options ask for, loads the first scene and runs the loop. Returns the
// process exit status.
int RunGame(const Options& options);

}  // namespace app
