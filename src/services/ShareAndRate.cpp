/*
 * Pays coins for sharing a link and sends it as plain text through a chooser. The coins are stored
 * before the routine starts, so they do not depend on the share going through.
 */
#include "services/ShareAndRate.hpp"

#include "menu/MainMenuScript.hpp"
#include "platform/Checked.hpp"
#include "platform/Services.hpp"
#include "services/AndroidShare.hpp"

void ShareAndRate::OnAndroidTextSharingClick() {
  if (!sc::app().networkReachable()) return;
  // The addition stops at the integer limit instead of wrapping round.
  sc::store().writeInt("TotalSP", sc::saturatingAdd(sc::store().readInt("TotalSP"), 50));
  startRoutine(ShareAndroidText());
  if (MainMenuScript* menu = MainMenuScript::Instance.get()) menu->Add50();
}

sc::Routine ShareAndRate::ShareAndroidText() {
  co_await sc::wait::endOfFrame();
  sc::JavaRef intent = share::newIntent();
  share::call(intent, "setAction", {share::intentField("ACTION_SEND")});
  share::call(intent, "setType", {std::string("text/plain")});
  share::call(intent, "putExtra", {share::intentField("EXTRA_SUBJECT"), subject});
  share::call(intent, "putExtra", {share::intentField("EXTRA_TEXT"), URL});
  // Off Android the intent is null: the calls above did nothing, and there is nothing to offer a
  // chooser for.
  if (!intent) co_return;
  sc::JavaValue chooser =
      sc::android().callStatic("android.content.Intent", "createChooser", {intent, std::string("Share Via")});
  share::startActivity(chooser);
}

SC_REGISTER(ShareAndRate) {
  SC_FIELD(subject);
  SC_FIELD(URL);
  SC_METHOD(OnAndroidTextSharingClick);
  SC_METHOD(ShareAndroidText);
}
