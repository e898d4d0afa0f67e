// Entry point on Linux. Until the desktop backend is in place the program runs on the headless
// backend: the switches, the store and the dispatch work, the modes have no windows yet.
#include <iostream>

#include "platform/sim/sim_platform.h"
#include "startup/program.h"

int main(int argc, char** argv) {
  quorvels::sim::SimPlatform sim;
  return quorvels::RunProgram(argc, argv, sim.platform, std::cout, std::cerr);
}
