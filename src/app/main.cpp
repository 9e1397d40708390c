// Entry point of the trottaway program: tools, the save record and headless runs, with no SDL loaded; a run
// that needs a window or a screenshot goes on in trottaway-sdl.
#include "app/app.h"

int main(int argc, char** argv) { return tw::runApp(argc, argv, nullptr); }
