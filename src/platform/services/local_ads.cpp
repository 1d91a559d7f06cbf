/*
 * Plays the part of an advert SDK without any network: calls are recorded in ads.jsonl and mostly
 * just set state and a deadline. BeginFrame must then run every frame, as it alone finishes
 * start-up, completes or fails loads, refreshes ad views and ends the advert on screen, raising
 * the events for each. Full-screen units and ad views live in maps keyed by ad unit id, one map
 * per format, while showing_ holds the single full-screen advert being displayed. Handlers may
 * call back into this class, so state is settled before an event is raised and entries are looked
 * up again afterwards.
 */
#include "platform/services/local_ads.h"

#include <climits>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/services/ad_placeholders.h"
#include "platform/services/services.h"
#include "platform/system/paths.h"
#include "platform/system/random.h"
#include "platform/system/settings.h"

namespace rw {

// Each default member value doubles as the fallback, so a setting that is absent changes nothing.
// The revenue amounts are not read here and keep their defaults.
LocalAdOptions LocalAdOptions::FromSettings() {
    LocalAdOptions o;
    o.loadLatency = Settings::GetFloat("ads.loadLatency", o.loadLatency);
    // Clamped to a probability: a setting of 1.5 becomes 1 and fails each load, -1 becomes 0 and
    // fails none.
    o.failRate = std::clamp(Settings::GetFloat("ads.failRate", o.failRate), 0.0f, 1.0f);
    // Has is asked first because the seed is optional: a seed of 0 in the settings is a real seed,
    // while no setting means a different sequence each run.
    if (Settings::Has("ads.seed")) o.seed = static_cast<unsigned>(Settings::GetInt("ads.seed", 0));
    o.initLatency = Settings::GetFloat("ads.initLatency", o.initLatency);
    o.interstitialSeconds = Settings::GetFloat("ads.interstitialSeconds", o.interstitialSeconds);
    o.rewardedSeconds = Settings::GetFloat("ads.rewardedSeconds", o.rewardedSeconds);
    o.bannerRefreshSeconds = Settings::GetFloat("ads.bannerRefreshSeconds", o.bannerRefreshSeconds);
    o.viewRetrySeconds = Settings::GetFloat("ads.viewRetrySeconds", o.viewRetrySeconds);
    o.countryCode = Settings::GetString("ads.countryCode", o.countryCode);
    o.emulateFocus = Settings::GetBool("ads.emulateFocus", o.emulateFocus);
    o.showPlaceholders = Settings::GetBool("ads.showPlaceholders", o.showPlaceholders);
    return o;
}

LocalAdMediation::LocalAdMediation(Engine& engine, LocalAdOptions options)
    : engine_(engine), record_(Paths::DataDir() / "ads.jsonl") {
    SetOptions(std::move(options));
}

// May be called again later. Loads already under way keep the deadlines they were given; the
// failure sequence restarts, so setting the same seed again repeats the same draws.
void LocalAdMediation::SetOptions(LocalAdOptions options) {
    options_ = std::move(options);
    random_.seed(options_.seed ? *options_.seed : static_cast<unsigned>(Random::Range(0, INT_MAX)));
    if (!options_.showPlaceholders) {
        placeholders_.reset();
    } else if (!placeholders_) {
        // Placeholders that already exist are kept, so new options do not remove an advert from
        // the screen. The handlers capture `this`, which holds because this object owns the
        // placeholders.
        placeholders_ = std::make_unique<AdPlaceholders>(
            engine_, AdPlaceholders::Handlers{[this] { CloseFullscreenAd(); }, [this] { ClickFullscreenAd(); },
                                              [this](const std::string& unit) { ClickAdView(unit); }});
    }
}

LocalAdMediation::~LocalAdMediation() { Services::Forget(this); }

// All deadlines here (initDoneAt_, loadDoneAt, nextLoadAt, endsAt) are times on this clock, so
// they must not be compared with scaled game time.
double LocalAdMediation::Now() const { return engine_.time().unscaledTime; }

const char* LocalAdMediation::FormatName(Format format) {
    switch (format) {
        case Format::Interstitial: return "INTER";
        case Format::Rewarded: return "REWARDED";
        case Format::Banner: return "BANNER";
        case Format::MRec: return "MREC";
    }
    return "INTER";
}

// Anything but Rewarded falls to the interstitial events, so pass full-screen formats only. The
// result is the common base, which lacks the reward event; FinishFullscreen raises that one on
// `rewarded` directly.
FullscreenAdEvents& LocalAdMediation::EventsOf(Format format) {
    return format == Format::Rewarded ? static_cast<FullscreenAdEvents&>(rewarded) : interstitial;
}
// Likewise for ad views only: anything but MRec counts as a banner.
AdViewEvents& LocalAdMediation::ViewEventsOf(Format format) { return format == Format::MRec ? mrec : banner; }
std::map<std::string, LocalAdMediation::FullscreenUnit>& LocalAdMediation::UnitsOf(Format format) {
    return format == Format::Rewarded ? rewardeds_ : interstitials_;
}
std::map<std::string, LocalAdMediation::AdView>& LocalAdMediation::ViewsOf(Format format) {
    return format == Format::MRec ? mrecs_ : banners_;
}

// The result of Append is dropped on purpose of keeping adverts running: a file that cannot be
// written costs the records, not the advert.
void LocalAdMediation::Record(Json record) { record_.Append(record); }

bool LocalAdMediation::DrawFailure() {
    // The draw lies in 0..1 with 1 excluded, so a rate of 0 never fails and a rate of 1 always
    // does. Each call advances the generator, so an added draw shifts the outcomes that follow for
    // a fixed seed.
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < options_.failRate;
}

AdInfo LocalAdMediation::MakeInfo(Format format, const std::string& adUnitId, const std::string& placement) {
    AdInfo info;
    info.adUnitIdentifier = adUnitId;
    info.adFormat = FormatName(format);
    info.networkName = "LocalNetwork";
    info.networkPlacement = std::string("local-") + FormatName(format);
    info.placement = placement;
    // The counter is shared by all formats and also moves for displays that fail, so creative
    // numbers are unique within this object but may skip among the loaded adverts.
    info.creativeIdentifier = "local-creative-" + std::to_string(++impressions_);
    switch (format) {
        case Format::Interstitial: info.revenue = options_.interstitialRevenue; break;
        case Format::Rewarded: info.revenue = options_.rewardedRevenue; break;
        case Format::Banner: info.revenue = options_.bannerRevenue; break;
        case Format::MRec: info.revenue = options_.mrecRevenue; break;
    }
    info.revenuePrecision = "estimated";
    return info;
}

void LocalAdMediation::WarnIfUninitialized(const char* call) {
    // One warning for the object's lifetime, whichever call came first. It only warns; the call
    // itself goes on.
    if (initialized_ || warnedUninitialized_) return;
    warnedUninitialized_ = true;
    Log::Warning(std::string("Ads: ") + call + " before the SDK has initialised");
}

// Start-up.

void LocalAdMediation::SetSdkKey(std::string_view sdkKey) {
    sdkKey_ = std::string(sdkKey);
    // The key itself is a secret of the build: only whether one was given is recorded.
    Record(Json{{"call", "SetSdkKey"}, {"keySet", !sdkKey_.empty()}});
}

void LocalAdMediation::InitializeSdk() {
    Record(Json{{"call", "InitializeSdk"}});
    // Repeated calls are recorded but do not push the deadline back or raise onSdkInitialized
    // twice.
    if (initialized_ || initializing_) return;
    // A missing key does not stop start-up; BeginFrame completes it once the latency has passed.
    if (sdkKey_.empty()) Log::Warning("Ads: no SDK key set (setting ads.sdkKey)");
    initializing_ = true;
    initDoneAt_ = Now() + options_.initLatency;
}

SdkConfiguration LocalAdMediation::GetSdkConfiguration() const {
    SdkConfiguration c;
    c.isSuccessfullyInitialized = initialized_;
    // The country stays empty until start-up is done, so it cannot be read too early by mistake.
    if (initialized_) c.countryCode = options_.countryCode;
    return c;
}

// Full-screen adverts.

void LocalAdMediation::LoadFullscreen(Format format, const std::string& adUnitId) {
    Record(Json{{"call", format == Format::Rewarded ? "LoadRewardedAd" : "LoadInterstitial"}, {"adUnitId", adUnitId}});
    WarnIfUninitialized("Load");
    // The first load of an id creates its unit; no list of valid ids is kept.
    FullscreenUnit& unit = UnitsOf(format)[adUnitId];
    if (unit.loading || unit.ready) return;  // the SDK ignores a load while one is loading or loaded
    // Only the deadline is set here. UpdateLoads decides success or failure when it passes, so no
    // event is raised inside the caller's Load.
    unit.loading = true;
    unit.loadDoneAt = Now() + options_.loadLatency;
}

void LocalAdMediation::LoadInterstitial(const std::string& adUnitId) { LoadFullscreen(Format::Interstitial, adUnitId); }
void LocalAdMediation::LoadRewardedAd(const std::string& adUnitId) { LoadFullscreen(Format::Rewarded, adUnitId); }

bool LocalAdMediation::IsInterstitialReady(const std::string& adUnitId) const {
    // Looked up with find, so asking about an unknown id answers false without creating a unit.
    auto it = interstitials_.find(adUnitId);
    return it != interstitials_.end() && it->second.ready;
}
bool LocalAdMediation::IsRewardedAdReady(const std::string& adUnitId) const {
    auto it = rewardeds_.find(adUnitId);
    return it != rewardeds_.end() && it->second.ready;
}

// Either refuses with onAdDisplayFailed or turns the unit's loaded advert into showing_. Both
// outcomes are reported through Post instead of inside the caller's Show.
void LocalAdMediation::ShowFullscreen(Format format, const std::string& adUnitId, const std::string& placement) {
    Record(Json{{"call", format == Format::Rewarded ? "ShowRewardedAd" : "ShowInterstitial"},
                {"adUnitId", adUnitId}, {"placement", placement}});
    FullscreenAdEvents& events = EventsOf(format);
    auto failDisplay = [&](AdErrorCode code, const char* message) {
        AdInfo info = MakeInfo(format, adUnitId, placement);
        Record(Json{{"event", "displayFailed"}, {"format", FormatName(format)}, {"adUnitId", adUnitId},
                    {"error", AdErrorCodeName(code)}});
        // The values are copied because the lambda runs after this call has returned; `events` may
        // be a reference, as it is a member of this object.
        Post([&events, adUnitId, code, message, info] { events.onAdDisplayFailed.Invoke(adUnitId, {code, message}, info); });
    };
    // Tested before the unit is touched, so a show refused for this reason leaves its loaded
    // advert ready for later.
    if (showing_) {
        failDisplay(AdErrorCode::FullscreenAdAlreadyShowing, "Attempting to show a fullscreen ad while one is already showing");
        return;
    }
    auto& units = UnitsOf(format);
    auto it = units.find(adUnitId);
    if (it == units.end() || !it->second.ready) {
        failDisplay(AdErrorCode::FullscreenAdNotReady, "Attempting to show a fullscreen ad that is not ready");
        return;
    }
    // An advert is used up by showing it. With ready cleared, the next Load is accepted even while
    // this one is still on screen.
    it->second.ready = false;
    // The info made at load time is reused, so the displayed event carries the same creative and
    // revenue as the loaded one; only the placement is new.
    AdInfo info = it->second.info;
    info.placement = placement;
    const float seconds = format == Format::Rewarded ? options_.rewardedSeconds : options_.interstitialSeconds;
    showing_ = Showing{format, adUnitId, info, Now() + seconds, format == Format::Rewarded};
    closeRequested_ = false;
    if (placeholders_) {
        // Rounded up to whole seconds: 4.5 starts the countdown at 5.
        placeholders_->ShowFullscreen(format == Format::Rewarded ? "Rewarded advert" : "Advert",
                                      static_cast<int>(std::ceil(seconds)));
    }
    Record(Json{{"event", "displayed"}, {"format", FormatName(format)}, {"adUnitId", adUnitId},
                {"revenue", info.revenue}});
    // Posted ahead of the display events, so the loss of focus comes first, as if another screen
    // had covered the game.
    if (options_.emulateFocus) Post([this] { engine_.SetApplicationFocus(false); });
    Post([&events, adUnitId, info] {
        events.onAdDisplayed.Invoke(adUnitId, info);
        events.onAdRevenuePaid.Invoke(adUnitId, info);
    });
}

void LocalAdMediation::ShowInterstitial(const std::string& adUnitId, const std::string& placement, const std::string&) {
    ShowFullscreen(Format::Interstitial, adUnitId, placement);
}
void LocalAdMediation::ShowRewardedAd(const std::string& adUnitId, const std::string& placement, const std::string&) {
    ShowFullscreen(Format::Rewarded, adUnitId, placement);
}

int LocalAdMediation::fullscreenSecondsLeft() const {
    if (!showing_) return 0;
    // Rounded up, so 2.3 seconds left reads 3. The small subtraction absorbs rounding in the
    // clock: 5.0000001 would otherwise read 6 instead of 5.
    return std::max(0, static_cast<int>(std::ceil(showing_->endsAt - Now() - 1e-6)));
}

void LocalAdMediation::CloseFullscreenAd() {
    // Only a request: UpdateShowing ends the advert in the next frame step, so its hidden event is
    // not raised from inside the button's click.
    if (showing_) closeRequested_ = true;
}

void LocalAdMediation::ClickFullscreenAd() {
    if (!showing_) return;
    Record(Json{{"event", "clicked"}, {"format", FormatName(showing_->format)}, {"adUnitId", showing_->adUnitId}});
    EventsOf(showing_->format).onAdClicked.Invoke(showing_->adUnitId, showing_->info);
}

// Requires showing_ to be set. `completed` means watched to the end, and decides whether a
// rewarded advert pays out.
void LocalAdMediation::FinishFullscreen(bool completed) {
    // Copied and cleared before any event, so a handler of onAdHidden can show the next advert
    // without being told that one is already showing. The panel is hidden first for the same
    // reason: doing it later would remove the new advert's panel.
    Showing shown = *showing_;
    showing_.reset();
    closeRequested_ = false;
    if (placeholders_) placeholders_->HideFullscreen();
    FullscreenAdEvents& events = EventsOf(shown.format);
    // The reward comes before the advert reports itself hidden.
    if (shown.rewarded && completed) {
        Record(Json{{"event", "receivedReward"}, {"format", FormatName(shown.format)}, {"adUnitId", shown.adUnitId}});
        rewarded.onAdReceivedReward.Invoke(shown.adUnitId, AdReward{"reward", 1}, shown.info);
    }
    Record(Json{{"event", "hidden"}, {"format", FormatName(shown.format)}, {"adUnitId", shown.adUnitId},
                {"watchedToEnd", completed}});
    events.onAdHidden.Invoke(shown.adUnitId, shown.info);
    // Focus returns after the handlers of onAdHidden have run, mirroring its loss before
    // onAdDisplayed.
    if (options_.emulateFocus) engine_.SetApplicationFocus(true);
}

// Ad views.

void LocalAdMediation::CreateView(Format format, const std::string& adUnitId, AdViewPosition position) {
    // Creating an id that exists updates its position but starts no second load while one is
    // running or done. Loading begins whether or not the view is shown.
    Record(Json{{"call", format == Format::MRec ? "CreateMRec" : "CreateBanner"}, {"adUnitId", adUnitId},
                {"position", static_cast<int>(position)}});
    WarnIfUninitialized("Create");
    AdView& view = ViewsOf(format)[adUnitId];
    view.format = format;
    view.position = position;
    if (!view.loading && !view.loaded) {
        view.loading = true;
        view.nextLoadAt = Now() + options_.loadLatency;
    }
}

void LocalAdMediation::SetViewVisible(Format format, const std::string& adUnitId, bool visible) {
    const char* call = format == Format::MRec ? (visible ? "ShowMRec" : "HideMRec") : (visible ? "ShowBanner" : "HideBanner");
    Record(Json{{"call", call}, {"adUnitId", adUnitId}});
    auto& views = ViewsOf(format);
    auto it = views.find(adUnitId);
    if (it == views.end()) {
        // Hiding an unknown view passes silently; only showing one is an error.
        if (visible) Log::Error(std::string("Ads: ") + call + " of ad unit " + adUnitId + " that was never created");
        return;
    }
    AdView& view = it->second;
    // A repeated Show or Hide ends here, so the placeholder is not rebuilt and the refresh time is
    // left alone.
    if (view.visible == visible) return;
    view.visible = visible;
    if (placeholders_) {
        // A view that has not loaded has nothing to draw yet; UpdateViews puts it on screen when
        // its load succeeds.
        if (visible && view.loaded) placeholders_->ShowView(adUnitId, format == Format::MRec, view.position);
        if (!visible) placeholders_->HideView(adUnitId);
    }
    // A view shown after its last refresh was due refreshes now.
    if (visible && view.loaded && !view.loading && view.nextLoadAt < Now()) view.nextLoadAt = Now();
}

void LocalAdMediation::DestroyView(Format format, const std::string& adUnitId) {
    Record(Json{{"call", format == Format::MRec ? "DestroyMRec" : "DestroyBanner"}, {"adUnitId", adUnitId}});
    if (placeholders_) placeholders_->HideView(adUnitId);
    // Also drops a load in progress, so no event follows for it. Destroying an unknown id does
    // nothing.
    ViewsOf(format).erase(adUnitId);
}

void LocalAdMediation::CreateBanner(const std::string& adUnitId, AdViewPosition position) {
    CreateView(Format::Banner, adUnitId, position);
}
void LocalAdMediation::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                               const std::string& value) {
    Record(Json{{"call", "SetBannerExtraParameter"}, {"adUnitId", adUnitId}, {"key", key}, {"value", value}});
    // Kept with the banner, so it must exist already; for an unknown id the call is only recorded.
    if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.extras[key] = value;
}
void LocalAdMediation::SetBannerBackgroundColor(const std::string& adUnitId, AdColor color) {
    Record(Json{{"call", "SetBannerBackgroundColor"}, {"adUnitId", adUnitId},
                {"color", Json::array({color.r, color.g, color.b, color.a})}});
    if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.background = color;
}
void LocalAdMediation::ShowBanner(const std::string& adUnitId) { SetViewVisible(Format::Banner, adUnitId, true); }
void LocalAdMediation::HideBanner(const std::string& adUnitId) { SetViewVisible(Format::Banner, adUnitId, false); }
void LocalAdMediation::DestroyBanner(const std::string& adUnitId) { DestroyView(Format::Banner, adUnitId); }
void LocalAdMediation::CreateMRec(const std::string& adUnitId, AdViewPosition position) {
    CreateView(Format::MRec, adUnitId, position);
}
void LocalAdMediation::ShowMRec(const std::string& adUnitId) { SetViewVisible(Format::MRec, adUnitId, true); }
void LocalAdMediation::HideMRec(const std::string& adUnitId) { SetViewVisible(Format::MRec, adUnitId, false); }
void LocalAdMediation::DestroyMRec(const std::string& adUnitId) { DestroyView(Format::MRec, adUnitId); }

// True only when shown and loaded, the same condition under which a placeholder is drawn. Banners
// are searched first, and the first map that holds the id decides.
bool LocalAdMediation::adViewVisible(const std::string& adUnitId) const {
    for (const auto* views : {&banners_, &mrecs_}) {
        auto it = views->find(adUnitId);
        if (it != views->end()) return it->second.visible && it->second.loaded;
    }
    return false;
}

void LocalAdMediation::ClickAdView(const std::string& adUnitId) {
    for (Format format : {Format::Banner, Format::MRec}) {
        auto& views = ViewsOf(format);
        auto it = views.find(adUnitId);
        // The placeholder reports only an id, so both formats are searched. A view that is hidden
        // or not loaded cannot be clicked and is passed over.
        if (it == views.end() || !it->second.visible || !it->second.loaded) continue;
        Record(Json{{"event", "clicked"}, {"format", FormatName(format)}, {"adUnitId", adUnitId}});
        ViewEventsOf(format).onAdClicked.Invoke(adUnitId, it->second.info);
        return;
    }
}

// The frame.

void LocalAdMediation::UpdateLoads(double now) {
    // Finishes the full-screen loads whose deadline has passed. The due ids are gathered first and
    // worked through second, so handlers that add units do not disturb the walk over the map.
    for (Format format : {Format::Interstitial, Format::Rewarded}) {
        auto& units = UnitsOf(format);
        std::vector<std::string> due;
        for (auto& [id, unit] : units) {
            if (unit.loading && now >= unit.loadDoneAt) due.push_back(id);
        }
        // Handlers may load again (a retry) or show: look each unit up afresh.
        for (const std::string& id : due) {
            auto it = units.find(id);
            if (it == units.end() || !it->second.loading) continue;
            FullscreenUnit& unit = it->second;
            // Cleared before the event, or a retry from a handler of onAdLoadFailed would be
            // ignored as already loading.
            unit.loading = false;
            FullscreenAdEvents& events = EventsOf(format);
            if (DrawFailure()) {
                Record(Json{{"event", "loadFailed"}, {"format", FormatName(format)}, {"adUnitId", id},
                            {"error", AdErrorCodeName(AdErrorCode::NoFill)}});
                events.onAdLoadFailed.Invoke(id, AdErrorInfo{AdErrorCode::NoFill, "No Fill"});
            } else {
                // Also set before the event, so a handler of onAdLoaded can show the advert at
                // once.
                unit.ready = true;
                unit.info = MakeInfo(format, id, {});
                AdInfo info = unit.info;
                Record(Json{{"event", "loaded"}, {"format", FormatName(format)}, {"adUnitId", id}});
                events.onAdLoaded.Invoke(id, info);
            }
        }
    }
}

// nextLoadAt has two meanings: while loading it is when the load finishes, otherwise when the next
// one starts. With a refresh of 10 seconds and a latency of 1, a shown view loaded at 0 starts
// loading at 10 and reports at 11.
void LocalAdMediation::UpdateViews(double now) {
    for (Format format : {Format::Banner, Format::MRec}) {
        auto& views = ViewsOf(format);
        std::vector<std::string> ids;
        // Ids are copied because handlers may create or destroy views; one destroyed meanwhile is
        // skipped below.
        for (auto& [id, view] : views) ids.push_back(id);
        for (const std::string& id : ids) {
            auto it = views.find(id);
            if (it == views.end()) continue;
            AdView& view = it->second;
            if (!view.loading) {
                // Refreshes only while shown; a view that never loaded keeps retrying.
                if (now >= view.nextLoadAt && (view.visible || !view.loaded)) {
                    view.loading = true;
                    view.nextLoadAt = now + options_.loadLatency;
                }
                continue;
            }
            if (now < view.nextLoadAt) continue;
            view.loading = false;
            AdViewEvents& events = ViewEventsOf(format);
            if (DrawFailure()) {
                // `loaded` is left as it was, so a failed refresh keeps the earlier advert on
                // screen, while a first load that fails is retried even when the view is hidden.
                view.nextLoadAt = now + options_.viewRetrySeconds;
                Record(Json{{"event", "loadFailed"}, {"format", FormatName(format)}, {"adUnitId", id},
                            {"error", AdErrorCodeName(AdErrorCode::NoFill)}});
                events.onAdLoadFailed.Invoke(id, AdErrorInfo{AdErrorCode::NoFill, "No Fill"});
                continue;
            }
            // Tells a first appearance from a refresh: the placeholder is drawn only when the view
            // was not on screen already, so a refresh leaves it in place.
            const bool wasShown = view.visible && view.loaded;
            view.loaded = true;
            view.info = MakeInfo(format, id, {});
            view.nextLoadAt = now + options_.bannerRefreshSeconds;
            // Info and visibility are copied before the events, as a handler may destroy the view;
            // `view` must not be used after the first Invoke.
            AdInfo info = view.info;
            const bool visible = view.visible;
            if (placeholders_ && visible && !wasShown) placeholders_->ShowView(id, format == Format::MRec, view.position);
            Record(Json{{"event", "loaded"}, {"format", FormatName(format)}, {"adUnitId", id}, {"revenue", info.revenue}});
            events.onAdLoaded.Invoke(id, info);
            // A load counts as a paid impression only if the view was visible when it finished. A
            // hidden one reports onAdLoaded alone.
            if (visible) events.onAdRevenuePaid.Invoke(id, info);
        }
    }
}

void LocalAdMediation::UpdateShowing(double now) {
    if (!showing_) return;
    // The request is checked before the deadline, so a close in the same frame as the end counts
    // as not watched to the end and earns no reward.
    if (closeRequested_) {
        FinishFullscreen(false);
    } else if (now >= showing_->endsAt) {
        FinishFullscreen(true);
    } else if (placeholders_) {
        placeholders_->SetCountdown(fullscreenSecondsLeft());
    }
}

// One step of the simulation: events held over come first, then start-up, loads, views and last
// the advert on screen.
void LocalAdMediation::BeginFrame() {
    // Read once, so all the steps below judge their deadlines by the same moment.
    const double now = Now();
    std::vector<std::function<void()>> events;
    // Swapped out before running, so an event that queues another does not change the list being
    // walked; the new one waits for the next frame.
    events.swap(pending_);
    for (auto& e : events) e();

    if (initializing_ && now >= initDoneAt_) {
        // Both flags change before the event, so its handlers see an initialised SDK and a filled
        // configuration.
        initializing_ = false;
        initialized_ = true;
        Record(Json{{"event", "sdkInitialized"}, {"countryCode", options_.countryCode}});
        onSdkInitialized.Invoke(GetSdkConfiguration());
    }
    UpdateLoads(now);
    UpdateViews(now);
    UpdateShowing(now);
}

}  // namespace rw
