#pragma once

namespace platform {

/// Real seconds since the program was loaded (before main), for start-up figures in the log.
double secondsSinceLaunch();

} // namespace platform
