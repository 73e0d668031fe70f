/*
 * Passes the arguments and, separately, the program's own name to launch, whose result becomes the
 * exit code.
 */
#include "desktop/Launcher.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return launch(args, argv[0]);
}
