/*
 * Starts `checker::run` with `compareAnswers` as the routine that judges.
 */
#include "app/compare.h"
#include "checker/startup.h"

int main(int argc, char** argv) { checker::run(checker::ownChecker, argc, argv, checker::compareAnswers); }
