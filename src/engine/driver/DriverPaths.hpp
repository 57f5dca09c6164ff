#pragma once
// Reading and writing values through driver paths such as
// "LevelManager.ArrowTrigger[1].shown" or "GameTime@(/Level/Timer).Seconds".

#include <string>

#include <nlohmann/json.hpp>

#include "platform/Component.hpp"
#include "platform/SceneObject.hpp"

namespace sc {

class Material;
class Asset;

/// Where a path walk arrived.
struct PathValue {
  enum Kind { None, Object, Comp, Slot, Mat, Property } kind = None;
  SceneObject* object = nullptr;
  Component* component = nullptr;
  void* slot = nullptr;            // Slot: field storage
  const TypeDesc* type = nullptr;  // Slot: its type
  Material* material = nullptr;
  std::string property;  // Property: a built-in property name
  nlohmann::json value;  // Property: its value when read
};

/// Walks `path` from the current scene; throws DriverError when it does not resolve.
PathValue walkPath(const std::string& path);
/// The printable value of a walk result.
nlohmann::json printValue(const PathValue& v);
/// Writes `text` (driver value syntax) at `path`; throws DriverError.
void writePath(const std::string& path, const std::string& text);
/// Resolves a REF (TYPE, TYPE@(PATH) or (PATH)) to a component or object.
PathValue resolveRef(const std::string& ref);
/// Parses a driver value: number, true/false, word, "quoted text", (PATH).
nlohmann::json parseValueText(const std::string& text);
/// A float as the shortest decimal that reads back as the same float.
nlohmann::json floatJson(float f);

}  // namespace sc
