#include <gtest/gtest.h>
#include "screen/screen.h"
#include "support/program.h"
TEST(Screen, Builds) { kemi::test::ScriptedConsole c; kemi::test::FreshProgram(c); SUCCEED(); }
