#pragma once

#include "base_map/MapTileCacheLoader.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"

namespace QUVO_Base {

// The small note on the map that says the map shows stored tiles because the network is not answering: the label's
// object is active exactly while the cache loader says so. Its text is the string of kTextKey.
class OfflineMapNote : public platform::Component {
  public:
    static constexpr const char* kTextKey = "Txt_Map_Offline";

    platform::Ref<MapTileCacheLoader> cacheLoader;
    platform::Ref<platform::Text> label;

  protected:
    void Start() override;
    void Update() override;

  private:
    void Show(bool shown);

    bool shown_ = false;
};

}  // namespace QUVO_Base
