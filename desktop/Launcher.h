// Wires the engine, the game and (when headless) the driver together, from the command line.
#pragma once

#include <string>
#include <vector>

// Runs the game as the command line says; returns the process exit code.
int launch(const std::vector<std::string>& args, const std::string& executable);
