/*
 * Declares the program's entry function, which takes the process arguments.
 */
#pragma once
namespace ty::app {
int Main(int argc, char** argv);
}
