// The advertising client: banner, interstitial and rewarded video over a simulated ad network.
// Events are queued and delivered on the main thread when the engine pumps the client each frame.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tw {

class Engine;

struct AdRequest {};  // built by the request builder with no options

struct AdEventArgs {
  std::string message;  // failure events
  std::string type;     // reward events
  double amount = 0;    // reward events
};

using AdHandler = std::function<void(const void* sender, const AdEventArgs& args)>;
using AdEvent = std::vector<AdHandler>;

enum class AdSize { SmartBanner };  // full-width adaptive
enum class AdPosition { Bottom };

class BannerView {
 public:
  virtual ~BannerView() = default;
  AdEvent OnAdLoaded, OnAdFailedToLoad, OnAdOpening, OnAdClosed, OnAdLeavingApplication;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  AdEvent OnAdLoaded, OnAdFailedToLoad, OnAdOpening, OnAdClosed, OnAdLeavingApplication;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
};

class RewardBasedVideoAd {
 public:
  virtual ~RewardBasedVideoAd() = default;
  AdEvent OnAdLoaded, OnAdFailedToLoad, OnAdOpening, OnAdStarted, OnAdRewarded, OnAdClosed, OnAdLeavingApplication;
  virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
};

class AdsClient {
 public:
  virtual ~AdsClient() = default;
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual RewardBasedVideoAd& RewardBasedVideoInstance() = 0;
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
  static AdRequest BuildRequest() { return {}; }
  // Delivers the events that are due, on the calling (main) thread; called once per frame.
  virtual void pump() = 0;
  // Engine seconds until pump() has something to deliver or show; infinity when nothing is pending.
  virtual double secondsToNextEvent() const = 0;
};

// How the simulated network behaves: every load succeeds after a short delay, or every load fails.
enum class AdNetworkMode { Simulated, Fail };

// A client over the simulated network; its adverts are drawn as persistent UI objects of `engine`.
std::unique_ptr<AdsClient> makeSimulatedAdsClient(Engine& engine, AdNetworkMode mode);

}  // namespace tw
