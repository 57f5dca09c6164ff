#pragma once
#include <string>
#include <string_view>

namespace sc {

enum class AdResult { Failed, Skipped, Finished };

/// Receives the ads service's callbacks, on the main thread.
class AdsListener {
 public:
  virtual ~AdsListener() = default;
  virtual void onAdReady(std::string_view placement) = 0;
  virtual void onAdError(std::string_view message) = 0;
  virtual void onAdStart(std::string_view placement) = 0;
  virtual void onAdFinish(std::string_view placement, AdResult result) = 0;
};

/// The video ads service.
class AdsService {
 public:
  virtual ~AdsService() = default;
  virtual void addListener(AdsListener* l) = 0;
  virtual void removeListener(AdsListener* l) = 0;
  virtual bool isInitialized() const = 0;
  /// Initializes with a game identifier (7 digits) and the test-mode flag.
  virtual void initialize(std::string_view gameId, bool testMode) = 0;
  /// Whether placement `placement` ("rewardedVideo", "video") has a video ready.
  virtual bool isReady(std::string_view placement) const = 0;
  /// Shows the default (interstitial) placement.
  virtual void show() = 0;
  /// Shows placement `placement`.
  virtual void show(std::string_view placement) = 0;
};

}  // namespace sc
