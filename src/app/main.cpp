// Entry point of the trottaway program.
#include "app/app.h"

int main(int argc, char** argv) { return tw::runApp(argc, argv); }
