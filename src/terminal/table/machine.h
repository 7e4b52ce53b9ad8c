// What the table needs of the machine: its addresses, the QR library
// (loaded only when a QR code is drawn), where the web site and the
// server's module are, and the links file of a running host. Platform
// code: the rules it feeds are in links.h and site_request.h.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "table/links.h"

namespace kemi::table {

// A new table code from the system's random source (getrandom); nothing
// when it cannot give one.
std::optional<std::string> NewTableCode();

// The machine's IPv4 and IPv6 addresses on interfaces that are up (IPv6
// link-local ones left out: a link cannot name them without a zone).
std::vector<Address> MachineAddresses();

// The QR code of text from libqrencode, loaded on first use; nothing with
// the reason when the library is not there or cannot encode it.
std::optional<QrModules> EncodeQr(const std::string& text, std::string& problem);

// How this terminal can draw a QR code: UTF-8 (as the locale says, or
// utf8), colours where standard output is a terminal that has them.
QrLook TerminalQrLook(bool utf8);

// Where the web site and the server's module may be, in order: the site
// from KEMI_WEB_SITE alone when it is set; else build-web beside the build
// folder, then the installed data folders found from the executable, then
// the one the build was configured with (dataDir, libDir).
std::vector<std::filesystem::path> SitePlaces(const std::filesystem::path& dataDir);
std::vector<std::filesystem::path> ModulePlaces(const std::filesystem::path& libDir);
// The first place that holds the site (its follower page), or nothing.
std::optional<std::filesystem::path> FindSite(const std::vector<std::filesystem::path>& places);

// The links file's text in folder, read without following a link and at
// most MaxLinksFileBytes; nothing when there is none to read.
std::optional<std::string> ReadLinksFileIn(const std::filesystem::path& folder);

}  // namespace kemi::table
