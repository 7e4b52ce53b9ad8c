// The table code: the secret in every link of a table, which lets in only
// the devices the host has shown the link to. Lowercase letters and digits
// (read aloud and typed without doubt, and what a kept turn may hold).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kemi::table {

// 18 of 36 symbols: 93 bits, short enough that a link fits the smallest
// QR code that holds it.
constexpr std::size_t TableCodeLength = 18;

// A code from random bytes, each byte below 252 giving a symbol (the rest
// are passed over, so that every symbol is as likely); nothing when the
// bytes run out first. The machine's side draws the bytes (NewTableCode).
std::optional<std::string> TableCodeFrom(std::span<const std::uint8_t> random);

// Whether given is the code: the time taken depends on the code's length
// alone, never on where the two first differ.
bool SameCode(std::string_view given, std::string_view code);

}  // namespace kemi::table
