// Refusing scenes of templates that each place the next three times (25 of them): the first nests
// too deep, a middle one makes more objects than a scene may have. `skyhand validate` reads every
// template on its own, so it meets the middle ones too; each should be refused about as fast as the
// game refuses a level that places the first.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/json/AssetError.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/SceneParser.h"
#include "tests/scenes/TemplateChain.h"

namespace {

void Refuse(benchmark::State& state, const char* name) {
    const scenes_test::TemplateChain chain("skyhand-nesting-bench");
    const platform::AssetRoot root(chain.dir());
    const platform::ComponentRegistry registry;
    const platform::AssetFile file = root.Resolve(std::string("Assets/Templates/") + name + ".skene");
    for (auto _ : state) {
        platform::SceneParser parser(root, registry);
        try {
            parser.Parse(file);
            state.SkipWithError("the scene was read");
        } catch (const platform::AssetError&) {
        }
    }
}

void BM_RefuseNestedTooDeep(benchmark::State& state) {
    Refuse(state, "T0");
}
void BM_RefuseTooManyObjects(benchmark::State& state) {
    Refuse(state, "T8");
}
BENCHMARK(BM_RefuseNestedTooDeep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseTooManyObjects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
