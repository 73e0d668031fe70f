// The driver's `host NAME ARGS…` command: calls the entry point Celloma_NAME with the arguments.
#pragma once

#include "desktop/driver/Driver.h"

class EntryCaller;

namespace driver {

// The handler for Driver::addCommand("host", …); errors read "host: …".
Driver::Handler hostCommand(EntryCaller& entries);

}  // namespace driver
