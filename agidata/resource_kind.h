#pragma once

#include <array>
#include <cstddef>

namespace agidata {

// The four kinds of resource, in the order of the directories in every source, of the
// extraction loop and of the lister's kind letters.
enum class ResourceKind { Logic = 0, Picture = 1, View = 2, Sound = 3 };

inline constexpr std::size_t kResourceKindCount = 4;

inline constexpr std::array<ResourceKind, kResourceKindCount> kResourceKinds = {
    ResourceKind::Logic, ResourceKind::Picture, ResourceKind::View, ResourceKind::Sound};

constexpr std::size_t index_of(ResourceKind kind) {
    return static_cast<std::size_t>(kind);
}

}  // namespace agidata
