// Starting another program: directly (no shell), with its arguments passed as they are.
#pragma once

#include <string>
#include <vector>

namespace qv {

// Starts the executable at the native path with the given arguments (argv[0] is the path);
// the child inherits the environment (with the "NAME=value" entries given added or replaced)
// and the current folder. Returns its process id, or -1 when it cannot be started (missing,
// not executable).
long StartProcess(const std::string& nativePath, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment = {});

}  // namespace qv
