// JSON text written piece by piece without a library, for the web page
// (whose build counts every byte) and the table's feed.
#pragma once

#include <string>
#include <string_view>

namespace kemi::text {

// What a JSON string does with the bytes from 0x7f on: keeps them as they
// are (UTF-8 text), or writes each as \u00XX (text of single bytes, read
// back one character a byte).
enum class BeyondAscii { AsIs, Escaped };

// A JSON string: the text between double quotes, with what JSON asks
// escaped; the bytes from 0x7f on as beyond says.
void AppendJsonString(std::string& out, std::string_view text, BeyondAscii beyond = BeyondAscii::AsIs);

}  // namespace kemi::text
