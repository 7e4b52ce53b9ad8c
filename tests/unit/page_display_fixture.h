// The fixture of the page display and message box tests: a new program on a
// new console for each test (and for each case of a table), its pages in the
// colour scheme so that every colour can be told apart.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "pagedisp/colour_scheme.h"
#include "pagedisp/pagedisp.h"
#include "screen/screen.h"
#include "support/program.h"
#include "support/scripted_console.h"

namespace kemi::test {

class ColourProgramTest : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }
    virtual void Restart() {
        console = ScriptedConsole{};
        screen = screen::Screen(console);
        pages = pagedisp::PageDisplay{pagedisp::ColourScheme::Colour()};
    }
    // Scripts one key or mouse event.
    void Press(bool mouse, std::uint8_t code) {
        if (mouse) {
            console.Mouse(code);
        } else {
            console.Key(code);
        }
    }
    ScriptedConsole console;
    screen::Screen screen{console};
    pagedisp::PageDisplay pages;
};

}  // namespace kemi::test
