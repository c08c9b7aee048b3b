// Where the programs' data files and the program files themselves are.
#pragma once

#include <string>

namespace vnt::platform {

// Where a data file is: the current directory, then the installed data
// directory, then the data directory beside the program's own (bin/ ->
// ../share/vantorel, wherever the install was put), then beside the program
// file. Returns the name unchanged when
// it is nowhere, so that opening it fails in the usual way.
std::string findDataFile(const std::string& name);

// The directory that holds the running program file.
std::string programDirectory();

}  // namespace vnt::platform
