#pragma once
// The web addresses the game's link operations open, from the build's settings, and the one a
// button bound to a link operation opens (for LinkOffer).

#include <optional>
#include <string>
#include <string_view>

#include "platform/Reflection.hpp"

namespace links {

/// The store page of the app `packageId` ("storeAppPage" followed by it).
std::string storePage(std::string_view packageId);
/// This app's own store page.
std::string ownStorePage();
/// The developer's store page ("developerPage").
std::string developerPage();
/// The privacy-policy page ("privacyPolicy").
std::string privacyPage();
/// The address the link operation of `binding` opens (its argument taken as it is bound; empty
/// when the settings have none); nothing when `binding` calls no link operation.
std::optional<std::string> addressOf(const sc::Binding& binding);

}  // namespace links
