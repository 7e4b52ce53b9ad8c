// What the page's hands give the program: browser keys as the terminal's
// key codes, taps as keys, and the console told when an answer is typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pages/main_screen.h"
#include "pagedisp/pagedisp.h"
#include "screen/screen.h"
#include "shell/commands.h"
#include "support/program.h"
#include "support/scripted_console.h"
#include "web/page_input.h"
#include "web/page_view.h"

namespace kemi::test {
namespace {

using web::KeyForBrowserKey;
using web::KeyModifiers;

TEST(BrowserKeyTest, KeysGiveTheTerminalsCodes) {
    struct Case {
        const char* key;
        int code;
    };
    // The codes as the terminal gives them (the keys table of the design).
    const Case cases[] = {
        {"Enter", 13},     {"Escape", 27},    {"Backspace", 8}, {"Tab", 9},      {" ", 32},
        {"a", 'a'},        {"Z", 'Z'},        {"~", '~'},       {"0", '0'},      {"F1", 187},
        {"F10", 196},      {"Home", 199},     {"ArrowUp", 200}, {"PageUp", 201}, {"ArrowLeft", 203},
        {"ArrowRight", 205}, {"End", 207},    {"ArrowDown", 208}, {"PageDown", 209}, {"Insert", 210},
        {"Delete", 211},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(KeyForBrowserKey(c.key, {}), std::optional<screen::KeyCode>(c.code));
    }
    EXPECT_EQ(KeyForBrowserKey("Tab", {.shift = true}), std::optional<screen::KeyCode>(143));
    EXPECT_EQ(KeyForBrowserKey("A", {.shift = true}), std::optional<screen::KeyCode>('A'));
}

TEST(BrowserKeyTest, WhatTheTerminalDropsAndTheBrowsersChordsGiveNothing) {
    for (const char* key : {"F11", "F12", "Shift", "Control", "CapsLock", "Unidentified", "Dead", "Clear", "", "é",
                            "\x7f", "\t"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(KeyForBrowserKey(key, {}), std::nullopt);
    }
    EXPECT_EQ(KeyForBrowserKey("r", {.ctrl = true}), std::nullopt);
    EXPECT_EQ(KeyForBrowserKey("ArrowLeft", {.alt = true}), std::nullopt);
    EXPECT_EQ(KeyForBrowserKey("F1", {.meta = true}), std::nullopt);
}

class TapTest : public ::testing::Test {
protected:
    // The name of the command a tap there runs.
    std::optional<std::string> CommandOfTap(int col, int row) {
        const auto key = web::TapKey(screen.view, col, row);
        const auto binding = key ? shell::CommandFor(*key) : std::nullopt;
        if (!binding) return std::nullopt;
        return std::string(binding->command);
    }
    ScriptedConsole console;
    screen::Screen screen{console};
    pagedisp::PageDisplay pages{pagedisp::ColourScheme::Colour()};
};

TEST_F(TapTest, ATapOnTheLegendRunsTheCommandItNames) {
    movement::DrawMainScreen(screen, pages.scheme);
    movement::DrawChart(screen, pages.scheme, movement::TurnAt({}, 1));
    struct Case {
        int col, row;
        const char* command;
    };
    // The legend's upper line answers on rows 1 and 2, its lower on 3 and 4.
    const Case cases[] = {
        {5, 2, "previous impulse"}, {2, 1, "previous impulse"}, {7, 2, "next impulse"},
        {14, 1, "next impulse"},    {21, 2, "next impulse"},    {22, 2, "add speeds"},
        {40, 1, "add speeds"},      {50, 2, "dice"},           {63, 1, "dice"},
        {70, 2, "weapons"},        {80, 1, "weapons"},        {1, 3, "next movement"},
        {12, 4, "next movement"},   {30, 3, "remove speeds"},   {56, 4, "internal damage"},
        {75, 3, "help"},           {80, 4, "help"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "column " << c.col << ", row " << c.row);
        EXPECT_EQ(CommandOfTap(c.col, c.row), std::optional<std::string>(c.command));
    }
    // Off the legend a tap on the main screen does nothing.
    for (const auto& [col, row] : std::vector<std::pair<int, int>>{{1, 5}, {40, 9}, {20, 19}, {80, 25}}) {
        SCOPED_TRACE(::testing::Message() << "column " << col << ", row " << row);
        EXPECT_EQ(web::TapKey(screen.view, col, row), std::nullopt);
    }
}

TEST_F(TapTest, OnAnyOtherScreenATapIsTheSpaceBar) {
    pagedisp::StartPage(pages, "One die", pages.scheme.SchemeYellow, pages.scheme.SchemeRed);
    screen.view.showing = screen::Showing::Dice;
    pagedisp::ShowPage(screen, pages);
    EXPECT_EQ(web::TapKey(screen.view, 5, 2), std::optional<screen::KeyCode>(' '));
    EXPECT_EQ(web::TapKey(screen.view, 40, 12), std::optional<screen::KeyCode>(' '));
    // A box over the main screen is not the main screen, whatever of the
    // legend it leaves in sight.
    movement::DrawMainScreen(screen, pages.scheme);
    screen.OpenWindow(20, 9, 60, 17, 10, 5);
    screen.view.showing = screen::Showing::MessageBox;
    EXPECT_EQ(web::TapKey(screen.view, 5, 2), std::optional<screen::KeyCode>(' '));
}

TEST_F(TapTest, AClickOnTheLegendIsItsEntryAndNothingElsewhereOrOnOtherScreens) {
    movement::DrawMainScreen(screen, pages.scheme);
    movement::DrawChart(screen, pages.scheme, movement::TurnAt({}, 1));
    // A click gives what a tap gives on the legend...
    for (int row = 1; row <= 4; ++row) {
        for (int col = 1; col <= screen::ScreenCols; ++col) {
            SCOPED_TRACE(::testing::Message() << "column " << col << ", row " << row);
            EXPECT_EQ(web::LegendKey(screen.view, col, row), web::TapKey(screen.view, col, row));
        }
    }
    // ... and nothing off it, where the button keeps its own meaning.
    EXPECT_EQ(web::LegendKey(screen.view, 40, 12), std::nullopt);
    EXPECT_EQ(web::LegendKey(screen.view, 40, 5), std::nullopt);
    // Nor on a page, where a tap is the Space bar.
    pagedisp::StartPage(pages, "One die", pages.scheme.SchemeYellow, pages.scheme.SchemeRed);
    screen.view.showing = screen::Showing::Dice;
    pagedisp::ShowPage(screen, pages);
    EXPECT_EQ(web::LegendKey(screen.view, 50, 2), std::nullopt);
}

// A console that notes, at every wait for input, whether the view asks a
// question and where its answer cursor is.
class AnswerConsole : public ScriptedConsole {
public:
    std::optional<screen::InputEvent> Poll(int timeoutMs) override {
        if (timeoutMs != 0) askedAtWaits.push_back(ShownView().question);
        return ScriptedConsole::Poll(timeoutMs);
    }
    std::vector<std::optional<screen::AskedQuestion>> askedAtWaits;
};

TEST(AnswerWantedTest, TheViewCarriesTheQuestionWhileAnAnswerIsTyped) {
    for (const bool oneKey : {false, true}) {
        SCOPED_TRACE(oneKey ? "a one-key question" : "a line");
        AnswerConsole console;
        screen::Screen screen(console);
        console.Keys("12").Key(screen::keys::Enter).Key('y');
        pagedisp::PageDisplay pages;
        if (oneKey) {
            screen.GotoXY(30, 12);
            EXPECT_EQ(pagedisp::AskKey(screen, pages, "YN"), 'Y');
        } else {
            pagedisp::StartPage(pages, "Speeds?", 7, 0);
            EXPECT_EQ(pagedisp::AskLine(screen, pages, pagedisp::Question{10, "0123456789"}).text, "12");
        }
        ASSERT_FALSE(console.askedAtWaits.empty());
        for (const auto& asked : console.askedAtWaits) {
            ASSERT_TRUE(asked);
            EXPECT_EQ(asked->allowed, oneKey ? "YN" : "0123456789");
            EXPECT_EQ(asked->width, oneKey ? 1 : 10);
        }
        // The answer cursor follows the typing: after the question's first
        // column it stands one further for each character taken.
        const auto& first = *console.askedAtWaits.front();
        EXPECT_EQ(first.col, oneKey ? 30 : 36);
        EXPECT_EQ(first.row, oneKey ? 12 : 14);
        if (!oneKey) {
            EXPECT_EQ(console.askedAtWaits.back()->col, 38);
        }
        EXPECT_EQ(screen.view.question, std::nullopt);
    }
}

// ---- The view the page is given ------------------------------------------------

TEST(PageViewTest, TheViewAsThePageReadsIt) {
    screen::View view;
    view.showing = screen::Showing::SpeedEntry;
    view.question = screen::AskedQuestion{64, "1234567890 ", false, 9, 14};
    view.leftTurn = movement::TurnAt({}, 7);
    view.leftTurn->speeds[5] = view.leftTurn->speeds[10] = true;
    EXPECT_EQ(web::PageView(view),
              "{\"showing\":\"speed entry\",\"question\":{\"width\":64,\"allowed\":\"1234567890 \","
              "\"upperCase\":false,\"col\":9,\"row\":14},\"turn\":{\"impulse\":0,\"speeds\":[],\"ended\":false},"
              "\"leftTurn\":{\"impulse\":7,\"speeds\":[5,10]}}");
    view = screen::View{};
    view.showing = screen::Showing::MainChart;
    view.turn = movement::TurnAt({}, 32);
    view.turn.speeds[32] = true;
    view.turn.end = movement::TurnEnd::Finished;
    EXPECT_EQ(web::PageView(view),
              "{\"showing\":\"main chart\",\"question\":null,\"turn\":{\"impulse\":32,\"speeds\":[32],"
              "\"ended\":true},\"leftTurn\":null}");
    // Characters a JSON string must escape, and bytes beyond ASCII.
    view.question = screen::AskedQuestion{2, std::string("\"\\\x01\xe9", 4), true, 1, 1};
    EXPECT_NE(web::PageView(view).find("\"allowed\":\"\\\"\\\\\\u0001\\u00e9\""), std::string::npos)
        << web::PageView(view);
}

TEST(PageViewTest, TheKeysThatAskAQuestionOnTheMainChart) {
    screen::View chart;
    chart.showing = screen::Showing::MainChart;
    for (const screen::KeyCode key : std::initializer_list<screen::KeyCode>{'D', 'd', 'I', 'W', 'A', 'R', '+', '-', screen::keys::Ins, screen::keys::Del,
                                      screen::keys::Esc, screen::keys::F2, screen::keys::LeftButton})
        EXPECT_TRUE(web::KeyAsks(chart, key)) << int{key};
    for (const screen::KeyCode key : std::initializer_list<screen::KeyCode>{' ', 'x', 'L', 'h', screen::keys::F1, screen::keys::Enter, screen::keys::Left, '5'})
        EXPECT_FALSE(web::KeyAsks(chart, key)) << int{key};
    // Elsewhere a key goes on from a page, or is typed: none asks.
    screen::View page = chart;
    page.showing = screen::Showing::Dice;
    EXPECT_FALSE(web::KeyAsks(page, 'D'));
}

}  // namespace
}  // namespace kemi::test
