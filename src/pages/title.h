// The title banner with its fanfare, and the farewell.
#pragma once

#include <array>
#include <string_view>

#include "pagedisp/pagedisp.h"
#include "screen/ending.h"
#include "rules/random.h"
#include "screen/screen.h"

namespace kemi::shell {

constexpr int BannerLines = 22;
constexpr int BannerWidth = 67;
// The banner as written (UTF-8); shown in code page 437.
extern const std::array<std::string_view, BannerLines> Banner;

// Shows the banner, plays the fanfare (its last note drawn from sounds),
// holds it for holdMs and throws away the keys typed meanwhile. Leaves the
// banner on the screen.
void ShowTitle(screen::Screen& screen, pagedisp::PageDisplay& pages, int holdMs, rules::RandomGenerator& sounds);

// Clears the screen and writes the farewell line; the program's end, with
// status 0.
screen::Ending Farewell(screen::Screen& screen, const pagedisp::ColourScheme& scheme);

}  // namespace kemi::shell
