#pragma once

#include <stdexcept>
#include <string>

namespace qorvin {

// A failure reported by the file system, carrying its message (path and reason).
class FileSystemError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace qorvin
