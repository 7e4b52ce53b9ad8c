// The table's links and QR code as the host prints them, and the links
// file that --table-link reads back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/links.h"

namespace kemi::test {
namespace {

using table::Address;

// Checks how a table's addresses and its code become links, how a QR code's modules become
// terminal text, and how a list of links goes to a file's text and back. The tests stand alone and
// share only this code string. Since it is part of every link built here, the expected links can
// be written out in full.
constexpr char Code[] = "k3v9x0a1b2c3d4e5f6";

TEST(Links, OnePerAddressTheReachableFirst) {
    const std::vector<Address> addresses = {
        {"127.0.0.1", false, true}, {"192.168.1.20", false, false}, {"::1", true, true},
        {"2001:db8::20", true, false}, {"192.168.1.20", false, false},
    };
    const std::vector<std::string> links = table::TableLinks(addresses, 8032, Code);
    EXPECT_EQ(links, (std::vector<std::string>{
                         "http://192.168.1.20:8032/t/k3v9x0a1b2c3d4e5f6/",
                         "http://[2001:db8::20]:8032/t/k3v9x0a1b2c3d4e5f6/",
                         "http://127.0.0.1:8032/t/k3v9x0a1b2c3d4e5f6/",
                         "http://[::1]:8032/t/k3v9x0a1b2c3d4e5f6/",
                     }));
    EXPECT_EQ(table::QrLink(addresses, 8032, Code), links.front());
    // Loopback alone: its link is the one to show.
    EXPECT_EQ(table::QrLink({{"127.0.0.1", false, true}}, 18040, Code), "http://127.0.0.1:18040/t/k3v9x0a1b2c3d4e5f6/");
}

TEST(Links, TheQrCodeInHalfBlocksWithItsQuietZone) {
    // A 2 x 2 code: dark, light / light, dark.
    const table::QrModules modules{2, {true, false, false, true}};
    // One line of text covers two rows of modules, so the code's own two rows share the second
    // line: dark over light becomes the upper half block, light over dark the lower one.
    const std::string plain = table::QrText(modules, {true, false});
    // 6 x 6 with the quiet zone: three lines of six.
    EXPECT_EQ(plain, "      \n  \u2580\u2584  \n      \n");
    const std::string coloured = table::QrText(modules, {true, true});
    EXPECT_EQ(coloured.substr(0, 10), "\x1b[30;107m ");
    EXPECT_NE(coloured.find("\x1b[0m\n"), std::string::npos);
    // Without half blocks each row has its own line and each module is two characters wide, so 6 x
    // 6 modules make six lines of twelve.
    EXPECT_EQ(table::QrText(modules, {false, false}), std::string(12, ' ') + "\n" + std::string(12, ' ') + "\n" +
                                                          "    ##      \n" + "      ##    \n" + std::string(12, ' ') +
                                                          "\n" + std::string(12, ' ') + "\n");
    EXPECT_EQ(table::QrText({3, {true}}, {true, false}), "");  // not a square of modules
}

TEST(Links, TheLinksFileReadsBackAndNothingElseDoes) {
    const std::vector<std::string> links = {"http://192.168.1.20:8032/t/k3v9x0a1b2c3d4e5f6/",
                                            "http://[::1]:8032/t/k3v9x0a1b2c3d4e5f6/"};
    EXPECT_EQ(table::ReadLinksFile(table::LinksFileText(links)), links);
    // A refusal must cover the whole text: a missing final newline, another scheme, no /t/ part, a
    // control character, no closing slash, or one byte over the limit.
    for (const std::string& bad :
         {std::string(""), std::string("http://a/t/x/"), std::string("ftp://a/t/x/\n"), std::string("http://a/x/\n"),
          std::string("http://a/t/x/\x1b[2J\n"), std::string("http://a/t/x\n"),
          std::string(table::MaxLinksFileBytes + 1, '\n')})
        EXPECT_FALSE(table::ReadLinksFile(bad)) << bad;
}

TEST(Links, WhatTheHostPrints) {
    const std::string text = table::LinksText({"http://192.168.1.20:8032/t/k3v9x0a1b2c3d4e5f6/"}, "QR\n");
    EXPECT_EQ(text, "The table's link: open it on each device at the table.\n"
                    "  http://192.168.1.20:8032/t/k3v9x0a1b2c3d4e5f6/\nQR\n");
}

}  // namespace
}  // namespace kemi::test
