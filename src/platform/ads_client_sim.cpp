// The simulated "Vantor Ads" network: every load answers after a fixed delay of engine time, adverts are
// drawn as persistent UI cards above every scene, and every event waits in a queue until pump() runs.
#include "platform/ads_client_sim.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>

#include "platform/ads_client.h"
#include "platform/engine.h"

namespace tw {
namespace {

using namespace vantor;

constexpr double kEpsilon = 1e-9;
constexpr Color kBannerBack{0.24f, 0.25f, 0.66f, 1};  // beside the banner picture on wide screens
constexpr Color kCardBack{0.17f, 0.15f, 0.42f, 1};    // beside the card pictures on wide screens
constexpr Color kWhite{1, 1, 1, 1};

// Marks the root of an advert view, so its owner notices when the engine has destroyed it.
class AdViewRoot : public Component {};

void raise(const AdEvent& event, const void* sender, const AdEventArgs& args) {
  AdEvent handlers = event;  // a handler may subscribe more, or drop the advert that raised this
  for (auto& h : handlers)
    if (h) h(sender, args);
}

GameObject* viewObject(const std::weak_ptr<AdViewRoot>& view) {
  auto v = view.lock();
  return v && v->alive() ? &v->gameObject() : nullptr;
}

void setVisible(const std::weak_ptr<AdViewRoot>& view, bool on) {
  if (GameObject* o = viewObject(view)) o->setActive(on);
}

UIRect& rectOn(GameObject& o) { return o.addComponent<UIRect>(); }

GameObject& stretchChild(Engine& e, const std::string& name, GameObject& parent) {
  GameObject& o = e.createObject(name, &parent);
  rectOn(o).stretch = true;
  return o;
}

// A full-screen card: a backdrop that swallows every touch (a tap on it follows the advert), the
// picture fitted inside it, and a close button in the top right corner. While it shows, the back key is the
// card's: `onBack` runs for it, and an empty one ignores it.
GameObject& buildCard(Engine& e, const char* name, const char* picture, const char* closeName,
                      std::function<void()> onTap, std::function<void()> onClose, std::function<void()> onBack) {
  GameObject& root = e.createObject(name);
  auto& r = root.addComponent<UIRect>();
  r.stretch = true;
  r.layer = kAdLayer;
  root.addComponent<AdViewRoot>();
  root.addComponent<BackKeyWindow>().onBack = std::move(onBack);
  auto& back = root.addComponent<UIImage>();
  back.color = kCardBack;
  back.raycastTarget = true;
  root.addComponent<UIButton>().onClick.push_back(std::move(onTap));

  auto& pic = stretchChild(e, std::string(name) + "Picture", root).addComponent<UIImage>();
  pic.sprite = picture;
  pic.preserveAspect = true;

  GameObject& close = e.createObject(closeName, &root);
  auto& cr = rectOn(close);
  cr.anchor = cr.pivot = {1, 0};
  cr.offset = {-28, 28};
  cr.size = {120, 120};
  auto& ci = close.addComponent<UIImage>();
  ci.color = {1, 1, 1, 0.92f};
  ci.cornerRadius = 60;
  GameObject& icon = e.createObject(std::string(closeName) + "Icon", &close);
  auto& ir = rectOn(icon);
  ir.size = {84, 84};
  icon.addComponent<UIImage>().sprite = "IconClose";
  close.addComponent<UIButton>().onClick.push_back(std::move(onClose));

  root.setActive(false);
  e.dontDestroyOnLoad(root);
  return root;
}

// One advert's load state. A request in flight answers once, after its delay; a second request while
// one is in flight is answered by the first.
struct LoadState {
  bool loading = false;
  bool loaded = false;
};

// What the client and its adverts share: the engine, the mode, the pumped clock and the event queue.
class SimNetwork {
 public:
  SimNetwork(Engine& e, AdNetworkMode m) : engine(e), mode(m) {}

  // Runs `fire` from a later pump, once `delay` seconds of engine time have passed.
  void post(double delay, std::function<void()> fire) {
    queue_.push_back({clock + delay, nextSeq_++, std::move(fire)});
  }
  void pump(double dt);
  double secondsToNextEvent() const;
  void addBannerView(std::weak_ptr<AdViewRoot> v) { bannerViews_.push_back(std::move(v)); }

  Engine& engine;
  AdNetworkMode mode;
  double clock = 0;  // engine seconds pumped so far
  std::function<void(double)> tickVideo;
  std::function<double()> videoSecondsToTick;  // until the playing video's countdown next changes

 private:
  struct Pending {
    double due;
    std::uint64_t seq;
    std::function<void()> fire;
  };
  std::vector<Pending> queue_;
  std::uint64_t nextSeq_ = 0;
  std::vector<std::weak_ptr<AdViewRoot>> bannerViews_;
};

void SimNetwork::pump(double dt) {
  clock += dt;
  if (tickVideo) tickVideo(dt);
  float width = engine.canvasSize().x;
  std::erase_if(bannerViews_, [](const std::weak_ptr<AdViewRoot>& v) { return !viewObject(v); });
  for (auto& v : bannerViews_) viewObject(v)->component<UIRect>().size.x = width;

  // Take what is due first: whatever the handlers post now waits for a later pump.
  auto later = std::stable_partition(queue_.begin(), queue_.end(),
                                     [this](const Pending& p) { return p.due <= clock + kEpsilon; });
  std::vector<Pending> due(std::make_move_iterator(queue_.begin()), std::make_move_iterator(later));
  queue_.erase(queue_.begin(), later);
  std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
  for (auto& p : due) p.fire();
}

double SimNetwork::secondsToNextEvent() const {
  double next = videoSecondsToTick ? videoSecondsToTick() : std::numeric_limits<double>::infinity();
  for (const Pending& p : queue_) next = std::min(next, std::max(0.0, p.due - clock - kEpsilon));
  return next;
}

// Queues `event` of `ad` for the next pump (or after `delay`); dropped if the advert is gone by then.
template <class Ad>
void emit(SimNetwork& net, Ad& ad, AdEvent Ad::Interface::*event, AdEventArgs args = {}, double delay = 0) {
  std::weak_ptr<Ad> weak = ad.weak_from_this();
  net.post(delay, [weak, event, args] {
    auto a = weak.lock();
    if (a && !a->gone()) raise((*a).*event, static_cast<const typename Ad::Interface*>(a.get()), args);
  });
}

// Sends a load request for `ad` unless one is in flight. The answer sets the loaded flag, lets the
// advert react, and raises the loaded or failed event.
template <class Ad>
void request(SimNetwork& net, Ad& ad, const std::string& kind, const std::string& unit, double delay) {
  if (ad.load.loading) return;
  ad.load.loading = true;
  net.engine.log.write("Vantor Ads: " + kind + " request for " + (unit.empty() ? "(no unit)" : unit));
  std::string error = unit.empty() ? kNoUnitMessage : net.mode == AdNetworkMode::Fail ? kNoFillMessage : "";
  std::weak_ptr<Ad> weak = ad.weak_from_this();
  net.post(delay, [weak, error] {
    auto a = weak.lock();
    if (!a || a->gone()) return;
    a->load.loading = false;
    a->load.loaded = error.empty();
    a->answered();
    auto* sender = static_cast<const typename Ad::Interface*>(a.get());
    if (error.empty()) raise(a->OnAdLoaded, sender, {});
    else raise(a->OnAdFailedToLoad, sender, {error, "", 0});
  });
}

// A strip at the bottom of the screen. It shows once its advert has loaded, unless hidden.
class SimBanner : public BannerView, public std::enable_shared_from_this<SimBanner> {
 public:
  using Interface = BannerView;
  SimBanner(std::shared_ptr<SimNetwork> net, std::string unit) : net_(std::move(net)), unit_(std::move(unit)) {}

  void buildView() {
    Engine& e = net_->engine;
    GameObject& root = e.createObject(kBannerView);
    auto& r = root.addComponent<UIRect>();
    r.anchor = r.pivot = {0.5f, 1};
    r.size = {e.canvasSize().x, kBannerHeight};
    r.layer = kAdLayer;
    root.addComponent<AdViewRoot>();
    view_ = root.getShared<AdViewRoot>();
    root.addComponent<UIImage>().color = kBannerBack;
    std::weak_ptr<SimBanner> weak = weak_from_this();
    root.addComponent<UIButton>().onClick.push_back([weak] {
      if (auto b = weak.lock()) b->tap();
    });
    auto& pic = stretchChild(e, "AdBannerPicture", root).addComponent<UIImage>();
    pic.sprite = "AdBanner";
    pic.preserveAspect = true;
    root.setActive(false);
    e.dontDestroyOnLoad(root);
    net_->addBannerView(view_);
  }

  void LoadAd(const AdRequest&) override {
    if (!destroyed_) request(*net_, *this, "banner", unit_, kBannerLoadSeconds);
  }
  void Show() override {
    wanted_ = true;
    refresh();
  }
  void Hide() override {
    wanted_ = false;
    refresh();
  }
  void Destroy() override {
    if (destroyed_) return;
    destroyed_ = true;
    if (GameObject* o = viewObject(view_)) net_->engine.destroy(o);
  }

  bool gone() const { return destroyed_; }
  void answered() { refresh(); }
  LoadState load;

 private:
  void refresh() { setVisible(view_, load.loaded && wanted_ && !destroyed_); }
  // The player follows the banner's advert and comes back a moment later.
  void tap() {
    if (destroyed_ || !load.loaded || !wanted_) return;
    emit(*net_, *this, &Interface::OnAdOpening);
    emit(*net_, *this, &Interface::OnAdLeavingApplication);
    emit(*net_, *this, &Interface::OnAdClosed, {}, kBannerVisitSeconds);
  }

  std::shared_ptr<SimNetwork> net_;
  std::string unit_;
  std::weak_ptr<AdViewRoot> view_;
  bool wanted_ = true;
  bool destroyed_ = false;
};

class SimInterstitial;

// The one full-screen card that every interstitial object shows on.
class InterstitialCard : public std::enable_shared_from_this<InterstitialCard> {
 public:
  explicit InterstitialCard(SimNetwork& net) : net_(net) {}
  void show(const std::shared_ptr<SimInterstitial>& ad);
  void close();
  void tap();
  // Hides the card without any event (the advert on it was destroyed).
  void dismiss(const SimInterstitial* ad);

 private:
  GameObject& card();
  SimNetwork& net_;
  std::weak_ptr<AdViewRoot> view_;
  std::weak_ptr<SimInterstitial> showing_;
};

// A full-screen advert; it can be shown once per load, and the card's close button ends it.
class SimInterstitial : public InterstitialAd, public std::enable_shared_from_this<SimInterstitial> {
 public:
  using Interface = InterstitialAd;
  SimInterstitial(std::shared_ptr<SimNetwork> net, std::shared_ptr<InterstitialCard> card, std::string unit)
      : net_(std::move(net)), card_(std::move(card)), unit_(std::move(unit)) {}

  void LoadAd(const AdRequest&) override {
    if (!destroyed_) request(*net_, *this, "interstitial", unit_, kInterstitialLoadSeconds);
  }
  bool IsLoaded() const override { return load.loaded && !destroyed_; }
  void Show() override {
    if (!IsLoaded()) return;
    load.loaded = false;
    card_->show(shared_from_this());
    emit(*net_, *this, &Interface::OnAdOpening);
  }
  void Destroy() override {
    destroyed_ = true;
    load.loaded = false;
    card_->dismiss(this);
  }

  bool gone() const { return destroyed_; }
  void answered() {}
  void closed() { emit(*net_, *this, &Interface::OnAdClosed); }
  void followed() { emit(*net_, *this, &Interface::OnAdLeavingApplication); }
  LoadState load;

 private:
  std::shared_ptr<SimNetwork> net_;
  std::shared_ptr<InterstitialCard> card_;
  std::string unit_;
  bool destroyed_ = false;
};

GameObject& InterstitialCard::card() {
  if (GameObject* o = viewObject(view_)) return *o;
  std::weak_ptr<InterstitialCard> weak = weak_from_this();
  GameObject& root = buildCard(
      net_.engine, kInterstitialView, "AdInterstitial", kInterstitialClose,
      [weak] {
        if (auto c = weak.lock()) c->tap();
      },
      [weak] {
        if (auto c = weak.lock()) c->close();
      },
      [weak] {  // the back key closes an interstitial as its close button does
        if (auto c = weak.lock()) c->close();
      });
  view_ = root.getShared<AdViewRoot>();
  return root;
}

void InterstitialCard::show(const std::shared_ptr<SimInterstitial>& ad) {
  card().setActive(true);
  showing_ = ad;
}

void InterstitialCard::close() {
  GameObject* o = viewObject(view_);
  if (!o || !o->activeSelf()) return;
  o->setActive(false);
  if (auto ad = std::exchange(showing_, {}).lock()) ad->closed();
}

void InterstitialCard::tap() {
  if (auto ad = showing_.lock()) ad->followed();
}

void InterstitialCard::dismiss(const SimInterstitial* ad) {
  if (showing_.lock().get() != ad) return;
  showing_.reset();
  setVisible(view_, false);
}

// The one rewarded video of the app. Shown, it plays for kVideoSeconds with a countdown; when the
// countdown runs out it grants the reward and closes itself (rewarded, then closed). Closed early
// with its close button, it grants nothing.
class SimRewardedVideo : public RewardBasedVideoAd, public std::enable_shared_from_this<SimRewardedVideo> {
 public:
  using Interface = RewardBasedVideoAd;
  explicit SimRewardedVideo(std::shared_ptr<SimNetwork> net) : net_(std::move(net)) {}

  void LoadAd(const AdRequest&, const std::string& adUnitId) override {
    request(*net_, *this, "rewarded video", adUnitId, kRewardedLoadSeconds);
  }
  bool IsLoaded() const override { return load.loaded; }
  void Show() override {
    if (!load.loaded || playing_) return;
    load.loaded = false;
    playing_ = true;
    remaining_ = kVideoSeconds;
    card().setActive(true);
    showCountdown();
    emit(*net_, *this, &Interface::OnAdOpening);
    emit(*net_, *this, &Interface::OnAdStarted);
  }

  // The countdown shows whole seconds: it changes when the time left crosses the next whole second down.
  double secondsToTick() const {
    if (!playing_) return std::numeric_limits<double>::infinity();
    double shown = std::ceil(remaining_ - kEpsilon);
    return std::max(0.0, remaining_ - (shown - 1));
  }

  void tick(double dt) {
    if (!playing_) return;
    remaining_ -= dt;
    if (remaining_ <= kEpsilon) finish(true);
    else showCountdown();
  }

  bool gone() const { return false; }
  void answered() {}
  LoadState load;

 private:
  void finish(bool watched) {
    playing_ = false;
    setVisible(view_, false);
    if (watched) emit(*net_, *this, &Interface::OnAdRewarded, {"", kRewardType, kRewardAmount});
    emit(*net_, *this, &Interface::OnAdClosed);
  }
  void close() {
    if (playing_) finish(false);
  }
  void tap() {
    if (playing_) emit(*net_, *this, &Interface::OnAdLeavingApplication);
  }
  void showCountdown() {
    GameObject* o = viewObject(view_);
    GameObject* t = o ? o->findChild(kVideoCountdown) : nullptr;
    if (auto* text = t ? t->getComponent<UIText>() : nullptr)
      text->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining_ - kEpsilon))) + " s";
  }
  GameObject& card() {
    if (GameObject* o = viewObject(view_)) return *o;
    std::weak_ptr<SimRewardedVideo> weak = weak_from_this();
    GameObject& root = buildCard(
        net_->engine, kVideoView, "AdVideo", kVideoClose,
        [weak] {
          if (auto v = weak.lock()) v->tap();
        },
        [weak] {
          if (auto v = weak.lock()) v->close();
        },
        {});  // the back key cannot skip a video whose reward is still to come
    GameObject& t = net_->engine.createObject(kVideoCountdown, &root);
    auto& tr = rectOn(t);
    tr.anchor = tr.pivot = {1, 0};
    tr.offset = {-175, 48};
    tr.size = {420, 84};
    auto& text = t.addComponent<UIText>();
    text.fontSize = 54;
    text.color = kWhite;
    text.outline = true;
    text.align = TextAlign::Right;
    view_ = root.getShared<AdViewRoot>();
    return root;
  }

  std::shared_ptr<SimNetwork> net_;
  std::weak_ptr<AdViewRoot> view_;
  bool playing_ = false;
  double remaining_ = 0;  // seconds of video left while playing
};

class SimAdsClient : public AdsClient {
 public:
  SimAdsClient(Engine& e, AdNetworkMode mode)
      : net_(std::make_shared<SimNetwork>(e, mode)),
        card_(std::make_shared<InterstitialCard>(*net_)),
        video_(std::make_shared<SimRewardedVideo>(net_)) {
    std::weak_ptr<SimRewardedVideo> weak = video_;
    net_->tickVideo = [weak](double dt) {
      if (auto v = weak.lock()) v->tick(dt);
    };
    net_->videoSecondsToTick = [weak] {
      auto v = weak.lock();
      return v ? v->secondsToTick() : std::numeric_limits<double>::infinity();
    };
  }

  void Initialize(std::function<void()> onComplete) override {
    if (onComplete) net_->post(0, std::move(onComplete));
  }
  RewardBasedVideoAd& RewardBasedVideoInstance() override { return *video_; }
  std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize, AdPosition) override {
    auto b = std::make_shared<SimBanner>(net_, adUnitId);
    b->buildView();
    return b;
  }
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override {
    return std::make_shared<SimInterstitial>(net_, card_, adUnitId);
  }
  void pump() override { net_->pump(net_->engine.deltaTime); }
  double secondsToNextEvent() const override { return net_->secondsToNextEvent(); }

 private:
  std::shared_ptr<SimNetwork> net_;
  std::shared_ptr<InterstitialCard> card_;
  std::shared_ptr<SimRewardedVideo> video_;
};

}  // namespace

std::unique_ptr<AdsClient> makeSimulatedAdsClient(Engine& engine, AdNetworkMode mode) {
  return std::make_unique<SimAdsClient>(engine, mode);
}

}  // namespace tw
