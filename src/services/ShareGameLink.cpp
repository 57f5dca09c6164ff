/*
 * Sends this app's web store address as plain text through an Android send intent, and opens store
 * pages on the device. onCreate must run before Share, since it fills the texts that Share sends.
 */
#include "services/ShareGameLink.hpp"

#include "platform/Services.hpp"
#include "services/AndroidShare.hpp"
#include "services/Links.hpp"

void ShareGameLink::onCreate() {
  // The web form of the store page opens for whoever receives the text.
  subject = sc::config().text("storeAppPageWeb") + sc::app().packageId();
  ShareMessage = subject;
}

void ShareGameLink::Share() {
  sc::JavaRef intent = share::newIntent();
  share::call(intent, "setAction", {share::intentField("ACTION_SEND")});
  share::call(intent, "setType", {std::string("text/plain")});
  share::call(intent, "putExtra", {share::intentField("EXTRA_SUBJECT"), subject});
  share::call(intent, "putExtra", {share::intentField("EXTRA_TITLE"), subject});
  share::call(intent, "putExtra", {share::intentField("EXTRA_TEXT"), ShareMessage});
  // newIntent gives null off Android: the calls above then do nothing and no activity is started.
  if (intent) share::startActivity(intent);
}

// Uses the storeAppPage setting, not the storeAppPageWeb address that Share sends.
void ShareGameLink::RateUs() { sc::app().openAddress(links::ownStorePage()); }

void ShareGameLink::More() {}

void ShareGameLink::CustomLink(std::string link) { sc::app().openAddress(links::storePage(link)); }

SC_REGISTER(ShareGameLink) {
  SC_FIELD(subject);
  SC_FIELD(ShareMessage);
  SC_METHOD(Share);
  SC_METHOD(RateUs);
  SC_METHOD(More);
  SC_METHOD(CustomLink);
}
