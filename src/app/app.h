// The command line of the trottaway program: play, open a scene, run a tool, show the save record.
#pragma once

namespace tw {

// Runs the program as `trottaway` with these arguments; returns the exit status.
int runApp(int argc, char** argv);

}  // namespace tw
