/*
 * Builds the game's web addresses from the build's settings and tells which one a button's binding
 * would open. addressOf looks up the bound method's name in a table and calls the matching rule
 * with the binding's text argument.
 */
#include "services/Links.hpp"

#include "platform/Services.hpp"

namespace links {

std::string storePage(std::string_view packageId) {
  return sc::config().text("storeAppPage") + std::string(packageId);
}

std::string ownStorePage() { return storePage(sc::app().packageId()); }

std::string developerPage() { return sc::config().text("developerPage"); }

std::string privacyPage() { return sc::config().text("privacyPolicy"); }

std::optional<std::string> addressOf(const sc::Binding& binding) {
  if (!binding.method) return std::nullopt;
  const std::string& name = binding.method->name;
  // Null when the argument is not text; CustomLink and InHouseAd then give an empty address, which
  // still counts as a link, unlike nullopt.
  const std::string* text = std::get_if<std::string>(&binding.arg);
  // Every operation that opens a page, by the name it is bound under.
  struct Rule {
    std::string_view method;
    std::string (*address)(const std::string* arg);
  };
  static const Rule kRules[] = {
      {"More", [](const std::string*) { return developerPage(); }},
      {"RateUsButton", [](const std::string*) { return ownStorePage(); }},
      {"RateUs", [](const std::string*) { return ownStorePage(); }},
      {"RateUsUP", [](const std::string*) { return ownStorePage(); }},
      {"PrivacyPolicy", [](const std::string*) { return privacyPage(); }},
      {"CustomLink", [](const std::string* arg) { return arg ? storePage(*arg) : std::string(); }},
      {"InHouseAd", [](const std::string* arg) { return arg ? *arg : std::string(); }},
      {"OtherApp1", [](const std::string*) { return storePage(sc::config().text("otherApp1")); }},
      {"OtherApp2", [](const std::string*) { return storePage(sc::config().text("otherApp2")); }},
      {"OtherApp3", [](const std::string*) { return storePage(sc::config().text("otherApp3")); }},
  };
  // Only the method name is compared, whatever class it belongs to, so a new link operation needs
  // its own row above to be noticed by LinkOffer.
  for (const Rule& r : kRules)
    if (name == r.method) return r.address(text);
  return std::nullopt;
}

}  // namespace links
