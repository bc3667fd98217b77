/*
 * Polls the cache loader once per frame and switches the label's object only when the answer
 * differs from the last one applied; with no loader assigned the note is hidden.
 */
#include "base_map/OfflineMapNote.h"

#include "platform/engine/SceneObject.h"

namespace QUVO_Base {

void OfflineMapNote::Start() {
    if (platform::Text* text = label.Get()) {
        text->sceneObject().SetActive(false);
    }
}

void OfflineMapNote::Update() {
    const MapTileCacheLoader* loader = cacheLoader.Get();
    const bool shown = loader != nullptr && loader->isShowingStoredMap();
    if (shown != shown_) {
        Show(shown);
    }
}

void OfflineMapNote::Show(bool shown) {
    shown_ = shown;
    if (platform::Text* text = label.Get()) {
        text->sceneObject().SetActive(shown);
    }
}

}  // namespace QUVO_Base
