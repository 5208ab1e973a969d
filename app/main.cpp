/*
 * Hands the command line and the `compareAnswers` routine to `runChecker`.
 */
#include "app/compare.h"
#include "checker/startup.h"

int main(int argc, char** argv) { checker::runChecker(argc, argv, checker::compareAnswers); }
