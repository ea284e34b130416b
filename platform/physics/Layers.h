#pragma once
// Physics layers: up to 32 named layers, each collider on one of them, and masks of layers that
// a ray cast answers to. The names come from assets/layers.json so level designers and code
// agree on them ("Ground" is the walkable ground, "Raycast" the colliders the hand can pick).

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/AssetError.h"

namespace platform::json {
class Document;
}

namespace platform::physics {

inline constexpr int kMaxLayers = 32;

// A bad layers file, or a layer name that the loaded table does not define. It is an AssetError,
// so tools that report bad data files report a bad layers file the same way.
class LayerError : public AssetError {
public:
    using AssetError::AssetError;
};

// A set of layers, one bit per layer index.
struct LayerMask {
    std::uint32_t bits = 0;

    static constexpr LayerMask None() { return {0}; }
    static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
    // The mask of one layer; an index outside 0..31 gives the empty mask.
    static constexpr LayerMask Of(int layer) {
        return layer >= 0 && layer < kMaxLayers ? LayerMask{std::uint32_t{1} << layer} : None();
    }

    constexpr bool Contains(int layer) const { return (bits & Of(layer).bits) != 0; }
    constexpr LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
    constexpr bool operator==(const LayerMask&) const = default;

    // The mask of the named layers of the current table (see SetCurrentLayers); throws
    // LayerError naming the first unknown name.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

// The names of the layers by index, as read from a layers file.
class LayerTable {
public:
    // Reads a layers file: a JSON list of {"index": 0..31, "name": "..."} entries, indices and
    // names each used once. Throws LayerError "file:line:column: field: problem".
    static LayerTable Load(const std::filesystem::path& file);
    // The same from text already read; `fileLabel` names the source in errors.
    static LayerTable Parse(std::string_view text, std::string_view fileLabel);

    LayerTable() = default;

    // The index of the named layer, or -1 when no layer has that name (names are case-sensitive).
    int LayerIndex(std::string_view name) const;
    // The name of the layer at `index`, or empty when that index has no layer.
    const std::string& LayerName(int index) const;

    // The mask of the named layers; throws LayerError naming the first unknown name.
    LayerMask Mask(std::initializer_list<std::string_view> names) const;
    LayerMask Mask(std::span<const std::string> names) const;

    // Where the table came from, for error messages.
    const std::string& Source() const { return source_; }

private:
    static LayerTable FromDocument(const json::Document& doc);
    LayerMask MaskOf(std::string_view name) const;

    std::string source_;
    std::vector<std::string> names_ = std::vector<std::string>(kMaxLayers);
};

// The table the game's code looks names up in. The application loads assets/layers.json into it
// at start-up; using it before then is a LayerError, so a missing load shows at once.
void SetCurrentLayers(LayerTable table);
const LayerTable& CurrentLayers();
// Loads a layers file and makes it the current table.
void LoadCurrentLayers(const std::filesystem::path& file);

// The index of the named layer in the current table, or -1 when it has none.
int LayerIndex(std::string_view name);

}  // namespace platform::physics
