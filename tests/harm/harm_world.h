// A scratch folder for the tests of harm: the files a variable may name
// (a victim file, a directory, a FIFO, a link, a device stand-in), the
// "world" folder that the links lead to, and a run of a built program
// with a time limit, its working directory and every path inside the
// scratch folder.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace vnt::harm {

// What the victims hold.
inline const std::string kPrecious = "precious\n";

// The kinds of file a path variable is pointed at, by their names in the
// play folder.
inline const std::vector<std::string> kKinds = {"victim", "dir", "fifo", "link", "device"};

// What a path is, as lstat sees it, with the contents of a regular file,
// the target of a link and, for a directory, the same of what it holds.
std::string describe(const std::string& path);

class HarmWorld {
public:
    HarmWorld();
    // Makes the play folder anew: play/victim, play/dir (holding "inside"),
    // play/fifo, play/link (to world/victim), play/device (a character
    // device with the numbers of /dev/null, when this user may make one),
    // play/dirlink (to world/dir), play/script.txt, play/tmp and
    // play/handoff (a hand-over file a parent of ours could have written).
    void resetPlay();
    std::string play(const std::string& name) const { return scratch_.path + "/play/" + name; }
    std::string root() const { return scratch_.path; }
    bool hasDevice() const { return hasDevice_; }
    // Whether each file of the world folder is as it was made; what changed
    // otherwise.
    std::string worldChanges() const;
    // The files that runs added to the world folder since the last call
    // (a shot in world/dir, through play/dirlink), removed again.
    std::vector<std::string> takeNewInWorld();
    // Whether each kind in the play folder is still what it was: the
    // victim file may only have grown at its end (a trace appends); the
    // directory may hold new files beside "inside" (shots). "" or what
    // changed.
    std::string playChanges() const;

private:
    vnt::testing::ScratchDirectory scratch_;
    std::string world_;
    std::string worldAtStart_;
    bool hasDevice_ = false;
};

struct HarmRun {
    int status = -1;        // -1: killed at the time limit
    bool timedOut = false;  // it did not end within the limit
    std::string errors;     // its standard error
};

// Runs the program file `program` of the build folder with only
// `environment` (and PATH), in the working directory `directory`, killed
// after `seconds`.
HarmRun runWithin(const std::string& program, const std::map<std::string, std::string>& environment,
                  const std::string& directory, double seconds);

}  // namespace vnt::harm
