/*
 * Imitates on the desktop the few Java classes needed to share text or a picture and to quit.
 * Callers reach it through create, getStatic and callStatic, which hand out objects that take
 * further calls by name. An intent is filled by its setters, may be wrapped in a chooser, and ends
 * in startActivity, which turns it into JSON, records and emits it, then passes it to handOver for
 * the desktop's own result. Requests outside this set are mostly logged as warnings and give an
 * empty value.
 */
#include "engine/android/DesktopAndroid.hpp"

#include <SDL.h>

#include <memory>
#include <utility>

#include "engine/core/EventSink.hpp"

namespace sc {

using nlohmann::json;

namespace {

constexpr const char* kIntentClass = "android.content.Intent";
constexpr const char* kUriClass = "android.net.Uri";

// Null when the value holds no string; otherwise it points into v, so it is valid only while v
// lives unchanged.
const std::string* textOf(const JavaValue& v) { return std::get_if<std::string>(&v); }

/// android.net.Uri: an address parsed from text.
class DesktopUri : public JavaObject {
 public:
  explicit DesktopUri(std::string text) : text_(std::move(text)) {}
  std::string className() const override { return kUriClass; }
  JavaValue call(std::string_view name, const std::vector<JavaValue>&) override {
    if (name == "toString") return text_;
    return {};
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

/// android.content.Intent: an action, a type and extras in the order put.
class DesktopIntent : public JavaObject, public std::enable_shared_from_this<DesktopIntent> {
 public:
  explicit DesktopIntent(DesktopAndroid& bridge) : bridge_(bridge) {}
  std::string className() const override { return kIntentClass; }

  // Setters need the exact argument count and a text first argument. Any other unmatched call is
  // logged and returns an empty value, so a chained call gets no intent back.
  JavaValue call(std::string_view name, const std::vector<JavaValue>& args) override {
    const std::string* first = args.empty() ? nullptr : textOf(args[0]);
    if (name == "setAction" && args.size() == 1 && first) {
      action = *first;
    } else if (name == "setType" && args.size() == 1 && first) {
      type = *first;
    } else if (name == "putExtra" && args.size() == 2 && first) {
      put(*first, args[1]);
    } else if (name == "getAction" && args.empty()) {
      return action;
    } else if (name == "getType" && args.empty()) {
      return type;
    } else {
      bridge_.unknown("android.content.Intent has no method " + std::string(name) + " taking " +
                      std::to_string(args.size()) + " such argument(s)");
      return {};
    }
    // shared_from_this needs an owning shared_ptr, so intents have to be made with make_shared, as
    // create and callStatic do.
    return JavaRef(shared_from_this());  // Android's setters return the intent itself
  }

  // A key put again keeps its place in the list and takes the new value.
  void put(const std::string& key, const JavaValue& v) {
    for (auto& e : extras)
      if (e.first == key) {
        e.second = v;
        return;
      }
    extras.emplace_back(key, v);
  }
  // The pointer leads into extras, so a later put may invalidate it.
  const JavaValue* extra(std::string_view key) const {
    for (auto& e : extras)
      if (e.first == key) return &e.second;
    return nullptr;
  }

  std::string action;
  std::string type;
  std::vector<std::pair<std::string, JavaValue>> extras;

 private:
  DesktopAndroid& bridge_;
};

/// The host player activity.
class DesktopActivity : public JavaObject {
 public:
  explicit DesktopActivity(DesktopAndroid& bridge) : bridge_(bridge) {}
  std::string className() const override { return kHostActivityClass; }
  JavaValue call(std::string_view name, const std::vector<JavaValue>& args) override {
    if (name == "startActivity" && args.size() == 1) {
      bridge_.startActivity(args[0]);
    } else {
      bridge_.unknown(std::string(kHostActivityClass) + " has no method " + std::string(name) + " taking " +
                      std::to_string(args.size()) + " argument(s)");
    }
    return {};
  }

 private:
  DesktopAndroid& bridge_;
};

// Declared early because an intent's extras may hold another intent: intentJson and valueJson call
// each other.
json valueJson(const JavaValue& v);

// The text of an address's path with its %XX escapes read back; a broken escape stays as it is.
std::string percentDecoded(const std::string& text) {
  auto hex = [](char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : -1;
  };
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so a trailing "%2" is copied unchanged. "%20" gives 2
    // * 16 + 0 = 32, a space.
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      // With the loop's own increment this passes the whole escape, so decoded output is not
      // decoded again: "%2541" becomes "%41", not "A".
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

json intentJson(const DesktopIntent& intent) {
  json extras = json::object();
  for (auto& [k, v] : intent.extras) extras[k] = valueJson(v);
  return {{"action", intent.action}, {"type", intent.type}, {"extras", extras}};
}

json valueJson(const JavaValue& v) {
  if (auto* i = std::get_if<int32_t>(&v)) return *i;
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  // An address becomes its text, an intent a nested object, and another object its class name. A
  // null reference fails all three tests and falls through to JSON null.
  if (auto* r = std::get_if<JavaRef>(&v)) {
    if (auto* uri = dynamic_cast<DesktopUri*>(r->get())) return uri->text();
    if (auto* in = dynamic_cast<DesktopIntent*>(r->get())) return intentJson(*in);
    if (*r) return (*r)->className();
  }
  return nullptr;
}

const std::pair<const char*, const char*> kIntentFields[] = {
    {"ACTION_SEND", DesktopAndroid::kActionSend},     {"ACTION_CHOOSER", DesktopAndroid::kActionChooser},
    {"EXTRA_STREAM", DesktopAndroid::kExtraStream},   {"EXTRA_TEXT", DesktopAndroid::kExtraText},
    {"EXTRA_SUBJECT", DesktopAndroid::kExtraSubject}, {"EXTRA_TITLE", DesktopAndroid::kExtraTitle},
    {"EXTRA_INTENT", DesktopAndroid::kExtraIntent},
};

}  // namespace

// The single activity made here is what each read of currentActivity returns. It keeps a reference
// to this bridge, as intents do, so neither may be called once the bridge is gone.
DesktopAndroid::DesktopAndroid(AppControl& app, Log& log)
    : app_(app), log_(log), activity_(std::make_shared<DesktopActivity>(*this)) {}

// When this is false, create, getStatic and callStatic return empty results without logging a
// warning.
bool DesktopAndroid::available() const { return app_.platform() == PlatformKind::Android; }

void DesktopAndroid::unknown(const std::string& what) { log_.warning("Android bridge: " + what); }

JavaRef DesktopAndroid::create(std::string_view className, const std::vector<JavaValue>& args) {
  if (!available()) return nullptr;
  if (className == kIntentClass) {
    auto intent = std::make_shared<DesktopIntent>(*this);
    // One text argument sets the action. Other arguments are only warned about, and the caller
    // still gets an intent with an empty action.
    if (args.size() == 1 && textOf(args[0]))
      intent->action = *textOf(args[0]);
    else if (!args.empty())
      unknown("android.content.Intent has no constructor taking these arguments");
    return intent;
  }
  unknown("class " + std::string(className) + " cannot be created on the desktop");
  return nullptr;
}

JavaValue DesktopAndroid::getStatic(std::string_view className, std::string_view field) {
  if (!available()) return {};
  // An Intent field not in the table drops through to the warning below.
  if (className == kIntentClass)
    for (auto& [name, value] : kIntentFields)
      if (field == name) return std::string(value);
  if (className == kHostActivityClass && field == "currentActivity") return activity_;
  unknown("class " + std::string(className) + " has no static field " + std::string(field));
  return {};
}

JavaValue DesktopAndroid::callStatic(std::string_view className, std::string_view method,
                                     const std::vector<JavaValue>& args) {
  if (!available()) return {};
  if (className == kUriClass && method == "parse" && args.size() == 1 && textOf(args[0]))
    return JavaRef(std::make_shared<DesktopUri>(*textOf(args[0])));
  if (className == kIntentClass && method == "createChooser" && args.size() == 2 && textOf(args[1])) {
    auto* target = std::get_if<JavaRef>(&args[0]);
    if (target && dynamic_cast<DesktopIntent*>(target->get())) {
      auto chooser = std::make_shared<DesktopIntent>(*this);
      chooser->action = kActionChooser;
      // Stores the reference, not a copy, so changes made to the target after wrapping still show
      // when the chooser is started.
      chooser->put(kExtraIntent, *target);
      chooser->put(kExtraTitle, args[1]);
      return JavaRef(chooser);
    }
  }
  if (className == "java.lang.System" && method == "exit" && args.size() == 1 &&
      std::holds_alternative<int32_t>(args[0])) {
    // The engine commits the store's writes before the process ends.
    app_.quit(std::get<int32_t>(args[0]));
    return {};
  }
  unknown("class " + std::string(className) + " has no static method " + std::string(method) +
          " taking these " + std::to_string(args.size()) + " argument(s)");
  return {};
}

void DesktopAndroid::startActivity(const JavaValue& value) {
  auto* ref = std::get_if<JavaRef>(&value);
  auto* intent = ref ? dynamic_cast<DesktopIntent*>(ref->get()) : nullptr;
  if (!intent) {
    unknown("startActivity needs an android.content.Intent");
    return;
  }
  json event;
  // A chooser is unwrapped so that the event describes the intent inside it, with the title under
  // "chooser": a send intent titled "Share" is reported with the send action and "chooser":
  // "Share". A plain intent, or a chooser holding no intent, is reported as itself with a null
  // "chooser".
  const JavaValue* inner = intent->action == kActionChooser ? intent->extra(kExtraIntent) : nullptr;
  auto* innerRef = inner ? std::get_if<JavaRef>(inner) : nullptr;
  auto* wrapped = innerRef ? dynamic_cast<DesktopIntent*>(innerRef->get()) : nullptr;
  if (wrapped) {
    event = intentJson(*wrapped);
    const JavaValue* title = intent->extra(kExtraTitle);
    event["chooser"] = title ? valueJson(*title) : json(nullptr);
  } else {
    event = intentJson(*intent);
    event["chooser"] = nullptr;
  }
  started_.push_back(event);
  emitEvent(json{{"intent", event}});
  handOver(event);
}

void DesktopAndroid::handOver(const json& intent) {
  const json& extras = intent["extras"];
  // A missing or non-text extra reads as an empty string.
  auto text = [&](const char* key) {
    return extras.contains(key) && extras[key].is_string() ? extras[key].get<std::string>() : std::string();
  };
  DesktopShare share;
  // Goes up by one with each hand-over, so two identical shares still differ.
  share.serial = last_.serial + 1;
  share.chooser = intent["chooser"].is_string() ? intent["chooser"].get<std::string>() : std::string();
  share.text = text(kExtraText);
  // A stream decides the kind even when text is present; that text is kept in the share but does
  // not reach the clipboard.
  if (extras.contains(kExtraStream)) {
    share.kind = DesktopShare::Kind::Picture;
    share.path = text(kExtraStream);
    if (share.path.rfind("file://", 0) == 0) share.path = percentDecoded(share.path.substr(7));
    share.notice = "Picture saved: " + share.path;
  } else {
    share.kind = DesktopShare::Kind::Text;
    // Without a window there is no clipboard to reach.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetClipboardText(share.text.c_str());
    share.notice = "Copied to the clipboard: " + share.text;
  }
  last_ = std::move(share);
}

}  // namespace sc
