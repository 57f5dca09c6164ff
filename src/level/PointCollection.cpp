/*
 * Shows the first point of a row, hides the others and makes the first the arrow's target, then
 * keeps a sign's texture scrolling. Index and the target are static, so a newly created collection
 * resets Index for all.
 */
#include "level/PointCollection.hpp"

#include "platform/Asset.hpp"
#include "platform/Checked.hpp"
#include "platform/SceneObject.hpp"

int32_t PointCollection::Index = 0;
sc::Ref<sc::SceneObject> PointCollection::ArrowRotationTarget;

namespace {
constexpr float kScrollStep = 0.02f;  // s between sign steps
}  // namespace

void PointCollection::onCreate() {
  ofset1 = 0;
  Index = 0;
  for (size_t i = 0; i < Points.size(); ++i) {
    sc::SceneObject* point = sc::entry(Points, static_cast<int64_t>(i), "Points");
    if (i == 0) {
      sc::show(point);
      ArrowRotationTarget = point;
    } else {
      sc::hide(point);
    }
  }
  SC_GIVEN(Sign1);  // the sign's scrolling is skipped without it
  scheduleRepeating("offsettaling", kScrollStep, kScrollStep);
}

void PointCollection::offsettaling() {
  // Falls by 0.1 a step until just below -100, then jumps to 1.0: about 1010 steps, or 20 s.
  if (ofset1 >= -100.0f)
    ofset1 -= 0.1f;
  else
    ofset1 = 1.0f;
  if (Sign1) Sign1->setTextureOffset(sc::Material::kMainTex, {ofset1, 0.0f});
}

SC_REGISTER(PointCollection) {
  SC_FIELD(Points);
  SC_STATIC(Index);
  SC_STATIC(ArrowRotationTarget);
  SC_FIELD(Sign1);
  SC_FIELD(ofset1);
  SC_METHOD(offsettaling);
}
