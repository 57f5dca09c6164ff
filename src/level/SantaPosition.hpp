#pragma once
// Start placement of the player's cart: one table per campaign mode.

#include <cstdint>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/SceneObject.hpp"

class SantaPosition : public sc::Component {
  SC_COMPONENT(SantaPosition)
 public:
  /// The placement component of the current scene; set at creation.
  static sc::Ref<SantaPosition> Instance;

  sc::Transform* Santa = nullptr;           // the cart being placed
  sc::SceneObject* PlayerParent = nullptr;  // the cart object to place
  int32_t getLevel = 0;
  int32_t getLevel2 = 0;

  void onCreate() override;
  void onFirstRun() override;

  /// Places the cart at the start of Delivery level `getLevel` (1-20; others leave it).
  void SetSantaPosition(int32_t getLevel);
  /// Places the cart at the start of Parking level `getLevel2` (1-20; others leave it).
  void SetSantaPosition2(int32_t getLevel2);

  /// A start placement: world x and z in scene units, heading in degrees (0 faces +z).
  struct Placement {
    float x, z, heading;
  };
  /// The start height of every level, scene units.
  static constexpr float kStartHeight = -0.273f;
  /// The Delivery placement of level `level` (1-20).
  static Placement deliveryPlacement(int32_t level);
  /// The Parking placement of level `level` (1-20).
  static Placement parkingPlacement(int32_t level);

 private:
  void place(int32_t level, Placement (*table)(int32_t));
};
