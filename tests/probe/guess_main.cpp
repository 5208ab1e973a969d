// The guess example's interactor in the own protocol, for a build linked as the test needs.
#include "guess/guess.h"

#include <checker/interact.h>

int main(int argc, char** argv) { checker::runInteractor(argc, argv, guess::judge); }
