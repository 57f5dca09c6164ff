/*
 * Finds the buttons that a key should press and writes the key's tag onto their objects.
 * tagKeyButtons walks the object tree from parent to children, and for a PushButton component
 * keyTagOf reduces its onClick calls to a single tag, looked up in the keyOperations table. Calls
 * outside the table are ignored, while two different tags on one object throw a LayoutError that
 * gives its path.
 */
#include "KeyTags.hpp"

namespace scenegen {

const std::vector<KeyOperation>& keyOperations() {
  static const std::vector<KeyOperation> ops = {
      {"Resume", "Back"},
      {"NoExit", "Back"},
      {"BackRateUs", "Back"},
      {"BackMode", "Back"},
      {"BackMode1", "Back"},
      {"BackMode2", "Back"},
      {"BackLevelSelect", "Back"},
      {"BackCartSelection", "Back"},
      {"BackSpin", "Back"},
      {"Close", "Back"},
      {"Back", "Back"},
      {"Pause", "Pause"},
      // With nothing to go back from, Esc on the main menu asks whether to leave.
      {"Exit", "Leave"},
      {"RecieveCall", "Answer"},
      {"BusyCall", "Decline"},
      {"NextView", "Camera"},
      {"Camera", "Camera"},
      {"SoundOnButton", "Sound"},
      {"SoundOffButton", "Sound"},
      {"SoundOn", "Sound"},
      {"SoundOff", "Sound"},
      {"Recover", "Recover"},
  };
  return ops;
}

namespace {

std::string_view tagFor(std::string_view method) {
  for (const KeyOperation& op : keyOperations())
    if (op.method == method) return op.tag;
  // An empty view means the method belongs to no key; keyTagOf skips such a binding.
  return {};
}

// The key tag the bindings of `button` (a PushButton component) ask for; empty when none.
std::string keyTagOf(const json& button, const std::string& where) {
  std::string tag;
  if (!button.contains("onClick") || !button["onClick"].is_array()) return tag;
  for (const json& b : button["onClick"]) {
    if (!b.is_object() || !b.contains("call") || !b["call"].is_string()) continue;
    std::string_view t = tagFor(b["call"].get_ref<const std::string&>());
    if (t.empty()) continue;
    // Several calls are fine while they share a tag: "Resume" with "Close" gives "Back", but
    // "Pause" with "Close" throws.
    if (!tag.empty() && tag != t)
      throw LayoutError(where + ": the button calls operations of two keys ('" + tag + "' and '" +
                        std::string(t) + "')");
    tag = t;
  }
  return tag;
}

}  // namespace

void tagKeyButtons(json& objects, const std::string& where) {
  if (!objects.is_array()) return;
  for (json& o : objects) {
    if (!o.is_object()) continue;
    const std::string path = where + "/" + o.value("name", std::string("?"));
    // The tag is written once the components are read: a key added to the object moves them.
    std::string tag;
    if (o.contains("components") && o["components"].is_array())
      for (const json& c : o["components"]) {
        if (!c.is_object() || c.value("type", std::string()) != "PushButton") continue;
        std::string t = keyTagOf(c, path);
        if (t.empty()) continue;
        // A tag already equal to the button's passes, so tagging the same objects twice changes
        // nothing.
        std::string mine = o.value("tag", std::string());
        if (!mine.empty() && mine != t)
          throw LayoutError(path + ": tagged '" + mine + "' but its button is for the key of '" + t + "'");
        if (!tag.empty() && tag != t)
          throw LayoutError(path + ": the button calls operations of two keys ('" + tag + "' and '" + t + "')");
        tag = t;
      }
    if (!tag.empty()) o["tag"] = tag;
    // Children are visited even when the parent has no button, and the path grows by one name per
    // level.
    if (o.contains("children")) tagKeyButtons(o["children"], path);
  }
}

}  // namespace scenegen
