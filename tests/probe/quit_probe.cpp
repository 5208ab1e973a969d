// A checker program for tests of the library alone, over the routine of quit_as_told.h.
#include "checker/startup.h"
#include "tests/probe/quit_as_told.h"

int main(int argc, char** argv) { checker::runChecker(argc, argv, probe::quitAsTold); }
