// Wires the engine, the game and (when headless) the driver together, from the command line.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "desktop/driver/Driver.h"

// What a headless run adds to the driver: extra script commands and a per-frame timer (benchmarks).
struct DriverHooks {
    std::map<std::string, driver::Driver::Handler> commands;
    driver::Driver::FrameTimer frameTimer;
};

// Runs the game as the command line says; returns the process exit code.
int launch(const std::vector<std::string>& args, const std::string& executable,
           const DriverHooks& hooks = {});
