// The title banner with its fanfare, and the farewell.
#pragma once

#include <array>
#include <string_view>

#include "pagedisp/pagedisp.h"
#include "screen/random.h"

namespace kemi::shell {

constexpr int BannerLines = 22;
constexpr int BannerWidth = 67;
// The banner as written (UTF-8); shown in code page 437.
extern const std::array<std::string_view, BannerLines> Banner;

// Shows the banner, plays the fanfare (its last note drawn from sounds),
// holds it for holdMs and throws away the keys typed meanwhile. Leaves the
// banner on the screen.
void ShowTitle(pagedisp::PageDisplay& pages, int holdMs, screen::RandomGenerator& sounds);

// Clears the screen, writes the farewell line and ends the program with
// status 0.
[[noreturn]] void Farewell(const pagedisp::ColourScheme& scheme);

}  // namespace kemi::shell
