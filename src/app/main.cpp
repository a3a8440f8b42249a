/*
 * Passes the process arguments to ty::app::Main and returns its result.
 */
#include "app/CommandLine.h"

int main(int argc, char** argv) { return ty::app::Main(argc, argv); }
