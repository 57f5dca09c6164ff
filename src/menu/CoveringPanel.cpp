#include "menu/CoveringPanel.hpp"

#include <algorithm>

#include "platform/Checked.hpp"
#include "platform/SceneObject.hpp"

void CoveringPanel::onActivate() {
  sc::eachEntry(Covers, "CoveringPanel.Covers", [this](sc::SceneObject& o) {
    // Only what shows is put away, so the resume brings back no control the game had hidden itself.
    if (!o.shownSelf() || std::find(hidden_.begin(), hidden_.end(), &o) != hidden_.end()) return;
    o.hide();
    hidden_.push_back(&o);
  });
}

void CoveringPanel::onDeactivate() {
  for (sc::SceneObject* o : hidden_) o->show();
  hidden_.clear();
}

SC_REGISTER(CoveringPanel) { SC_FIELD(Covers); }
