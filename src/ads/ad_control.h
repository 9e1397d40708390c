// The advertising controller: keeps a banner, an interstitial and a rewarded video, logs every advert
// event and hands a watched video's reward to the screen that bound it.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ads_client.h"
#include "platform/object.h"

namespace tw {

// The three advert unit identifiers: defaults, each overridable by its environment variable
// (TROTTAWAY_AD_BANNER_UNIT, TROTTAWAY_AD_INTERSTITIAL_UNIT, TROTTAWAY_AD_REWARDED_UNIT; empty means unset).
struct AdUnitIds {
  std::string banner = "vantor-banner-0001";
  std::string interstitial = "vantor-interstitial-0001";
  std::string rewardedVideo = "vantor-rewarded-0001";
};
AdUnitIds adUnitIdsFromEnvironment();

class AdControl : public Component {
 public:
  static ControlSlot<AdControl> control;

  // All three stay empty when adverts are off (engine option "ads" is "off"): check before use.
  std::shared_ptr<BannerView> bannerView;
  std::shared_ptr<InterstitialAd> interstitial;
  RewardBasedVideoAd* rewardBasedVideo = nullptr;
  AdUnitIds unitIds;
  // Called once for each watched rewarded video; the first scene binds it to the hint reward, which is
  // credited whichever screen is open.
  std::function<void()> onVideoReward;

  // The first instance sets up the client (unless adverts are off); any later one destroys its object.
  void awake() override;
  void start() override;
  void update() override;  // pumps the client's events

  void ShowBannerAD();
  void RemoveBannerAD();
  void loadVantorAd();
  void showVantorAd();
  // True when a rewarded video is loaded and ready (false with no client).
  bool rewardedVideoReady() const;
  void showRewardedVideo();

  void HandleOnAdLoaded(const void* sender, const AdEventArgs& args);
  void HandleOnAdFailedToLoad(const void* sender, const AdEventArgs& args);
  void HandleOnAdOpened(const void* sender, const AdEventArgs& args);
  void HandleOnAdClosed(const void* sender, const AdEventArgs& args);
  void HandleOnAdLeavingApplication(const void* sender, const AdEventArgs& args);
  void HandleRewardBasedVideoLoaded(const void* sender, const AdEventArgs& args);
  void HandleRewardBasedVideoFailedToLoad(const void* sender, const AdEventArgs& args);
  void HandleRewardBasedVideoOpened(const void* sender, const AdEventArgs& args);
  void HandleRewardBasedVideoStarted(const void* sender, const AdEventArgs& args);
  void HandleRewardBasedVideoRewarded(const void* sender, const AdEventArgs& args);
  void HandleRewardBasedVideoClosed(const void* sender, const AdEventArgs& args);
  void HandleRewardBasedVideoLeftApplication(const void* sender, const AdEventArgs& args);

 private:
  void RewardAdEvent();
  void RequestRewardBasedVideo();
  std::unique_ptr<AdsClient> client_;
};

// Creates the advertising controller on its own scene object, as the first scene does.
GameObject& createAdControlObject(class Engine& engine);

}  // namespace tw
