/*
 * Writes math values as flat arrays without names, so readers depend on the order of the numbers,
 * such as x, y, z, w for a quaternion.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "platform/core/math/Color.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector2.h"
#include "platform/core/math/Vector3.h"

// Math values as compact JSON arrays for scene dumps.
namespace platform {

// The braces give an array, since nlohmann builds an object only from pairs led by a string.
inline nlohmann::json ToJson(Vector2 v) { return {v.x, v.y}; }
inline nlohmann::json ToJson(Vector3 v) { return {v.x, v.y, v.z}; }
inline nlohmann::json ToJson(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline nlohmann::json ToJson(const Color& c) { return {c.r, c.g, c.b, c.a}; }
inline nlohmann::json ToJson(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace platform
