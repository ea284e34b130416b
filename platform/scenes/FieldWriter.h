#pragma once
// Writes a component's (or any record's) editor fields out as JSON, in the shape FieldReader
// reads, so tools can show or dump what an object holds.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Archive.h"

namespace platform {

class FieldWriter final : public Archive {
public:
    // Names the target of a live reference ("hero_1/Character"); by default an object's name
    // and, for a component, its type after a "/".
    using ReferenceNamer = std::function<std::string(const Object&)>;

    explicit FieldWriter(ReferenceNamer namer = {});

    // The fields of `source` as a JSON object.
    template <class T>
    static nlohmann::ordered_json Write(T& source, ReferenceNamer namer = {}) {
        FieldWriter writer(std::move(namer));
        source.Fields(writer);
        return writer.Result();
    }
    const nlohmann::ordered_json& Result() const { return root_; }

    bool IsLoading() const override { return false; }
    void Value(std::string_view name, bool& v) override { Put(name, v); }
    void Value(std::string_view name, int& v) override { Put(name, v); }
    void Value(std::string_view name, float& v) override { Put(name, v); }
    void Value(std::string_view name, std::string& v) override { Put(name, v); }
    void Value(std::string_view name, Vector2& v) override { Put(name, {v.x, v.y}); }
    void Value(std::string_view name, Vector3& v) override { Put(name, {v.x, v.y, v.z}); }
    void Value(std::string_view name, Vector4& v) override { Put(name, {v.x, v.y, v.z, v.w}); }
    void Value(std::string_view name, Color& v) override { Put(name, {v.r, v.g, v.b, v.a}); }
    void Reference(std::string_view name, const RefField& ref) override;
    void Enum(std::string_view name, int& value, std::span<const std::string_view> names) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override { open_.pop_back(); }
    void BeginList(std::string_view name, std::size_t& count) override;
    void EndList() override { open_.pop_back(); }

private:
    nlohmann::ordered_json& Put(std::string_view name, nlohmann::ordered_json value);

    ReferenceNamer namer_;
    nlohmann::ordered_json root_ = nlohmann::ordered_json::object();
    std::vector<nlohmann::ordered_json*> open_;
};

}  // namespace platform
