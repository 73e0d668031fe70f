// The driver's commands for versus matches between processes:
//   versus quick | new | CODE | computer [LEVEL] | cancel   what the window's versus key offers
//   realwait SECONDS                                        frames at the pace of real time
//   waitfor KIND NAME [ARG…] SECONDS                        frames in real time until the host log has a
//       line {"KIND":"NAME","args":[ARG…]…} after the last one waitfor found; an error at the time-out
#pragma once

#include <string>

#include "desktop/driver/Driver.h"

class VersusHost;

namespace driver {

void addVersusCommands(Driver& d, VersusHost& versus, const std::string& hostLog);

}  // namespace driver
