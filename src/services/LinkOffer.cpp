/*
 * Dims a button whose link cannot be opened. At creation it passes the button's click bindings to
 * links::addressOf and tests the addresses it gets.
 */
#include "services/LinkOffer.hpp"

#include "platform/PushButton.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Services.hpp"
#include "services/Links.hpp"

void LinkOffer::onCreate() {
  sc::PushButton* button = object() ? object()->find<sc::PushButton>() : nullptr;
  if (!button) {
    sc::log().warning("LinkOffer on " + (object() ? object()->path() : std::string("?")) +
                      " finds no button");
    return;
  }
  for (const sc::Binding& b : button->onClick) {
    const std::optional<std::string> address = links::addressOf(b);
    if (!address || sc::app().canOpen(*address)) continue;  // no link (the click sound), or a good one
    // One dead link is enough to dim the whole button; the bindings after it are not looked at.
    button->interactable = false;
    button->reason = kUnavailable;
    sc::log().line("link not offered: " + object()->path() + " would open \"" + *address + "\"");
    return;
  }
}

SC_REGISTER(LinkOffer) {}
