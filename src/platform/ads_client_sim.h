// Timings, texts and widget names of the simulated "Vantor Ads" network behind makeSimulatedAdsClient.
//
// How the simulation behaves:
// - Every request logs "Vantor Ads: <kind> request for <unit>"; a request while one of the same advert is in
//   flight is answered by that one. The answer (and every other event) waits in a queue for pump().
// - The banner shows once its advert has loaded, unless Hide() was called; a tap on it raises opening and
//   leaving the application, and closed kBannerVisitSeconds later (the player comes back).
// - An interstitial shows once per load; its card's close button raises closed, a tap on the card raises
//   leaving the application. An advert object that its owner has dropped raises nothing more.
// - The rewarded video counts down kVideoSeconds; when it runs out the card closes itself and raises
//   rewarded ("hint", 1) and then closed. The close button ends it early with closed only.
// - While a card shows, the back key is its own: it closes an interstitial as the close button does, and a
//   playing video ignores it.
#pragma once

namespace tw::vantor {

// Engine seconds from a load request to its answer.
inline constexpr double kBannerLoadSeconds = 0.5;
inline constexpr double kInterstitialLoadSeconds = 1.0;
inline constexpr double kRewardedLoadSeconds = 1.5;
// Length of the rewarded video: the reward is granted when it has run this long.
inline constexpr double kVideoSeconds = 5.0;
// How long the player "visits" the advertiser after tapping the banner, before its closed event.
inline constexpr double kBannerVisitSeconds = 1.0;

// The message of every failed load in Fail mode, and of a load with an empty unit identifier.
inline constexpr const char* kNoFillMessage = "No fill: the simulated network refused the request";
inline constexpr const char* kNoUnitMessage = "Invalid request: the ad unit identifier is empty";

// The reward of a watched video.
inline constexpr const char* kRewardType = "hint";
inline constexpr double kRewardAmount = 1;

// UI layer of every advert view: above every scene's canvases, so they are drawn last and take touches first.
inline constexpr int kAdLayer = 100;

// Canvas units the banner takes along the bottom of the screen, across its full width.
inline constexpr float kBannerHeight = 160;

// Names of the advert widgets (scripts `click` them).
inline constexpr const char* kBannerView = "AdBannerView";
inline constexpr const char* kInterstitialView = "AdInterstitialView";
inline constexpr const char* kInterstitialClose = "AdInterstitialClose";
inline constexpr const char* kVideoView = "AdVideoView";
inline constexpr const char* kVideoCountdown = "AdVideoCountdown";
inline constexpr const char* kVideoClose = "AdVideoClose";

}  // namespace tw::vantor
