// The same checker with a main of its own, linked to the library by hand.
#include <checker/checker.h>

#include "equal_integers.h"

int main(int argc, char** argv) { checker::run(checker::ownChecker, argc, argv, equal::compareIntegers); }
