// The places the terminal front end finds from its surroundings: the
// executable's folder, and the user's folders the environment names.
#pragma once

#include <filesystem>

namespace kemi::terminal {

// The folder of the running executable; empty when it cannot be told.
std::filesystem::path ExecutableFolder();

// The user's folder of a kind: variable (such as XDG_STATE_HOME) when it is
// absolute (a relative one is to be ignored), else $HOME/underHome (such as
// .local/state) when HOME is absolute; empty otherwise.
std::filesystem::path UserFolder(const char* variable, const char* underHome);

}  // namespace kemi::terminal
