/*
 * Maps a layout position to a pivot on the rectangle. Awake makes sure there is a rectangle, and
 * the pivot is set again on start and on every enable, so a layoutPos written directly to the
 * field is picked up then.
 */
#include "pelmolib/SizeFixedBase.h"

#include <array>

#include "platform/core/Exceptions.h"

namespace PelmoLib::Views {

namespace {

// Row by row from the top, where y is 1: index 5 is row 1, column 2, the middle of the right edge.
constexpr std::array<platform::Vector2, 9> kPivots{{
    {0.0f, 1.0f},
    {0.5f, 1.0f},
    {1.0f, 1.0f},
    {0.0f, 0.5f},
    {0.5f, 0.5f},
    {1.0f, 0.5f},
    {0.0f, 0.0f},
    {0.5f, 0.0f},
    {1.0f, 0.0f},
}};

}  // namespace

void SizeFixedBase::SetLayoutPosition(int value) {
    layoutPos = value;
    UpdateLayoutPos();
}

void SizeFixedBase::UpdateLayoutPos() {
    if (rectTrans && layoutPos >= 0 && layoutPos < static_cast<int>(kPivots.size())) {
        rectTrans->SetPivot(kPivots[static_cast<std::size_t>(layoutPos)]);
    }
}

void SizeFixedBase::Awake() {
    if (!rectTrans) {
        rectTrans = dynamic_cast<platform::RectTransform*>(&transform());
    }
    if (!rectTrans) {
        throw platform::NullReferenceException("RectTransform is null");
    }
    UpdateLayoutPos();
}

void SizeFixedBase::Start() { UpdateLayoutPos(); }

void SizeFixedBase::OnEnable() { UpdateLayoutPos(); }

}  // namespace PelmoLib::Views
