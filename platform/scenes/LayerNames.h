#pragma once
// The layer names scene files may give an object ("layer": "Ground"), read from the assets
// folder's layers.json: a list of {"index": 0..31, "name": "..."}. The physics module reads the
// same file, so the names and numbers agree.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scenes/AssetRoot.h"

namespace platform {

class LayerNames {
public:
    // Without a layers.json only "Default" (0) exists. A malformed file is an AssetError.
    static LayerNames Load(const AssetRoot& root);

    std::optional<int> Index(std::string_view name) const;
    // The name of a layer index; empty for an index no layer has.
    std::string Name(int index) const;
    // The names, in index order, for error hints.
    std::string List() const;

private:
    std::vector<std::pair<int, std::string>> layers_;
};

}  // namespace platform
