#pragma once
// Shares this app's store page as text, and opens store pages.

#include <string>

#include "platform/Component.hpp"

class ShareGameLink : public sc::Component {
  SC_COMPONENT(ShareGameLink)
 public:
  std::string subject;       // set at creation to this app's store page
  std::string ShareMessage;  // set at creation to this app's store page

  void onCreate() override;

  /// Sends the store page as a text intent.
  void Share();
  /// Opens this app's store page.
  void RateUs();
  /// Does nothing.
  void More();
  /// Opens the store page of the app with package identifier `link`.
  void CustomLink(std::string link);
};
