#include "level/PointCollection.hpp"

#include "platform/Asset.hpp"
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
    if (i == 0) {
      Points[i]->show();
      ArrowRotationTarget = Points[i];
    } else {
      Points[i]->hide();
    }
  }
  scheduleRepeating("offsettaling", kScrollStep, kScrollStep);
}

void PointCollection::offsettaling() {
  if (ofset1 >= -100.0f) ofset1 -= 0.1f;
  else ofset1 = 1.0f;
  Sign1->setTextureOffset(sc::Material::kMainTex, {ofset1, 0.0f});
}

SC_REGISTER(PointCollection) {
  SC_FIELD(Points);
  SC_STATIC(Index);
  SC_STATIC(ArrowRotationTarget);
  SC_FIELD(Sign1);
  SC_FIELD(ofset1);
  SC_METHOD(offsettaling);
}
