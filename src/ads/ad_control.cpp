// The advertising controller.
#include "ads/ad_control.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/ads_client_sim.h"
#include "platform/engine.h"

namespace tw {

// Runs a banner, an interstitial and a rewarded video through one simulated adverts client. The
// controller that claims the shared slot in awake creates the client, binds the rewarded video's
// handlers and requests the first video and banner; start then loads the first interstitial. Each
// update pumps the client, and the handlers log what happens, with the closing ones also loading
// the next advert. When the engine option turns adverts off no client is created, and the calls
// that request or show adverts do nothing.
ControlSlot<AdControl> AdControl::control;

namespace {

void overrideFromEnvironment(std::string& value, const char* variable) {
  // An empty variable counts as unset, so it cannot blank out the default id.
  if (const char* v = std::getenv(variable); v && *v) value = v;
}

// The engine option "ads": "sim" (also when unset), "fail", or "off" for no client at all.
std::optional<AdNetworkMode> networkMode(Engine& e) {
  // Both "off" and an unknown mode give no value, but only the unknown one is logged.
  auto it = e.options.find("ads");
  std::string mode = it == e.options.end() ? "sim" : it->second;
  if (mode == "sim") return AdNetworkMode::Simulated;
  if (mode == "fail") return AdNetworkMode::Fail;
  if (mode != "off") e.log.write("Unknown advertising mode '" + mode + "': adverts are off");
  return std::nullopt;
}

// The shortest decimal text that reads back as the same double: 1 -> "1", 2.5 -> "2.5".
std::string generalDecimal(double v) {
  char buf[64];
#ifdef __cpp_lib_to_chars
  // to_chars writes no terminating zero, so the string's length comes from the returned end
  // pointer.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
#else
  // A standard library without floating-point to_chars (emscripten's libc++): the fewest %g digits that read back.
  for (int digits = 1; digits <= 17; ++digits) {
    // For 2.5, one digit prints "2", which reads back as 2, so the loop goes on; two digits print
    // "2.5" and it stops. Seventeen digits are enough for any finite double to read back exactly.
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
#endif
}

}  // namespace

AdUnitIds adUnitIdsFromEnvironment() {
  AdUnitIds ids;
  overrideFromEnvironment(ids.banner, "TROTTAWAY_AD_BANNER_UNIT");
  overrideFromEnvironment(ids.interstitial, "TROTTAWAY_AD_INTERSTITIAL_UNIT");
  overrideFromEnvironment(ids.rewardedVideo, "TROTTAWAY_AD_REWARDED_UNIT");
  return ids;
}

void AdControl::awake() {
  // A second controller stops here, before it creates a client or requests any advert.
  if (!control.claim(*this)) return;
  engine().dontDestroyOnLoad(gameObject());
  // The ids must be read before the video and banner requests below, which pass them to the
  // client.
  unitIds = adUnitIdsFromEnvironment();
  auto mode = networkMode(engine());
  if (!mode) return;
  client_ = makeSimulatedAdsClient(engine(), *mode);
  client_->Initialize([] {});
  rewardBasedVideo = &client_->RewardBasedVideoInstance();
  // Needs rewardBasedVideo set by the line above, and comes before the first request so that no
  // event of that load goes unheard.
  RewardAdEvent();
  RequestRewardBasedVideo();
  engine().log.write("Vantor inited " + std::string(13, '-'));
  ShowBannerAD();
}

// Runs the first interstitial load; later ones start when an advert closes or when showVantorAd
// finds none ready.
void AdControl::start() { loadVantorAd(); }

void AdControl::update() {
  if (client_) {
    client_->pump();
    // Asks for a frame by the time the client's next event is due, so that pump() gets to run
    // then.
    engine().requestFrameIn(client_->secondsToNextEvent());
  }
  // The banner strip spans the window's width, also after the window changes shape.
  if (GameObject* strip = engine().findAny(vantor::kBannerView))
    if (auto* r = strip->getComponent<UIRect>()) r->size.x = engine().canvasSize().x;
}

namespace {
using Handler = void (AdControl::*)(const void*, const AdEventArgs&);
// Adapts a member function to the handler type. The lambda keeps a plain pointer to the
// controller, which must therefore outlive every advert object holding the handler.
AdHandler bound(AdControl* self, Handler h) {
  return [self, h](const void* sender, const AdEventArgs& args) { (self->*h)(sender, args); };
}
}  // namespace

// The handlers are attached before LoadAd so that they also hear an event raised during the call.
// The banner shares them with the interstitial.
void AdControl::ShowBannerAD() {
  if (!client_) return;
  bannerView = client_->CreateBanner(unitIds.banner, AdSize::SmartBanner, AdPosition::Bottom);
  bannerView->OnAdLoaded.push_back(bound(this, &AdControl::HandleOnAdLoaded));
  bannerView->OnAdFailedToLoad.push_back(bound(this, &AdControl::HandleOnAdFailedToLoad));
  bannerView->OnAdOpening.push_back(bound(this, &AdControl::HandleOnAdOpened));
  bannerView->OnAdClosed.push_back(bound(this, &AdControl::HandleOnAdClosed));
  bannerView->OnAdLeavingApplication.push_back(bound(this, &AdControl::HandleOnAdLeavingApplication));
  bannerView->LoadAd(AdsClient::BuildRequest());
}

void AdControl::RemoveBannerAD() {
  if (bannerView) bannerView->Destroy();
}

// Makes a new interstitial on each call, which is why its handlers are bound here every time,
// whereas the rewarded video is one instance bound once.
void AdControl::loadVantorAd() {
  if (!client_) return;
  interstitial = client_->CreateInterstitial(unitIds.interstitial);
  interstitial->OnAdLoaded.push_back(bound(this, &AdControl::HandleOnAdLoaded));
  interstitial->OnAdFailedToLoad.push_back(bound(this, &AdControl::HandleOnAdFailedToLoad));
  interstitial->OnAdOpening.push_back(bound(this, &AdControl::HandleOnAdOpened));
  interstitial->OnAdClosed.push_back(bound(this, &AdControl::HandleOnAdClosed));
  interstitial->OnAdLeavingApplication.push_back(bound(this, &AdControl::HandleOnAdLeavingApplication));
  interstitial->LoadAd(AdsClient::BuildRequest());
}

// When no interstitial is ready, this call shows nothing and only starts a load, so the advert can
// appear on a later call at the earliest.
void AdControl::showVantorAd() {
  if (!client_) return;
  if (interstitial && interstitial->IsLoaded()) interstitial->Show();
  else loadVantorAd();
}

// Also false when adverts are off, because rewardBasedVideo is set only after a client has been
// made.
bool AdControl::rewardedVideoReady() const { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }

void AdControl::showRewardedVideo() {
  if (rewardedVideoReady()) rewardBasedVideo->Show();
}

// Call it once per video instance: the handlers are appended, so a second call would log each
// event twice and run onVideoReward twice for one video.
void AdControl::RewardAdEvent() {
  RewardBasedVideoAd& v = *rewardBasedVideo;
  v.OnAdLoaded.push_back(bound(this, &AdControl::HandleRewardBasedVideoLoaded));
  v.OnAdFailedToLoad.push_back(bound(this, &AdControl::HandleRewardBasedVideoFailedToLoad));
  v.OnAdOpening.push_back(bound(this, &AdControl::HandleRewardBasedVideoOpened));
  v.OnAdStarted.push_back(bound(this, &AdControl::HandleRewardBasedVideoStarted));
  v.OnAdRewarded.push_back(bound(this, &AdControl::HandleRewardBasedVideoRewarded));
  v.OnAdClosed.push_back(bound(this, &AdControl::HandleRewardBasedVideoClosed));
  v.OnAdLeavingApplication.push_back(bound(this, &AdControl::HandleRewardBasedVideoLeftApplication));
}

// Loads again on the same instance, whose handlers stay bound from RewardAdEvent.
void AdControl::RequestRewardBasedVideo() {
  if (rewardBasedVideo) rewardBasedVideo->LoadAd(AdsClient::BuildRequest(), unitIds.rewardedVideo);
}

void AdControl::HandleOnAdLoaded(const void*, const AdEventArgs&) {
  engine().log.write("HandleAdLoaded event received");
}

// Only logs, with no immediate retry; showVantorAd starts a new load when it finds the
// interstitial not loaded.
void AdControl::HandleOnAdFailedToLoad(const void*, const AdEventArgs& args) {
  engine().log.write("HandleFailedToReceiveAd event received with message: " + args.message);
}

void AdControl::HandleOnAdOpened(const void*, const AdEventArgs&) {
  engine().log.write("HandleAdOpened event received");
}

void AdControl::HandleOnAdClosed(const void*, const AdEventArgs&) {
  engine().log.write("HandleAdClosed event received");
  // This handler is bound to the banner as well, so the closing of either one replaces the
  // interstitial with a newly loading one.
  loadVantorAd();
}

void AdControl::HandleOnAdLeavingApplication(const void*, const AdEventArgs&) {
  engine().log.write("HandleAdLeavingApplication event received");
}

void AdControl::HandleRewardBasedVideoLoaded(const void*, const AdEventArgs&) {
  engine().log.write("HandleRewardBasedVideoLoaded event received");
}

void AdControl::HandleRewardBasedVideoFailedToLoad(const void*, const AdEventArgs& args) {
  engine().log.write("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
}

void AdControl::HandleRewardBasedVideoOpened(const void*, const AdEventArgs&) {
  engine().log.write("HandleRewardBasedVideoOpened event received");
}

void AdControl::HandleRewardBasedVideoStarted(const void*, const AdEventArgs&) {
  engine().log.write("HandleRewardBasedVideoStarted event received");
}

void AdControl::HandleRewardBasedVideoClosed(const void*, const AdEventArgs&) {
  engine().log.write("HandleRewardBasedVideoClosed event received");
  // Requests the next video as soon as this one closes, whether or not a reward was given.
  RequestRewardBasedVideo();
}

void AdControl::HandleRewardBasedVideoRewarded(const void*, const AdEventArgs& args) {
  // generalDecimal keeps a whole amount short in the log: 10 is written as "10", not "10.000000".
  engine().log.write("HandleRewardBasedVideoRewarded event received for " + generalDecimal(args.amount) + " " +
                     args.type);
  // One reward, whatever the amount and type; the screen that shows rewarded videos binds what it is.
  if (onVideoReward) onVideoReward();
}

void AdControl::HandleRewardBasedVideoLeftApplication(const void*, const AdEventArgs&) {
  engine().log.write("HandleRewardBasedVideoLeftApplication event received");
}

GameObject& createAdControlObject(Engine& engine) {
  GameObject& o = engine.createObject("AdControl");
  o.addComponent<AdControl>();
  return o;
}

}  // namespace tw
