/*
 * Times whole engine frames over a scene in which each object adds 1 to its own y angle per frame;
 * the scene is built before the timed loop.
 */
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

using namespace platform;

namespace {

class Spinner : public Component {
  protected:
    void Update() override { transform().SetLocalEulerAngles({0, angle_ += 1.0f, 0}); }

  private:
    float angle_ = 0;
};

// One frame over a scene of `objects` objects, ten children per parent, each with a per-frame component.
void BM_FrameWithSpinningObjects(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.scene();
    Transform* parent = nullptr;
    for (int i = 0; i < state.range(0); ++i) {
        // With 1000 objects, i = 0, 10, 20 and so on become 100 roots, and the nine objects after
        // each root its children.
        SceneObject& object = scene.CreateObject("o", i % 10 == 0 ? nullptr : parent);
        object.AddComponent<Spinner>();
        if (i % 10 == 0) {
            parent = &object.transform();
        }
    }
    for (auto _ : state) {
        engine.RunFrame(1.0 / 30.0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithSpinningObjects)->Arg(1000)->Arg(10000);

}  // namespace
