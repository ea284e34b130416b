#pragma once
// A folder of templates T0.skene ... T<n-1>.skene in which each places the next three times: the
// object count of a copy grows threefold with every template, so the first nests too deep and the
// middle ones make more objects than a scene may have. Removed with the folder.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempPath.h"

namespace scenes_test {

class TemplateChain {
public:
    explicit TemplateChain(const std::string& name, int length = 25) : dir_(tests::UniqueTempPath(name)) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "Templates");
        for (int k = 0; k < length; ++k) {
            std::ofstream out(dir_ / "Templates" / ("T" + std::to_string(k) + ".skene"));
            out << "{ \"objects\": [ { \"name\": \"T" << k << "\"";
            if (k + 1 < length) {
                const std::string next =
                    "{\"template\": \"Assets/Templates/T" + std::to_string(k + 1) + ".skene\"}";
                out << ", \"children\": [ " << next << ", " << next << ", " << next << " ]";
            }
            out << " } ] }\n";
        }
    }
    ~TemplateChain() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    TemplateChain(const TemplateChain&) = delete;
    TemplateChain& operator=(const TemplateChain&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace scenes_test
