#pragma once

#include <QList>

namespace qorvin {

enum class StreamUpdateKind { EntityCreated };

// One change to a resource, published in batches on a repository's update stream.
template <typename R> struct StreamUpdate {
    StreamUpdateKind kind;
    R resource;

    bool operator==(const StreamUpdate &) const = default;
};

} // namespace qorvin
