/*
 * Keeps one audio source and its clips for the whole process, so sounds can be played without an
 * instance. Until Initialize has run, playing does nothing.
 */
#include "pelmolib/SoundController.h"

#include <utility>

namespace PelmoLib::Views {
namespace {

struct State {
    std::shared_ptr<platform::IAudioSource> source;
    SoundController::Clips clips;
};

// Built on first use, so it does not depend on the initialization order of other statics.
State& Current() {
    static State state;
    return state;
}

}  // namespace

void SoundController::Initialize(std::shared_ptr<platform::IAudioSource> src, Clips clips) {
    Current() = State{std::move(src), std::move(clips)};
}

void SoundController::PlayOneShot(AudioType clipType) {
    auto& state = Current();
    const auto clip = state.clips.find(clipType);
    if (state.source && clip != state.clips.end()) {
        state.source->PlayOneShot(clip->second);
    }
}

}  // namespace PelmoLib::Views
