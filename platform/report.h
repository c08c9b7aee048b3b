// Reports on standard error, for whoever started the program: the programs
// and libraries above the host say what went wrong through here and write
// no terminal themselves.
#pragma once

#include <string>
#include <string_view>

namespace vnt::platform {

// Writes the line and a newline on standard error, at once, with its
// control bytes shown as printableText shows them.
void report(std::string_view line);

// The text with its control bytes shown as \xNN, for messages.
std::string printableText(std::string_view text);

}  // namespace vnt::platform
