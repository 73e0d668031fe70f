// Driver script lines that walk from the start to the screens the benchmarks measure.
#pragma once

#include <string>

namespace bench {

// From the start to the main menu with the day's reward collected.
inline const std::string kToMenu = "frames 30\nwait 2.6\ntap 363 366\nwait 0.2\n";
inline const std::string kToSpecial = kToMenu + "tap 255 403\nwait 0.3\n";
// Easy stage 1 solved by dragging along its runs, then the result's rays turning.
inline const std::string kToResult = kToMenu +
                                     "tap 148 656\nwait 0.3\ntap 126 932\nwait 0.3\n"
                                     "drag 197 851 359 851 6\ndrag 197 797 359 797 6\ndrag 197 743 359 743 6\n"
                                     "drag 197 689 413 689 8\ndrag 197 635 521 635 12\ndrag 197 581 575 581 14\n"
                                     "drag 197 527 575 527 14\ndrag 197 473 575 473 14\ntap 521 419\ntap 683 419\n"
                                     "drag 197 365 629 365 16\nwait 1.5\n";

}  // namespace bench
