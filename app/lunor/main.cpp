// lunor: evaluates every order of the tasks in lunor.txt on one machine and
// writes the report lunor.prn, both in the working directory. No arguments;
// silent unless something goes wrong.

#include <iostream>

#include "permstudy/lunor_run.h"

int main() { return permstudy::run_lunor(".", std::cerr); }
